#pragma once
// "個別キャスト給与集計": one cast's pay with salary model A over the date range (CalcCastSalary):
// per day the attendance, rest and adjustment, the basic pay, the sundry deductions, the back
// amounts per tallied item, the points, the co-serving receipts and the day's pay, with the
// rows "合計" and "平均" (per working day) beneath. A double click on a day opens
// "休憩時間入力" and stores the break (TAttendance::StoreRest); the tally follows. "CSV出力"
// writes the table's days (Table: the date in the file as "yyyy/M/d", no totals). A report
// run by TReportForm with the cast picker and the box of the shared setting.

#include "reports/ReportTable.h"
#include "payroll/CastSalary.h"

class TDatabase;
class TReigaiDataModule;
struct TReportDefinition;
class TSystemPresetDataModule;

TReportDefinition CompanionSalaryReportA(TDatabase& db, TSystemPresetDataModule& settings, TReigaiDataModule& reigai);
TReportTable CompanionSalaryTableA(const TCastSalaryA& salary);
