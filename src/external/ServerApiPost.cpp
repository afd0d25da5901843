/*
 * Encodes form values byte by byte from their UTF-8 form and turns such bytes back into text; a
 * multi-byte character becomes several groups, so decoding collects the whole byte string before
 * reading it as UTF-8.
 */
#include "external/ServerApiPost.h"

namespace {

bool Kept(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
        || QByteArrayView("@!$'()*-._").contains(c);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

QString ServerApiUrlEncode(const QString& text)
{
    static const char Hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char c : text.toUtf8()) {
        if (Kept(c)) {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            // Where char is signed, a byte above 127 would be negative and index outside Hex. As
            // unsigned, 0xE3 gives 14 and 3, written "%E3".
            const auto b = static_cast<unsigned char>(c);
            out += '%';
            out += Hex[b >> 4];
            out += Hex[b & 15];
        }
    }
    return QString::fromLatin1(out);
}

QString ServerApiUrlDecode(const QByteArray& bytes)
{
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < bytes.size() && HexValue(bytes[i + 1]) >= 0 && HexValue(bytes[i + 2]) >= 0) {
            out += char(HexValue(bytes[i + 1]) * 16 + HexValue(bytes[i + 2]));
            // Steps over the two digits just used, so "%2541" decodes to "%41" and not further to
            // "A".
            i += 2;
        } else {
            out += c;
        }
    }
    return QString::fromUtf8(out);
}
