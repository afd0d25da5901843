/*
 * Draws the report's simple shapes and hands them to an export filter. Each PrintAt first checks
 * for a printer, a report and the enabled state, turns the native position into pixels with Place,
 * offers the shape to the filter while exporting, and draws it on the canvas in the final pass
 * only. The shape classes differ in their default size, in the kinds they draw and in which
 * filters receive them.
 */
#include "reportengine/BRShape.h"

#include "reportengine/BRPrinter.h"
#include "reportengine/BandReport.h"

#include <QPainter>
#include <cmath>

namespace {

// The name the PDF export filter gives itself.
const QString PdfFilterName = QStringLiteral("PDF document");

} // namespace

// Right and bottom are converted from the summed position rather than by adding a rounded size, so
// a shape that ends at 20 and a neighbour that starts at 20 land on the same pixel.
TBRCustomShape::TPlace TBRCustomShape::Place(int OfsX, int OfsY) const
{
    const TBRPrintableSize& s = Size();
    const double left = OfsX + s.NativeLeft(), top = OfsY + s.NativeTop();
    return {FBRPrinter->XPos(left), FBRPrinter->YPos(top), FBRPrinter->XPos(left + s.NativeWidth()),
            FBRPrinter->YPos(top + s.NativeHeight()), FBRPrinter->XPos(left + s.NativeWidth() / 2),
            FBRPrinter->YPos(top + s.NativeHeight() / 2)};
}

// The caller must have checked that a canvas exists. Pen and brush are set between save and
// restore, so they do not leak into what is drawn next.
void TBRCustomShape::Draw(TBRShapeType Shape, const TPlace& At, int RoundCorner) const
{
    QPainter& canvas = *FBRPrinter->Canvas();
    canvas.save();
    canvas.setPen(Pen);
    canvas.setBrush(Brush);
    // The box covers L..R-1 and T..B-1, as the frames of the other controls do.
    const QRect box(QPoint(At.L, At.T), QPoint(At.R - 1, At.B - 1));
    switch (Shape) {
    case TBRShapeType::brsRectangle:
        canvas.drawRect(box);
        break;
    case TBRShapeType::brsCircle:
        canvas.drawEllipse(box);
        break;
    case TBRShapeType::brsVertLine:
        canvas.drawLine(At.MidX, At.T, At.MidX, At.B);
        break;
    case TBRShapeType::brsHorLine:
        canvas.drawLine(At.L, At.MidY, At.R, At.MidY);
        break;
    case TBRShapeType::brsTopAndBottom:
        canvas.drawLine(At.L, At.T, At.R, At.T);
        canvas.drawLine(At.L, At.B, At.R, At.B);
        break;
    case TBRShapeType::brsRightAndLeft:
        canvas.drawLine(At.L, At.T, At.L, At.B);
        canvas.drawLine(At.R, At.T, At.R, At.B);
        break;
    case TBRShapeType::brsRoundRect:
        // RoundCorner is the full width of the corner and Qt takes radii, hence the half: 10 gives
        // a radius of 5.
        if (RoundCorner > 0)
            canvas.drawRoundedRect(box, RoundCorner / 2.0, RoundCorner / 2.0);
        else
            canvas.drawRect(box);
        break;
    case TBRShapeType::brsLeftDiagonal:
        canvas.drawLine(At.R, At.T, At.L, At.B);
        break;
    case TBRShapeType::brsRightDiagonal:
        canvas.drawLine(At.L, At.T, At.R, At.B);
        break;
    }
    canvas.restore();
}

void TBRCustomShape::Export(const TPlace& At, bool PdfOnly)
{
    TBRExportFilter* filter = FParentReport->ExportFilter();
    // With PdfOnly set, the filter is recognised by its name alone, so PdfFilterName must match
    // that name exactly.
    if (filter && (!PdfOnly || filter->Name() == PdfFilterName))
        filter->AcceptGraphic(At.L, At.T, this);
}

TBRShape::TBRShape() { SetPixelSize(65, 65); }

void TBRShape::PrintAt(int OfsX, int OfsY)
{
    if (!FBRPrinter || !FParentReport || !IsEnabled())
        return;
    const TPlace at = Place(OfsX, OfsY);
    if (FParentReport->Exporting())
        Export(at, false);
    if (FParentReport->FinalPass() && FBRPrinter->Canvas())
        Draw(Shape, at, int(PixelWidth() * RoundFactor));
}

TBRHRule::TBRHRule() { SetPixelSize(100, 10); }

void TBRHRule::PrintAt(int OfsX, int OfsY)
{
    if (!FBRPrinter || !FParentReport || !IsEnabled())
        return;
    const TPlace at = Place(OfsX, OfsY);
    if (FParentReport->Exporting())
        Export(at, true);
    if (FParentReport->FinalPass() && FBRPrinter->Canvas())
        Draw(TBRShapeType::brsHorLine, at, 0);
}

TBRPDFShape::TBRPDFShape() { SetPixelSize(100, 10); }

// The limit on the kinds relies on the order of the values in TBRShapeType. It applies to drawing
// only; the export above it takes place for any kind.
void TBRPDFShape::PrintAt(int OfsX, int OfsY)
{
    if (!FBRPrinter || !FParentReport || !IsEnabled())
        return;
    const TPlace at = Place(OfsX, OfsY);
    if (FParentReport->Exporting())
        Export(at, true);
    // Only the first six kinds exist for the PDF shape.
    if (FParentReport->FinalPass() && FBRPrinter->Canvas() && ShapeType <= TBRShapeType::brsRightAndLeft)
        Draw(ShapeType, at, 0);
}
