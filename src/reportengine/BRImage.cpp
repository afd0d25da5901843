/*
 * Draws pictures into a control's rectangle on the page and hands them to an active export filter.
 * Bytes from a caller or from a blob field of the current record are decoded to a QImage, PageRect
 * turns the control's native bounds into printer pixels, and DrawPicture either scales the picture
 * to that rectangle or clips it there at natural size. The data-bound kinds read their field again
 * at each print and pass the result through the virtual DrawFieldPicture, where the fitting
 * variant first adjusts the rectangle. Printing needs FBRPrinter and FParentReport to be set;
 * without them PrintAt returns at once.
 */
#include "reportengine/BRImage.h"

#include "reportengine/BRDataSet.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/BandReport.h"

#include <QLoggingCategory>
#include <QPainter>
#include <cmath>

Q_LOGGING_CATEGORY(lcImage, "orvan.reportengine.image")

namespace {

constexpr int DefaultPictureSize = 105;   // screen pixels

int RoundToPixels(double Value) { return int(std::lround(Value)); }

} // namespace

QImage TBRCustomImage::DecodePicture(const QByteArray& Bytes, const QString& Owner)
{
    // No bytes means no picture rather than a bad one, so this case returns without a log line.
    if (Bytes.isEmpty())
        return {};
    QImage picture = QImage::fromData(Bytes);
    if (picture.isNull())
        qCWarning(lcImage) << Owner << ": the picture cannot be read (" << Bytes.size() << "bytes) - printed empty";
    return picture;
}

QRect TBRCustomImage::PageRect(int OfsX, int OfsY) const
{
    // Both edges are converted on their own and the far one is reduced by 1, because a QRect built
    // from two points includes its last pixel. Edges at 100 and 300 give pixels 100 to 299, a
    // width of 200, so a control starting at 300 does not overlap this one.
    const TBRPrintableSize& s = Size();
    const double left = OfsX + s.NativeLeft(), top = OfsY + s.NativeTop();
    return QRect(QPoint(FBRPrinter->XPos(left), FBRPrinter->YPos(top)),
                 QPoint(FBRPrinter->XPos(left + s.NativeWidth()) - 1, FBRPrinter->YPos(top + s.NativeHeight()) - 1));
}

QSize TBRCustomImage::NaturalSize(const QImage& Picture) const
{
    // Pixels divided by the screen resolution are inches, 254 native units make an inch, and the
    // factor turns units into printer pixels. A picture exactly BRScreenResolution pixels wide is
    // 254 units, or 508 printer pixels at an XFactor of 2.
    return QSize(RoundToPixels(Picture.width() / double(BRScreenResolution) * 254 * FBRPrinter->XFactor()),
                 RoundToPixels(Picture.height() / double(BRScreenResolution) * 254 * FBRPrinter->YFactor()));
}

void TBRCustomImage::DrawPicture(const QImage& Picture, const QRect& Rect, bool Natural, int OfsX, int OfsY) const
{
    QPainter& canvas = *FBRPrinter->Canvas();
    if (!Natural) {
        canvas.drawImage(Rect, Picture);
        return;
    }
    const QSize natural = NaturalSize(Picture);
    QPoint at = Rect.topLeft();
    // The offset comes from the control's own size, not from Rect. It turns negative for a picture
    // larger than the control: 200 pixels of control and 300 of picture give -50, so the middle
    // part shows after clipping.
    if (Center)
        at += QPoint((FBRPrinter->XSize(Size().NativeWidth()) - natural.width()) / 2,
                     (FBRPrinter->YSize(Size().NativeHeight()) - natural.height()) / 2);
    canvas.save();
    canvas.setClipRect(Rect);
    canvas.drawImage(QRect(at, natural), Picture);
    canvas.restore();
}

void TBRCustomImage::ExportGraphic(const QRect& Rect)
{
    if (TBRExportFilter* filter = FParentReport->ExportFilter())
        filter->AcceptGraphic(Rect.left(), Rect.top(), this);
}

TBRImage::TBRImage() { SetPixelSize(DefaultPictureSize, DefaultPictureSize); }

void TBRImage::SetPicture(const QImage& Value)
{
    FPicture = Value;
    FUnreadable = false;
    // An empty picture leaves the control's size alone, so clearing the picture does not collapse
    // it.
    if (FAutoSize && FPicture.width() > 0 && FPicture.height() > 0)
        SetPixelSize(FPicture.width(), FPicture.height());
}

void TBRImage::LoadPicture(const QByteArray& Bytes)
{
    SetPicture(DecodePicture(Bytes, Name()));
    // This has to follow SetPicture, which clears the flag. Empty input counts as no picture, not
    // as an unreadable one.
    FUnreadable = !Bytes.isEmpty() && FPicture.isNull();
}

QImage TBRImage::ExportedPicture(bool& Unreadable) const
{
    Unreadable = FUnreadable;
    return FPicture;
}

QImage TBRDBImage::ExportedPicture(bool& Unreadable) const
{
    Unreadable = false;
    const int field = DataSet ? DataSet->FindField(DataField) : -1;
    if (field < 0 || DataSet->FieldType(field) != TBRFieldType::ftBlob)
        return {};
    const QByteArray bytes = DataSet->FieldValue(field).toByteArray();
    // Decoded directly instead of through DecodePicture, so asking for the export picture adds no
    // log line for bad bytes.
    QImage picture = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    Unreadable = !bytes.isEmpty() && picture.isNull();
    return picture;
}

void TBRImage::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    // Setting the same picture again applies its size at once when AutoSize is switched on;
    // switching it off keeps the present size.
    SetPicture(FPicture);
}

void TBRImage::PrintAt(int OfsX, int OfsY)
{
    if (!FBRPrinter || !FParentReport)
        return;
    const QRect rect = PageRect(OfsX, OfsY);
    if (FParentReport->Exporting())
        ExportGraphic(rect);
    if (FBRPrinter->Canvas() && !FPicture.isNull())
        DrawPicture(FPicture, rect, !Stretch, OfsX, OfsY);
    TBRPrintable::PrintAt(OfsX, OfsY);
}

TBRDBImage::TBRDBImage()
{
    SetPixelSize(DefaultPictureSize, DefaultPictureSize);
    Center = true;
    Frame.SetAll(true);
    SetTransparent(false);
}

bool TBRDBImage::FieldPicture(QImage& Picture) const
{
    const int field = DataSet ? DataSet->FindField(DataField) : -1;
    if (field < 0 || DataSet->FieldType(field) != TBRFieldType::ftBlob)
        return false;
    // A blob that is empty or cannot be decoded still returns true, with a null picture. Callers
    // therefore test both the result and the picture.
    Picture = DecodePicture(DataSet->FieldValue(field).toByteArray(), Name());
    return true;
}

void TBRDBImage::PrintAt(int OfsX, int OfsY)
{
    if (!FBRPrinter || !FParentReport)
        return;
    const QRect rect = PageRect(OfsX, OfsY);
    QImage picture;
    if (FBRPrinter->Canvas() && FieldPicture(picture)) {
        // A null picture here means a blob field without a usable picture. Only a stretched
        // control then paints its area in Color; a missing or non-blob field paints nothing.
        if (!picture.isNull())
            DrawFieldPicture(picture, rect, OfsX, OfsY);
        else if (Stretch)
            FBRPrinter->Canvas()->fillRect(rect, Color);
    }
    TBRPrintable::PrintAt(OfsX, OfsY);
    if (FParentReport->Exporting())
        ExportGraphic(rect);
}

void TBRDBImage::DrawFieldPicture(const QImage& Picture, QRect Rect, int OfsX, int OfsY) const
{
    DrawPicture(Picture, Rect, !Stretch, OfsX, OfsY);
}

void TBRDBImage::GetExpandedHeight(double& NewHeight)
{
    QImage picture;
    NewHeight = FieldPicture(picture) && !picture.isNull() ? picture.height() : PixelHeight();
}

QRect TBRGrDBImage::FitRect(const QSize& Picture, QRect Rect, int OfsX, int OfsY) const
{
    // Also keeps the divisions by the picture's width and height below from dividing by zero.
    if (Picture.isEmpty())
        return Rect;
    const double a = double(Picture.width()) / Picture.height();
    const double controlWidth = PixelWidth(), controlHeight = PixelHeight();
    const TBRPrintableSize& s = Size();
    const auto keepWidth = [&] {
        // The width stays and the height follows from the proportions: 1000 units wide with a
        // ratio of 2 becomes 500 units high, whatever the control's own height is.
        Rect.setBottom(FBRPrinter->YPos(OfsY + s.NativeTop() + s.NativeWidth() / a) - 1);
        if (Center)
            Rect.translate(0, -RoundToPixels((Picture.height() - controlHeight) / 2));
    };
    const auto keepHeight = [&] {
        Rect.setRight(FBRPrinter->XPos(OfsX + s.NativeLeft() + s.NativeHeight() * a) - 1);
        if (Center)
            Rect.translate(-RoundToPixels((Picture.width() - controlWidth) / 2), 0);
    };
    const bool wider = Picture.width() / controlWidth >= Picture.height() / controlHeight;
    switch (FitMode) {
    case TFitMode::fmKeepWidth:
        keepWidth();
        break;
    case TFitMode::fmKeepHeight:
        keepHeight();
        break;
    case TFitMode::fmProportional:
        wider ? keepHeight() : keepWidth();
        break;
    case TFitMode::fmInsideProp:
        if (wider) {
            // The whole picture fits inside and the spare space is split evenly. A 400 by 200
            // picture in a 100 by 100 rectangle becomes 50 high and starts 25 lower.
            const int height = RoundToPixels(double(Picture.height()) * Rect.width() / Picture.width());
            Rect = QRect(Rect.left(), Rect.top() + (Rect.height() - height) / 2, Rect.width(), height);
        } else {
            const int width = RoundToPixels(double(Picture.width()) * Rect.height() / Picture.height());
            Rect = QRect(Rect.left() + (Rect.width() - width) / 2, Rect.top(), width, Rect.height());
        }
        break;
    }
    return Rect;
}

void TBRGrDBImage::DrawFieldPicture(const QImage& Picture, QRect Rect, int OfsX, int OfsY) const
{
    if (!Stretch)
        Rect = FitRect(Picture.size(), Rect, OfsX, OfsY);
    QPainter& canvas = *FBRPrinter->Canvas();
    canvas.save();
    canvas.setClipRect(Rect);
    // ClipImage selects the natural size, cut to the fitted rectangle; otherwise the picture is
    // scaled to fill it.
    DrawPicture(Picture, Rect, ClipImage, OfsX, OfsY);
    canvas.restore();
}
