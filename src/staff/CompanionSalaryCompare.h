#pragma once
// "暫定給比率": every cast's provisional pay against her sales over the range (CalcSalaryCompare)
// with the totals beneath; the sales come from the cast ranking through Sales, run by each
// "集計". "CSV出力" writes "暫定給比率.csv" and "印刷" queues the list on the receipt printer
// without the journal copy, both offered once the list has rows ("印刷" only where the
// terminal's receipts print). A report run by TReportForm (Spec) with the box of the shared
// setting.

#include "reports/ReportForm.h"
#include "staff/SalaryCompare.h"

#include <functional>

class TDatabase;
class TJoshiRankList;
class TSystemPresetDataModule;

struct TCompanionSalaryCompareForm {
    // Fills the ranking of the casts from to to (one-day rules, without total sales).
    using TSales = std::function<void(const QDate& from, const QDate& to, TJoshiRankList& rank)>;

    static TReportSpec Spec(TDatabase& db, TSystemPresetDataModule& settings, TSales sales);
};
