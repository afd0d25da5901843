#pragma once
// Lengths of the report engine: held in native units (tenths of a millimetre) and shown in a
// chosen unit. The page, every band and every printable keep their sizes in one of these.
#include <QSizeF>

class TCustomBandReport;

enum class TBRUnit { MM, Inches, Pixels, Characters, Native };

// Screen pixels per native unit at the 96 pixels per inch the reports are designed at.
constexpr double BRScreenPixelsPerNative = 0.37795;
constexpr int BRScreenResolution = 96;

class TBRUnitBase {
public:
    TBRUnitBase();
    virtual ~TBRUnitBase() = default;

    TBRUnit Units() const { return FUnits; }
    virtual void SetUnits(TBRUnit Value) { FUnits = Value; }
    int Zoom() const { return FZoom; }
    void SetZoom(int Value) { FZoom = Value; }
    TCustomBandReport* ParentReport() const { return FParentReport; }
    void SetParentReport(TCustomBandReport* Value) { FParentReport = Value; }
    // A temporary switch to pixels, as the design surface measures.
    void BeginPixelUnits();
    void EndPixelUnits();

    double ConvertFromNative(TBRUnit Units, bool Horizontal, double Value) const;
    double ConvertToNative(TBRUnit Units, bool Horizontal, double Value) const;

protected:
    double FromNative(bool Horizontal, double Value) const { return ConvertFromNative(FUnits, Horizontal, Value); }
    double ToNative(bool Horizontal, double Value) const { return ConvertToNative(FUnits, Horizontal, Value); }

private:
    // Millimetres per character (horizontal) or per row (vertical) of the report's font.
    double CharacterSize(bool Horizontal) const;

    int FResolution = BRScreenResolution;
    TBRUnit FUnits;
    TBRUnit SavedUnits;
    TCustomBandReport* FParentReport = nullptr;
    int FZoom = 100;
};

// The unit a new page, band or printable starts in: millimetres, the system's measurement.
TBRUnit BRDefaultUnits();

// Height and width of one band.
class TBRBandSize : public TBRUnitBase {
public:
    double Height() const { return FromNative(false, FLength); }
    void SetHeight(double Value) { FLength = ToNative(false, Value); }
    double Width() const { return FromNative(true, FWidth); }
    void SetWidth(double Value) { FWidth = ToNative(true, Value); }
    double NativeHeight() const { return FLength; }
    double NativeWidth() const { return FWidth; }
    void SetNativeHeight(double Value) { FLength = Value; }
    void SetNativeWidth(double Value) { FWidth = Value; }

private:
    double FWidth = 40;
    double FLength = 20;
};

// Position and size of one printable on its band.
class TBRPrintableSize : public TBRUnitBase {
public:
    double Height() const { return FromNative(false, FHeight); }
    void SetHeight(double Value) { FHeight = ToNative(false, Value); }
    double Left() const { return FromNative(true, FLeft); }
    void SetLeft(double Value) { FLeft = ToNative(true, Value); }
    double Top() const { return FromNative(false, FTop); }
    void SetTop(double Value) { FTop = ToNative(false, Value); }
    double Width() const { return FromNative(true, FWidth); }
    void SetWidth(double Value) { FWidth = ToNative(true, Value); }
    // The same values in native units, as the run reads them.
    double NativeHeight() const { return FHeight; }
    double NativeLeft() const { return FLeft; }
    double NativeTop() const { return FTop; }
    double NativeWidth() const { return FWidth; }
    void SetNativeHeight(double Value) { FHeight = Value; }
    void SetNativeLeft(double Value) { FLeft = Value; }
    void SetNativeTop(double Value) { FTop = Value; }
    void SetNativeWidth(double Value) { FWidth = Value; }
    // Left, top, width, height in millimetres, the way report forms are written.
    void SetBoundsMM(double Left, double Top, double Width, double Height);

private:
    double FHeight = 0, FLeft = 0, FTop = 0, FWidth = 0;
};
