#pragma once
// The A4 pages of two cast result screens, each pulling its lines from a list the screen holds
// (the list must outlive the run; the engine asks for one line at a time):
//
//  - "キャストランク集計" (TJoshiRankBRForm): landscape, the casts of a TJoshiRankList in its
//    order with the 17 columns of the report, the page number at the foot. A list without casts
//    prints the headings and the foot with one blank line.
//  - "キャスト別売上" (TCastSalesBRForm): portrait, one line per day of a TSalesDataList, no page
//    foot and no cast name.
//
//     TJoshiRankBRForm page(list, withoutBNominate);
//     page.DataDate->SetCaption(period);
//     page.StoreName->SetCaption(store);
//     OutputBandReport(page.BandReport1, TReportOutputs::Preview, {});

#include "reportengine/BRLabel.h"
#include "reportengine/BRPreviewReport.h"
#include "reportengine/BandReport.h"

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
    const TJoshiRankList& FList;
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
