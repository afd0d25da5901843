#pragma once
// "キャスト給与期間集計": every cast of the register over the range with salary model A
// (CalcCastSalariesA): days, working and break time, hourly and base pay, the sundries, the
// backs per item, the points, the co-serving receipts and the pay, one row per cast in one
// report grid (the four groups of columns side by side, the pay light green), with the totals
// and the average per cast (a cast without data still counts) beneath. "CSV出力" writes
// "キャスト給与期間集計(yyyymmdd-yyyymmdd).csv" without a totals line. A report run by
// TReportForm with the box of the shared setting.

#include "reports/ReportTable.h"
#include "payroll/CastSalary.h"

class TDatabase;
struct TReportDefinition;
class TSystemPresetDataModule;

TReportDefinition CompanionSalaryReportB(TDatabase& db, TSystemPresetDataModule& settings);
// The totals of every cast: days, times and amounts added up.
TCastDaysA CompanionSalaryTotalsB(const TCastSalariesA& salaries);
// The grid's and the file's columns (the file quotes the days; no totals).
TReportTable CompanionSalaryTableB(const TCastSalariesA& salaries);
QString CompanionSalaryCsvNameB(const QDate& from, const QDate& to);

// Whole minutes as "%3d:%.2d": hours beyond 24, padded to three places.
QString PeriodHoursText(int minutes);
