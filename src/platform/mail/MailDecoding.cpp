/*
 * Brings received mail bytes to Shift_JIS in two stages. DecodeMimeHeader makes one pass for each
 * character set found: DecodeEncodedWord finds the words, DecodeByEncoding undoes their Base64 or
 * quoted-printable, and EUC-JP and UTF-8 results are converted at once. ISO-2022-JP and EUC-JP
 * text leaves this stage as JIS with escape sequences, so JisToShiftJis has to run afterwards.
 * Unicode code points are looked up in ShiftJisBlocks, while JIS pairs are computed.
 */
#include "platform/mail/MailDecoding.h"

#include "platform/mail/ShiftJisTable.h"

namespace {

constexpr char Esc = 0x1B;

// Two bytes (a brace list would be read as a size and a filler).
QByteArray Pair(int first, int second) { return QByteArray(1, char(first)).append(char(second)); }

QByteArray CodeBytes(uint16_t code)
{
    if (code < 0x100) return QByteArray(1, char(code));
    return Pair(code >> 8, code & 0xFF);
}

// Codes starts at the entry for First, so low is checked against the block's range before the
// subtraction. 0 means no code, as it does for a block without Codes.
uint16_t LookupShiftJisBlock(const TShiftJisBlock& block, uint8_t low)
{
    if (!block.Codes || low < block.First || low >= block.First + block.Count) return 0;
    return block.Codes[low - block.First];
}

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

int UpperHexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bound is tested first, so an escape sequence cut off at the end does not match and its bytes
// count as ordinary ones.
bool StartsAt(const QByteArray& bytes, qsizetype at, const char (&sequence)[3])
{
    return at + 2 < bytes.size() && bytes[at] == sequence[0] && bytes[at + 1] == sequence[1] && bytes[at + 2] == sequence[2];
}

} // namespace

QByteArray DecodeMimeHeader(const QByteArray& text)
{
    QByteArray result = text;
    if (result.toUpper().contains("=?ISO-2022-JP?")) result = DecodeEncodedWord(result, "iso-2022-jp");
    if (result.toUpper().contains("=?EUC-JP?")) result = EucToJis(DecodeEncodedWord(result, "euc-jp"));
    if (result.toUpper().contains("=?SHIFT_JIS?")) result = DecodeEncodedWord(result, "shift_jis");
    if (result.toUpper().contains("=?UTF-8?")) result = Utf8ToShiftJis(DecodeEncodedWord(result, "utf-8"));
    return result;
}

QByteArray DecodeEncodedWord(const QByteArray& text, const QByteArray& charsetName)
{
    const QByteArray opening = "=?" + charsetName.toUpper() + "?";
    const qsizetype l = charsetName.size();
    QByteArray result, word;
    char mode = 0;   // 0 plain, otherwise the encoding letter of the word being collected
    qsizetype i = 0;
    while (i < text.size()) {
        // For "utf-8" l is 5: the opening fills offsets 0 to 7, the encoding letter is at 8, its
        // "?" at 9, and the word starts at 10, which is l + 5. Stepping over that last "?" also
        // keeps a Q word starting with "=E3" from being taken for the closing "?=".
        if (i + l + 4 < text.size() && text.mid(i, l + 3).toUpper() == opening && text[i + l + 4] == '?') {
            mode = text[i + l + 3];
            word.clear();
            i += l + 5;
        } else if (mode && text.mid(i, 2) == "?=") {
            if (!word.isEmpty()) result += DecodeByEncoding(mode, word);
            mode = 0;
            i += 2;
        } else {
            (mode ? word : result) += text[i];
            ++i;
        }
    }
    // A word that lacks its "?=" is still decoded from what was collected.
    if (mode && !word.isEmpty()) result += DecodeByEncoding(mode, word);
    return result;
}

// Blanks are put in before the hexadecimal codes are decoded, so an underscore written as "=5F"
// survives.
QByteArray DecodeByEncoding(char encoding, const QByteArray& text)
{
    switch (encoding) {
    case 'B': case 'b': return DecodeBase64Text(text);
    // In an encoded word "_" stands for a blank (the body's quoted-printable keeps it).
    case 'Q': case 'q': return DecodeQuotedPrintableText(QByteArray(text).replace('_', ' '));
    default: return text;
    }
}

QByteArray DecodeBase64Text(const QByteArray& text)
{
    QByteArray result;
    int values[4];
    int n = 0;
    for (const char c : text) {
        const int v = Base64Value(c);
        // Padding and line breaks have no value and are skipped, so a group of four may run across
        // lines.
        if (v < 0) continue;
        values[n++] = v;
        if (n == 4) {
            result += char(values[0] * 4 + values[1] / 16);
            result += char((values[1] % 16) * 16 + values[2] / 4);
            result += char((values[2] % 4) * 64 + values[3]);
            n = 0;
        }
    }
    // Two values left over give one byte, three give two: "QUI=" holds 16, 20 and 8, so 16 * 4 + 1
    // = 65 and 4 * 16 + 2 = 66, "AB". A single value has just six bits and is dropped.
    if (n >= 2) result += char(values[0] * 4 + values[1] / 16);
    if (n == 3) result += char((values[1] % 16) * 16 + values[2] / 4);
    return result;
}

QByteArray DecodeQuotedPrintableText(const QByteArray& text)
{
    QByteArray result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size()) {
            const int high = UpperHexValue(text[i + 1]), low = UpperHexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                result += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

QByteArray EucToJis(const QByteArray& bytes)
{
    QByteArray result;
    bool jis = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uint8_t b = uint8_t(bytes[i]);
        if (b >= 0x81 && i + 1 < bytes.size() && uint8_t(bytes[i + 1]) >= 0x81) {
            // The escape is written only when the mode changes, so a run of pairs shares one. Each
            // byte then loses its high bit: 0xA4 0xA2 becomes 0x24 0x22.
            if (!jis) result += QByteArray("\x1B$B");
            jis = true;
            result += char(b - 0x80);
            result += char(uint8_t(bytes[i + 1]) - 0x80);
            ++i;
        } else if (b < 0x80) {
            if (jis) result += QByteArray("\x1B(J");
            jis = false;
            result += char(b);
        }
    }
    // Without this, text appended later would be read as double-byte pairs.
    if (jis) result += QByteArray("\x1B(J");
    return result;
}

QByteArray JisToShiftJis(const QByteArray& bytes)
{
    QByteArray result;
    int state = 1, saved = 1;   // 1 single-byte, 2 double-byte, 3 half-width katakana
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (StartsAt(bytes, i, {Esc, '$', 'B'}) || StartsAt(bytes, i, {Esc, '$', '@'})) {
            state = 2;
            i += 2;
            continue;
        }
        if (StartsAt(bytes, i, {Esc, '(', 'B'}) || StartsAt(bytes, i, {Esc, '(', 'J'})) {
            state = 1;
            i += 2;
            continue;
        }
        if (StartsAt(bytes, i, {Esc, '(', 'I'})) {
            state = 3;
            i += 2;
            continue;
        }
        const uint8_t b = uint8_t(bytes[i]);
        // Shift out remembers the state it interrupts, so that shift in can return to double-byte
        // text as well as to single-byte text.
        if (b == 0x0E && state != 3) {
            saved = state;
            state = 3;
        } else if (b == 0x0F && state == 3) {
            state = saved;
        } else if (state == 2) {
            if (i + 1 < bytes.size()) {
                result += JisPairToShiftJis(b, uint8_t(bytes[i + 1]));
                ++i;
            } else {
                result += char(b);
            }
        } else if (state == 3 && b >= 0x21 && b <= 0x5F) {
            result += HankakuToZenkakuKana(uint8_t(b + 0x80));
        } else {
            result += char(b);
        }
    }
    return result;
}

QByteArray JisPairToShiftJis(uint8_t j1, uint8_t j2)
{
    if (j1 < 0x21 || j1 > 0x7F || j2 < 0x21 || j2 > 0x7F) return Pair(j1, j2);
    // Two JIS rows share one lead byte, and leads above 0x9F jump to 0xE0, past the half-width
    // katakana. 0x24 0x22 gives 0x25 / 2 + 0x70 = 0x82 and, the row being even, 0x22 + 0x7E =
    // 0xA0.
    const int s1 = (j1 + 1) / 2 + (j1 > 0x5E ? 0xB0 : 0x70);
    int s2;
    // Odd rows take the lower trail bytes; the extra 1 from 0x60 on steps over 0x7F, which is no
    // trail byte.
    if (j1 % 2) s2 = j2 + 0x1F + (j2 >= 0x60 ? 1 : 0);
    else s2 = j2 + 0x7E;
    return Pair(s1, s2);
}

QByteArray Utf8ToShiftJis(const QByteArray& bytes)
{
    QByteArray result;
    qsizetype at = 0;
    while (at < bytes.size()) {
        int used = 0;
        result += Utf8CharToShiftJis(bytes.mid(at), used);
        at += used;
    }
    return result;
}

// Needs at least one byte, as the lead is read unchecked. used is then at least 1, which keeps the
// loop in Utf8ToShiftJis moving.
QByteArray Utf8CharToShiftJis(const QByteArray& bytes, int& used)
{
    const uint8_t lead = uint8_t(bytes[0]);
    int length;
    uint32_t code;
    if (lead < 0x80) length = 1, code = lead;
    else if (lead >= 0xC0 && lead <= 0xDF) length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF7) length = 4, code = lead & 0x07;
    else if (lead >= 0xF8 && lead <= 0xFB) length = 5, code = lead & 0x03;
    else length = 6, code = lead & 0x01;
    if (bytes.size() < length) {
        used = int(bytes.size());
        return bytes;
    }
    // Each further byte adds six bits: 0xE3 0x81 0x82 starts with 3, then becomes 0xC1 and 0x3042.
    for (int k = 1; k < length; ++k) code = (code << 6) | (uint8_t(bytes[k]) & 0x3F);
    used = length;
    const uint16_t sjis = UnicodeToShiftJis(code);
    return sjis ? CodeBytes(sjis) : bytes.left(length);
}

uint16_t UnicodeToShiftJis(uint32_t codePoint)
{
    if (codePoint < 0x80) return uint16_t(codePoint);
    // Keeps the block index within 0 to 0xFF; 0x3042 is entry 0x42 of block 0x30.
    if (codePoint > 0xFFFF) return 0;
    return LookupShiftJisBlock(ShiftJisBlocks[codePoint >> 8], uint8_t(codePoint & 0xFF));
}

QByteArray HankakuToZenkakuKana(uint8_t halfWidth)
{
    static const char16_t Kana[] = u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテト"
                                   u"ナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
    if (halfWidth < 0xA1 || halfWidth > 0xDF) return QByteArray(1, char(halfWidth));
    // Kana follows the byte order from 0xA1, so 0xB1 is index 16, "ア". A voiced mark becomes a
    // character of its own and is not joined to its kana.
    return CodeBytes(UnicodeToShiftJis(Kana[halfWidth - 0xA1]));
}
