#pragma once
// The Japanese texts of received mails as Shift_JIS bytes for the received-mail list: header
// values with encoded words of ISO-2022-JP, EUC-JP, Shift_JIS and UTF-8 in B or Q encoding,
// and bodies in ISO-2022-JP (its escape sequences, half-width katakana by shift out and in).
// Every function works on bytes; only the final Shift_JIS bytes become text (FromShiftJis).
//
//     QByteArray sjis = JisToShiftJis(DecodeMimeHeader(subjectBytes));

#include <QByteArray>
#include <cstdint>

// Every encoded word of the four character sets decoded; ISO-2022-JP stays in its escapes.
QByteArray DecodeMimeHeader(const QByteArray& text);
// The encoded words of one character set (its name in any case) decoded; the text between
// them, blanks and line breaks included, copied as it stands.
QByteArray DecodeEncodedWord(const QByteArray& text, const QByteArray& charsetName);
// "B" Base64, "Q" quoted-printable with "_" a blank; any other letter leaves the text.
QByteArray DecodeByEncoding(char encoding, const QByteArray& text);
QByteArray DecodeBase64Text(const QByteArray& text);
// "=" and two upper-case hexadecimal digits give their byte; everything else stays.
QByteArray DecodeQuotedPrintableText(const QByteArray& text);

QByteArray EucToJis(const QByteArray& bytes);
QByteArray JisToShiftJis(const QByteArray& bytes);
// A JIS X 0208 pair (both bytes 0x21..0x7F) as Shift_JIS; other pairs unchanged.
QByteArray JisPairToShiftJis(uint8_t j1, uint8_t j2);

QByteArray Utf8ToShiftJis(const QByteArray& bytes);
// The first character of bytes as Shift_JIS (its own bytes when code page 932 lacks it) and
// how many bytes it used; a sequence cut short at the end is passed on whole.
QByteArray Utf8CharToShiftJis(const QByteArray& bytes, int& used);
// The code page 932 code of a code point (the lowest where several give it), 0 without.
uint16_t UnicodeToShiftJis(uint32_t codePoint);
// A half-width katakana byte (0xA1..0xDF) as its full-width character's two bytes.
QByteArray HankakuToZenkakuKana(uint8_t halfWidth);
