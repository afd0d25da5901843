#pragma once
// A report control that draws the postal customer barcode held in a field of the current
// record as bars, at the postal size, from the control's top-left corner; an empty field
// draws nothing.
//
//     auto& bars = band.AddPrintable<TBRCustomerBarcode>();
//     bars.DataSet = &rows;
//     bars.DataField = u"Barcode"_s;

#include "reportengine/BRPrintable.h"

class TBRDataSet;

class TBRCustomerBarcode : public TBRPrintable {
public:
    TBRDataSet* DataSet = nullptr;
    QString DataField;

    void PrintAt(int OfsX, int OfsY) override;
};
