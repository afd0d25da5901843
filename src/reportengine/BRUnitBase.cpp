/*
 * Converts lengths between tenths of a millimetre and the display units; the two conversions are
 * inverses and must be changed together. Pixels also depend on resolution and zoom, characters on
 * the report's font.
 */
#include "reportengine/BRUnitBase.h"

#include "reportengine/BandReport.h"

TBRUnit BRDefaultUnits() { return TBRUnit::MM; }

TBRUnitBase::TBRUnitBase() : FUnits(BRDefaultUnits()), SavedUnits(FUnits) {}

// Only one earlier unit is remembered, so calls must be paired and not nested: a second call would
// save Pixels as the unit to return to.
void TBRUnitBase::BeginPixelUnits()
{
    SavedUnits = FUnits;
    SetUnits(TBRUnit::Pixels);
}

void TBRUnitBase::EndPixelUnits() { SetUnits(SavedUnits); }

double TBRUnitBase::CharacterSize(bool Horizontal) const
{
    // Without a report there is no font: the panels' default size stands in.
    const double points = FParentReport ? FParentReport->Font.pointSizeF() : 12.0;
    return (Horizontal ? 80.0 : 145.3) / points / 2.54;
}

double TBRUnitBase::ConvertFromNative(TBRUnit Units, bool Horizontal, double Value) const
{
    switch (Units) {
    case TBRUnit::MM: return Value / 10;
    case TBRUnit::Inches: return Value / 254;
    // At 96 pixels per inch, 254 native units give 96 pixels at zoom 100 and 48 at zoom 50.
    case TBRUnit::Pixels: return Value / (254.0 / FResolution) * FZoom / 100;
    case TBRUnit::Characters: return Value / CharacterSize(Horizontal) / 10;
    case TBRUnit::Native: break;
    }
    return Value;
}

double TBRUnitBase::ConvertToNative(TBRUnit Units, bool Horizontal, double Value) const
{
    switch (Units) {
    case TBRUnit::MM: return Value * 10;
    case TBRUnit::Inches: return Value * 254;
    case TBRUnit::Pixels: return Value * (254.0 / FResolution) / FZoom * 100;
    case TBRUnit::Characters: return Value * CharacterSize(Horizontal) * 10;
    case TBRUnit::Native: break;
    }
    return Value;
}

void TBRPrintableSize::SetBoundsMM(double Left, double Top, double Width, double Height)
{
    // Stores native values directly, whatever unit is selected.
    FLeft = Left * 10;
    FTop = Top * 10;
    FWidth = Width * 10;
    FHeight = Height * 10;
}
