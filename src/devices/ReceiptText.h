#pragma once
// The fixed-width text blocks every receipt-printer printout is built from: the title block,
// the separators, the person-in-charge stamp and centring. Widths are Shift-JIS byte counts
// on a line of CharCount characters (the printer's line width, 42 without a printer).
// Escape sequences are the receipt printer's own (see PosText.h).

#include <QString>

class TReceiptText {
public:
    explicit TReceiptText(int CharCount) : FCharCount(CharCount) {}

    int CharCount() const { return FCharCount; }

    // Title line (double size when it fits half the line, else double height), an empty
    // line, then the printing time, or the business date when CheckNoPrintCheckOutTimeFlag
    // is set and the shared option not to print the check-out time is on. A title wider
    // than the line starts at the left margin.
    QString ReceiptHeaderString(const QString& Title, bool CheckNoPrintCheckOutTimeFlag) const;
    // CharCount "-" and a line feed; the 42 form whatever the printer's width.
    QString ReceiptSeparator() const;
    static QString ReceiptSeparator42();
    // The person-in-charge stamp line, printed as nothing.
    static QString TantoStamp() { return {}; }
    // Text without its surrounding blanks (full-width ones included), centred on the line.
    QString Centering(const QString& Text) const;

private:
    int FCharCount;
};

// The escape sequences of the receipt printer as the printouts write them.
namespace PosEsc {
inline const QString Normal = QStringLiteral("\x1b|1C");
inline const QString DoubleWide = QStringLiteral("\x1b|2C");
inline const QString DoubleHigh = QStringLiteral("\x1b|3C");
inline const QString DoubleSize = QStringLiteral("\x1b|4C");
inline const QString UnderlineOn = QStringLiteral("\x1b|2uC");
inline const QString UnderlineOff = QStringLiteral("\x1b|0uC");
inline const QString FullCut = QStringLiteral("\x1b|100P");
// The drawer kick: a printout that is exactly this is never journaled.
inline const QString DrawerKick = QStringLiteral("\x1b=\x01\x1bp0dd");
// The in-band logo marker: FS "p", the picture number and the alignment (1 left, 2 centre).
QString LogoMarker(int BitmapNo, int Align);
}
