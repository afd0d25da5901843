#pragma once
// The store's range reports of the aggregation module as report tables, for the screen, the A4
// list and the CSV file: by table ("テーブル別売上月報", a row per floor table, then the
// restaurant and the front, with the totals "合 計" and averages "平 均"; the daily
// "テーブル別売上日報" is this list for one day), by business day
// ("日別売上月報", with "合 計", "日平均", "客単価" and "組単価"). Stays print as hours and minutes ("26:05"); turnover and
// utilisation show 0 where their base is 0.
//
//     geppou.CalcHibetuGeppou(from, to);
//     TRowsReport(u"日別売上月報"_s, headings, HibetuGeppouTable(geppou.HibetuGeppouTable(), base), true)
//         .Output(TRowsReport::Preview);

#include "model/GeppouDataModule.h"
#include "reports/ReportTable.h"

// A stay in days as "%d:%.2d": whole hours (a day and more included) and minutes.
QString StayTimeText(double days);

TReportTable HeyabetuGeppouTable(const std::vector<THeyabetuGeppouRow>& rows);
// The per-day table; its file: 24 header names, then 17 fields a day (the last seven names have
// none), no summary rows.
TReportTable HibetuGeppouTable(const std::vector<THibetuGeppouRow>& rows, int fillRateBase);

// "日別売上月報2024年5月.csv" of the from date's year and month.
QString HibetuGeppouCsvFileName(const QDate& from);
