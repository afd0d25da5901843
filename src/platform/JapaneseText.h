#pragma once
// Shift-JIS (code page 932) and the full-width/half-width forms of Japanese text.
// Inside the program all text is QString; Shift-JIS appears only at the edges (receipt
// and slip lines, CSV files, the log file) and in the byte-width rules of printer lines.

#include "platform/Currency.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <initializer_list>
#include <stdexcept>
#include <variant>

// Text to Shift-JIS bytes. A character the code page lacks becomes "?", as the
// platform's own conversion would write it.
QByteArray ToShiftJis(const QString& Text);
// The same bytes added to the end of Out.
void AppendShiftJis(QByteArray& Out, QStringView Text);
// Shift-JIS bytes to text. A byte sequence that is not Shift-JIS becomes "?".
QString FromShiftJis(const QByteArray& Bytes);
// Number of Shift-JIS bytes of a text: a full-width character counts two.
int ShiftJisLength(const QString& Text);

// Letters, digits, symbols, the blank, the yen sign and katakana to their full-width
// forms; a half-width kana followed by its voiced or semi-voiced mark becomes one character.
QString ToZenkaku(const QString& Text);
// A number in full-width digits.
QString ToZenkaku(qint64 Number);
// The reverse: full-width forms to half width; a voiced kana splits into kana and mark.
QString ToHankaku(const QString& Text);

// The text cut to at most Bytes Shift-JIS bytes, never in the middle of a character.
QString AnsiTruncate(const QString& Text, int Bytes);

// One argument of AnsiFormat: an integer, a floating value, money or a text.
class TFormatArg {
public:
    TFormatArg(int v) : FValue(qint64(v)) {}
    TFormatArg(qint64 v) : FValue(v) {}
    TFormatArg(long v) : FValue(qint64(v)) {}
    TFormatArg(double v) : FValue(v) {}
    TFormatArg(Currency v) : FValue(v) {}
    TFormatArg(const QString& v) : FValue(v) {}
    TFormatArg(const char16_t* v) : FValue(QString::fromUtf16(v)) {}

    const std::variant<qint64, double, Currency, QString>& Value() const { return FValue; }

private:
    std::variant<qint64, double, Currency, QString> FValue;
};

// A format that does not fit its arguments (unknown type letter, missing argument,
// a text given to a number field or the reverse).
class EFormatError : public std::runtime_error {
public:
    explicit EFormatError(const QString& Format);
};

// The format operation of fixed-width printer lines, with widths and precisions
// counted in Shift-JIS bytes. Fields: "%" ["-"] [width|"*"] ["." precision|"*"] type,
// "%%" for a percent sign. Types:
//   d  integer (precision = minimum digits, zero-filled)       x  the same in upper-case hex
//   s  text (precision = maximum bytes, cut between characters)
//   f  fixed decimals (default 2)     n  with thousands separators (default 2 decimals)
//   m  money in the Japanese currency format: "¥1,234", "-¥1,234" (default no decimals)
// Throws EFormatError when the format and the arguments do not fit.
QString AnsiFormat(const QString& Format, std::initializer_list<TFormatArg> Args);
// An amount as the "m" type shows it with no decimals ("¥1,234", "-¥1,234"), without reading a format.
QString YenText(Currency Amount);
