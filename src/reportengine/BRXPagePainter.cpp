/*
 * Draws the items of a page with a QPainter and collects the boxes that hit tests need. DrawPage
 * takes the items sorted by layer, hands each to the method for its type and counts in Skipped
 * those that could not be read. Except for vectors, the methods start with ReadPlace, which
 * applies offset and zoom, go to pixels and end in Register, so Items and Bands are in drawing
 * order. The lists and the count grow with each DrawPage call, so a new page needs a new object.
 * The functions that read an item are shared with the HTML writer and the text index, and a change
 * to them reaches those too.
 */
#include "reportengine/BRXPagePainter.h"

#include "reportengine/BRError.h"
#include "reportengine/BRXDocumentText.h"
#include "reportengine/LZW.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <cmath>

namespace {

constexpr int TopLayer = 3;
// Picture sizes and vector coordinates in a document count pixels of this resolution, whatever the
// device.
constexpr double ScreenDpi = 96;
// Font sizes beyond a poster's are damage; they would only keep the glyph cache busy.
constexpr int MaxPoints = 1000;

// A Windows colour reference: red in the low byte.
QColor FromColorRef(int Value) { return QColor(Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF); }

// The position in the table is the number stored in the document, so the order must not change. An
// unknown number draws a solid line.
Qt::PenStyle PenStyleOf(int Ordinal)
{
    static const Qt::PenStyle Styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    return Ordinal >= 0 && Ordinal < int(std::size(Styles)) ? Styles[Ordinal] : Qt::SolidLine;
}

// Stored numbers index this table as well: 0 fills solid, 1 not at all, and an unknown number
// falls back to solid.
Qt::BrushStyle BrushStyleOf(int Ordinal)
{
    static const Qt::BrushStyle Styles[] = {Qt::SolidPattern, Qt::NoBrush, Qt::HorPattern, Qt::VerPattern,
                                            Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return Ordinal >= 0 && Ordinal < int(std::size(Styles)) ? Styles[Ordinal] : Qt::SolidPattern;
}

} // namespace

// Skipped is added to and not reset, so the caller sets its starting value.
std::vector<QDomElement> BRXLayeredItems(const QDomElement& Page, int& Skipped)
{
    std::vector<std::pair<int, QDomElement>> items;
    for (QDomElement e = Page.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // An item without LY belongs to layer 0; only one whose LY is present but unreadable is
        // counted as skipped.
        const std::optional<int> layer = e.hasAttribute(QStringLiteral("LY")) ? BRXReadInteger(e.attribute(QStringLiteral("LY")))
                                                                               : std::optional<int>(0);
        if (!layer) {
            ++Skipped;
            continue;
        }
        // A readable layer outside 0 to 3 is left out without being counted.
        if (*layer >= 0 && *layer <= TopLayer)
            items.emplace_back(*layer, e);
    }
    // Higher layers come first and are painted over by lower ones: layers 0, 3, 0, 1 become 3, 1,
    // 0, 0. The sort has to be stable, so that items of one layer keep their document order and
    // overlap as written.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<QDomElement> result;
    result.reserve(items.size());
    for (auto& [layer, e] : items)
        result.push_back(e);
    return result;
}

QString BRXItemType(const QDomElement& Item) { return Item.attribute(QStringLiteral("Type")).toLower(); }

// Takes off one line break at each end, as left when the text stands on lines of its own between
// the tags. Further breaks and all blanks belong to the text and stay.
QString BRXItemText(const QDomElement& Item)
{
    QString text = Item.text();
    if (text.startsWith(u'\n'))
        text.remove(0, 1);
    else if (text.startsWith(QStringLiteral("\r\n")))
        text.remove(0, 2);
    // The longer ending is tested first: a text ending in "\r\n" also ends in "\n", and the
    // shorter test would leave a stray "\r".
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    else if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// Tells two cases apart: a missing attribute is 0, while one that is present but unreadable gives
// none, on which callers leave out the item.
std::optional<double> BRXAttribute(const QDomElement& Item, const QString& Name)
{
    if (!Item.hasAttribute(Name))
        return 0.0;
    return BRXReadNumber(Item.attribute(Name));
}

QByteArray BRXPictureBytes(const QDomElement& Item)
{
    const QString cmp = Item.attribute(QStringLiteral("Cmp")).toLower();
    const QByteArray coded = BRXHexDecode(Item.text());
    if (cmp == u"none")
        return coded;
    // An unknown or missing coding gives no bytes, which the callers notice as a null picture.
    if (cmp != u"lzw")
        return {};
    QByteArray bytes;
    try {
        LZWDecode(coded, bytes);
    } catch (const EBRError&) {
        // What was decoded before the damage is kept.
    }
    return bytes;
}

// Filled by ReadPlace and complete only when that returns true. Color stays white for an item
// without a Color attribute.
struct TBRXPagePainter::TPlace {
    double x = 0, y = 0, w = 0, h = 0;   // millimetres (w and h in the item's own unit), zoom applied
    QColor Color = Qt::white;
};

// The painter is held by reference and has to be active while pages are drawn. The resolution
// follows from the scale, so the two cannot disagree.
TBRXPagePainter::TBRXPagePainter(QPainter& Painter, const TBRXDrawing& Drawing)
    : FPainter(Painter), FDrawing(Drawing), FDpi(Drawing.PixelsPerMM * 25.4)
{
}

// Expects millimetres with the zoom already applied, as TPlace holds them; the zoom must not be
// applied again.
int TBRXPagePainter::Px(double MM) const { return int(std::nearbyint(MM * FDrawing.PixelsPerMM)); }

bool TBRXPagePainter::ReadPlace(const QDomElement& Item, TPlace& Place) const
{
    const std::optional<double> X = BRXAttribute(Item, QStringLiteral("X")), Y = BRXAttribute(Item, QStringLiteral("Y")),
                                W = BRXAttribute(Item, QStringLiteral("Width")), H = BRXAttribute(Item, QStringLiteral("Height"));
    if (!X || !Y || !W || !H)
        return false;
    const double z = FDrawing.Zoom / 100;
    // The offset is in unzoomed millimetres and is added before scaling: X 10 with an offset of 2
    // at 50 % gives 6.
    Place.x = (*X + FDrawing.OffsetX) * z;
    Place.y = (*Y + FDrawing.OffsetY) * z;
    Place.w = *W * z;
    Place.h = *H * z;
    if (Item.hasAttribute(QStringLiteral("Color"))) {
        const std::optional<QColor> color = BRXReadColor(Item.attribute(QStringLiteral("Color")));
        if (!color)
            return false;
        Place.Color = *color;
    }
    return true;
}

void TBRXPagePainter::Register(std::vector<TPageItem>& List, const QDomElement& Item, const QRect& Box, const QString& Text)
{
    // An item without a CID is drawn but cannot be found by a hit test. An unreadable DBR does not
    // keep an item out of the list: its record becomes 0.
    if (!Item.hasAttribute(QStringLiteral("CID")))
        return;
    const std::optional<int> record = BRXReadInteger(Item.attribute(QStringLiteral("DBR"), QStringLiteral("0")));
    List.push_back({Box.x(), Box.y(), Box.width(), Box.height(), record.value_or(0), Item.attribute(QStringLiteral("CID")), Text});
}

void TBRXPagePainter::DrawPage(const QDomElement& Page)
{
    for (const QDomElement& item : BRXLayeredItems(Page, Skipped)) {
        const QString type = BRXItemType(item);
        // An unknown type, or a vector while vectors are switched off, stays true here and is not
        // counted as skipped.
        bool drawn = true;
        // Each item starts from the same painter state; without save and restore the shift and
        // rotation made by DrawText would carry over to the items after it.
        FPainter.save();
        if (type == u"text")
            drawn = DrawText(item);
        else if (type == u"graphic")
            drawn = DrawShape(item);
        else if (type == u"image")
            drawn = DrawImage(item);
        else if (type == u"band")
            drawn = RegisterBand(item);
        else if (type == u"vector" && FDrawing.DrawVectors)
            drawn = DrawVector(item);
        FPainter.restore();
        if (!drawn)
            ++Skipped;
    }
}

bool TBRXPagePainter::DrawText(const QDomElement& Item)
{
    TPlace at;
    if (!ReadPlace(Item, at))
        return false;
    const std::optional<double> rotation = BRXAttribute(Item, QStringLiteral("FR"));
    if (!rotation)
        return false;
    // For a text, Height is the font size in points, with the zoom already in it.
    const int points = std::clamp(int(std::nearbyint(at.h)), 1, MaxPoints);
    QFont font(Item.attribute(QStringLiteral("Font")));
    // The size is set in pixels from the drawing's own resolution, so it does not depend on what
    // the device reports: 12 points give 16 pixels at 96 dots per inch and 50 at 300.
    font.setPixelSize(std::max(1, int(std::lround(points * FDpi / 72))));
    font.setBold(Item.attribute(QStringLiteral("FW")).toLower() == u"bold");
    const QString dec = Item.attribute(QStringLiteral("Dec")).toLower();
    font.setItalic(dec.contains(u"italic"));
    font.setUnderline(dec.contains(u"underline"));
    font.setStrikeOut(dec.contains(u"strike"));
    const QString text = BRXItemText(Item);
    const QFontMetricsF metrics(font, FPainter.device());
    const QPoint origin(Px(at.x), Px(at.y));
    // The box comes from the measured text, as the Width attribute does not limit it.
    const QRect box(origin, QSize(int(std::ceil(metrics.horizontalAdvance(text))), int(std::ceil(metrics.height()))));
    FPainter.setFont(font);
    // The origin is moved to the text's upper left corner first, so that the rotation turns around
    // that corner.
    FPainter.translate(origin);
    // FR is in tenths of a degree, counter-clockwise, while QPainter turns clockwise, hence the
    // sign: 900 becomes -90 degrees.
    if (*rotation != 0)
        FPainter.rotate(-*rotation / 10);
    // The frame around a search hit is drawn after the rotation, so it turns with the text, and
    // before the text, so it does not cover it.
    if (!FDrawing.SearchText.isEmpty() && text.contains(FDrawing.SearchText, Qt::CaseInsensitive)) {
        FPainter.setPen(QPen(Qt::red, 1));
        FPainter.setBrush(Qt::NoBrush);
        FPainter.drawRect(QRect(QPoint(0, 0), box.size()));
    }
    FPainter.setPen(at.Color);
    // drawText takes the baseline, so the ascent is added to make Y the upper edge of the text.
    FPainter.drawText(QPointF(0, metrics.ascent()), text);
    // The box is registered in page pixels and unrotated, also for a turned text.
    Register(Items, Item, box, text);
    return true;
}

bool TBRXPagePainter::DrawShape(const QDomElement& Item)
{
    TPlace at;
    if (!ReadPlace(Item, at))
        return false;
    const std::optional<double> LW = BRXAttribute(Item, QStringLiteral("LW"));
    const std::optional<int> SP = BRXReadInteger(Item.attribute(QStringLiteral("SP"), QStringLiteral("0")));
    const std::optional<QColor> fill = BRXReadColor(Item.attribute(QStringLiteral("BC"), QStringLiteral("#FFFFFF")));
    if (!LW || !SP || !fill)
        return false;
    // The pen width is in millimetres: 0.5 at 3.78 pixels per millimetre gives 1.89, rounded to 2.
    // It never falls below one pixel.
    const int width = std::max(1, int(std::lround(*LW * FDrawing.PixelsPerMM * FDrawing.Zoom / 100)));
    QPen pen(at.Color, width);
    QBrush brush(*fill);
    const QString FT = Item.attribute(QStringLiteral("FT")).toLower();
    // The fill type counts for rectangles and ellipses alone; any value other than "fill" and
    // "out" draws both the area and the outline.
    if (*SP == 0 || *SP == 1) {
        if (FT == u"fill")
            pen = Qt::NoPen;
        else if (FT == u"out")
            brush = Qt::NoBrush;
    }
    FPainter.setPen(pen);
    FPainter.setBrush(brush);
    // Right and bottom are rounded from the sum and not from the width, so two boxes that meet at
    // the same millimetre also meet at the same pixel.
    const int L = Px(at.x), T = Px(at.y), R = Px(at.x + at.w), B = Px(at.y + at.h);
    // Lines run through the middle of their box and boxes cover L..R-1, T..B-1, as the report
    // draws them on its pages.
    const int MidX = Px(at.x + at.w / 2), MidY = Px(at.y + at.h / 2);
    // A QRect made from two points includes both, hence the - 1: L 10 and R 20 cover the pixels 10
    // to 19.
    const QRect box(QPoint(L, T), QPoint(R - 1, B - 1));
    switch (*SP) {
    case 0: FPainter.drawRect(box); break;
    case 1: FPainter.drawEllipse(box); break;
    case 2: FPainter.drawLine(L, MidY, R, MidY); break;
    case 3: FPainter.drawLine(MidX, T, MidX, B); break;
    case 4:
        FPainter.drawLine(L, T, R, T);
        FPainter.drawLine(L, B, R, B);
        break;
    case 5:
        FPainter.drawLine(L, T, L, B);
        FPainter.drawLine(R, T, R, B);
        break;
    case 6: {
        // The corner radius is a quarter of the shorter side: a box of 40 by 20 gets 5.
        const double corner = std::min(box.width(), box.height()) / 4.0;
        FPainter.drawRoundedRect(box, corner, corner);
        break;
    }
    case 7: FPainter.drawLine(R, T, L, B); break;
    case 8: FPainter.drawLine(L, T, R, B); break;
    // An unknown shape draws nothing but is still registered and not counted as skipped.
    default: break;
    }
    Register(Items, Item, QRect(L, T, R - L, B - T), QString());
    return true;
}

bool TBRXPagePainter::DrawImage(const QDomElement& Item)
{
    TPlace at;
    if (!ReadPlace(Item, at))
        return false;
    // Width and Height are the picture's pixels on the screen.
    const QRect target(int(at.x * FDrawing.PixelsPerMM), int(at.y * FDrawing.PixelsPerMM), int(FDpi * at.w / ScreenDpi),
                       int(FDpi * at.h / ScreenDpi));
    // The order of the cases matters: placeholders go before everything else, and an item that
    // names a file gets a note in place of its picture. Embedded data is decoded only after that.
    if (FDrawing.ImagePlaceholders) {
        FPainter.setPen(Qt::black);
        FPainter.setBrush(QColor(0xC0, 0xC0, 0xC0));
        FPainter.drawRect(target);
    } else if (Item.hasAttribute(QStringLiteral("ImageFile"))
               && !Item.attribute(QStringLiteral("ImageFile")).isEmpty()) {
        FPainter.setPen(Qt::black);
        FPainter.drawText(target.topLeft() + QPoint(0, FPainter.fontMetrics().ascent()), QStringLiteral("Image not available"));
    } else if (FDrawing.DrawImages) {
        const QImage picture = QImage::fromData(BRXPictureBytes(Item), "BMP");
        if (picture.isNull())
            return false;
        // At screen resolution and 100 % the picture is drawn with its own pixels, which avoids a
        // blurring stretch; otherwise it is fitted to the target.
        if (FDpi != ScreenDpi || FDrawing.Zoom != 100)
            FPainter.drawImage(target, picture);
        else
            FPainter.drawImage(target.topLeft(), picture);
    }
    // Width and Height enter with the zoom alone, so this box is in screen pixels. It is
    // registered even when pictures are switched off, but not when the data could not be decoded.
    Register(Items, Item, QRect(Px(at.x), Px(at.y), int(std::lround(at.w)), int(std::lround(at.h))), QString());
    return true;
}

// Draws nothing and only adds to Bands. An X of 500 stands for 50 mm; Y is kept as the lower edge,
// from which GetBandFromPosition subtracts the height.
bool TBRXPagePainter::RegisterBand(const QDomElement& Item)
{
    TPlace at;
    if (!ReadPlace(Item, at))
        return false;
    // A band's X and Y are tenths of a millimetre, and Y is its lower edge.
    Register(Bands, Item,
             QRect(int(at.x * FDrawing.PixelsPerMM / 10), int(at.y * FDrawing.PixelsPerMM / 10), int(std::lround(at.w)),
                   int(std::lround(at.h))),
             QStringLiteral("band"));
    return true;
}

bool TBRXPagePainter::DrawVector(const QDomElement& Item)
{
    struct TCommand {
        int Code;
        QStringList Fields;
    };
    // Every number is checked before anything is drawn, so a damaged item draws nothing.
    std::vector<TCommand> commands;
    // Commands are parted by "!" and their fields by "?", with the code first: "1?10?10!2?50?10"
    // moves to 10,10 and draws a line to 50,10. Blank fields are dropped, and the ones after them
    // move up.
    for (const QString& piece : Item.text().split(u'!')) {
        QStringList fields;
        for (const QString& f : piece.split(u'?'))
            if (!f.trimmed().isEmpty())
                fields.append(f.trimmed());
        if (fields.isEmpty())
            continue;
        const std::optional<int> code = BRXReadInteger(fields.first());
        if (!code)
            return false;
        // Only the remainder by 128 selects the command, so 130 acts as 2.
        const int c = *code % 128;
        // How many numbers must follow the code: two for a move, a line or a text, four for the
        // box of an ellipse or rectangle, one for a setting, and none for the font name.
        const int numbers = c == 10 ? 2 : c == 11 ? 0 : c >= 1 && c <= 2 ? 2 : c >= 3 && c <= 4 ? 4 : c >= 5 && c <= 12 ? 1 : 0;
        // Codes 10 and 11 need one more field, the text or the font name; a text command thus has
        // at least four fields. Surplus fields are ignored.
        if (fields.size() < numbers + 1 + (c == 10 ? 1 : 0) + (c == 11 ? 1 : 0))
            return false;
        // The lambda n below converts without a check and relies on this one.
        for (int i = 1; i <= numbers; ++i)
            if (!BRXReadInteger(fields[i]))
                return false;
        commands.push_back({c, fields});
    }
    // Coordinates are pixels at 96 dots per inch: at 192 dots and a zoom of 50 the scale is 1.
    const double scale = FDrawing.Zoom / 100 * FDpi / ScreenDpi;
    auto n = [](const TCommand& c, int i) { return c.Fields[i].toInt(); };
    auto s = [&](const TCommand& c, int i) { return int(std::lround(n(c, i) * scale)); };
    // Pen, brush, font and position carry over from one command to the next, so a setting affects
    // the commands after it and the order of the list must be kept.
    QPen pen(Qt::black);
    QBrush brush(Qt::white);
    QFont font = FPainter.font();
    QPoint position;
    for (const TCommand& c : commands) {
        switch (c.Code) {
        case 1: position = QPoint(s(c, 1), s(c, 2)); break;
        case 2: {
            const QPoint to(s(c, 1), s(c, 2));
            FPainter.setPen(pen);
            FPainter.drawLine(position, to);
            // The end of a line is the start of the next, so a polyline needs just one move.
            position = to;
            break;
        }
        case 3:
        case 4: {
            FPainter.setPen(pen);
            FPainter.setBrush(brush);
            // The second corner lies outside the box: 10 to 20 covers the pixels 10 to 19.
            const QRect box(QPoint(s(c, 1), s(c, 2)), QPoint(s(c, 3) - 1, s(c, 4) - 1));
            if (c.Code == 3)
                FPainter.drawEllipse(box);
            else
                FPainter.drawRect(box);
            break;
        }
        // A value of 255 is pure red, as red sits in the low byte.
        case 5: pen.setColor(FromColorRef(n(c, 1))); break;
        case 6: brush.setColor(FromColorRef(n(c, 1))); break;
        case 7: pen.setStyle(PenStyleOf(n(c, 1))); break;
        case 8: brush.setStyle(BrushStyleOf(n(c, 1))); break;
        // A width of 0 is allowed: Qt draws it as a line one pixel wide at any scale.
        case 9: pen.setWidth(std::max(0, s(c, 1))); break;
        case 10: {
            FPainter.setFont(font);
            // Just the colour of the pen is taken; with its style as well, a pen set to none would
            // hide the text.
            FPainter.setPen(pen.color());
            // The stored y is the upper edge of the text, so the ascent leads to the baseline that
            // drawText expects.
            FPainter.drawText(QPointF(s(c, 1), s(c, 2) + FPainter.fontMetrics().ascent()), c.Fields[3]);
            break;
        }
        case 11: font.setFamily(c.Fields[1]); break;
        // The size is in points and is limited and converted as in DrawText; the zoom enters here,
        // as the field is read without s.
        case 12: font.setPixelSize(std::max(1, int(std::lround(std::clamp(n(c, 1), 1, MaxPoints) * FDrawing.Zoom / 100 * FDpi / 72)))); break;
        // Unknown codes are passed over, and the commands after them still run.
        default: break;
        }
    }
    return true;
}
