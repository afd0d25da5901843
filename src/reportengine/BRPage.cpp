/*
 * Lengths given in the page's unit are turned into native ones and stored that way. Changes that
 * affect the bands end in Resized, which has the report recompute them. Width and length can be
 * set directly only on Custom paper; for a named paper SetPaperSize derives them from its
 * dimensions and the orientation.
 */
#include "reportengine/BRPage.h"

#include "reportengine/BandReport.h"

#include <utility>

TBRPage::TBRPage(TCustomBandReport* Parent) : Parent(Parent) { SetParentReport(Parent); }

void TBRPage::Resized()
{
    if (Parent)
        Parent->SetBandValues();
}

void TBRPage::SetBottomMargin(double Value)
{
    FBottomMargin = ToNative(false, Value);
    Resized();
}

void TBRPage::SetWidth(double Value)
{
    if (FPaperSize != TBRPaperSize::Custom)
        return;
    FWidth = ToNative(true, Value);
    Resized();
}

void TBRPage::SetLength(double Value)
{
    if (FPaperSize != TBRPaperSize::Custom)
        return;
    FLength = ToNative(false, Value);
    Resized();
}

void TBRPage::SetNativeMargins(double Left, double Top, double Right, double Bottom)
{
    FLeftMargin = Left;
    FTopMargin = Top;
    FRightMargin = Right;
    FBottomMargin = Bottom;
    Resized();
}

void TBRPage::SetColumns(int Value)
{
    if (Value <= 0 || Value == FColumns)
        return;
    FColumns = Value;
    Resized();
}

void TBRPage::SetPaperSize(TBRPaperSize Value)
{
    if (Value != TBRPaperSize::Default && Value != TBRPaperSize::Custom) {
        const TPaperDimension paper = PaperDimension(Value);
        const bool landscape = FOrientation == TPrinterOrientation::poLandscape;
        // A4 in portrait gives 210 * 10 = 2100 native units of width and 2970 of length; landscape
        // exchanges the two.
        FWidth = (landscape ? paper.Length : paper.Width) * 10;
        FLength = (landscape ? paper.Width : paper.Length) * 10;
        Resized();
    }
    FPaperSize = Value;
}

void TBRPage::SetOrientation(TPrinterOrientation Value)
{
    if (FPaperSize == TBRPaperSize::Custom && Value != FOrientation) {
        std::swap(FWidth, FLength);
        Resized();
    }
    FOrientation = Value;
    if (Parent)
        Parent->PrinterSettings().Orientation = Value;
    // Applies a named paper again so that its sides follow the new orientation, which SetPaperSize
    // reads from FOrientation; Custom paper was swapped above.
    SetPaperSize(FPaperSize);
}
