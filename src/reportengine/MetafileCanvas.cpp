/*
 * Turns QPainter calls into enhanced-metafile records and wraps them as a TMetafile. A canvas owns
 * one paint engine, which collects the records of one painter after another, along with the extent
 * of what was drawn and the handles in use. Pen, brush and font changes are merely noted and
 * become object records when a drawing call needs them, while clip changes are recorded at once.
 * Finish comes last, after the painter has ended: it adds the end record and puts the header,
 * which needs the final counts and sizes, in front.
 */
#include "reportengine/MetafileCanvas.h"

#include "reportengine/BRError.h"
#include "reportengine/EmfRecords.h"
#include "reportengine/EmfObjects.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <vector>

namespace {

// Rounded to whole reference pixels, within what the records' 32-bit fields hold.
int R(qreal v) { return int(std::lround(std::clamp<qreal>(std::isfinite(v) ? v : 0, -1e9, 1e9))); }

// Writes the two corners as they stand; whether right and bottom lie inside the box is up to the
// caller.
void PutRect(QByteArray& Out, const QRect& Box)
{
    PutI32(Out, Box.left());
    PutI32(Out, Box.top());
    PutI32(Out, Box.right());
    PutI32(Out, Box.bottom());
}

// GDI boxes exclude their right and bottom edges: (left, top, right, bottom).
QRect Box(const QRectF& r) { return QRect(QPoint(R(r.left()), R(r.top())), QPoint(R(r.right()), R(r.bottom()))); }

} // namespace

class TEmfPaintEngine : public QPaintEngine {
public:
    // PrimitiveTransform is left out so that QPainter maps shape coordinates to device pixels
    // itself; updateState can then pass over transform changes.
    explicit TEmfPaintEngine(QSize Size)
        : QPaintEngine(PaintEngineFeatures(QPaintEngine::AllFeatures) & ~PaintEngineFeatures(QPaintEngine::PrimitiveTransform)), FSize(Size)
    {
    }

    bool begin(QPaintDevice* Device) override
    {
        FDevice = Device;
        // These modes are set once for the whole metafile, by the first painter; later painters
        // find records already there.
        if (FRecordCount == 0) {
            Record(EMR_SETBKMODE, {EmfTransparent});
            Record(EMR_SETTEXTALIGN, {EmfTextAlignBaseline});
        }
        FPenHandle = FBrushHandle = FFontHandle = 0;
        FPenDirty = FBrushDirty = FFontDirty = true;
        // An invalid colour differs from the pen's, so the first text of each painter records its
        // colour.
        FTextColor = QColor();
        return true;
    }
    bool end() override
    {
        // Objects live for one painter; the next painter starts from the defaults.
        for (uint32_t* h : {&FPenHandle, &FBrushHandle, &FFontHandle})
            if (*h) {
                Record(EMR_DELETEOBJECT, {*h});
                FreeHandle(*h);
                *h = 0;
            }
        // A recorded clip holds for the records after it, so it is lifted here lest it cut off the
        // next painter's output.
        if (FClipped)
            ResetClip();
        return true;
    }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& State) override
    {
        const DirtyFlags flags = State.state();
        if (flags & DirtyPen) {
            FPen = State.pen();
            FPenDirty = true;
        }
        if (flags & DirtyBrush) {
            FBrush = State.brush();
            FBrushDirty = true;
        }
        if (flags & DirtyFont) {
            FFont = State.font();
            FFontDirty = true;
        }
        if (flags & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled))
            UpdateClip();
    }

    void drawLines(const QLineF* Lines, int Count) override
    {
        Select(true, false);
        for (int i = 0; i < Count; ++i) {
            Record(EMR_MOVETOEX, {uint32_t(R(Lines[i].x1())), uint32_t(R(Lines[i].y1()))});
            Record(EMR_LINETO, {uint32_t(R(Lines[i].x2())), uint32_t(R(Lines[i].y2()))});
            Grow(QRectF(Lines[i].p1(), Lines[i].p2()).normalized());
        }
    }
    void drawLines(const QLine* Lines, int Count) override
    {
        std::vector<QLineF> lines(Lines, Lines + Count);
        drawLines(lines.data(), Count);
    }
    void drawRects(const QRectF* Rects, int Count) override
    {
        for (int i = 0; i < Count; ++i)
            Shape(EMR_RECTANGLE, Rects[i]);
    }
    void drawRects(const QRect* Rects, int Count) override
    {
        for (int i = 0; i < Count; ++i)
            Shape(EMR_RECTANGLE, QRectF(Rects[i]));
    }
    void drawEllipse(const QRectF& Rect) override { Shape(EMR_ELLIPSE, Rect); }
    void drawEllipse(const QRect& Rect) override { Shape(EMR_ELLIPSE, QRectF(Rect)); }
    void drawPolygon(const QPointF* Points, int Count, PolygonDrawMode Mode) override
    {
        Poly(Mode == PolylineMode ? EMR_POLYLINE : EMR_POLYGON, QPolygonF(QList<QPointF>(Points, Points + Count)));
    }
    void drawPolygon(const QPoint* Points, int Count, PolygonDrawMode Mode) override
    {
        QPolygonF polygon;
        for (int i = 0; i < Count; ++i)
            polygon << QPointF(Points[i]);
        Poly(Mode == PolylineMode ? EMR_POLYLINE : EMR_POLYGON, polygon);
    }
    void drawPath(const QPainterPath& Path) override
    {
        // Curves are flattened: closed figures become polygons, open ones polylines.
        for (const QPolygonF& polygon : Path.toSubpathPolygons()) {
            // QPolygonF also calls a single point closed, as its first and last points are equal;
            // the size test makes that a polyline, which leaves the brush alone.
            const bool closed = polygon.size() > 2 && polygon.isClosed();
            Poly(closed ? EMR_POLYGON : EMR_POLYLINE, polygon);
        }
    }
    void drawTextItem(const QPointF& Position, const QTextItem& Item) override
    {
        const QString text = Item.text();
        if (text.isEmpty())
            return;
        // An item can carry another font than the painter's state, so it is compared with the font
        // last selected even when no font change was flagged.
        FFont = Item.font();
        FFontDirty = FFontDirty || FFont != FSelectedFont;
        SelectFont();
        const QColor color = FPen.color();
        if (color != FTextColor) {
            Record(EMR_SETTEXTCOLOR, {ColorRef(color)});
            FTextColor = color;
        }
        // Advance widths per UTF-16 unit, as the format asks (0 for the second half of a pair).
        const QFontMetricsF metrics(FFont, FDevice);
        std::vector<int32_t> dx(size_t(text.size()), 0);
        qreal width = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].isLowSurrogate())
                continue;
            const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const qreal advance = metrics.horizontalAdvance(text.mid(i, n));
            // Differences of rounded positions keep the rounding error from adding up: three
            // advances of 5.4 give 5, 6 and 5, in total 16 as 16.2 rounds, not 15.
            dx[size_t(i)] = R(width + advance) - R(width);
            width += advance;
        }
        const QPoint at(R(Position.x()), R(Position.y()));
        const QRect bounds(QPoint(at.x(), R(at.y() - metrics.ascent())), QPoint(R(at.x() + width), R(at.y() + metrics.descent())));
        Grow(QRectF(bounds));
        QByteArray r;
        PutRect(r, bounds);
        PutU32(r, EmfGraphicsModeCompatible);
        float scale = 0;
        uint32_t bits;
        std::memcpy(&bits, &scale, 4);
        PutU32(r, bits);
        PutU32(r, bits);
        PutI32(r, at.x());
        PutI32(r, at.y());
        PutU32(r, uint32_t(text.size()));
        // Offsets count from the start of the record, so they include the 8 bytes of type and size
        // that Record puts in front.
        const uint32_t offString = 8 + ExtTextOutFixedSize;
        // Rounded up to a multiple of four, where the widths begin: three characters take 6 bytes
        // and are padded to 8.
        const uint32_t stringBytes = uint32_t((text.size() * 2 + 3) / 4 * 4);
        PutU32(r, offString);
        PutU32(r, 0);                 // options
        PutRect(r, QRect());          // no clipping rectangle
        PutU32(r, offString + stringBytes);
        for (QChar c : text)
            PutU16(r, c.unicode());
        r.append(QByteArray(stringBytes - text.size() * 2, '\0'));
        for (int32_t d : dx)
            PutI32(r, d);
        Record(EMR_EXTTEXTOUTW, r);
    }
    void drawPixmap(const QRectF& Target, const QPixmap& Pixmap, const QRectF& Source) override
    {
        drawImage(Target, Pixmap.toImage(), Source, Qt::AutoColor);
    }
    void drawImage(const QRectF& Target, const QImage& Image, const QRectF& Source, Qt::ImageConversionFlags) override
    {
        const QImage image = Image.copy(Source.toAlignedRect()).convertToFormat(QImage::Format_RGB32);
        if (image.isNull())
            return;
        const QRect dest = Box(Target);
        Grow(Target);
        QByteArray r;
        PutRect(r, dest);
        for (int v : {dest.left(), dest.top(), 0, 0, image.width(), image.height()})
            PutI32(r, v);
        const uint32_t offBmi = 8 + StretchDibFixedSize;
        const uint32_t bitsSize = uint32_t(image.width() * image.height() * 4);
        for (uint32_t v : {offBmi, uint32_t(BitmapInfoHeaderSize), offBmi + BitmapInfoHeaderSize, bitsSize,
                           uint32_t(0) /* DIB_RGB_COLORS */, uint32_t(0x00CC0020) /* SRCCOPY */})
            PutU32(r, v);
        PutI32(r, dest.width());
        PutI32(r, dest.height());
        // A top-down 32-bit DIB (negative height) holds the rows in image order.
        PutU32(r, BitmapInfoHeaderSize);
        PutI32(r, image.width());
        PutI32(r, -image.height());
        PutU16(r, 1);
        PutU16(r, 32);
        for (int i = 0; i < 6; ++i)
            PutU32(r, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                PutU32(r, uint32_t(image.pixel(x, y)) & 0x00FFFFFF);
        Record(EMR_STRETCHDIBITS, r);
    }

    // Reached from DrawRoundRect and not through QPainter, so the painter's state must have been
    // synced before. Rect is in device pixels, and the corner sizes are full ellipse axes, not
    // radii.
    void RoundRect(const QRect& Rect, int CornerWidth, int CornerHeight)
    {
        Select(true, true);
        QByteArray r;
        PutRect(r, Box(QRectF(Rect)));
        PutI32(r, CornerWidth);
        PutI32(r, CornerHeight);
        Record(EMR_ROUNDRECT, r);
        Grow(QRectF(Rect));
    }

    // Has to be the last call on the engine, since the end record goes into FRecords itself. That
    // record is added first so that the header's length and record count include it.
    TMetafile Finish()
    {
        QByteArray eof;
        PutU32(eof, 0);
        PutU32(eof, 16);
        PutU32(eof, 20);
        Record(EMR_EOF, eof);
        QByteArray header;
        PutU32(header, EMR_HEADER);
        PutU32(header, TMetafile::HeaderSize);
        // Shapes may reach beyond the page, so the extent is cut to it. With nothing drawn,
        // QRect(0, 0, 0, 0) is written as 0, 0, -1, -1, an empty box with inclusive edges.
        const QRect bounds = FBounds.isNull() ? QRect(0, 0, 0, 0) : FBounds.toAlignedRect().intersected(QRect(QPoint(0, 0), FSize));
        PutI32(header, bounds.left());
        PutI32(header, bounds.top());
        PutI32(header, bounds.right());
        PutI32(header, bounds.bottom());
        // The frame in hundredths of a millimetre at the reference resolution.
        PutI32(header, 0);
        PutI32(header, 0);
        // A width of 794 pixels becomes 21008, which TMetafile turns back into 794.
        PutI32(header, R(FSize.width() * 2540.0 / TMetafile::ReferenceDpi));
        PutI32(header, R(FSize.height() * 2540.0 / TMetafile::ReferenceDpi));
        PutU32(header, EmfSignature);
        PutU32(header, 0x10000);
        // Must match the image exactly, or the TMetafile constructor throws.
        PutU32(header, uint32_t(TMetafile::HeaderSize + FRecords.size()));
        // The header counts as a record too but does not pass through Record.
        PutU32(header, uint32_t(FRecordCount + 1));
        PutU16(header, uint16_t(FHandleCount));
        PutU16(header, 0);
        for (int i = 0; i < 3; ++i)
            PutU32(header, 0);   // no description, no palette
        PutI32(header, FSize.width());
        PutI32(header, FSize.height());
        PutI32(header, R(FSize.width() * 25.4 / TMetafile::ReferenceDpi));
        PutI32(header, R(FSize.height() * 25.4 / TMetafile::ReferenceDpi));
        for (int i = 0; i < 3; ++i)
            PutU32(header, 0);   // no pixel format, no OpenGL
        PutI32(header, R(FSize.width() * 25400.0 / TMetafile::ReferenceDpi));
        PutI32(header, R(FSize.height() * 25400.0 / TMetafile::ReferenceDpi));
        return TMetafile(header + FRecords);
    }

private:
    // Body must be a multiple of four bytes long, as the format wants of every record; callers pad
    // where needed. The stored size includes the 8 bytes written here.
    void Record(uint32_t Type, const QByteArray& Body)
    {
        PutU32(FRecords, Type);
        PutU32(FRecords, uint32_t(8 + Body.size()));
        FRecords.append(Body);
        ++FRecordCount;
    }
    void Record(uint32_t Type, std::initializer_list<uint32_t> Fields)
    {
        QByteArray body;
        for (uint32_t f : Fields)
            PutU32(body, f);
        Record(Type, body);
    }

    // Gives out the lowest free handle. With pen 1 and brush 2 in use, a changed pen gets 3 and
    // frees 1, which the next new object takes. Handle 0 is never given out, as 0 in the handle
    // fields means nothing selected.
    uint32_t NewHandle()
    {
        uint32_t h = 1;
        while (h < FUsed.size() && FUsed[h])
            ++h;
        if (h >= FUsed.size())
            FUsed.resize(h + 1, false);
        FUsed[h] = true;
        FHandleCount = std::max<uint32_t>(FHandleCount, h + 1);
        return h;
    }
    void FreeHandle(uint32_t Handle) { FUsed[Handle] = false; }

    // A new object replaces the selected one: create, select, delete the old.
    void Replace(uint32_t& Current, uint32_t Type, const QByteArray& Body)
    {
        const uint32_t h = NewHandle();
        QByteArray r;
        PutU32(r, h);
        r.append(Body);
        Record(Type, r);
        Record(EMR_SELECTOBJECT, {h});
        if (Current) {
            // Only now may the old object go: GDI does not delete one that is still selected.
            Record(EMR_DELETEOBJECT, {Current});
            FreeHandle(Current);
        }
        Current = h;
    }

    // Brings the recorded objects up to date with the noted state. Calls that do not fill leave a
    // brush change pending for the next one that does.
    void Select(bool Pen, bool Brush)
    {
        if (Pen && FPenDirty) {
            Replace(FPenHandle, EMR_CREATEPEN, LogPen(FPen));
            FPenDirty = false;
        }
        if (Brush && FBrushDirty) {
            Replace(FBrushHandle, EMR_CREATEBRUSHINDIRECT, LogBrush(FBrush));
            FBrushDirty = false;
        }
    }
    void SelectFont()
    {
        if (FFontDirty) {
            Replace(FFontHandle, EMR_EXTCREATEFONTINDIRECTW, LogFont(FFont, FDevice));
            FSelectedFont = FFont;
            FFontDirty = false;
        }
    }

    void Shape(uint32_t Type, const QRectF& Rect)
    {
        Select(true, true);
        QByteArray r;
        PutRect(r, Box(Rect));
        Record(Type, r);
        Grow(Rect);
    }
    void Poly(uint32_t Type, const QPolygonF& Polygon)
    {
        if (Polygon.isEmpty())
            return;
        Select(true, Type == EMR_POLYGON);
        const QRect bounds = Polygon.boundingRect().toAlignedRect();
        QByteArray r;
        PutRect(r, bounds);
        PutU32(r, uint32_t(Polygon.size()));
        for (const QPointF& p : Polygon) {
            PutI32(r, R(p.x()));
            PutI32(r, R(p.y()));
        }
        Record(Type, r);
        Grow(Polygon.boundingRect());
    }

    void UpdateClip()
    {
        QPainter* p = painter();
        if (!p || !p->hasClipping()) {
            if (FClipped)
                ResetClip();
            return;
        }
        // The copy mode replaces the clip outright, so each record carries the full region, mapped
        // from the painter's logical coordinates to device pixels.
        const QRegion region = p->deviceTransform().map(p->clipRegion());
        QByteArray data;
        PutU32(data, 32);
        PutU32(data, 1);   // RDH_RECTANGLES
        // An empty region still gets its 32-byte header with a count of 0 and clips everything
        // away, unlike the zero size in ResetClip, which removes the clip.
        PutU32(data, uint32_t(region.rectCount()));
        PutU32(data, uint32_t(region.rectCount() * 16));
        const QRect bound = region.boundingRect();
        // QRect's corner is inclusive, the region's is not: a strip ending at pixel 99 is written
        // with 100.
        PutRect(data, QRect(bound.topLeft(), bound.bottomRight() + QPoint(1, 1)));
        for (const QRect& rect : region)
            PutRect(data, QRect(rect.topLeft(), rect.bottomRight() + QPoint(1, 1)));
        QByteArray r;
        PutU32(r, uint32_t(data.size()));
        PutU32(r, EmfRegionCopy);
        r.append(data);
        Record(EMR_EXTSELECTCLIPRGN, r);
        FClipped = true;
    }
    void ResetClip()
    {
        Record(EMR_EXTSELECTCLIPRGN, {0u, EmfRegionCopy});
        FClipped = false;
    }

    void Grow(const QRectF& Rect) { FBounds = FBounds.isNull() ? Rect : FBounds.united(Rect); }

    QSize FSize;
    QPaintDevice* FDevice = nullptr;
    QByteArray FRecords;
    int FRecordCount = 0;
    std::vector<bool> FUsed;
    // One more than the highest handle used so far, not the number in use; it starts at 1 for the
    // reserved handle 0.
    uint32_t FHandleCount = 1;
    QPen FPen;
    QBrush FBrush;
    QFont FFont;
    QFont FSelectedFont;
    QColor FTextColor;
    uint32_t FPenHandle = 0, FBrushHandle = 0, FFontHandle = 0;
    bool FPenDirty = true, FBrushDirty = true, FFontDirty = true;
    bool FClipped = false;
    QRectF FBounds;
};

TMetafileCanvas::TMetafileCanvas(QSize Size) : FSize(Size), FEngine(std::make_unique<TEmfPaintEngine>(Size)) {}

TMetafileCanvas::~TMetafileCanvas() = default;

QPaintEngine* TMetafileCanvas::paintEngine() const { return FEngine.get(); }

TMetafile TMetafileCanvas::Finish()
{
    // An active painter may still have objects and a clip open, which end() has to close before
    // the end record.
    if (FEngine->isActive())
        throw EBRError(QStringLiteral("The metafile canvas is still painted on"));
    return FEngine->Finish();
}

void TMetafileCanvas::DrawRoundRect(QPainter& Painter, const QRect& Rect, int CornerWidth, int CornerHeight)
{
    auto* engine = dynamic_cast<TEmfPaintEngine*>(Painter.paintEngine());
    // Moving the rectangle leaves its corner sizes valid; scaling or rotating would not, so those
    // cases go through the painter.
    if (engine && Painter.worldTransform().type() <= QTransform::TxTranslate) {
        const QTransform t = Painter.deviceTransform();
        // QPainter passes state on lazily; without this the record could use the pen and brush of
        // an earlier call.
        engine->syncState();
        engine->RoundRect(t.mapRect(Rect), CornerWidth, CornerHeight);
    } else {
        // drawRoundedRect wants radii: a corner width of 20 becomes 10.
        Painter.drawRoundedRect(Rect, CornerWidth / 2.0, CornerHeight / 2.0);
    }
}

int TMetafileCanvas::metric(PaintDeviceMetric Metric) const
{
    switch (Metric) {
    case PdmWidth: return FSize.width();
    case PdmHeight: return FSize.height();
    case PdmWidthMM: return R(FSize.width() * 25.4 / TMetafile::ReferenceDpi);
    case PdmHeightMM: return R(FSize.height() * 25.4 / TMetafile::ReferenceDpi);
    case PdmNumColors: return std::numeric_limits<int>::max();
    case PdmDepth: return 32;
    // Qt derives font pixel sizes from this: 12 points are 12 / 72 * 96 = 16 pixels.
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return int(TMetafile::ReferenceDpi);
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return 0;
    }
}
