#pragma once
// The staff pay screens over CalcStaffSalaries:
// - StaffSalaryReportA "個別スタッフ給与集計": one staff member's days (clock times, adjustment,
//   the worked time, hourly pay, the day's advances, the pay less them) with the total and the
//   average per working day; CSV "個別スタッフ給与集計(name).csv" without a totals line.
// - StaffSalaryReportB "スタッフ給与期間集計": every staff member with an hourly pay (days, the
//   paid time, hourly pay, advances, pay) with the total and the average per person; CSV
//   "スタッフ給与期間集計(yyyymmdd-yyyymmdd).csv" without a totals line.
// Both are reports run by TReportForm, the first with the staff picker.

#include "reports/ReportTable.h"
#include "payroll/StaffSalary.h"

class TDatabase;
struct TReportDefinition;

TReportDefinition StaffSalaryReportA(TDatabase& db);
// The grid's and the file's columns (the file writes the date as "yyyy/m/d"; no totals).
TReportTable StaffSalaryTableA(const TStaffSalaries& salaries);

TReportDefinition StaffSalaryReportB(TDatabase& db);
// The grid's and the file's columns (the file quotes the days; no totals).
TReportTable StaffSalaryTableB(const TStaffSalaries& salaries);
QString StaffSalaryCsvNameB(const QDate& from, const QDate& to);
