#pragma once
// The preview control: a scrolling box showing one stored page of a printer object at a
// zoom, following the pages as a running report posts them (the printer's notices reach it
// as its client), and passing progress on to its owner.
#include "reportengine/BRPreviewReport.h"
#include "reportengine/Metafile.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <optional>

class TBRPrinter;

// The page itself, painted stretched into the widget with a frame and a drop shadow.
class TBRPreviewImage : public QWidget {
    Q_OBJECT
public:
    explicit TBRPreviewImage(QWidget* Parent = nullptr);

    int PageNumber() const { return FPageNumber; }
    // Loads page Value of the printer object (none while it is not stored yet) and repaints.
    void SetPageNumber(int Value);
    TBRPrinter* BRPrinter() const { return FBRPrinter; }
    void SetBRPrinter(TBRPrinter* Value) { FBRPrinter = Value; }
    int Zoom() const { return FZoom; }
    void SetZoom(int Value) { FZoom = Value; }
    bool ImageOK() const { return FMetafile.has_value(); }
    bool HyperlinksOK() const { return false; }
    const std::optional<TMetafile>& Metafile() const { return FMetafile; }

    // Paints a page into Rect as the preview shows it; Clip keeps the page inside its frame.
    static void PaintPage(QPainter& Painter, const TMetafile* Page, const QRect& Rect, bool Clip);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QPointer<TBRPrinter> FBRPrinter;
    int FPageNumber = 1;
    std::optional<TMetafile> FMetafile;
    int FZoom = 100;
};

class TBRPreview : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int MinZoom = 2;
    static constexpr int MaxZoom = 2000;

    explicit TBRPreview(QWidget* Parent = nullptr);
    ~TBRPreview() override;

    TBRPrinter* BRPrinter() const { return FBRPrinter; }
    // Attaches a printer object (none detaches): the preview becomes its client and shows page 1.
    void SetBRPrinter(TBRPrinter* Value);
    int PageNumber() const { return FPageNumber; }
    // Shows page Value; out-of-range pages and the page already shown are ignored.
    void SetPageNumber(int Value);
    int Zoom() const { return FZoom; }
    // Values outside 2..2000 are ignored.
    void SetZoom(int Value);
    TBRZoomState ZoomState() const { return FZoomState; }
    void SetZoomState(TBRZoomState Value) { FZoomState = Value; }
    void ZoomToFit();
    void ZoomToWidth();
    void UpdateZoom();
    void UpdateImage();
    // Shows page 1 again, as after loading other pages into the printer object.
    void ShowFirstPage();
    TBRPreviewImage* PreviewImage() const { return FPreviewImage; }

    std::function<void(int PageNum)> OnPageAvailable;
    std::function<void(int Progress)> OnProgressUpdate;

protected:
    void customEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;

private:
    // The page size in screen pixels at 100 %, from the printer object or Letter without one.
    QSizeF PagePixels() const;
    void ScrollHome();
    void FollowZoomState();

    TBRPreviewImage* FPreviewImage;
    int FPageNumber = 1;
    QPointer<TBRPrinter> FBRPrinter;
    int FZoom = 100;
    TBRZoomState FZoomState = TBRZoomState::brZoomOther;
};
