#pragma once
// One font face of a PDF document as an embedded subset: the glyphs the document uses, renumbered
// from 1 in order of first use (the CIDs of an Identity-H composite font), their widths, the
// text each stands for (the ToUnicode map that makes the text searchable), and a TrueType font
// file built from their outlines. Outlines are taken from the face whatever its format
// (TrueType or the CFF outlines of the CJK fonts), cubic curves approximated by quadratic ones.
#include "reportengine/PDFConst.h"

#include <QByteArray>
#include <QRawFont>
#include <QString>
#include <map>
#include <vector>

class TPDFFontSubset {
public:
    // Face: the face as a text layout chose it (any size).
    explicit TPDFFontSubset(const QRawFont& Face);

    // The identity of a face among the document's fonts.
    static QString FaceKey(const QRawFont& Face);
    QString Key() const { return FKey; }
    // The face's PostScript name ("NotoSansCJKjp-Regular"), without the subset tag.
    QString PostScriptName() const { return FPostScriptName; }
    // The subset's name: six capital letters of the glyph set, "+", the PostScript name.
    QString SubsetName() const;

    // The CID of a glyph of the face, added on first use with the text it stands for.
    int Cid(quint32 Glyph, const QString& Text);
    // Advance of a CID in thousandths of the font size.
    double Width(int Cid) const { return FWidths[size_t(Cid)]; }
    int GlyphCount() const { return int(FGlyphs.size()); }
    // In thousandths of the font size.
    double Ascent() const { return FAscent; }

    // The font descriptor's figures and the widths of the used CIDs.
    TTFontrec FontRec() const;
    // The W array of the CID font: "[1 [w1 w2 ...]]".
    QByteArray WidthArray() const;
    // A TrueType font file holding glyph 0 (.notdef) and the used glyphs at their CIDs.
    QByteArray FontFile() const;
    // The ToUnicode CMap of the used CIDs.
    QByteArray ToUnicode() const;

private:
    QByteArray GlyphData(quint32 Glyph, QRect& Bounds) const;

    QRawFont FFace;
    QString FKey;
    QString FPostScriptName;
    double FAscent = 0, FDescent = 0, FCapHeight = 0;
    // CID - 1 -> glyph of the face; CID -> width and text (index 0 is .notdef).
    std::vector<quint32> FGlyphs;
    std::vector<double> FWidths{0};
    std::vector<QString> FTexts{QString()};
    std::map<quint32, int> FCids;
};
