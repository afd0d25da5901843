#pragma once
// "暫定給比率": every cast's provisional pay against her sales over the range (CalcSalaryCompare)
// with the totals beneath; the sales come from the cast ranking through Sales, run by each
// "集計". "CSV出力" writes "暫定給比率.csv" and "印刷" queues the list on the receipt printer
// without the journal copy, both offered once the list has rows ("印刷" only where the
// terminal's receipts print). A report run by TReportForm with the box of the shared
// setting.

#include "staff/SalaryCompare.h"

#include <functional>

class TDatabase;
class TJoshiRankList;
struct TReportDefinition;
class TSystemPresetDataModule;

// Fills the ranking of the casts from to to (one-day rules, without total sales).
using TSalaryCompareSales = std::function<void(const QDate& from, const QDate& to, TJoshiRankList& rank)>;

TReportDefinition CompanionSalaryCompareReport(TDatabase& db, TSystemPresetDataModule& settings, TSalaryCompareSales sales);
