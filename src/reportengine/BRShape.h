#pragma once
// Printables that draw lines and boxes: the shape (rectangles, ellipses, lines, line pairs,
// rounded boxes, diagonals) that rules the report tables, the horizontal rule, and the shape
// meant for the PDF export. None stretches and none paints a frame.
#include "reportengine/BRPrintable.h"

#include <QBrush>
#include <QPen>

enum class TBRShapeType {
    brsRectangle, brsCircle, brsVertLine, brsHorLine, brsTopAndBottom, brsRightAndLeft, brsRoundRect,
    brsLeftDiagonal, brsRightDiagonal
};

// What the shapes share: a pen and a brush, and the rectangle of the control on the page.
class TBRCustomShape : public TBRPrintable {
public:
    QPen Pen{Qt::black, 1};
    QBrush Brush{Qt::white};
    // Kept with the form; printing does not consult it.
    int VertAdjust = 0;

protected:
    // The control's rectangle on the page in printer pixels, and its middle in native units.
    struct TPlace {
        int L, T, R, B;
        int MidX, MidY;
    };
    TPlace Place(int OfsX, int OfsY) const;
    // Draws Shape on the printer canvas; RoundCorner is the corner ellipse's size in printer pixels.
    void Draw(TBRShapeType Shape, const TPlace& At, int RoundCorner) const;
    // Hands the control to the run's export filter; only to the PDF export when PdfOnly.
    void Export(const TPlace& At, bool PdfOnly);
};

class TBRShape : public TBRCustomShape {
public:
    TBRShape();
    TBRShapeType Shape = TBRShapeType::brsRectangle;
    // The corner ellipse of a rounded box is this part of the control's width.
    double RoundFactor = 0;

    void PrintAt(int OfsX, int OfsY) override;
};

class TBRHRule : public TBRCustomShape {
public:
    TBRHRule();
    void PrintAt(int OfsX, int OfsY) override;
};

class TBRPDFShape : public TBRCustomShape {
public:
    TBRPDFShape();
    TBRShapeType ShapeType = TBRShapeType::brsRectangle;
    void PrintAt(int OfsX, int OfsY) override;
};
