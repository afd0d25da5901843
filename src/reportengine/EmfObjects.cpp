/*
 * Converts Qt colours, pens, brushes and fonts to the fixed byte layouts used in enhanced
 * metafiles, and back. The Log... functions append fields in layout order, and the ...FromLog
 * functions read the same fields at fixed offsets, so each pair has to change together. Qt styles
 * without a counterpart become solid ones, and sizes read from a record are clamped before Qt gets
 * them.
 */
#include "reportengine/EmfObjects.h"

#include "reportengine/EmfRecords.h"

#include <QPaintDevice>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

enum : uint32_t { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5 };
enum : uint32_t { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2 };

struct THatch {
    Qt::BrushStyle Style;
    uint32_t Code;
};
constexpr THatch Hatches[] = {
    {Qt::HorPattern, 0}, {Qt::VerPattern, 1}, {Qt::FDiagPattern, 2},
    {Qt::BDiagPattern, 3}, {Qt::CrossPattern, 4}, {Qt::DiagCrossPattern, 5},
};

struct TDash {
    Qt::PenStyle Style;
    uint32_t Code;
};
constexpr TDash Dashes[] = {
    {Qt::SolidLine, PS_SOLID}, {Qt::DashLine, PS_DASH}, {Qt::DotLine, PS_DOT},
    {Qt::DashDotLine, PS_DASHDOT}, {Qt::DashDotDotLine, PS_DASHDOTDOT}, {Qt::NoPen, PS_NULL},
};

// Wraps the bytes without copying them and checks no bounds, so the caller's block must hold at
// least At + 4 bytes.
uint32_t U32(const char* Data, int At) { return TEmfReader(QByteArray::fromRawData(Data, At + 4)).U32(At); }

} // namespace

uint32_t ColorRef(const QColor& Color)
{
    // Red goes into the lowest byte, the reverse of QRgb: (255, 128, 0) becomes 0x000080FF. Alpha
    // is dropped, so a colour read back is opaque.
    const QRgb rgb = Color.rgb();
    return uint32_t(qRed(rgb)) | uint32_t(qGreen(rgb)) << 8 | uint32_t(qBlue(rgb)) << 16;
}

QColor FromColorRef(uint32_t Ref) { return QColor(int(Ref & 0xFF), int(Ref >> 8 & 0xFF), int(Ref >> 16 & 0xFF)); }

QByteArray LogPen(const QPen& Pen)
{
    QByteArray out;
    uint32_t style = PS_SOLID;
    for (const TDash& d : Dashes)
        if (d.Style == Pen.style())
            style = d.Code;
    PutU32(out, style);
    PutI32(out, int32_t(std::lround(Pen.widthF())));
    // The width is a point of two integers; only its x part is used, and PenFromLog skips this y
    // part and finds the colour at offset 12.
    PutI32(out, 0);
    PutU32(out, ColorRef(Pen.color()));
    return out;
}

QPen PenFromLog(const char* Data)
{
    // Only the low four bits hold the dash style; the higher bits of a pen style carry other
    // flags.
    const uint32_t style = U32(Data, 0) & 0x0F;
    QPen pen(FromColorRef(U32(Data, 12)));
    pen.setStyle(Qt::SolidLine);
    for (const TDash& d : Dashes)
        if (d.Code == style)
            pen.setStyle(d.Style);
    pen.setWidth(std::clamp<int32_t>(int32_t(U32(Data, 4)), 0, 1000));
    return pen;
}

QByteArray LogBrush(const QBrush& Brush)
{
    QByteArray out;
    // Gradients, textures and dense patterns match no hatch below and stay solid in the brush's
    // colour.
    uint32_t style = Brush.style() == Qt::NoBrush ? BS_NULL : BS_SOLID;
    uint32_t hatch = 0;
    for (const THatch& h : Hatches)
        if (h.Style == Brush.style()) {
            style = BS_HATCHED;
            hatch = h.Code;
        }
    PutU32(out, style);
    PutU32(out, ColorRef(Brush.color()));
    PutU32(out, hatch);
    return out;
}

QBrush BrushFromLog(const char* Data)
{
    const uint32_t style = U32(Data, 0);
    const QColor color = FromColorRef(U32(Data, 4));
    if (style == BS_NULL)
        return QBrush(Qt::NoBrush);
    if (style == BS_HATCHED)
        for (const THatch& h : Hatches)
            if (h.Code == U32(Data, 8))
                return QBrush(color, h.Style);
    return QBrush(color);
}

QByteArray LogFont(const QFont& Font, const QPaintDevice* Device)
{
    QByteArray out;
    const qreal dpi = Device ? Device->logicalDpiY() : 96.0;
    // A font set in points reports a pixel size of -1, so its size is converted: 12 points at 96
    // dpi give 16 pixels, stored as -16.
    const qreal pixels = Font.pixelSize() > 0 ? Font.pixelSize() : Font.pointSizeF() * dpi / 72.0;
    PutI32(out, -int32_t(std::max<long>(1, std::lround(pixels))));
    PutI32(out, 0);
    PutI32(out, 0);
    PutI32(out, 0);
    PutI32(out, Font.weight());
    out.append(char(Font.italic() ? 1 : 0));
    out.append(char(Font.underline() ? 1 : 0));
    out.append(char(Font.strikeOut() ? 1 : 0));
    out.append(char(1));   // DEFAULT_CHARSET
    out.append(QByteArray(4, '\0'));
    // At most 31 of the 32 characters are used, so at least one null always ends the name.
    const QString face = Font.family().left(31);
    for (QChar c : face)
        PutU16(out, c.unicode());
    out.append(QByteArray((32 - face.size()) * 2, '\0'));
    return out;
}

QFont FontFromLog(const char* Data)
{
    const QByteArray block = QByteArray::fromRawData(Data, LogFontSize);
    const TEmfReader r(block);
    QString face;
    for (int i = 0; i < 32; ++i) {
        const QChar c(r.U16(28 + 2 * i));
        if (c.isNull())
            break;
        face.append(c);
    }
    // The sign of the height is dropped, so -16 and 16 both give a font of 16 pixels.
    QFont font(face);
    // Widened first: the height of a damaged record may be INT_MIN, whose int negation overflows.
    font.setPixelSize(int(std::clamp<int64_t>(std::abs(int64_t(r.I32(0))), 1, 10000)));
    font.setWeight(QFont::Weight(std::clamp(r.I32(16), 1, 1000)));
    font.setItalic(r.U8(20) != 0);
    font.setUnderline(r.U8(21) != 0);
    font.setStrikeOut(r.U8(22) != 0);
    return font;
}
