#pragma once
// "会計データCSV出力": the money movements of a range as a journal for the bookkeeper. For
// every business day the cash, card and voucher sales, the cash taken out at the closing, and
// each cash-book entry (cash in and payouts, not the closing count's own entries) with its
// account, description, amount and tax class. The whole range is read in three statements and
// laid out day by day.
//
//     TCsvWriter csv;
//     WriteKaikeiCsv(csv, db, TReportPeriod(from, to, SystemPreset.UpdateTime));
//     csv.Save(path);

#include "model/ReportPeriod.h"

class TCsvWriter;
class TDatabase;
struct TReportDefinition;

// "会計データ(<store>).csv", the store's name made fit for a file name.
QString KaikeiCsvName(const QString& storeName);
void WriteKaikeiCsv(TCsvWriter& csv, TDatabase& db, const TReportPeriod& period);

// "会計データCSV出力": "CSV出力" writes the journal of the dates shown (WriteKaikeiCsv) to the
// file named after the sinks' store.
TReportDefinition KaikeiDataCsvReport(TDatabase& db);
