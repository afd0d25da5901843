#pragma once
// "キャスト別売上": one cast's sales share of every business day of a range beside the manual
// sales adjustment recorded for the day (shown, not added), from TCastFigures (variant
// crCastSales).
//
//     const TSalesDataList days = CalcCastSales(db, TReportPeriod(from, to, change), cast);
//     WriteCsv(csv, CastSalesTable(days));

#include "model/ReportPeriod.h"
#include "platform/Currency.h"
#include "reports/ReportTable.h"

#include <QDate>
#include <vector>
#include <functional>

class TDatabase;
class QWidget;
struct TReportDefinition;

struct TSalesData {
    QDate DataDate;
    Currency Sales;    // her share of the day's receipts
    Currency Adjust;   // the adjustment recorded for the day
};

class TSalesDataList {
public:
    void AddItem(const TSalesData& data) { FItems.push_back(data); }
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }
    // Index of the day of that date; -1 when none.
    int FindDate(const QDate& date) const;
    // Throws std::out_of_range "Indexが範囲を超えています\nTSalesDataList" outside the list.
    TSalesData& Get(int index);
    const TSalesData& Get(int index) const;

private:
    std::vector<TSalesData> FItems;
};

// One day per calendar date of the period (none when it ends before it starts).
TSalesDataList CalcCastSales(TDatabase& db, const TReportPeriod& period, int cast);

// The days as the grid and the file show them: date ("m/d", in the file "yyyy/mm/dd"), weekday,
// sales, adjustment.
TReportTable CastSalesTable(const TSalesDataList& days);
// "キャスト別売上(<name>).csv", the name made fit for a file name.
QString CastSalesCsvName(const QString& castName);

// "キャスト別売上": the cast picker "CompanionComboBox" (the register by code; choosing a cast
// lists), "選択" ("SelectButton": pickCast, true with a code, or none) choosing through the
// cast picker dialog, "集計" beside them; "印刷" and "CSV出力" under the grid "StringGrid1" put
// out the listing with its cast and range.
TReportDefinition CastSalesReport(TDatabase& db, std::function<bool(QWidget*, int&)> pickCast);
