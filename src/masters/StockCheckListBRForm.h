#pragma once
// The check list for counting ("棚卸チェックリスト") on A4 portrait: every material with its
// stock as last calculated, in cases and loose units, and empty boxes with the unit names to
// write the count into; the page number at the foot. Nothing prints without materials.

#include "reportengine/ReportRows.h"
#include "reportengine/BRPreviewReport.h"
#include "reportengine/BandReport.h"

class TGeppouDataModule;

class TStockCheckListBRForm {
public:
    TStockCheckListBRForm();
    ~TStockCheckListBRForm();

    // Reads the materials for the month (year, month); false when there are none.
    bool Open(TGeppouDataModule& geppou, int year, int month);
    void Preview();

    TBandReport BandReport1;
    TBRLabel* DataDate;

private:
    TBRRowsDataSet FRows;
};
