/*
 * Shows one stored page of a printer object in a scroll box and keeps the page's size in step with
 * the zoom. The outer control holds the page number and zoom state, while the inner widget holds
 * the loaded metafile and paints it. A page may be asked for before it is stored: the image then
 * stays empty until a page notice reaches customEvent and UpdateImage loads it. SetBRPrinter has
 * to come first, since without a printer no page is loaded.
 */
#include "reportengine/BRPreview.h"

#include "reportengine/BRPrinter.h"
#include "reportengine/MetafilePlayer.h"

#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace {

// Letter in millimetres, taken as pixels when no printer object is attached.
constexpr double LetterWidth = 215.9;
constexpr double LetterLength = 279.4;

} // namespace

TBRPreviewImage::TBRPreviewImage(QWidget* Parent) : QWidget(Parent)
{
    resize(100, 50);
}

void TBRPreviewImage::SetPageNumber(int Value)
{
    FPageNumber = Value;
    // Dropped first, so that without a printer the image is empty instead of still showing the
    // former page.
    FMetafile.reset();
    if (FBRPrinter)
        FMetafile = FBRPrinter->GetPage(Value);
    update();
}

void TBRPreviewImage::PaintPage(QPainter& Painter, const TMetafile* Page, const QRect& Rect, bool Clip)
{
    if (!Page)
        return;
    const int l = Rect.left(), t = Rect.top(), w = Rect.width(), h = Rect.height();
    // QRect corners are inclusive. For a Rect 100 wide at left 0, the white area spans 1..97, the
    // frame lines stand at 0 and 97, and the shadow fills 98..99.
    const QRect inner(QPoint(l + 1, t + 1), QPoint(l + w - 3, t + h - 3));
    Painter.save();
    Painter.setPen(Qt::white);
    Painter.setBrush(Qt::white);
    Painter.drawRect(inner);
    if (Clip)
        Painter.setClipRect(inner);
    TMetafilePlayer::Play(*Page, Painter, QRectF(Rect));
    // The shadow and the left and top frame lines lie outside inner, so clipping must end before
    // they are drawn.
    Painter.setClipping(false);
    Painter.setPen(QPen(Qt::black, 1));
    Painter.setBrush(Qt::NoBrush);
    const QPoint frame[] = {{l, t}, {l, t + h - 3}, {l + w - 3, t + h - 3}, {l + w - 3, t}, {l, t}};
    Painter.drawPolyline(frame, 5);
    Painter.fillRect(QRect(QPoint(l + w - 2, t + 2), Rect.bottomRight()), Qt::black);
    Painter.fillRect(QRect(QPoint(l + 2, t + h - 2), Rect.bottomRight()), Qt::black);
    Painter.restore();
}

void TBRPreviewImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintPage(painter, FMetafile ? &*FMetafile : nullptr, rect(), false);
}

TBRPreview::TBRPreview(QWidget* Parent) : QScrollArea(Parent), FPreviewImage(new TBRPreviewImage)
{
    resize(250, 250);
    setAlignment(Qt::AlignCenter);
    setWidget(FPreviewImage);
    setFocusPolicy(Qt::StrongFocus);
}

TBRPreview::~TBRPreview() { SetBRPrinter(nullptr); }

void TBRPreview::SetBRPrinter(TBRPrinter* Value)
{
    // Detaches the old printer only while this preview is still its client; another preview may
    // have taken that place.
    if (FBRPrinter && FBRPrinter->Client() == this) {
        FBRPrinter->SetShowingPreview(false);
        FBRPrinter->SetClient(nullptr);
    }
    FBRPrinter = Value;
    FPreviewImage->SetBRPrinter(Value);
    if (Value) {
        Value->SetClient(this);
        Value->SetShowingPreview(true);
    }
    FPageNumber = 1;
    FPreviewImage->SetPageNumber(1);
}

void TBRPreview::SetPageNumber(int Value)
{
    // The current page number passes while its image is empty, so asking again retries the load.
    if ((Value == FPageNumber && FPreviewImage->ImageOK()) || Value < 1 || !FBRPrinter || Value > FBRPrinter->PageCount())
        return;
    FPreviewImage->SetPageNumber(Value);
    FPageNumber = Value;
    ScrollHome();
}

void TBRPreview::ShowFirstPage()
{
    // Bypasses SetPageNumber, which would ignore page 1 when it is already loaded and so keep the
    // old picture.
    FPageNumber = 1;
    FPreviewImage->SetPageNumber(1);
    ScrollHome();
}

void TBRPreview::ScrollHome()
{
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

QSizeF TBRPreview::PagePixels() const
{
    if (!FBRPrinter)
        return QSizeF(LetterWidth, LetterLength);
    return QSizeF(FBRPrinter->XSize(FBRPrinter->PaperWidthValue()), FBRPrinter->YSize(FBRPrinter->PaperLengthValue()));
}

void TBRPreview::UpdateZoom()
{
    int w = 0, h = 0;
    if (FBRPrinter) {
        w = FBRPrinter->XSize(FBRPrinter->PaperWidthValue() / 100.0 * FZoom) + 4;
        h = FBRPrinter->YSize(FBRPrinter->PaperLengthValue() / 100.0 * FZoom) + 4;
    } else {
        // At zoom 50 the width is 215.9 * 0.5 = 107.95, rounded to 108, plus 4 gives 112.
        w = int(std::lround(LetterWidth * FZoom / 100.0)) + 4;
        h = int(std::lround(LetterLength * FZoom / 100.0)) + 4;
    }
    FPreviewImage->resize(w, h);
    ScrollHome();
    FPreviewImage->SetZoom(FZoom);
}

void TBRPreview::SetZoom(int Value)
{
    if (Value < MinZoom || Value > MaxZoom)
        return;
    // A plain zoom ends the following of the window size, so ZoomToFit and ZoomToWidth must set
    // their own state after calling this.
    FZoomState = TBRZoomState::brZoomOther;
    FZoom = Value;
    UpdateZoom();
}

void TBRPreview::ZoomToFit()
{
    const QSizeF page = PagePixels();
    // The tighter side decides: a 250 x 250 control without a printer gives 110 by width and 85 by
    // height, so the zoom is 85.
    SetZoom(int(std::min(std::lround(width() / page.width() * 95), std::lround(height() / page.height() * 95))));
    UpdateZoom();
    FZoomState = TBRZoomState::brZoomToFit;
}

void TBRPreview::ZoomToWidth()
{
    const double factor = FBRPrinter ? 90 : 95;
    SetZoom(int(std::lround(width() / PagePixels().width() * factor)));
    UpdateZoom();
    FZoomState = TBRZoomState::brZoomToWidth;
}

void TBRPreview::FollowZoomState()
{
    if (FZoomState == TBRZoomState::brZoomToFit)
        ZoomToFit();
    else if (FZoomState == TBRZoomState::brZoomToWidth)
        ZoomToWidth();
    UpdateZoom();
}

void TBRPreview::resizeEvent(QResizeEvent* Event)
{
    QScrollArea::resizeEvent(Event);
    FollowZoomState();
}

void TBRPreview::focusInEvent(QFocusEvent* Event)
{
    QScrollArea::focusInEvent(Event);
    FollowZoomState();
}

void TBRPreview::UpdateImage()
{
    if (FPreviewImage->ImageOK() || !FBRPrinter || FPreviewImage->PageNumber() > FBRPrinter->AvailablePages())
        return;
    auto* report = dynamic_cast<TBRPreviewReport*>(FBRPrinter->ParentReport());
    if (report && report->PrevInitialZoom() == TBRZoomState::brZoomToWidth)
        ZoomToWidth();
    FPreviewImage->SetPageNumber(FPreviewImage->PageNumber());
}

void TBRPreview::customEvent(QEvent* Event)
{
    const int type = int(Event->type());
    if (type != BRPM_AVAILABLEPAGES && type != BRPM_PROGRESS)
        return QScrollArea::customEvent(Event);
    // The cast relies on the type check above; just the low 16 bits carry the page number or
    // progress.
    const int value = static_cast<TBRPrinterEvent*>(Event)->Value() & 0xFFFF;
    if (type == BRPM_PROGRESS) {
        if (OnProgressUpdate)
            OnProgressUpdate(value);
        return;
    }
    if (value == FPageNumber)
        UpdateImage();
    if (OnPageAvailable)
        OnPageAvailable(value);
}
