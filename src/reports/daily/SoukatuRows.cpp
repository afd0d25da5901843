/*
 * Adds the cast share rows to a running summary and sorts sales codes into nine print classes,
 * whose names stand in the same order.
 */
#include "reports/daily/SoukatuRows.h"

#include "reports/daily/SoukatuNippouDataModule.h"

using namespace Qt::StringLiterals;

void TSoukatuRows::CastShareRows(const Currency& sales, const Currency& castSales, const Currency& castPay,
                                 qint64 allParties, qint64 nominatedParties)
{
    Group(17);
    AmountRow(u"総売上"_s, sales);
    AmountRow(u"キャスト売上"_s, castSales);
    AmountRow(u"フリー売上"_s, sales - castSales);
    AmountRow(u"キャスト給"_s, castPay);
    AmountRow(u"差額"_s, sales - castPay);
    // The cast pay as a percentage of the sales: pay of 300 on sales of 1000 gives 30.
    AmountRow(u"比率"_s, Quotient(castPay * 100, sales));
    AmountRow(u"総フリー客数"_s, Currency(allParties - nominatedParties));
    AmountRow(u"総指名客数"_s, Currency(nominatedParties));
}

size_t SalesClassOf(int c)
{
    // The order must match SalesClassNames: code 15 gives 3, the place of the bottle name there.
    enum : size_t { Room, Nominate, Drink, Bottle, Food, Item, Other, Discount, Tax };
    if (c >= 0 && c <= 3) return Room;
    if (c == 10) return Drink;
    if (c == 15) return Bottle;
    if (c == 20) return Food;
    if (c == 30) return Item;
    if (c == 53) return Nominate;
    if (c >= 60 && c <= 199) return Discount;
    if (c == 9998) return Tax;
    // Codes outside the ranges above, negative ones included, count here.
    return Other;
}

const std::array<QString, SalesClassCount>& SalesClassNames()
{
    static const std::array<QString, SalesClassCount> names{u"テーブル売上"_s, u"指名売上"_s, u"ドリンク売上"_s,
                                                            u"ボトル売上"_s,   u"フード売上"_s, u"物販売上"_s,
                                                            u"その他売上"_s,   u"割引"_s,       u"消費税"_s};
    return names;
}
