#pragma once
// The three cast result screens of the monthly menu that print on A4 or write a CSV file, each
// a TReportSpec run by TReportForm:
//
//  - "キャストランク集計" (JoshiRankReport, button 17): 印刷 previews the ranked casts on A4
//    landscape, CSV出力 writes "キャストランク集計.csv"; each run computes afresh through the
//    range aggregation. CheckBox1 ("B指名を売上から除外する") is this terminal's option
//    WithoutBNominate, written as soon as it is clicked.
//  - "キャスト別売上" (CastSalesReport, button 34): one cast's days; choosing a cast lists;
//    印刷 (A4 portrait) and CSV出力 put out the listing with its cast and period.
//  - "個別セット売上集計表" (SetChargeGeppouReport, button 15): the branch sets per cast and
//    charge rank, two grid rows a cast; the CSV's name follows the period listed.
//
// Their files and pages go to the TReportSinks they are given, whose store line heads the pages.

#include "reports/ReportForm.h"
#include "reports/ReportOutput.h"
#include "reports/cast/CastSales.h"
#include "reports/cast/SetChargeGeppou.h"

#include <functional>

class TDatabase;
class TGeppouDataModule;

// "キャストランク集計": a dialog of its own size; "印刷" and "CSV出力" compute afresh for the range
// shown, "CheckBox1" ("B指名を売上から除外する") is the terminal's option WithoutBNominate in
// localSettingsFile, written as soon as it is clicked.
TReportSpec JoshiRankReport(TGeppouDataModule& geppou, const QString& localSettingsFile);

// "キャスト別売上": the cast picker "CompanionComboBox" (the register by code; choosing a cast
// lists), "選択" ("SelectButton": pickCast, true with a code, or none) choosing through the
// cast picker dialog, "集計" beside them; "印刷" and "CSV出力" under the grid "StringGrid1" put
// out the listing with its cast and range.
TReportSpec CastSalesReport(TDatabase& db, std::function<bool(QWidget*, int&)> pickCast);

// "個別セット売上集計表": "集計" lists the range's branch sets (the CSV button "CSVBitBtn" waits
// for a cast in them, its file named after the range listed), the grid "StringGrid1".
TReportSpec SetChargeGeppouReport(TDatabase& db, const std::function<QString(int)>& rankName);
