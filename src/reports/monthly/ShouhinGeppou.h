#pragma once
// The product reports of a from/to date range, computed in memory from the order lines entered in
// the business-day window (items of sales classes 2 to 8999, a positive summed quantity): per
// product class, "商品売上月報" pairs the products ranked by amount with those ranked by quantity
// (equal figures share a rank: 1, 2, 2, 4) with their shares of the class; the same sales feed
// "区分別商品売上月報" (TKubunbetuShouhinGeppouBRForm). Any class code counts under its own class;
// a code outside 0 to 99 is logged.
//
//     const std::vector<TShouhinSales> sales = ReadShouhinSales(db, from, to);
//     TRowsReport(u"商品売上月報"_s, headings, ShouhinGeppouTable(RankShouhin(sales))).Output(...);

#include "platform/Currency.h"
#include "reports/ReportTable.h"

#include <QDate>
#include <vector>

class TDatabase;

// One product's sales of the period.
struct TShouhinSales {
    int MenuClass = 0, Code = 0;
    QString ItemName, ClassName;
    Currency Price;        // the master price
    qint64 Quantity = 0;
    Currency Kingaku;      // the order lines' own amounts
};
// By class, then product code.
std::vector<TShouhinSales> ReadShouhinSales(TDatabase& db, const QDate& from, const QDate& to);

// Position KeyCode of a class: the product at that place of the amount ranking and the one at
// that place of the quantity ranking.
struct TShouhinRank {
    int Kubun = 0, KeyCode = 0;
    int Junni1 = 0, MenuCode1 = 0;
    QString Name1, ClassName;
    Currency Price;
    qint64 Quantity1 = 0;
    Currency Kingaku, Rate;          // Rate: master price × quantity over the class's amounts, %
    int Junni2 = 0, MenuCode2 = 0;
    QString Name2;
    qint64 Quantity2 = 0;
    Currency Rate2;                  // quantity over the class's quantity, %
};
std::vector<TShouhinRank> RankShouhin(const std::vector<TShouhinSales>& sales);

TReportTable ShouhinGeppouTable(const std::vector<TShouhinRank>& ranks);
