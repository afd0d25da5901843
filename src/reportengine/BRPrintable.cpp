/*
 * Keeps a control's place and size in native units, converts them to and from screen pixels at the
 * control's zoom, and draws its frame on the page. SetParent supplies the band used for alignment
 * and the report that gives zoom and printer. PreparePrinting must run before PrintAt, because it
 * captures the printer that PrintAt draws on.
 */
#include "reportengine/BRPrintable.h"

#include "reportengine/BRBand.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/BandReport.h"

#include <cmath>

TBRPrintable::TBRPrintable() { SetPixelSize(10, 10); }

void TBRPrintable::SetPixelSize(int Width, int Height)
{
    // Takes pixels at 100 %, unlike SetPixelWidth and SetPixelHeight, which divide the zoom out.
    FSize.SetNativeWidth(Width / BRScreenPixelsPerNative);
    FSize.SetNativeHeight(Height / BRScreenPixelsPerNative);
}

TBRPrintable::~TBRPrintable() = default;

void TBRPrintable::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    if (FAlignToBand)
        RealignToBand();
}

void TBRPrintable::SetAlignToBand(bool Value)
{
    FAlignToBand = Value;
    RealignToBand();
}

void TBRPrintable::SetParent(TBRCustomBand* Band, TCustomBandReport* Report)
{
    FParentBand = Band;
    SetParentReport(Report);
}

void TBRPrintable::SetParentReport(TCustomBandReport* Report)
{
    FParentReport = Report;
    FSize.SetParentReport(Report);
    // Detaching from a report keeps the last zoom.
    if (Report)
        FSize.SetZoom(Report->Zoom());
}

namespace {
int ToPixels(double Native, int Zoom) { return int(std::lround(Native * BRScreenPixelsPerNative * Zoom / 100)); }
// Undoes ToPixels except for its rounding; Zoom must not be 0. At zoom 200, 50 pixels are stored
// as the native length of 25 unzoomed pixels.
double ToNative(int Pixels, int Zoom) { return Pixels / BRScreenPixelsPerNative * 100 / Zoom; }
}

void TBRPrintable::SetPixelLeft(int Value) { FSize.SetNativeLeft(ToNative(Value, FSize.Zoom())); }
void TBRPrintable::SetPixelWidth(int Value) { FSize.SetNativeWidth(ToNative(Value, FSize.Zoom())); }
void TBRPrintable::SetPixelHeight(int Value) { FSize.SetNativeHeight(ToNative(Value, FSize.Zoom())); }

int TBRPrintable::PixelLeft() const { return ToPixels(FSize.NativeLeft(), FSize.Zoom()); }
int TBRPrintable::PixelTop() const { return ToPixels(FSize.NativeTop(), FSize.Zoom()); }
int TBRPrintable::PixelWidth() const { return ToPixels(FSize.NativeWidth(), FSize.Zoom()); }
int TBRPrintable::PixelHeight() const { return ToPixels(FSize.NativeHeight(), FSize.Zoom()); }

void TBRPrintable::RealignToBand()
{
    // AlignUpdating stops a nested call while the position is being set. With alignment off, the
    // control stays where it is.
    if (!FAlignToBand || AlignUpdating)
        return;
    AlignUpdating = true;
    switch (FAlignment) {
    case TAlignment::taLeftJustify:
        FSize.SetNativeLeft(0);
        break;
    case TAlignment::taRightJustify:
    case TAlignment::taCenter:
        if (FParentBand) {
            // Whole screen pixels, as the control is placed on its band; centring truncates
            // toward zero.
            const int bandWidth = int(std::lround(FParentBand->Size().NativeWidth() * BRScreenPixelsPerNative));
            // At zoom 100, a band of 101 pixels and a control of 50 leave 51: right alignment puts
            // the left edge at 51, centring at 25. A control wider than its band gets a negative
            // left.
            int left = bandWidth - PixelWidth();
            if (FAlignment == TAlignment::taCenter)
                left /= 2;
            FSize.SetNativeLeft(left / BRScreenPixelsPerNative);
        }
        break;
    }
    AlignUpdating = false;
}

void TBRPrintable::PreparePrinting()
{
    FIsPrinting = true;
    FBRPrinter = FParentReport ? FParentReport->BRPrinter() : nullptr;
}

void TBRPrintable::PrintAt(int OfsX, int OfsY)
{
    if (!FBRPrinter || !FParentReport || !FParentReport->FinalPass() || !Frame.AnyFrame() || !FBRPrinter->Canvas())
        return;
    const double l = OfsX + FSize.NativeLeft(), t = OfsY + FSize.NativeTop();
    // Both edges are converted from native positions, and the 1 comes off because QRect corners
    // are inclusive: edges at 100 and 150 give pixels 100..149, so a neighbour starting at 150
    // does not overlap.
    const QRect rect(QPoint(FBRPrinter->XPos(l), FBRPrinter->YPos(t)),
                     QPoint(FBRPrinter->XPos(l + FSize.NativeWidth()) - 1, FBRPrinter->YPos(t + FSize.NativeHeight()) - 1));
    Frame.DrawFrame(*FBRPrinter->Canvas(), rect, FBRPrinter->XFactor(), FBRPrinter->YFactor());
}

void TBRPrintable::ReceiveNotice(QObject* Sender, int Code)
{
    if (Code == BRNOTICE_REALIGN)
        RealignToBand();
}

void TBRPrintable::UnPreparePrinting() { FIsPrinting = false; }
