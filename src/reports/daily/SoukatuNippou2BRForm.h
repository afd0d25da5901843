#pragma once
// The A4 layout of the summary sales report (new layout) through the report engine: portrait,
// two columns; the title band with "売上総括日報" ("売上総括月報" for the monthly one), the date, the store and the printing time; per
// group a silver heading band with its captions (not repeated at the top of a column) (none for groups 7 and 9, whose first row
// draws a line at its top instead), the rows with their name, count, amount, month and average,
// and an empty footer as spacing. The monthly summary report sets IsMonthly: groups 1 to 6
// then head their month column "合計金額", group 15 "平均来客数", group 16 "当月平均", and the
// non-rate rows of group 16 print their month column with two decimals.
//
//     TSoukatuNippou2BRForm layout(rows, DataDateText(day), store);
//     layout.Output(TSoukatuNippou2BRForm::Preview);

#include "reportengine/BRPreviewReport.h"
#include "reportengine/BandReport.h"
#include "reportengine/ReportRows.h"
#include "reports/ReportOutput.h"
#include "reports/daily/SoukatuNippou2.h"

#include <array>

class TBRLabel;
class TBRShape;

class TSoukatuNippou2BRForm : public TReportOutputs {
public:
    TSoukatuNippou2BRForm(const TSoukatuNippou2& rows, const QString& dataDate, const QString& storeName,
                          bool isMonthly = false);
    ~TSoukatuNippou2BRForm();

    // Pdf writes the file at path.
    void Output(TOutput output, const QString& path = {});

    TBandReport BandReport1;

private:
    void BRGroup1BeforePrint(bool& printBand);
    void DetailBeforePrint();

    TSoukatuNippou2 FRows;
    bool FIsMonthly;
    TBRRowsDataSet FData;
    std::array<TBRLabel*, 5> CaptionLabel{};
    TBRShape* FTopLine = nullptr;
};

// A day as the layout's date label writes it: "2025年 8月 2日 （土）".
QString SoukatuDataDateText(const QDate& day);
