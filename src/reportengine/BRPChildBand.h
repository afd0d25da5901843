#pragma once
// A child band that prints only while its expression holds, counts its prints per page, and
// moves or stretches its controls with its height. Named "RowSpace" under a label band, it is
// the spacer between label rows, left out after the last row of a column.
#include "reportengine/BRBand.h"

class TBRPChildBand : public TBRChildBand {
public:
    explicit TBRPChildBand(TCustomBandReport& Report);

    // Printed only when true; empty is true, a value that is no Boolean counts as true.
    QString Expression;
    // Kept with the form; printing does not consult them.
    bool NotOnFirstPage = false;
    bool NotOnLastPage = false;
    int PagePrints() const { return FPagePrints; }
    // The form's own before-print handler, called after the band's test let it print.
    void SetBeforePrint(std::function<void(TBRCustomBand& Sender, bool& PrintBand)> Handler);
    void BandBeforePrint(TBRCustomBand& Sender, bool& PrintBand);
    // A new height in screen pixels: controls fixed to the bottom move with it, controls that
    // stretch with the band grow or shrink with it.
    void SetHeightPixels(int Height);

private:
    bool EvaluateExpression();

    int FPagePrints = 0;
    std::function<void(TBRCustomBand& Sender, bool& PrintBand)> FOldBeforePrint;
    int LastPage = 0;
    bool InSetBounds = false;
};
