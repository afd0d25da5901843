#pragma once
// The text of a report document: its fixed prologue (declaration, style-sheet instruction,
// internal document type), the header lines, and how values are written and read: numbers
// always with "." whatever the machine's locale, colours as "#RRGGBB", escaped text, and
// pictures as upper-case hexadecimal lines.
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

// The style sheet a document names when none is given.
inline const QString BRXDefaultStyleSheet = QStringLiteral("QXDStylesheet.xsl");

// The declaration, the style-sheet instruction (StyleSheet, or the default when blank) and
// the internal document type, one line each.
QStringList BRXPrologueLines(const QString& StyleSheet);

struct TBRXHeader {
    double Pagewidth = 0, Pageheight = 0;   // millimetres
    QString Title, DocType, Creator, Author, Date, Copyright, Orientation;
};
// "<Header …>", the seven header elements and "</Header>".
QStringList BRXHeaderLines(const TBRXHeader& Header);

// A number with Decimals places and "." as separator, right-aligned in Width characters.
QString BRXNumber(double Value, int Decimals, int Width = 0);
// The largest number a document holds; anything larger is taken for damage.
constexpr int BRXLargestNumber = 1000000;
// A decimal number as written in a document ("." separator, blanks around allowed).
std::optional<double> BRXReadNumber(const QString& Text);
// A whole number as written in a document; a fraction or anything else gives none.
std::optional<int> BRXReadInteger(const QString& Text);

QString BRXColorString(const QColor& Color);
// "#RRGGBB" or "RRGGBB" in either case; none for anything else.
std::optional<QColor> BRXReadColor(const QString& Text);
inline const QString BRXInvalidColorText = QStringLiteral("無効な色文字列");

// Ampersand first, then less-than, greater-than, apostrophe and double quote.
QString BRXEscape(const QString& Text);

// Upper-case hexadecimal, 2048 bytes (4096 digits) to a line.
QStringList BRXHexLines(const QByteArray& Bytes);
// Every character other than 0-9 and A-F is skipped; a dangling last digit is dropped.
QByteArray BRXHexDecode(const QString& Text);
