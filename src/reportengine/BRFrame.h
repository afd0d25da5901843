#pragma once
// Up to four sides drawn round a band, the report's margins or a printable; the width is in
// points.
#include <QColor>
#include <QRect>

class QPainter;
class TBRExportFilter;

class TBRFrame {
public:
    QColor Color = Qt::black;
    bool DrawTop = false;
    bool DrawBottom = false;
    bool DrawLeft = false;
    bool DrawRight = false;
    Qt::PenStyle Style = Qt::SolidLine;
    int Width = 1;

    bool AnyFrame() const { return DrawTop || DrawBottom || DrawLeft || DrawRight; }
    // All four sides at once.
    void SetAll(bool Value) { DrawTop = DrawBottom = DrawLeft = DrawRight = Value; }
    // The line thickness in device pixels for XFactor or YFactor device pixels per 0.1 mm.
    int Thickness(double Factor) const;
    // The width in native units, as text controls step inside a drawn side.
    int NativeWidth() const;
    // Draws the selected sides round Rect (device pixels); Style does not apply to printed sides.
    void DrawFrame(QPainter& Canvas, const QRect& Rect, double XFactor, double YFactor) const;
};
