#pragma once
// The A4 pages of two cast result screens; the engine asks for one line at a time:
//
//  - "キャストランク集計" (TJoshiRankBRForm): landscape, the shown texts of JoshiRankTable (the
//    casts in the list's order, 17 columns), the page number at the foot. A list without casts
//    prints the headings and the foot with one blank line.
//  - "キャスト別売上" (TCastSalesBRForm): portrait, one line per day of a TSalesDataList (which
//    must outlive the run), no page foot and no cast name.
//
//     TJoshiRankBRForm page(list, withoutBNominate);
//     page.DataDate->SetCaption(period);
//     page.StoreName->SetCaption(store);
//     OutputBandReport(page.BandReport1, TReportOutputs::Preview, {});

#include "reportengine/BRLabel.h"
#include "reportengine/BRPreviewReport.h"
#include "reportengine/BandReport.h"
#include "reports/ReportTable.h"

#include <vector>

class TJoshiRankList;
class TSalesDataList;

class TJoshiRankBRForm {
public:
    // withoutBNominate: the sales leave the B-nominated tables out, and only then the page
    // carries the note that says so.
    TJoshiRankBRForm(const TJoshiRankList& list, bool withoutBNominate);
    ~TJoshiRankBRForm();

    TBandReport BandReport1;
    TBRLabel* DataDate;
    TBRLabel* StoreName;

private:
    TReportTable FTable;               // the casts as the page shows them
    int ix = 0;                        // the next entry to print
    std::vector<TBRLabel*> FDetail;
};

class TCastSalesBRForm {
public:
    explicit TCastSalesBRForm(const TSalesDataList& days);
    ~TCastSalesBRForm();

    TBandReport BandReport1;
    TBRLabel* DataDate;
    TBRLabel* StoreName;

private:
    const TSalesDataList& FDays;
    int DataCount = 0;                 // the next day to print
    std::vector<TBRLabel*> FDetail;
};
