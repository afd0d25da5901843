#include "platform/mail/MailMessage.h"

#include "platform/JapaneseText.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QByteArray ToJis = "\x1B$B", ToAscii = "\x1B(B";
constexpr qsizetype WordBytes = 42;   // "=?ISO-2022-JP?B?" + 56 Base64 characters + "?=" stays within 75
constexpr qsizetype LineBytes = 998;  // the longest line SMTP carries, without its CR LF

bool IsHalfWidthKana(QChar c) { return c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F; }

// Half-width katakana widened (a voiced mark joins its kana), the rest as it stands.
QString WidenKana(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype j = i;
        while (j < text.size() && IsHalfWidthKana(text[j])) ++j;
        if (j > i) {
            out += ToZenkaku(text.mid(i, j - i));
            i = j;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// One character (a surrogate pair whole) as a JIS X 0208 pair or an ASCII byte; false when
// ISO-2022-JP has no code for it.
bool CharToJis(const QString& c, QByteArray& jis, bool& ascii)
{
    if (c.size() == 1 && c[0].unicode() < 0x80) {
        jis = QByteArray(1, char(c[0].unicode()));
        ascii = true;
        return true;
    }
    const QByteArray sjis = ToShiftJis(c);
    if (sjis.size() != 2) return false;   // "?" for a character code page 932 lacks, or one byte
    const int s1 = uint8_t(sjis[0]), s2 = uint8_t(sjis[1]);
    int j1 = (s1 >= 0xE0 ? s1 - 0xB0 : s1 - 0x70) * 2 - 1;
    int j2;
    if (s2 >= 0x9F) {
        ++j1;
        j2 = s2 - 0x7E;
    } else {
        j2 = s2 - (s2 >= 0x80 ? 0x20 : 0x1F);
    }
    const int row = j1 - 0x20;
    // JIS X 0208 has rows 1 to 8 and 16 to 84; the NEC and IBM extensions lie outside.
    if (!((row >= 1 && row <= 8) || (row >= 16 && row <= 84)) || j2 < 0x21 || j2 > 0x7E) return false;
    jis = QByteArray(1, char(j1)).append(char(j2));
    ascii = false;
    return true;
}

QStringList Characters(const QString& text)
{
    QStringList chars;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size()) {
            chars << text.mid(i, 2);
            ++i;
        } else {
            chars << QString(text[i]);
        }
    }
    return chars;
}

// The characters' JIS codes with their escapes, cut into pieces of at most Limit bytes that
// each end in ASCII: a cut never falls inside a character or an escape sequence.
struct TJisPieces {
    qsizetype Limit;
    QList<QByteArray> Done;
    QByteArray Bytes;
    bool Ascii = true;

    void Add(const QByteArray& code, bool ascii)
    {
        const qsizetype grown = Bytes.size() + (ascii != Ascii ? ToJis.size() : 0) + code.size() + (ascii ? 0 : ToAscii.size());
        if (grown > Limit && !Bytes.isEmpty()) {
            Done << Closed();
            Bytes.clear();
            Ascii = true;
        }
        if (ascii != Ascii) Bytes += ascii ? ToAscii : ToJis;
        Ascii = ascii;
        Bytes += code;
    }
    QByteArray Closed() const { return Ascii ? Bytes : Bytes + ToAscii; }
    QList<QByteArray> All() const { return Done + QList<QByteArray>{Closed()}; }
};

// The text in ISO-2022-JP in pieces of at most limit bytes. A character ISO-2022-JP cannot
// carry is the geta mark with geta; without, it is named in refused and the answer is false.
bool JisPieces(const QString& text, qsizetype limit, bool geta, QList<QByteArray>& pieces, QString& refused)
{
    TJisPieces out{limit};
    for (const QString& c : Characters(ToCp943cSafe(WidenKana(text)))) {
        QByteArray code;
        bool ascii;
        if (!CharToJis(c, code, ascii)) {
            if (!geta) {
                refused = c;
                return false;
            }
            CharToJis(u"〓"_s, code, ascii);
        }
        out.Add(code, ascii);
    }
    pieces = out.All();
    return true;
}

// The text's UTF-8 in pieces of at most limit bytes, cut between characters.
QList<QByteArray> Utf8Pieces(const QString& text, qsizetype limit)
{
    QList<QByteArray> pieces{QByteArray()};
    for (const QString& c : Characters(text)) {
        const QByteArray code = c.toUtf8();
        if (!pieces.back().isEmpty() && pieces.back().size() + code.size() > limit) pieces << QByteArray();
        pieces.back() += code;
    }
    return pieces;
}

QString WithoutControls(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control) out += c;
    return out;
}

// The subject as encoded words of at most 75 characters, split between characters, one per
// line of the header; a plain ASCII subject as it stands.
bool SubjectHeader(const QString& subject, TMailCharset charset, bool geta, QByteArray& header, QString& refused)
{
    const QString text = WithoutControls(subject);
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        header = text.toLatin1();
        return true;
    }
    QList<QByteArray> words;
    if (charset == mcUtf8) words = Utf8Pieces(text, WordBytes);
    else if (!JisPieces(text, WordBytes, geta, words, refused)) return false;
    const QByteArray prefix = charset == mcUtf8 ? "=?UTF-8?B?" : "=?ISO-2022-JP?B?";
    QList<QByteArray> encoded;
    for (const QByteArray& word : words) encoded << prefix + word.toBase64() + "?=";
    header = encoded.join("\r\n ");
    return true;
}

QByteArray Base64Lines(const QByteArray& bytes)
{
    const QByteArray all = bytes.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < all.size(); i += 76) out += all.mid(i, 76) + "\r\n";
    return out;
}

// The body's lines (whatever their line ends) in the character set, each ending in CR LF:
// ISO-2022-JP folded into lines SMTP carries, or UTF-8 in Base64.
bool BodyBytes(const QString& body, TMailCharset charset, bool geta, QByteArray& bytes, QString& refused)
{
    QString text = body;
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n');
    if (charset == mcUtf8) {
        bytes = Base64Lines(lines.join(u"\r\n"_s).append(u"\r\n"_s).toUtf8());
        return true;
    }
    bytes.clear();
    for (const QString& line : lines) {
        QList<QByteArray> pieces;
        if (!JisPieces(line, LineBytes, geta, pieces, refused)) return false;
        for (const QByteArray& piece : pieces) bytes += piece + "\r\n";
    }
    return true;
}

QByteArray TextHeaders(TMailCharset charset)
{
    return charset == mcUtf8 ? "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n"
                             : "Content-Type: text/plain; charset=ISO-2022-JP\r\nContent-Transfer-Encoding: 7bit\r\n";
}

// "<when.random@the sender's domain>": unique without a counter kept anywhere, so terminals
// and the report mails make theirs independently.
QByteArray MakeMessageId(const QString& from, const QDateTime& date)
{
    const qsizetype at = from.lastIndexOf(u'@');
    QByteArray domain = at < 0 ? QByteArray() : from.mid(at + 1).trimmed().toLatin1();
    const bool plain = std::all_of(domain.begin(), domain.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    });
    if (domain.isEmpty() || !plain) domain = "localhost";
    const QByteArray when = date.toUTC().toString(u"yyyyMMddHHmmsszzz"_s).toLatin1();
    return '<' + when + '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 36) + '@' + domain + '>';
}

QByteArray HeaderLines(const QString& from, const QString& to, const QDateTime& date, const QByteArray& messageId,
                       const QByteArray& subject)
{
    QByteArray bytes = "From: " + from.toLatin1() + "\r\n";
    if (!to.isEmpty()) bytes += "To: " + to.toLatin1() + "\r\n";
    return bytes + "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n"
         + "Message-ID: " + (messageId.isEmpty() ? MakeMessageId(from, date) : messageId) + "\r\n"
         + "Subject: " + subject + "\r\n"
         + "MIME-Version: 1.0\r\n";
}

} // namespace

QByteArray ComposeReportMail(const TReportMail& mail)
{
    // The money format's half-width yen sign goes as the full-width one JIS X 0208 has.
    const auto text = [&mail](const QString& t) {
        return mail.Charset == mcIso2022Jp ? QString(t).replace(QChar(0x00A5), u'￥') : t;
    };
    QByteArray subject, body;
    QString unused;   // nothing is refused: the geta mark stands in
    SubjectHeader(text(mail.Subject), mail.Charset, true, subject, unused);
    BodyBytes(text(mail.Body), mail.Charset, true, body, unused);
    const QByteArray head = HeaderLines(mail.From, mail.To.join(u", "_s), mail.Date, mail.MessageId, subject);
    if (!mail.Attachment) return head + TextHeaders(mail.Charset) + "\r\n" + body;
    const QByteArray boundary = mail.Boundary.isEmpty()
        ? "=_" + QByteArray::number(mail.Date.toMSecsSinceEpoch(), 36) + "_" + QByteArray::number(qHash(mail.Body), 36)
        : mail.Boundary;
    const QByteArray name = mail.Attachment->FileName.toLatin1();
    return head + "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n"
         + "Content-Transfer-Encoding: 7bit\r\n\r\n"
         + "This is a multi-part message in MIME format.\r\n\r\n"
         + "--" + boundary + "\r\n" + TextHeaders(mail.Charset) + "\r\n" + body + "\r\n"
         + "--" + boundary + "\r\n"
         + "Content-Type: application/zip; name=\"" + name + "\"\r\n"
         + "Content-Transfer-Encoding: base64\r\n"
         + "Content-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n"
         + Base64Lines(mail.Attachment->Bytes)
         + "--" + boundary + "--\r\n";
}

QStringList ParseAddressList(const QString& text)
{
    QStringList addresses;
    for (const QString& part : QString(text).replace(u';', u',').split(u',', Qt::SkipEmptyParts)) {
        QString address = part.trimmed();
        const qsizetype open = address.lastIndexOf(u'<'), close = address.lastIndexOf(u'>');
        if (open >= 0 && close > open) address = address.mid(open + 1, close - open - 1).trimmed();
        if (!address.isEmpty()) addresses << address;
    }
    return addresses;
}

bool EncodeIso2022Jp(const QString& text, QByteArray& bytes, QString& refused)
{
    QList<QByteArray> whole;
    if (!JisPieces(text, std::numeric_limits<qsizetype>::max(), false, whole, refused)) return false;
    bytes = whole.front();
    return true;
}

bool ComposeMail(const TMailMessage& message, QByteArray& bytes, QString& refused)
{
    QByteArray subject, body;
    if (!SubjectHeader(message.Subject, mcIso2022Jp, false, subject, refused)
        || !BodyBytes(message.Body, mcIso2022Jp, false, body, refused))
        return false;
    bytes = HeaderLines(message.From, message.To, message.Date, message.MessageId, subject) + TextHeaders(mcIso2022Jp)
          + "\r\n" + body;
    return true;
}

TMailAddressCheck CheckMailAddress(const QString& raw, QString& address)
{
    const auto trimmed = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    qsizetype from = 0, to = raw.size();
    while (from < to && trimmed(raw[from])) ++from;
    while (to > from && trimmed(raw[to - 1])) --to;
    address = raw.mid(from, to - from);
    if (address.isEmpty()) return maEmpty;
    for (const QChar c : address)
        if (trimmed(c)) return maUnusable;
    const qsizetype at = address.indexOf(u'@');
    if (at < 1 || address.indexOf(u'@', at + 1) >= 0 || !address.contains(u'.')) return maUnusable;
    return maUsable;
}

QString RemoveLineBreaks(const QString& text)
{
    return QString(text).remove(u"\r\n"_s);
}
