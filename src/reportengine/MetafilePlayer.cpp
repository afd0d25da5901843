/*
 * Replays a metafile's records onto a QPainter. The playback object walks the byte array record by
 * record, checks each length before any field is read, and hands the record to a dispatcher that
 * either draws at once or changes state used by later records: the current point, text colour,
 * text alignment, and the table of created pens, brushes and fonts. The selected pen, brush, font
 * and clip live in the painter itself, so the public entry point saves and restores the painter
 * around a playback. Records must be played in file order, since drawing depends on what was
 * created and selected earlier.
 */
#include "reportengine/MetafilePlayer.h"

#include "reportengine/EmfObjects.h"
#include "reportengine/EmfRecords.h"
#include "reportengine/TextGlyphs.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <set>
#include <variant>
#include <vector>

Q_LOGGING_CATEGORY(lcMetafile, "orvan.reportengine.metafile")

namespace {

constexpr uint32_t StockObject = 0x80000000;
constexpr uint32_t TextAlignVertical = 24;   // TA_BASELINE | TA_BOTTOM bits
constexpr uint32_t TextAlignBottom = 8;
constexpr uint32_t TextAlignHorizontal = 6;  // TA_RIGHT | TA_CENTER bits
constexpr uint32_t TextAlignRight = 2;
constexpr uint32_t TextAlignCenter = 6;
constexpr uint32_t MaxHandles = 65535;
// Coordinates of damaged records are kept within what a painter can take.
constexpr int32_t MaxCoordinate = 1 << 20;

// Limits a value to plus or minus 1048576, so 2000000 becomes 1048576 while the sign is kept. It
// is applied to sizes and radii as well as positions.
int32_t C(int32_t V) { return std::clamp(V, -MaxCoordinate, MaxCoordinate); }

using TObject = std::variant<std::monostate, QPen, QBrush, QFont>;

// State of one playback. It holds references to the bytes and the painter, so both must outlive
// it.
class TPlayback {
public:
    TPlayback(const QByteArray& Bytes, QPainter& Painter) : FBytes(Bytes), FPainter(Painter) {}

    void Run()
    {
        // Pen and brush in force until a record selects others. Width 0 makes the pen cosmetic: it
        // stays one pixel wide however the page is scaled.
        FPainter.setPen(QPen(Qt::black, 0));
        FPainter.setBrush(Qt::white);
        qsizetype at = 0;
        // At least 8 bytes must remain, because the type and size fields are read before the size
        // can be checked.
        while (at + 8 <= FBytes.size()) {
            const TEmfReader head(FBytes, at);
            const uint32_t type = head.U32(0);
            const uint32_t size = head.U32(4);
            // A size below 8 would not get past the record's own header, and 0 would loop forever.
            // Comparing with the bytes left, rather than adding to the position, keeps the whole
            // record inside the array.
            if (size < 8 || size % 4 != 0 || size > FBytes.size() - at) {
                qCWarning(lcMetafile) << "damaged metafile record at" << at << "- playback stops";
                return;
            }
            if (type == EMR_EOF)
                return;
            // A refused record does not stop playback: its size was already checked, so the next
            // record can still be found.
            if (!Play(type, TEmfReader(FBytes, at), size))
                Skip(type, at);
            at += size;
        }
    }

private:
    // Plays one record; false for a record this player does not know or cannot read.
    bool Play(uint32_t Type, const TEmfReader& R, uint32_t Size)
    {
        // Tells whether the record is long enough for the fields about to be read. A line needs 16
        // bytes: 8 of type and size plus two 4-byte coordinates. Without this check a short record
        // would be read on into its neighbour.
        auto need = [Size](uint32_t n) { return Size >= n; };
        switch (Type) {
        // Accepted without any effect, so that these records are not logged as skipped.
        case EMR_HEADER:
        case EMR_SETBKMODE:
            return true;
        case EMR_SETTEXTALIGN:
            if (!need(12))
                return false;
            FTextAlign = R.U32(8);
            return true;
        case EMR_SETTEXTCOLOR:
            if (!need(12))
                return false;
            FTextColor = FromColorRef(R.U32(8));
            return true;
        case EMR_MOVETOEX:
            if (!need(16))
                return false;
            FCurrent = QPoint(C(R.I32(8)), C(R.I32(12)));
            return true;
        case EMR_LINETO: {
            if (!need(16))
                return false;
            const QPoint to(C(R.I32(8)), C(R.I32(12)));
            FPainter.drawLine(FCurrent, to);
            FCurrent = to;
            return true;
        }
        case EMR_RECTANGLE:
        case EMR_ELLIPSE:
        case EMR_ROUNDRECT: {
            // The box ends at byte 24; a rounded rectangle has two more 4-byte fields for its
            // corner size.
            if (!need(Type == EMR_ROUNDRECT ? 32 : 24))
                return false;
            const QRectF box = Box(R, 8);
            if (Type == EMR_RECTANGLE)
                FPainter.drawRect(box);
            else if (Type == EMR_ELLIPSE)
                FPainter.drawEllipse(box);
            else
                FPainter.drawRoundedRect(box, C(R.I32(24)) / 2.0, C(R.I32(28)) / 2.0);
            return true;
        }
        case EMR_POLYGON:
        case EMR_POLYLINE: {
            if (!need(28))
                return false;
            const uint32_t count = R.U32(24);
            // Dividing the space left, instead of multiplying the count, avoids overflow. A
            // 60-byte record has room for (60 - 28) / 8 = 4 points, and a count of 5 is refused
            // before anything is allocated.
            if (count > (Size - 28) / 8)
                return false;
            QPolygon polygon;
            polygon.resize(qsizetype(count));
            for (uint32_t i = 0; i < count; ++i)
                polygon[int(i)] = QPoint(C(R.I32(28 + 8 * i)), C(R.I32(32 + 8 * i)));
            if (Type == EMR_POLYGON)
                FPainter.drawPolygon(polygon);
            else
                FPainter.drawPolyline(polygon);
            return true;
        }
        case EMR_CREATEPEN:
            // The length test comes first in the && chain, so the log structure is not touched in
            // a record too short to hold it.
            return need(12 + LogPenSize) && Store(R.U32(8), PenFromLog(R.At(12)));
        case EMR_CREATEBRUSHINDIRECT:
            return need(12 + LogBrushSize) && Store(R.U32(8), BrushFromLog(R.At(12)));
        case EMR_EXTCREATEFONTINDIRECTW:
            return need(12 + LogFontSize) && Store(R.U32(8), FontFromLog(R.At(12)));
        case EMR_SELECTOBJECT:
            return need(12) && Select(R.U32(8));
        case EMR_DELETEOBJECT:
            if (!need(12) || R.U32(8) >= FObjects.size())
                return false;
            // The slot is emptied but the table keeps its length, so other handles stay valid. A
            // deleted pen that is still selected goes on working, as the painter has its own copy.
            FObjects[R.U32(8)] = std::monostate();
            return true;
        case EMR_EXTSELECTCLIPRGN:
            return need(16) && Clip(R, Size);
        case EMR_EXTTEXTOUTW:
            return need(8 + ExtTextOutFixedSize) && Text(R, Size);
        case EMR_STRETCHDIBITS:
            return need(8 + StretchDibFixedSize) && StretchDib(R, Size);
        default:
            return false;
        }
    }

    void Skip(uint32_t Type, qsizetype At)
    {
        // insert reports whether the type is new, so each type is logged once per playback, with
        // the position of its first refusal. Known types that could not be read also land here.
        if (FSkipped.insert(Type).second)
            qCWarning(lcMetafile) << "metafile record" << Type << "at" << At << "is not played";
    }

    static QRectF Box(const TEmfReader& R, int At)
    {
        return QRectF(QPointF(C(R.I32(At)), C(R.I32(At + 4))), QPointF(C(R.I32(At + 8)), C(R.I32(At + 12))));
    }

    bool Store(uint32_t Handle, TObject Object)
    {
        // Handle 0 is refused, and the upper limit bounds how far one record can make the table
        // grow.
        if (Handle == 0 || Handle > MaxHandles)
            return false;
        // Handles index the table directly. Slots skipped by the growth hold monostate, which
        // Select refuses. A handle in use is simply overwritten.
        if (Handle >= FObjects.size())
            FObjects.resize(Handle + 1);
        FObjects[Handle] = std::move(Object);
        return true;
    }

    bool Select(uint32_t Handle)
    {
        // The high bit marks a stock object, which needs no table entry: 0x80000005 becomes index
        // 5, the empty brush.
        if (Handle & StockObject)
            return SelectStock(Handle & ~StockObject);
        if (Handle >= FObjects.size())
            return false;
        const TObject& object = FObjects[Handle];
        if (const auto* pen = std::get_if<QPen>(&object))
            FPainter.setPen(*pen);
        else if (const auto* brush = std::get_if<QBrush>(&object))
            FPainter.setBrush(*brush);
        else if (const auto* font = std::get_if<QFont>(&object))
            FPainter.setFont(*font);
        else
            return false;
        return true;
    }

    bool SelectStock(uint32_t Index)
    {
        switch (Index) {
        case 0: FPainter.setBrush(Qt::white); return true;   // WHITE_BRUSH
        case 4: FPainter.setBrush(Qt::black); return true;   // BLACK_BRUSH
        case 5: FPainter.setBrush(Qt::NoBrush); return true; // NULL_BRUSH
        case 6: FPainter.setPen(QPen(Qt::white, 0)); return true;
        case 7: FPainter.setPen(QPen(Qt::black, 0)); return true;
        case 8: FPainter.setPen(Qt::NoPen); return true;
        // Other stock objects leave the painter unchanged and are reported as not played.
        default: return false;
        }
    }

    bool Clip(const TEmfReader& R, uint32_t Size)
    {
        const uint32_t dataSize = R.U32(8);
        // A record without region data removes the clip.
        if (dataSize == 0) {
            FPainter.setClipping(false);
            return true;
        }
        // Play has already required 16 bytes, so Size - 16 cannot wrap. The 32 bytes are the
        // region header that precedes the rectangles.
        if (dataSize > Size - 16 || dataSize < 32 || R.U32(12) != EmfRegionCopy)
            return false;
        const uint32_t count = R.U32(16 + 8);
        // With 64 bytes of data, (64 - 32) / 16 allows two rectangles.
        if (count > (dataSize - 32) / 16)
            return false;
        QRegion region;
        for (uint32_t i = 0; i < count; ++i)
            region += Box(R, int(16 + 32 + 16 * i)).toRect();
        // The union of the rectangles replaces the previous clip and is not intersected with it.
        FPainter.setClipRegion(region);
        return true;
    }

    bool Text(const TEmfReader& R, uint32_t Size)
    {
        const uint32_t chars = R.U32(44);
        const uint32_t offString = R.U32(48);
        // The offset counts from the start of the record and is tested first, so that the
        // subtraction cannot wrap. With Size 100 and offset 76, up to 12 UTF-16 units fit.
        if (offString > Size || chars > (Size - offString) / 2)
            return false;
        QString text(qsizetype(chars), Qt::Uninitialized);
        for (uint32_t i = 0; i < chars; ++i)
            text[qsizetype(i)] = QChar(R.U16(offString + 2 * i));
        QPointF at(C(R.I32(36)), C(R.I32(40)));
        const QFontMetricsF metrics(FPainter.font(), FPainter.device());
        // Two bits are compared as one value: 0 is left, 2 right and 6 centre. Testing the bit of
        // 2 alone would take centred text for right-aligned.
        const uint32_t horizontal = FTextAlign & TextAlignHorizontal;
        if (horizontal == TextAlignRight)
            at.rx() -= metrics.horizontalAdvance(text);
        else if (horizontal == TextAlignCenter)
            at.rx() -= metrics.horizontalAdvance(text) / 2;
        const uint32_t vertical = FTextAlign & TextAlignVertical;
        // Moves the point to the baseline: down by the ascent for top alignment, up by the descent
        // for bottom. With both bits set (24) it is on the baseline already.
        if (vertical == 0)
            at.ry() += metrics.ascent();
        else if (vertical == TextAlignBottom)
            at.ry() -= metrics.descent();
        // Glyph runs are drawn in the pen's colour, so the selected pen is set aside and put back
        // for the lines that follow.
        const QPen pen = FPainter.pen();
        FPainter.setPen(FTextColor);
        // Drawn as the character map's glyphs, so a PDF printer can map every glyph back to its text.
        const TTextGlyphs glyphs = TextGlyphs(text, FPainter.font(), FPainter.device());
        for (const TTextGlyphRun& run : glyphs.Runs)
            FPainter.drawGlyphRun(at - QPointF(0, glyphs.Ascent), run.Run);
        FPainter.setPen(pen);
        return true;
    }

    bool StretchDib(const TEmfReader& R, uint32_t Size)
    {
        const QRectF dest(C(R.I32(24)), C(R.I32(28)), C(R.I32(72)), C(R.I32(76)));
        const QRectF source(C(R.I32(32)), C(R.I32(36)), C(R.I32(40)), C(R.I32(44)));
        const uint32_t offBmi = R.U32(48), cbBmi = R.U32(52), offBits = R.U32(56), cbBits = R.U32(60);
        // Both blocks, header and pixels, must lie within the record; each offset is tested before
        // it is subtracted.
        if (cbBmi < BitmapInfoHeaderSize || offBmi > Size || cbBmi > Size - offBmi || offBits > Size || cbBits > Size - offBits)
            return false;
        const int32_t width = R.I32(offBmi + 4), height = R.I32(offBmi + 8);
        const uint16_t bitCount = R.U16(offBmi + 14);
        const uint32_t compression = R.U32(offBmi + 16);
        // Only uncompressed 24 and 32 bit pictures are read. INT32_MIN is refused because its
        // negation does not fit an int32_t.
        if (width <= 0 || height == 0 || height == INT32_MIN || compression != 0 || (bitCount != 32 && bitCount != 24))
            return false;
        const qint64 rows = std::abs(int64_t(height));
        // Rows are padded to 4 bytes: 3 pixels of 24 bits take 9 bytes, stored as 12.
        const qint64 stride = (qint64(width) * bitCount / 8 + 3) / 4 * 4;
        if (rows > 32768 || width > 32768 || stride * rows > cbBits)
            return false;
        QImage image(width, int(rows), QImage::Format_RGB32);
        for (qint64 y = 0; y < rows; ++y) {
            // A positive height means the bottom row is stored first, so with 3 rows output row 0
            // comes from stored row 2. A negative height means top row first.
            const qint64 sourceRow = height < 0 ? y : rows - 1 - y;
            const char* line = R.At(qsizetype(offBits + sourceRow * stride));
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
            for (int32_t x = 0; x < width; ++x) {
                const auto* px = reinterpret_cast<const uint8_t*>(line + x * (bitCount / 8));
                // Pixels are stored blue, green, red; a fourth byte, if present, is ignored.
                out[x] = qRgb(px[2], px[1], px[0]);
            }
        }
        FPainter.drawImage(dest, image, source);
        return true;
    }

    const QByteArray& FBytes;
    QPainter& FPainter;
    // Indexed by handle; empty slots hold monostate.
    std::vector<TObject> FObjects;
    std::set<uint32_t> FSkipped;
    // Where the next line starts; set by a move and by the end of each line.
    QPoint FCurrent;
    QColor FTextColor = Qt::black;
    uint32_t FTextAlign = 0;
};

} // namespace

void TMetafilePlayer::Play(const TMetafile& Page, QPainter& Painter, const QRectF& Target)
{
    if (Page.IsEmpty() || Page.Width() <= 0 || Page.Height() <= 0)
        return;
    Painter.save();
    Painter.translate(Target.topLeft());
    // Scaling follows the translation, so the target's corner stays in the caller's units. A page
    // 2000 wide on a target 500 wide is scaled by 0.25.
    Painter.scale(Target.width() / Page.Width(), Target.height() / Page.Height());
    // Built and run in one expression, so the bytes it refers to last until playback ends even if
    // they are a temporary.
    TPlayback(Page.Bytes(), Painter).Run();
    Painter.restore();
}

QImage TMetafilePlayer::Render(const TMetafile& Page, QSize Size)
{
    QImage image(Size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    Play(Page, painter, QRectF(QPointF(0, 0), QSizeF(Size)));
    return image;
}
