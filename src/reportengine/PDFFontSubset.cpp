/*
 * Collects the glyphs a document uses from one font face and writes what a PDF needs to embed
 * them: a TrueType file, widths, descriptor figures and a map back to text. Cid() numbers glyphs
 * as the text is laid out and fills the parallel lists that the other methods read. The name,
 * widths, font file and text map describe the lists as they stand at the call, so they belong
 * after the last Cid() and must be taken from the same state. The face is held at 1000 pixels per
 * em, which lets pixel measures serve directly as font units.
 */
#include "reportengine/PDFFontSubset.h"

#include <QCryptographicHash>
#include <QPainterPath>
#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Outlines are taken at this pixel size: one pixel is one font unit.
constexpr int UnitsPerEm = 1000;

// Appends the low 16 bits, high byte first. Negative values come out in two's complement, so -200
// is written as FF38 and the same helper serves signed and unsigned fields.
void PutBigU16(QByteArray& Out, int Value)
{
    const quint16 v = qToBigEndian(quint16(Value));
    Out.append(reinterpret_cast<const char*>(&v), 2);
}

void PutBigU32(QByteArray& Out, quint32 Value)
{
    const quint32 v = qToBigEndian(Value);
    Out.append(reinterpret_cast<const char*>(&v), 4);
}

// Adds the table up as big-endian 32-bit words, wrapping at 32 bits. Zeros are added to a copy to
// fill the last word: 10 bytes get 2 more, 12 bytes get none.
quint32 CheckSum(const QByteArray& Table)
{
    quint32 sum = 0;
    QByteArray padded = Table;
    padded.append(QByteArray((4 - padded.size() % 4) % 4, '\0'));
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += qFromBigEndian<quint32>(padded.constData() + i);
    return sum;
}

// One point of a TrueType contour in font units, y up. Points off the curve are the controls of
// quadratic curves.
struct TPoint {
    int X, Y;
    bool OnCurve;
};

// A cubic curve as quadratic ones: halved until a quadratic through the cubic's end tangents
// stays within a unit of it.
void CubicToQuadratics(QPointF P0, QPointF C1, QPointF C2, QPointF P3, int Depth, std::vector<TPoint>& Contour)
{
    const QPointF control = (3 * (C1 + C2) - P0 - P3) / 4;
    const QPointF cubicMid = (P0 + 3 * C1 + 3 * C2 + P3) / 8;
    const QPointF quadMid = (P0 + 2 * control + P3) / 4;
    const QPointF miss = cubicMid - quadMid;
    if (Depth >= 4 || miss.x() * miss.x() + miss.y() * miss.y() <= 1.0) {
        // Appends the control point and the end point. The start is not appended, because the
        // contour already ends with it.
        Contour.push_back({int(std::lround(control.x())), int(std::lround(control.y())), false});
        Contour.push_back({int(std::lround(P3.x())), int(std::lround(P3.y())), true});
        return;
    }
    const QPointF a = (P0 + C1) / 2, b = (C1 + C2) / 2, c = (C2 + P3) / 2;
    const QPointF ab = (a + b) / 2, bc = (b + c) / 2, mid = (ab + bc) / 2;
    CubicToQuadratics(P0, a, ab, mid, Depth + 1, Contour);
    CubicToQuadratics(mid, bc, c, P3, Depth + 1, Contour);
}

// The PostScript name (name ID 6) from the face's name table, or a name made of the family
// and style.
QString PostScriptNameOf(const QRawFont& Face)
{
    const QByteArray name = Face.fontTable("name");
    if (name.size() >= 6) {
        // The table starts with a 6-byte header holding the record count and the start of the
        // string area, followed by records of 12 bytes each.
        const int count = qFromBigEndian<quint16>(name.constData() + 2);
        const int strings = qFromBigEndian<quint16>(name.constData() + 4);
        // The count comes from the font, so the loop also stops where the table has no room for
        // another whole record.
        for (int i = 0; i < count && 6 + (i + 1) * 12 <= name.size(); ++i) {
            const char* r = name.constData() + 6 + i * 12;
            const int platform = qFromBigEndian<quint16>(r), nameId = qFromBigEndian<quint16>(r + 6);
            const int length = qFromBigEndian<quint16>(r + 8), offset = qFromBigEndian<quint16>(r + 10);
            // Offsets are relative to the string area. An entry that would run past the table is
            // passed over, and the search goes on with the next.
            if (nameId != 6 || strings + offset + length > name.size())
                continue;
            const char* text = name.constData() + strings + offset;
            QString result;
            // These platforms store big-endian UTF-16, two bytes per unit; an odd last byte is
            // ignored. Other platforms are read as Latin-1.
            if (platform == 3 || platform == 0) {
                for (int k = 0; k + 1 < length; k += 2)
                    result.append(QChar(qFromBigEndian<quint16>(text + k)));
            } else {
                result = QString::fromLatin1(text, length);
            }
            if (!result.isEmpty())
                return result;
        }
    }
    QString made = Face.familyName() + QLatin1Char('-') + Face.styleName();
    made.remove(QLatin1Char(' '));
    return made;
}

} // namespace

// The key is taken from the face as passed in; the size plays no part in it.
TPDFFontSubset::TPDFFontSubset(const QRawFont& Face) : FFace(Face), FKey(FaceKey(Face))
{
    // Must come before the measurements below, which would otherwise be in pixels of the caller's
    // size.
    FFace.setPixelSize(UnitsPerEm);
    FPostScriptName = PostScriptNameOf(FFace);
    // Names may only hold printable characters other than the delimiters.
    FPostScriptName.remove(QRegularExpression(QStringLiteral("[^!-~]|[()<>\\[\\]{}/%#]")));
    // A name written wholly in other characters, such as Japanese ones, is empty by now, and a PDF
    // name needs something after the subset tag.
    if (FPostScriptName.isEmpty())
        FPostScriptName = QStringLiteral("Font");
    FAscent = FFace.ascent();
    FDescent = FFace.descent();
    FCapHeight = FFace.capHeight();
}

// Two faces with the same key are treated as the same font. Size is left out, so text in 9 and 12
// points can share one subset. Tabs keep neighbouring fields from running together.
QString TPDFFontSubset::FaceKey(const QRawFont& Face)
{
    return Face.familyName() + QLatin1Char('\t') + Face.styleName() + QLatin1Char('\t') + QString::number(Face.weight())
        + QLatin1Char('\t') + QString::number(int(Face.style()));
}

QString TPDFFontSubset::SubsetName() const
{
    QByteArray glyphs;
    for (quint32 g : FGlyphs)
        glyphs.append(reinterpret_cast<const char*>(&g), 4);
    // The hash covers the glyphs in order of first use and the name, so another selection of
    // glyphs gets another tag, save for collisions. Adding a glyph later changes the name.
    const QByteArray hash = QCryptographicHash::hash(glyphs + FPostScriptName.toUtf8(), QCryptographicHash::Md5);
    QString tag;
    for (int i = 0; i < 6; ++i)
        tag.append(QChar(u'A' + quint8(hash[i]) % 26));
    return tag + QLatin1Char('+') + FPostScriptName;
}

int TPDFFontSubset::Cid(quint32 Glyph, const QString& Text)
{
    // A known glyph keeps its number and its first text; the text passed now is ignored.
    if (const auto it = FCids.find(Glyph); it != FCids.end())
        return it->second;
    // Taken before the glyph is appended, so the first one gets 1 and number 0 stays free for
    // .notdef.
    const int cid = int(FGlyphs.size()) + 1;
    FGlyphs.push_back(Glyph);
    const QList<QPointF> advance = FFace.advancesForGlyphIndexes(QList<quint32>{Glyph});
    // The width and text lists start with an entry for number 0, so appending here puts both at
    // index cid. The glyph list has no such entry and is one shorter.
    FWidths.push_back(advance.isEmpty() ? 0 : advance.front().x());
    FTexts.push_back(Text);
    FCids.emplace(Glyph, cid);
    return cid;
}

TTFontrec TPDFFontSubset::FontRec() const
{
    TTFontrec rec;
    rec.Ascent = int(std::lround(FAscent));
    // Qt gives the descent as a positive distance; the descriptor wants it below the baseline,
    // thus negative.
    rec.Descent = -int(std::lround(FDescent));
    rec.CapHeight = int(std::lround(FCapHeight));
    // The angle is not measured: any italic or oblique face gets -12 degrees.
    rec.ItalicA = FFace.style() == QFont::StyleNormal ? 0 : -12;
    // Starts from a full em between ascent and descent, then grows by the outlines of the used
    // glyphs. Here y still points down, so the ascent is the negative top.
    QRectF box(0, -FAscent, UnitsPerEm, FAscent + FDescent);
    for (quint32 g : FGlyphs)
        box |= FFace.pathForGlyph(g).boundingRect();
    rec.BBox[0] = int(std::floor(box.left()));
    // Turning y up swaps the edges: a top of -880 and a bottom of 120 become 120 below and 880
    // above the baseline. Rounding goes outward so that no outline is cut.
    rec.BBox[1] = int(std::floor(-box.bottom()));
    rec.BBox[2] = int(std::ceil(box.right()));
    rec.BBox[3] = int(std::ceil(-box.top()));
    rec.StemV = FFace.weight() >= QFont::Bold ? 140 : 80;
    return rec;
}

QByteArray TPDFFontSubset::WidthArray() const
{
    QByteArray out("[1 [");
    // Starts at CID 1, matching the leading 1 of the array. Widths 500 and 1000 give "[1 [500
    // 1000]]"; with no glyphs the result is "[1 []]".
    for (size_t i = 1; i < FWidths.size(); ++i) {
        out.append(QByteArray::number(FWidths[i], 'f', 0));
        out.append(i + 1 < FWidths.size() ? " " : "");
    }
    out.append("]]");
    return out;
}

// Builds the TrueType record of one glyph: contour count, bounds, end points, flags, then all x
// and all y deltas. Bounds is set as well, to a null rectangle if there is no outline.
QByteArray TPDFFontSubset::GlyphData(quint32 Glyph, QRect& Bounds) const
{
    // Font units, y up.
    const QPainterPath path = FFace.pathForGlyph(Glyph);
    std::vector<std::vector<TPoint>> contours;
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // Qt's paths have y pointing down, fonts have it pointing up.
        const QPointF p(e.x, -e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            contours.emplace_back();
            contours.back().push_back({int(std::lround(p.x())), int(std::lround(p.y())), true});
            current = p;
            break;
        case QPainterPath::LineToElement:
            if (contours.empty())
                contours.emplace_back();
            contours.back().push_back({int(std::lround(p.x())), int(std::lround(p.y())), true});
            current = p;
            break;
        case QPainterPath::CurveToElement: {
            // A cubic takes three path elements: the first control here, then the second control
            // and the end as data elements. An incomplete one is left out.
            if (i + 2 >= path.elementCount() || contours.empty())
                break;
            const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            const QPointF endPoint(end.x, -end.y);
            CubicToQuadratics(current, p, QPointF(c2.x, -c2.y), endPoint, 0, contours.back());
            current = endPoint;
            // Steps over the two data elements just used; the loop adds the third step.
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    // A contour is closed by itself: a last point on its first is dropped, as are repeats.
    std::erase_if(contours, [](const std::vector<TPoint>& c) { return c.size() < 2; });
    for (auto& c : contours) {
        std::vector<TPoint> clean;
        for (const TPoint& p : c)
            if (clean.empty() || p.X != clean.back().X || p.Y != clean.back().Y || p.OnCurve != clean.back().OnCurve)
                clean.push_back(p);
        // Only an on-curve last point may go. A control point at that place still shapes the
        // closing curve.
        if (clean.size() > 1 && clean.back().X == clean.front().X && clean.back().Y == clean.front().Y && clean.back().OnCurve)
            clean.pop_back();
        c = std::move(clean);
    }
    // Cleaning can shrink a contour to a single point, so the small ones are dropped once more.
    std::erase_if(contours, [](const std::vector<TPoint>& c) { return c.size() < 2; });
    // A glyph without an outline, such as a space, has no data at all; FontFile gives it a
    // zero-length entry.
    if (contours.empty()) {
        Bounds = QRect();
        return {};
    }
    int xMin = INT_MAX, yMin = INT_MAX, xMax = INT_MIN, yMax = INT_MIN;
    for (const auto& c : contours)
        for (const TPoint& p : c) {
            xMin = std::min(xMin, p.X), xMax = std::max(xMax, p.X);
            yMin = std::min(yMin, p.Y), yMax = std::max(yMax, p.Y);
        }
    // Built from two corner points, so right() and bottom() return exactly xMax and yMax. As y
    // points up here, top() is the lowest y, which is how FontFile uses it.
    Bounds = QRect(QPoint(xMin, yMin), QPoint(xMax, yMax));
    QByteArray out;
    PutBigU16(out, int(contours.size()));
    PutBigU16(out, xMin);
    PutBigU16(out, yMin);
    PutBigU16(out, xMax);
    PutBigU16(out, yMax);
    // End points are numbered through the whole glyph from 0: contours of 4 and 3 points give 3
    // and 6.
    int last = -1;
    for (const auto& c : contours) {
        last += int(c.size());
        PutBigU16(out, last);
    }
    PutBigU16(out, 0);   // no instructions
    // Flags: on-curve or not; coordinates as 16-bit deltas.
    for (const auto& c : contours)
        for (const TPoint& p : c)
            out.append(char(p.OnCurve ? 1 : 0));
    // Not reset between contours, since each delta counts from the previous point of the glyph.
    // For x values 100, 250, 50 the deltas are 100, 150, -200.
    int x = 0;
    for (const auto& c : contours)
        for (const TPoint& p : c) {
            PutBigU16(out, p.X - x);
            x = p.X;
        }
    int y = 0;
    for (const auto& c : contours)
        for (const TPoint& p : c) {
            PutBigU16(out, p.Y - y);
            y = p.Y;
        }
    return out;
}

// Assembles the tables in memory, then the directory and the checksums. No character map is
// written: a glyph's index in the file is its CID.
QByteArray TPDFFontSubset::FontFile() const
{
    const int glyphCount = int(FGlyphs.size()) + 1;
    QByteArray glyf, loca, hmtx;
    QRect all;
    int maxPoints = 0, maxContours = 0;
    // Holds one more offset than there are glyphs, each glyph ending where the next begins. The
    // two zeros written here make .notdef empty.
    PutBigU32(loca, 0);
    PutBigU16(hmtx, UnitsPerEm / 2);   // .notdef: empty, half an em wide
    PutBigU16(hmtx, 0);
    PutBigU32(loca, 0);
    for (size_t i = 0; i < FGlyphs.size(); ++i) {
        QRect bounds;
        QByteArray data = GlyphData(FGlyphs[i], bounds);
        if (!data.isEmpty()) {
            all |= bounds;
            const int contours = qFromBigEndian<quint16>(data.constData());
            maxContours = std::max(maxContours, contours);
            // The last end point follows the 10-byte header and the earlier end points; adding 1
            // turns that index into the number of points.
            maxPoints = std::max(maxPoints, qFromBigEndian<quint16>(data.constData() + 10 + 2 * (contours - 1)) + 1);
        }
        data.append(QByteArray((4 - data.size() % 4) % 4, '\0'));
        glyf.append(data);
        PutBigU32(loca, quint32(glyf.size()));
        // The width index is one ahead of the glyph index because of the .notdef entry.
        PutBigU16(hmtx, int(std::lround(FWidths[i + 1])));
        PutBigU16(hmtx, bounds.isNull() ? 0 : bounds.left());
    }

    QByteArray head;
    PutBigU32(head, 0x00010000);         // version
    PutBigU32(head, 0x00010000);         // revision
    // Has to stay zero until both the table's and the file's checksums have been taken.
    PutBigU32(head, 0);                  // checkSumAdjustment, set below
    PutBigU32(head, 0x5F0F3CF5);         // magic
    PutBigU16(head, 0x000B);             // flags: baseline at 0, integer scaling
    PutBigU16(head, UnitsPerEm);
    head.append(QByteArray(16, '\0'));   // created, modified
    PutBigU16(head, all.left());
    PutBigU16(head, all.top());
    PutBigU16(head, all.right());
    PutBigU16(head, all.bottom());
    PutBigU16(head, 0);                  // macStyle
    PutBigU16(head, 8);                  // lowestRecPPEM
    PutBigU16(head, 2);                  // fontDirectionHint
    PutBigU16(head, 1);                  // long loca offsets
    PutBigU16(head, 0);                  // glyphDataFormat

    int advanceMax = 0;
    for (double w : FWidths)
        advanceMax = std::max(advanceMax, int(std::lround(w)));
    QByteArray hhea;
    PutBigU32(hhea, 0x00010000);
    PutBigU16(hhea, int(std::lround(FAscent)));
    PutBigU16(hhea, -int(std::lround(FDescent)));
    PutBigU16(hhea, 0);                  // lineGap
    // The .notdef width of 500 is not in the width list, so it is allowed for here.
    PutBigU16(hhea, std::max(advanceMax, UnitsPerEm / 2));
    PutBigU16(hhea, all.left());
    PutBigU16(hhea, 0);
    PutBigU16(hhea, all.right());
    PutBigU16(hhea, 1);                  // caret slope
    PutBigU16(hhea, 0);
    PutBigU16(hhea, 0);
    hhea.append(QByteArray(10, '\0'));
    // Equal to the glyph count, because hmtx has a full width and bearing pair for each glyph.
    PutBigU16(hhea, glyphCount);         // numberOfHMetrics

    QByteArray maxp;
    PutBigU32(maxp, 0x00010000);
    PutBigU16(maxp, glyphCount);
    PutBigU16(maxp, std::max(maxPoints, 1));
    PutBigU16(maxp, std::max(maxContours, 1));
    PutBigU16(maxp, 0);
    PutBigU16(maxp, 0);
    PutBigU16(maxp, 2);                  // maxZones
    maxp.append(QByteArray(16, '\0'));

    QByteArray post;
    // Version 3 of this table carries no glyph names.
    PutBigU32(post, 0x00030000);
    post.append(QByteArray(28, '\0'));

    // Tables in tag order, each 4-byte aligned.
    const std::vector<std::pair<QByteArray, QByteArray>> tables = {
        {"glyf", glyf}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}, {"post", post}};
    QByteArray file;
    const int count = int(tables.size());
    PutBigU32(file, 0x00010000);
    int power = 1, log2 = 0;
    // Finds the largest power of two not above the table count, for the directory's search fields:
    // 7 tables give 4 and 2, so 64, 2 and 48 are written.
    while (power * 2 <= count)
        power *= 2, ++log2;
    PutBigU16(file, count);
    PutBigU16(file, power * 16);
    PutBigU16(file, log2);
    PutBigU16(file, count * 16 - power * 16);
    // Table data starts after the 12-byte header and 16 bytes per directory entry, at 124 for 7
    // tables.
    quint32 offset = quint32(12 + 16 * count);
    QByteArray body;
    qsizetype headAt = 0;
    for (const auto& [tag, data] : tables) {
        file.append(tag);
        PutBigU32(file, CheckSum(data));
        PutBigU32(file, offset);
        // The directory gives the length without padding, while offsets advance by the padded
        // length.
        PutBigU32(file, quint32(data.size()));
        if (tag == "head")
            headAt = 12 + 16 * count + body.size();
        QByteArray padded = data;
        padded.append(QByteArray((4 - padded.size() % 4) % 4, '\0'));
        body.append(padded);
        offset += quint32(padded.size());
    }
    file.append(body);
    // The sum covers the whole file with the adjustment field still zero. The result goes 8 bytes
    // into the head table, whose directory checksum is not recomputed, as it is defined with that
    // field at zero.
    const quint32 adjustment = 0xB1B0AFBA - CheckSum(file);
    qToBigEndian(adjustment, file.data() + headAt + 8);
    return file;
}

QByteArray TPDFFontSubset::ToUnicode() const
{
    QByteArray out("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                   "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                   "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    std::vector<int> mapped;
    // Glyphs added without text get no entry.
    for (size_t cid = 1; cid < FTexts.size(); ++cid)
        if (!FTexts[cid].isEmpty())
            mapped.push_back(int(cid));
    // A bfchar block may hold at most 100 entries, so 250 glyphs are written as blocks of 100, 100
    // and 50.
    for (size_t block = 0; block < mapped.size(); block += 100) {
        const size_t n = std::min<size_t>(100, mapped.size() - block);
        out.append(QByteArray::number(qulonglong(n)) + " beginbfchar\n");
        for (size_t i = block; i < block + n; ++i) {
            out.append("<" + QByteArray::number(mapped[i], 16).rightJustified(4, '0').toUpper() + "> <");
            // Writes all UTF-16 units of the text, so a ligature standing for "fi" maps to
            // <00660069> and a character outside the basic plane to its surrogate pair.
            for (QChar c : FTexts[size_t(mapped[i])])
                out.append(QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper());
            out.append(">\n");
        }
        out.append("endbfchar\n");
    }
    out.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    return out;
}
