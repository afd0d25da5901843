#pragma once
// "区分別商品売上月報" on A4 portrait: per product class a heading with the class's name
// (KubunTitle), a line per product (code, name, quantity, amount and their shares of the class),
// and the class's footer "区分合計" with its totals and its shares of all; the summary "全合計"
// at the end. The page prints also for a period without sales: its headings and a summary of 0.
// Every share prints "%5.1f%%" and as 0.0% when its divisor is 0.
//
//     TKubunbetuShouhinGeppouBRForm layout(ReadShouhinSalesByClass(db, TReportPeriod(from, to, change)), store,
//                                          GeppouDataDate(from, to));
//     layout.Output(TKubunbetuShouhinGeppouBRForm::Preview);

#include "reportengine/BRPreviewReport.h"
#include "reportengine/BandReport.h"
#include "reportengine/ReportRows.h"
#include "reports/ReportOutput.h"
#include "reports/daily/ShouhinNippou.h"

#include <map>

class TBRLabel;

class TKubunbetuShouhinGeppouBRForm : public TReportOutputs {
public:
    // sales: by class, then product code (as ReadShouhinSalesByClass returns them).
    TKubunbetuShouhinGeppouBRForm(std::vector<TShouhinSales> sales, const QString& storeName, const QString& dataDate);
    ~TKubunbetuShouhinGeppouBRForm();

    // Pdf writes the file at path.
    void Output(TOutput output, const QString& path = {});

    TBandReport BandReport1;

private:
    void BRGroup1BeforePrint();
    void DetailBeforePrint(bool& printBand);
    void GroupFooterBeforePrint();
    void SummaryBeforePrint();
    // The class's and the grand quantity share: the class's quantity × 100 / grand quantity.
    QString KubunQuantityRatePrint() const;
    QString kubunAmountRatePrint() const;

    struct TClassTotal {
        qint64 Quantity = 0;
        Currency Amount;
    };

    const std::vector<TShouhinSales> FSales;
    std::map<int, TClassTotal> FClasses;
    TClassTotal FAll;
    int FClass = 0;   // the class being printed
    TBRRowsDataSet FData;
    TBRLabel* KubunTitle = nullptr;
    // Code, name, quantity, quantity share, amount, amount share.
    std::vector<TBRLabel*> FDetail, FFooter, FSummary;
};
