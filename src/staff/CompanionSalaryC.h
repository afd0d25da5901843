#pragma once
// "個別給与期間集計": one cast's pay with salary model C over the date range, day by day with the
// period totals beneath and the net "支給額" (CalcCastSalariesC). A double click on a day opens
// "調整額入力" for the day's manual amounts (StoreSalaryAdjust) and the tally follows; "CSV出力"
// writes the table (the date in the file as "yyyy/M/d", the totals line last); "印刷" shows
// the A4 page TCompanionSalaryBRFormC of the month listed. A report run by TReportForm
// with the cast picker and the box of the shared setting.

#include "payroll/SalaryDataC.h"
#include "reports/ReportTable.h"

class TDatabase;
struct TReportDefinition;
class TSystemPresetDataModule;

TReportDefinition CompanionSalaryReportC(TDatabase& db, TSystemPresetDataModule& settings);
// The rows and totals as the grid shows them.
TReportTable CompanionSalaryTableC(const SalaryC::TSalaryDataList& days);
// The period line of the page: "2026年3月1日から 2026年3月31日まで".
QString CompanionSalaryPeriodTextC(const QDate& from, const QDate& to);
