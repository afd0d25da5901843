/*
 * Keeps a printer's device settings as plain fields and moves them between those fields and the
 * device mode. SetPrinter and ReadBack fill the fields from the device, the guarded setters check
 * new values against what was read, and ApplySettings writes the fields into a freshly read mode
 * before a job. Two tables indexed by enum ordinal translate paper sizes and paper sources. Stored
 * lengths are tenths of a millimetre, while the paper table is in millimetres.
 */
#include "reportengine/PrinterSettings.h"

#include "reportengine/BRPrinter.h"
#include "reportengine/PrinterDevice.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// Indexed by the ordinal of TBRPaperSize, so the entries must stay in the enum's order. Too few
// entries would still compile and leave zeros at the end.
constexpr TPaperDimension Papers[PaperSizeCount] = {
    {0, 0}, {215.9, 279.4}, {215.9, 279.4}, {279.4, 431.8}, {431.8, 279.4}, {215.9, 355.6}, {139.7, 215.9},
    {190.5, 254}, {297, 420}, {210, 297}, {210, 297}, {148, 210}, {250, 354}, {182, 257}, {215.9, 330.2},
    {215, 275}, {254, 355.6}, {279.4, 431.8}, {215.9, 279.4}, {98.43, 225.4}, {104.8, 241.3}, {114.3, 263.5},
    {120.7, 279.4}, {127, 292.1}, {431.8, 558.8}, {558.8, 863.6}, {863.6, 1117.6}, {110, 220}, {162, 229},
    {324, 458}, {229, 324}, {114, 162}, {114, 229}, {250, 353}, {176, 250}, {176, 125}, {110, 230},
    {98.43, 190.5}, {92.01, 165.1}, {377.8, 279.4}, {215.9, 304.8}, {215.9, 330.2}, {250, 353}, {100, 148},
    {228.6, 279.4}, {254, 279.4}, {381, 279.4}, {220, 220}, {100, 100}, {100, 100}, {241.3, 304.8},
    {241.3, 381}, {296.9, 457.2}, {236, 322}, {279.4, 215.9}, {297, 210}, {304.8, 241.3}, {227, 356},
    {305, 487}, {215.9, 322.3}, {210, 330}, {210, 148}, {257, 182}, {322, 445}, {174, 235}, {201, 276},
    {420, 594}, {420, 297}, {445, 322}, {0, 0},
};

// Indexed by the ordinal of TBRBin. Codes 1 and 14 stand twice, so the way back gives First for 1
// and Cassette for 14, never Upper or Last.
constexpr int BinCodes[] = {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 14};

// Pixels to tenths of a millimetre, 254 to the inch: 4960 pixels at 600 per inch give 2100. An
// unknown resolution gives 0 instead of a division by zero.
int Native(double Pixels, int PerInch) { return PerInch > 0 ? int(std::lround(Pixels / PerInch * 254)) : 0; }

} // namespace

TPaperDimension PaperDimension(TBRPaperSize Size) { return Papers[int(Size)]; }

// The ordinals serve as device codes (A4 is 9), so a size inserted into the enum would shift the
// codes after it. Custom has ordinal 69 but code 256, and code 69 finds no size on the way back.
int PaperCode(TBRPaperSize Size) { return Size == TBRPaperSize::Custom ? 256 : int(Size); }

TBRPaperSize PaperSizeFromCode(int Code)
{
    for (int i = 0; i < PaperSizeCount; ++i)
        if (PaperCode(TBRPaperSize(i)) == Code)
            return TBRPaperSize(i);
    return TBRPaperSize::Default;
}

int BinCode(TBRBin Bin) { return BinCodes[int(Bin)]; }

TBRBin BinFromCode(int Code)
{
    for (int i = 0; i < int(std::size(BinCodes)); ++i)
        if (BinCodes[i] == Code)
            return TBRBin(i);
    return TBRBin::First;
}

void TPrinterSettings::SetPrinter(TPrinterDevice* Printer)
{
    FPrinter = Printer;
    if (FPrinter && !FPrinter->Printers().isEmpty())
        ReadBack();
}

void TPrinterSettings::ReadBack()
{
    if (!FPrinter)
        return;
    QCoreApplication::processEvents();
    FDevice = FPrinter->DeviceName();
    FDriver = FPrinter->DriverName();
    FPort = FPrinter->PortName();
    std::optional<TDeviceMode> mode = FPrinter->GetDeviceMode();
    if (!mode) {
        mode = FPrinter->GetDeviceMode();   // asked a second time, as for a missing handle
        if (!mode) {
            // SetCopies, SetDuplex and SetOutputBin now ignore new values, while SetOrientation
            // accepts them; values read earlier stay.
            FHasMode = false;
            return;
        }
    }
    // Set before the event, so a handler that cancels keeps the earlier values while the setters
    // already check against the new mode.
    FHasMode = true;
    FModeFields = mode->Fields;
    bool cancel = false;
    if (OnGetPrinterSettings)
        OnGetPrinterSettings(*this, cancel, *mode);
    if (cancel)
        return;
    // The resolution comes before the offsets and the page size, because Native divides by it.
    const QSize ppi = FPrinter->PixelsPerInch();
    FPixelsPerX = ppi.width();
    FPixelsPerY = ppi.height();
    FCopies = mode->Lists(TDeviceMode::dmCopies) ? mode->Copies : 1;
    FOutputBin = mode->Lists(TDeviceMode::dmDefaultSource) ? BinFromCode(mode->DefaultSource) : TBRBin::First;
    // Code 1 is one-sided. A mode with 2 gives FDuplex true and ExtendedDuplex 2, so ApplySettings
    // can write the same code back.
    if (mode->Lists(TDeviceMode::dmDuplex)) {
        FDuplex = mode->Duplex != 1;
        ExtendedDuplex = mode->Duplex;
    }
    const QPoint offset = FPrinter->PhysicalOffset();
    FLeftOffset = Native(offset.x(), FPixelsPerX);
    FTopOffset = Native(offset.y(), FPixelsPerY);
    FPaperSize = mode->Lists(TDeviceMode::dmPaperSize) ? PaperSizeFromCode(mode->PaperSize) : TBRPaperSize::Default;
    const QSize page = FPrinter->PhysicalPageSize();
    FPaperWidth = Native(page.width(), FPixelsPerX);
    FPaperLength = Native(page.height(), FPixelsPerY);
    FPaperSizes.fill(false);
    for (int code : FPrinter->PaperCodes())
        for (int i = int(TBRPaperSize::Letter); i < PaperSizeCount; ++i)
            if (PaperCode(TBRPaperSize(i)) == code)
                FPaperSizes[size_t(i)] = true;
    // Custom counts as supported whatever the device lists. Default stays false here and passes
    // SetPaperSize by its own test.
    FPaperSizes[size_t(TBRPaperSize::Custom)] = true;
    PrintQuality = FPrinterdpi = mode->PrintQuality;
    Collate = mode->Collate;
    ColorOption = mode->Color;
    FIndex = FPrinter->PrinterIndex();
}

void TPrinterSettings::ApplySettings()
{
    if (!FPrinter)
        return;
    std::optional<TDeviceMode> current = FPrinter->GetDeviceMode();
    if (!current)
        return;
    // Starting from the device's present mode keeps the values of fields that are not managed
    // here.
    TDeviceMode mode = *current;
    mode.PaperLength = PaperLength();
    mode.PaperWidth = PaperWidth();
    mode.Fields |= TDeviceMode::dmPaperLength | TDeviceMode::dmPaperWidth;
    if (mode.Lists(TDeviceMode::dmPaperSize) && FPaperSize != TBRPaperSize::Default)
        mode.PaperSize = UseCustomPaperCode ? CustomPaperCode : PaperCode(FPaperSize);
    mode.Copies = FCopies;
    mode.Fields |= TDeviceMode::dmCopies;
    // A nonzero ExtendedDuplex goes out as it is; with 0 the flag decides, 3 for two-sided and 1
    // for one-sided.
    if (mode.Lists(TDeviceMode::dmDuplex))
        mode.Duplex = ExtendedDuplex != 0 ? ExtendedDuplex : FDuplex ? 3 : 1;
    mode.DefaultSource = UseCustomBinCode ? CustomBinCode : BinCode(FOutputBin);
    mode.Fields |= TDeviceMode::dmDefaultSource;
    mode.Orientation = FOrientation == TPrinterOrientation::poLandscape ? 2 : 1;
    mode.Fields |= TDeviceMode::dmOrientation;
    if (mode.Lists(TDeviceMode::dmCollate))
        mode.Collate = Collate;
    // A positive value read from the device comes first, then PrintQuality, then 600; with -4 in
    // both, 600 is written.
    if (mode.Lists(TDeviceMode::dmPrintQuality))
        mode.PrintQuality = FPrinterdpi > 0 ? FPrinterdpi : PrintQuality > 0 ? PrintQuality : 600;
    if (mode.Lists(TDeviceMode::dmColor))
        mode.Color = ColorOption;
    bool cancel = false;
    if (OnApplyPrinterSettings)
        OnApplyPrinterSettings(*this, cancel, mode);
    if (!cancel)
        FPrinter->SetDeviceMode(mode);
}

void TPrinterSettings::SetCopies(int Value)
{
    if (FHasMode && (FModeFields & TDeviceMode::dmCopies))
        FCopies = Value;
}

void TPrinterSettings::SetDuplex(bool Value)
{
    if (FHasMode && (FModeFields & TDeviceMode::dmDuplex))
        FDuplex = Value;
}

void TPrinterSettings::SetOrientation(TPrinterOrientation Value)
{
    // Without a printer (no device mode) the pages are still laid out and previewed: they
    // take the report's orientation, or a landscape page would be cut to a portrait one.
    if (!FHasMode || (FModeFields & TDeviceMode::dmOrientation))
        FOrientation = Value;
}

void TPrinterSettings::SetOutputBin(TBRBin Value)
{
    if (FHasMode && (FModeFields & TDeviceMode::dmDefaultSource))
        FOutputBin = Value;
}

void TPrinterSettings::SetPaperSize(TBRPaperSize Value)
{
    if (Value == TBRPaperSize::Default || GetPaperSizeSupported(Value))
        FPaperSize = Value;
}

int TPrinterSettings::PaperWidth() const
{
    if (FPaperSize == TBRPaperSize::Default || FPaperSize == TBRPaperSize::Custom)
        return FPaperWidth;
    // Millimetres to tenths: A4 gives 2100, and 98.43 rounds to 984. Orientation does not swap the
    // sides.
    return int(std::lround(PaperDimension(FPaperSize).Width * 10));
}

int TPrinterSettings::PaperLength() const
{
    if (FPaperSize == TBRPaperSize::Default || FPaperSize == TBRPaperSize::Custom)
        return FPaperLength;
    return int(std::lround(PaperDimension(FPaperSize).Length * 10));
}

void TBRPrinterSettings::ApplySettings(TBRPrinter& Printer) const
{
    // The printer is chosen first, since a read-back for a new index would replace the paper,
    // copies and source set below.
    if (PrinterIndex != Printer.PrinterIndex())
        Printer.SetPrinterIndex(PrinterIndex);
    Printer.SetPaperSize(PaperSize);
    Printer.SetCopies(Copies);
    Printer.SetDuplex(Duplex);
    Printer.SetOrientation(Orientation);
    Printer.SetOutputBin(OutputBin);
    Printer.SetTitle(Title);
}

TBRPaperSize DefaultPrinterPaperSize(TPrinterDevice* Printer)
{
    if (!Printer || Printer->Printers().isEmpty())
        return TBRPaperSize::Default;
    const std::optional<TDeviceMode> mode = Printer->GetDeviceMode();
    if (!mode || !mode->Lists(TDeviceMode::dmPaperSize))
        return TBRPaperSize::Default;
    return PaperSizeFromCode(mode->PaperSize);
}
