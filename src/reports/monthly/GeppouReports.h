#pragma once

struct TReportDefinition;
// The store's range reports, declared for the report screen: on the aggregation module
// "テーブル別売上月報" (menu button 1), "日別売上月報" (2, with "CSV出力") and "税金月報" (6), and
// the product reports "商品売上月報" (4, on the page of the daily product report) and
// "区分別商品月報" (5). "印刷" aggregates the dates in the from and to fields afresh and previews
// the A4 list (by day in landscape); the lists by table, by day and of products print nothing
// without rows, the tax report and the category report print their page also when empty. The
// by-day and tax reports refuse more than 31 days, the CSV file as well as the print; the by-day
// report lists the business days alone, and says so when the period has none.


class TDatabase;
class TGeppouDataModule;

enum class TGeppouReportKind { Heyabetu, Hibetu, Tax, Shouhin, Kubunbetu };

// geppou: the aggregation module of the first three kinds (none for the product reports).
TReportDefinition GeppouReport(TDatabase& db, TGeppouDataModule* geppou, TGeppouReportKind kind);

// Tells staff that the period holds no day marked a business day, by which the reports by day
// list nothing and average over nothing.
void WarnNoBusinessDay();
