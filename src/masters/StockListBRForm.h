#pragma once
// The stocktaking list ("棚卸在庫一覧表") of a stock month on A4 landscape: per material the
// previous count, purchases, usage, losses, this month's count, the difference from what
// was expected, and the amounts of losses, purchases, sales, their margin and the stock,
// with the totals of the amounts at the end and the page number at the foot. The rows are
// the monthly aggregation's (TGeppouDataModule::CalcStockTakeList); nothing prints without.

#include "reportengine/ReportRows.h"
#include "reportengine/BRPreviewReport.h"
#include "reportengine/BandReport.h"

class TGeppouDataModule;

class TStockListBRForm {
public:
    TStockListBRForm();
    ~TStockListBRForm();

    // Rebuilds the month's list and reads it; false when it has no rows.
    bool Open(TGeppouDataModule& geppou, int year, int month);
    void Preview();

    TBandReport BandReport1;
    TBRLabel* DataDate;

private:
    TBRRowsDataSet FRows;
};
