#pragma once
// The recorder: a paint device whose painting becomes enhanced-metafile records. The report
// engine paints a page with QPainter on it and takes the finished TMetafile.
#include "reportengine/Metafile.h"

#include <QPaintDevice>
#include <QRect>
#include <memory>

class QPainter;
class TEmfPaintEngine;

class TMetafileCanvas : public QPaintDevice {
public:
    // A page of Size reference (96-dpi) pixels.
    explicit TMetafileCanvas(QSize Size);
    ~TMetafileCanvas() override;

    QPaintEngine* paintEngine() const override;
    // The finished page: the records painted so far, closed by the end record. The painter
    // must have ended.
    TMetafile Finish();

    // A rounded rectangle as one record: QPainter has no primitive for it, so on any other
    // device this draws the painter's rounded rectangle.
    static void DrawRoundRect(QPainter& Painter, const QRect& Rect, int CornerWidth, int CornerHeight);

protected:
    int metric(PaintDeviceMetric Metric) const override;

private:
    QSize FSize;
    std::unique_ptr<TEmfPaintEngine> FEngine;
};
