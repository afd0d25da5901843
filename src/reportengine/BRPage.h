/*
 * Keeps a report page's geometry in native units, tenths of a millimetre. The plain accessors
 * convert to and from the page's unit on each call, while the Native getters hand out the stored
 * values as they are.
 */
#pragma once
// The page of a report: paper, orientation, margins and columns, in the page's unit.
#include "reportengine/BRUnitBase.h"
#include "reportengine/PrinterSettings.h"

enum class TBRPrintOrder { ColByCol, RowByRow };

class TBRPage : public TBRUnitBase {
public:
    explicit TBRPage(TCustomBandReport* Parent);

    // The flag given to FromNative and ToNative is true for horizontal measures and false for
    // vertical ones.
    double BottomMargin() const { return FromNative(false, FBottomMargin); }
    void SetBottomMargin(double Value);
    double TopMargin() const { return FromNative(false, FTopMargin); }
    void SetTopMargin(double Value) { FTopMargin = ToNative(false, Value); }
    double LeftMargin() const { return FromNative(true, FLeftMargin); }
    void SetLeftMargin(double Value) { FLeftMargin = ToNative(true, Value); }
    double RightMargin() const { return FromNative(true, FRightMargin); }
    void SetRightMargin(double Value) { FRightMargin = ToNative(true, Value); }
    double ColumnSpace() const { return FromNative(true, FColumnSpace); }
    void SetColumnSpace(double Value) { FColumnSpace = ToNative(true, Value); }
    // Writable only while the paper is Custom.
    double Width() const { return FromNative(true, FWidth); }
    void SetWidth(double Value);
    double Length() const { return FromNative(false, FLength); }
    void SetLength(double Value);

    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation Value);
    TBRPaperSize PaperSize() const { return FPaperSize; }
    void SetPaperSize(TBRPaperSize Value);
    // Fixed, with no setter behind it: a page answers ColByCol whatever its number of columns.
    TBRPrintOrder PrintOrder() const { return TBRPrintOrder::ColByCol; }
    bool Ruler = true;
    bool Continuous = false;

    // Native values for the run.
    double NativeWidth() const { return FWidth; }
    double NativeLength() const { return FLength; }
    double NativeTopMargin() const { return FTopMargin; }
    double NativeBottomMargin() const { return FBottomMargin; }
    double NativeLeftMargin() const { return FLeftMargin; }
    double NativeRightMargin() const { return FRightMargin; }
    double NativeColumnSpace() const { return FColumnSpace; }
    void SetNativeMargins(double Left, double Top, double Right, double Bottom);

private:
    // Has the parent report recompute its band values; without a parent it does nothing.
    void Resized();

    double FBottomMargin = 100, FColumnSpace = 0;
    int FColumns = 1;
    double FLeftMargin = 100;
    double FLength = 2970;
    TPrinterOrientation FOrientation = TPrinterOrientation::poPortrait;
    // Must agree with the initial FWidth, FLength and FOrientation, because the constructor
    // derives nothing: A4 in portrait is 2100 by 2970, that is 210 by 297 mm.
    TBRPaperSize FPaperSize = TBRPaperSize::A4;
    double FRightMargin = 100, FTopMargin = 100;
    double FWidth = 2100;
    // Not owned, and may be null: the methods test it before use.
    TCustomBandReport* Parent;
};
