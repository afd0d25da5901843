#pragma once
// "個別出退勤月報": one cast's clock times for every date of the range with the working time of
// salary model A (CalcCastSalary, the shared setting "時給計算集計の端数時間を日毎に切り捨てる"
// read on opening, without a check box of its own) and the total working time; "CSV出力" writes
// "個別出退勤月報(name).csv", "印刷" queues the month listed on the receipt printer (journaled),
// offered where the terminal's receipts print and the month has days. A report run by
// TReportForm with the cast picker.

#include "payroll/CastSalary.h"
#include "reports/ReportTable.h"

class TDatabase;
class TReceiptText;
struct TReportDefinition;
class TSystemPresetDataModule;

TReportDefinition KobetsuKintaiGeppouReport(TDatabase& db, TSystemPresetDataModule& settings);
// The grid's and the file's columns (the file writes the date as "yyyy/m/d" and the weekday
// bare; no total).
TReportTable KobetsuKintaiGeppouTable(const SalaryA::TSalaryDataList& days);
QString KobetsuKintaiGeppouText(const SalaryA::TSalaryDataList& days, const QString& castName, const QDate& from,
                                const QDate& to, const TReceiptText& text, const QString& paperCut);
