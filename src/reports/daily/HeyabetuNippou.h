#pragma once

struct TReportDefinition;
// "テーブル別売上日報" (daily menu button 5): "印刷" sums the business day in the date fields per
// table with the range aggregation (each floor table, then the restaurant and the front, with
// parties, guests, stay, utilisation and the sales by kind) and shows the by-table A4 list of
// the monthly report for that one day, under the day line "%d年%d月%d日分".


class TGeppouDataModule;

// geppou: the aggregation the registry made for this showing.
TReportDefinition HeyabetuNippouReport(TGeppouDataModule& geppou);
