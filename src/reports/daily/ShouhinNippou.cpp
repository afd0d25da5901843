/*
 * Reads the product sales of a period and ranks them per menu class, once by amount and once by
 * quantity, for the A4 page. ReadShouhinSalesByClass gives one entry per product, RankShouhinSales
 * sorts two copies of each class and joins them position by position, and ShouhinNippouReport
 * hands the result to the page form. The ranking needs no database, so it can be applied to sales
 * from another source.
 */
#include "reports/daily/ShouhinNippou.h"

#include "app/SystemPreset.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportForm.h"
#include "reports/daily/DailyListHeading.h"
#include "reports/daily/ShouhinNippouBRForm.h"

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Order lines without a menu item drop out through the inner join, while a product whose class has
// no row stays, with a null class name. The amount uses the price on the order line, but the price
// column is the one on the menu. A product whose quantities sum to zero or less is left out.
const QString SalesQuery =
    u"SELECT B.\"MenuClass\", B.\"Code\", B.\"Name\", C.\"Name\", B.\"Price\", SUM(A.\"Quantity\"), "
    u"SUM(A.\"Quantity\" * A.\"Price\") "
    u"FROM \"UriageOrder\" A JOIN \"MenuItem\" B ON A.\"MenuCode\" = B.\"Code\" "
    u"LEFT JOIN \"MenuClass\" C ON C.\"Code\" = B.\"MenuClass\" "
    u"WHERE A.\"DateTime\" >= :S AND A.\"DateTime\" < :E AND B.\"UriageCode\" BETWEEN 2 AND 8999 "
    u"GROUP BY B.\"MenuClass\", B.\"Code\", B.\"Name\", C.\"Name\", B.\"Price\" HAVING SUM(A.\"Quantity\") > 0 "
    u"ORDER BY B.\"MenuClass\", B.\"Code\""_s;

// Ranks of values in descending order: equal values share the rank of the first of them.
template <class T>
std::vector<int> Ranks(const std::vector<T>& values)
{
    // The values must already be sorted, since a value is compared with its neighbour alone. For
    // 500, 300, 300, 100 the third copies rank 2 from the second, and the fourth takes its
    // position, 4.
    std::vector<int> ranks(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        ranks[i] = i > 0 && values[i] == values[i - 1] ? ranks[i - 1] : int(i) + 1;
    return ranks;
}

// In percent: 30 of 120 gives 25.0. A whole of zero gives 0 and avoids the division.
double Share(double part, double whole) { return whole != 0 ? part / whole * 100.0 : 0.0; }

} // namespace

std::vector<TShouhinSales> ReadShouhinSalesByClass(TDatabase& db, const TReportPeriod& period)
{
    std::vector<TShouhinSales> sales;
    TTransactionScope scope(db, {.ReadOnly = true});
    TQuery q(scope.Transaction(), SalesQuery);
    period.Bind(q);
    q.Open();
    // A null menu class is read as 0, so such products are ranked together with those of class 0.
    while (q.Next())
        sales.push_back({int(q.Field(0).IsNull() ? 0 : q.Field(0).AsInteger()), int(q.Field(1).AsInteger()),
                         q.Field(2).IsNull() ? QString() : q.Field(2).AsString(),
                         q.Field(3).IsNull() ? QString() : q.Field(3).AsString(),
                         q.Field(4).IsNull() ? Currency() : q.Field(4).AsCurrency(), q.Field(5).AsInteger(),
                         q.Field(6).IsNull() ? Currency() : q.Field(6).AsCurrency()});
    scope.Commit();
    return sales;
}

std::vector<TShouhinRankRow> RankShouhinSales(const std::vector<TShouhinSales>& sales)
{
    // The map groups by class whatever the order of the input and yields the classes in ascending
    // order.
    std::map<int, std::vector<TShouhinSales>> classes;   // any class code
    for (const TShouhinSales& s : sales) classes[s.MenuClass].push_back(s);
    std::vector<TShouhinRankRow> rows;
    for (auto& [menuClass, items] : classes) {
        // Two copies of the same products, so both have the length of items and one index serves
        // both below.
        auto byAmount = items, byQuantity = items;
        // Equal amounts are put in order of product code, which keeps the printed order the same
        // from run to run; the sort by quantity does likewise.
        std::stable_sort(byAmount.begin(), byAmount.end(), [](const TShouhinSales& a, const TShouhinSales& b) {
            return a.Kingaku != b.Kingaku ? b.Kingaku < a.Kingaku : a.Code < b.Code;
        });
        std::stable_sort(byQuantity.begin(), byQuantity.end(), [](const TShouhinSales& a, const TShouhinSales& b) {
            return a.Quantity != b.Quantity ? a.Quantity > b.Quantity : a.Code < b.Code;
        });
        std::vector<Currency> amounts;
        std::vector<qint64> quantities;
        Currency amountTotal;
        qint64 quantityTotal = 0;
        for (const TShouhinSales& s : byAmount) amounts.push_back(s.Kingaku), amountTotal += s.Kingaku;
        for (const TShouhinSales& s : byQuantity) quantities.push_back(s.Quantity), quantityTotal += s.Quantity;
        const std::vector<int> amountRanks = Ranks(amounts), quantityRanks = Ranks(quantities);
        // A line pairs the i-th product by amount with the i-th by quantity; the two are usually
        // different products, so the left and right fields must not be mixed.
        for (size_t i = 0; i < items.size(); ++i) {
            const TShouhinSales& a = byAmount[i];
            const TShouhinSales& q = byQuantity[i];
            rows.push_back({menuClass, false, amountRanks[i], a.Code, a.ItemName, a.ClassName, a.Price, a.Quantity,
                            a.Kingaku, Share((a.Price * a.Quantity).ToDouble(), amountTotal.ToDouble()), quantityRanks[i], q.Code,
                            q.ItemName, q.Quantity, Share(double(q.Quantity), double(quantityTotal))});
        }
        // Ranks and codes stay 0 on the total line. A class is in the map because a product was
        // pushed into it, so items.front() exists.
        rows.push_back({menuClass, true, 0, 0, u"合計"_s, items.front().ClassName, {}, quantityTotal, amountTotal,
                        100.0, 0, 0, u"合計"_s, quantityTotal, 100.0});
    }
    return rows;
}

// 999 is printed as it is, 1000 becomes "***", so the text stays within three characters for codes
// from 0 up.
QString ShouhinMenuCodeText(int code) { return code > 999 ? u"***"_s : QString::number(code); }

TReportDefinition ShouhinNippouReport(TDatabase& db)
{
    return {.Name = u"ShouhinNippouForm"_s,
            .Caption = u"商品売上日報"_s,
            .Frame = NippouFrame,
            .Page = [&db](const TReportDates& dates, const TReportTable&, const QString& storeLine) {
                auto page = std::make_unique<TShouhinNippouBRForm>(
                    RankShouhinSales(ReadShouhinSalesByClass(db, TReportPeriod::Day(dates.From, SystemPreset.UpdateTime))),
                    storeLine, NippouDayHeading(dates.From));
                // Without product lines an empty TReportPage is returned in place of the form.
                return page->Empty() ? TReportPage() : TReportPage(std::move(page));
            }};
}
