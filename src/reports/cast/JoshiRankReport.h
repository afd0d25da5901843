#pragma once
// "キャストランク集計": the casts who attended in a range with their result level, attendance,
// sales share, sales per nomination, nominations, sets, and nomination and accompaniment
// sales, as TGeppouDataModule::CalcJoshiRank ranks them (level ascending, then the higher
// A-nomination average, equal averages by code). The A4 page and the CSV file share one table
// of 17 columns: the page prints its shown texts, the file writes its figures.
//
//     WriteCsv(csv, JoshiRankTable(list));

#include "model/JoshiRank.h"
#include "reports/ReportTable.h"

class TGeppouDataModule;
struct TReportDefinition;

// One cast a row in the list's order: on the page "%.0n" yen, "%.1f" averages and "25.0%"; in
// the file the same figures ungrouped and unquoted (yen other than the sales whole, as on the
// page). No period, no totals.
TReportTable JoshiRankTable(const TJoshiRankList& list);
// The page's note, printed only when the sales leave the B-nominated tables out.
QString JoshiRankNote();

// "キャストランク集計": a dialog of its own size; "印刷" and "CSV出力" compute afresh for the range
// shown, "CheckBox1" ("B指名を売上から除外する") is the terminal's option WithoutBNominate in
// localSettingsFile, written as soon as it is clicked.
TReportDefinition JoshiRankReport(TGeppouDataModule& geppou, const QString& localSettingsFile);
