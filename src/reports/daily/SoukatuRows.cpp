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
    AmountRow(u"比率"_s, Quotient(castPay * 100, sales));
    AmountRow(u"総フリー客数"_s, Currency(allParties - nominatedParties));
    AmountRow(u"総指名客数"_s, Currency(nominatedParties));
}
