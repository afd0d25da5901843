#pragma once
// "月間キャスト出勤リスト": for each day of a month the casts at work, ranked for the day, with
// their result level of the previous month ("E" for a cast not ranked then) and their sales of
// the day, then the day's totals (casts at work, total sales, cast sales, store sales). The
// grid shows three columns a day (level, name, sales); the CSV file writes the same cells.
//
//     TJoshiRankList lastMonth; TJoshiShukkinList days;
//     CalcMonthlyWorkList(geppou, QDate(2025, 8, 1), lastMonth, days);
//     grid->SetTable(MonthlyWorkListTable(days, lastMonth));
//
// The screen (monthly menu, button 23) is MonthlyCompanionWorkListReport run by TReportForm.

#include "reports/ReportTable.h"

#include <QDate>

class TGeppouDataModule;
class TJoshiRankList;
class TJoshiShukkinList;
struct TReportDefinition;

// Last month's ranking and the ranked days of the month of month.
void CalcMonthlyWorkList(TGeppouDataModule& geppou, const QDate& month, TJoshiRankList& lastMonth,
                         TJoshiShukkinList& days);

// The level a cast shows: last month's, "E" when she was not ranked then.
QString LastMonthLevel(const TJoshiRankList& lastMonth, int companionCode);

// Three columns a day (the day's caption "d日" over the name column on the screen, over the
// rank column in the file; the sales plain in the file); the first row the column captions,
// then one row per position up to the busiest day, then the four total rows. Every second
// day's columns light blue.
TReportTable MonthlyWorkListTable(TJoshiShukkinList& days, const TJoshiRankList& lastMonth);
// "月間キャスト出勤リスト(yyyy年m月).csv"
QString MonthlyWorkListCsvName(const QDate& month);

// The screen "月間キャスト出勤リスト": the month of the from row's year and month (the other
// date fields hidden), "集計" and "CSV出力" beside it, the grid "StringGrid1" below. "集計" warns
// "日付に誤りがあります" for a month before 1997 or none; the file waits for a month in which a
// cast was at work.
TReportDefinition MonthlyCompanionWorkListReport(TGeppouDataModule& geppou);
