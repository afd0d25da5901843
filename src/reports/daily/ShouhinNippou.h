#pragma once
// "商品売上日報" on A4 (daily menu button 6), and "商品売上月報" of a date range on the same
// page: per menu class, the products sold in the business days ranked by amount and, beside
// them, by quantity (equal values share a rank: 1, 2, 2, 4), each with its share of the class,
// and a total row per class. Only items of the sales classes 2 to 8999 with a positive
// quantity count. Computed in memory from one statement; "区分別商品売上月報" lists the same
// sales.

#include "model/ReportPeriod.h"
#include "platform/Currency.h"

#include <QString>
#include <vector>

class TDatabase;
struct TReportDefinition;

// A product's sales of the period.
struct TShouhinSales {
    int MenuClass = 0;
    int Code = 0;
    QString ItemName, ClassName;
    Currency Price;        // the menu price
    qint64 Quantity = 0;
    Currency Kingaku;      // the order lines' amounts
};

// A line of the report: the left side by amount, the right side by quantity (the same
// position in the class); Total marks the class's total line.
struct TShouhinRankRow {
    int MenuClass = 0;
    bool Total = false;
    int Junni1 = 0, MenuCode1 = 0;
    QString Name1, ClassName;
    Currency Price;
    qint64 Quantity1 = 0;
    Currency Kingaku;
    double Rate = 0;         // menu price × quantity over the class's amounts, %
    int Junni2 = 0, MenuCode2 = 0;
    QString Name2;
    qint64 Quantity2 = 0;
    double Rate2 = 0;        // quantity over the class's quantity, %
};

// By class, then product code.
std::vector<TShouhinSales> ReadShouhinSalesByClass(TDatabase& db, const TReportPeriod& period);
// The lines by class (ascending), each class closed by its total line.
std::vector<TShouhinRankRow> RankShouhinSales(const std::vector<TShouhinSales>& sales);
// How a menu code reads on the report: "***" above 999.
QString ShouhinMenuCodeText(int code);

// "商品売上日報" (daily menu button 6): "印刷" ranks the products of the business day in the date
// fields (ShouhinNippou.h) and shows the A4 page (ShouhinNippouBRForm.h) through the sinks (the
// preview, printed from there); a day without sales shows nothing.
TReportDefinition ShouhinNippouReport(TDatabase& db);
