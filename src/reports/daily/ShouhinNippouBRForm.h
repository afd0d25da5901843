#pragma once
// The A4 page of "商品売上日報" (and, titled "商品売上月報", of a range of days): under the title,
// the day or the period, the store and the moment of printing,
// per menu class the products ranked by amount ("【売上高順位】": rank, code, name, class, unit
// price, quantity, amount, share) and beside them by quantity ("【販売数量順位】": rank, code,
// name, quantity, share), closed by the class's "合計" with its sums and 100.0%. A class that runs
// onto a new page repeats its headings there. The page number at the foot.
//
//     TShouhinNippouBRForm report(RankShouhinSales(sales), StoreLine(code, name), NippouDayHeading(day));
//     report.Output(TShouhinNippouBRForm::Preview);
//     TShouhinNippouBRForm month(rows, store, GeppouDataDate(from, to), u"商品売上月報"_s);

#include "reportengine/BandReport.h"
#include "reportengine/ReportRows.h"
#include "reports/ReportOutput.h"
#include "reports/daily/ShouhinNippou.h"

#include <map>
#include <vector>

class TBRLabel;

class TShouhinNippouBRForm : public TReportOutputs {
public:
    // rows: as RankShouhinSales gives them, each class closed by its total line.
    TShouhinNippouBRForm(const std::vector<TShouhinRankRow>& rows, const QString& storeName, const QString& dataDate,
                         const QString& title = QStringLiteral("商品売上日報"));

    bool Empty() const { return FLines.empty(); }
    ~TShouhinNippouBRForm();

    // Nothing happens for a period without sales. Pdf writes the file at path.
    void Output(TOutput output, const QString& path = {});

    TBandReport BandReport1;

private:
    std::vector<TShouhinRankRow> FLines;         // the products' lines
    std::map<int, TShouhinRankRow> FTotals;      // the total line of each class
    TBRRowsDataSet FData;
    std::vector<TBRLabel*> FDetail, FFooter;
    int FClass = 0;                     // the class being printed
    bool FNeedColumnHeader = false;     // a class is open: a new page repeats its headings
};
