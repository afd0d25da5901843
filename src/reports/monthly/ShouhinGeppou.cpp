/*
 * Computes the product sales of a date range and ranks them within each product class.
 * ReadShouhinSales sums the order lines per product in one query, RankShouhin groups the result by
 * class and ranks it twice, by amount and by quantity, and ShouhinGeppouTable formats the pairs.
 * One output row therefore describes two products that may differ: the one at that place by amount
 * on the left, the one at that place by quantity on the right.
 */
#include "reports/monthly/ShouhinGeppou.h"

#include "app/OperationLog.h"
#include "app/SystemPreset.h"
#include "model/ReportPeriod.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "reports/daily/SoukatuNippouDataModule.h"

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// HAVING drops products whose quantities add up to zero or less. Name, class name and price stand
// in MAX because the grouping is by class and product code alone.
const QString ShouhinUriageQuery =
    u"SELECT B.\"MenuClass\", B.\"Code\", MAX(B.\"Name\"), MAX(C.\"Name\"), MAX(B.\"Price\"), "
    u"SUM(A.\"Quantity\"), SUM(A.\"Quantity\" * A.\"Price\") "
    u"FROM \"UriageOrder\" A JOIN \"MenuItem\" B ON A.\"MenuCode\" = B.\"Code\" "
    u"JOIN \"MenuClass\" C ON B.\"MenuClass\" = C.\"Code\" "
    u"WHERE A.\"DateTime\" >= :S AND A.\"DateTime\" < :E AND B.\"UriageCode\" >= 2 AND B.\"UriageCode\" <= 8999 "
    u"GROUP BY B.\"MenuClass\", B.\"Code\" HAVING SUM(A.\"Quantity\") > 0 "
    u"ORDER BY B.\"MenuClass\", B.\"Code\""_s;

QString MoneyText(const Currency& v) { return AnsiFormat(u"%.0n"_s, {v}); }

// The ranks of one class's products by a figure, highest first: equal figures share a rank.
template <class Figure>
std::vector<std::pair<int, const TShouhinSales*>> Ranked(std::vector<const TShouhinSales*> products, Figure figure)
{
    // The stable sort leaves equal figures in the order they came in, which is product code order
    // for sales read by ReadShouhinSales, so the list does not vary between runs.
    std::stable_sort(products.begin(), products.end(),
                     [&figure](const TShouhinSales* a, const TShouhinSales* b) { return figure(*a) > figure(*b); });
    std::vector<std::pair<int, const TShouhinSales*>> ranks;
    for (size_t i = 0; i < products.size(); ++i) {
        const bool tie = i > 0 && figure(*products[i]) == figure(*products[i - 1]);
        // A tie takes the rank before it, otherwise the rank is the position: 500, 300, 300, 100
        // gives 1, 2, 2, 4.
        ranks.emplace_back(tie ? ranks.back().first : int(i) + 1, products[i]);
    }
    return ranks;
}

} // namespace

std::vector<TShouhinSales> ReadShouhinSales(TDatabase& db, const QDate& from, const QDate& to)
{
    std::vector<TShouhinSales> sales;
    // Invalid or reversed dates give an empty list before the database is touched.
    if (!from.isValid() || !to.isValid() || to < from) return sales;
    const TReportPeriod period(from, to, SystemPreset.UpdateTime);
    TTransactionScope scope(db, {.ReadOnly = true});
    TQuery q(scope.Transaction(), ShouhinUriageQuery);
    period.Bind(q);
    q.Open();
    while (q.Next()) {
        const auto text = [&q](int i) { return q.Field(i).IsNull() ? QString() : q.Field(i).AsString(); };
        sales.push_back({int(q.Field(0).AsInteger()), int(q.Field(1).AsInteger()), text(2), text(3),
                         q.Field(4).IsNull() ? Currency() : q.Field(4).AsCurrency(), q.Field(5).AsInteger(),
                         q.Field(6).IsNull() ? Currency() : q.Field(6).AsCurrency()});
        // The odd class code is logged only; the row stays in the list and is ranked under its own
        // class.
        if (sales.back().MenuClass < 0 || sales.back().MenuClass > 99)
            OperationLog().WriteLogFile(u"商品売上月報 分類コード範囲外:"_s + QString::number(sales.back().MenuClass)
                                        + u" 商品:"_s + QString::number(sales.back().Code));
    }
    q.Close();
    scope.Commit();
    return sales;
}

std::vector<TShouhinRank> RankShouhin(const std::vector<TShouhinSales>& sales)
{
    // Holds pointers into sales, so nothing may be added to or removed from that vector while the
    // ranks are made. The map also puts the classes in code order.
    std::map<int, std::vector<const TShouhinSales*>> classes;
    for (const TShouhinSales& s : sales) classes[s.MenuClass].push_back(&s);
    std::vector<TShouhinRank> ranks;
    for (const auto& [kubun, products] : classes) {
        Currency amount;
        qint64 quantity = 0;
        for (const TShouhinSales* p : products) {
            amount += p->Kingaku;
            quantity += p->Quantity;
        }
        const auto byAmount = Ranked(products, [](const TShouhinSales& s) { return s.Kingaku; });
        const auto byQuantity = Ranked(products, [](const TShouhinSales& s) { return s.Quantity; });
        for (size_t i = 0; i < products.size(); ++i) {
            const TShouhinSales& a = *byAmount[i].second;
            const TShouhinSales& q = *byQuantity[i].second;
            // Both rankings hold the same products, so index i exists in each. Rate uses the
            // master price: 1,000 × 5 × 100 over a class amount of 20,000 is 25. Where lines were
            // sold at another price, the shares need not add up to 100.
            ranks.push_back({kubun, int(i) + 1, byAmount[i].first, a.Code, a.ItemName, a.ClassName, a.Price, a.Quantity,
                             a.Kingaku, Quotient(a.Price * a.Quantity * 100, amount), byQuantity[i].first, q.Code,
                             q.ItemName, q.Quantity, Quotient(Currency(q.Quantity * 100), Currency(quantity))});
        }
    }
    return ranks;
}

TReportTable ShouhinGeppouTable(const std::vector<TShouhinRank>& ranks)
{
    TReportTable table;
    const std::vector<std::pair<QString, TReportKind>> captions{
        {u"分類"_s, rkText},   {u"順位"_s, rkCount},   {u"コード"_s, rkText}, {u"商品名"_s, rkText}, {u"単価"_s, rkMoney},
        {u"数量"_s, rkCount},  {u"売上金額"_s, rkMoney}, {u"構成比"_s, rkMoney}, {u"順位"_s, rkCount},
        {u"コード"_s, rkText}, {u"商品名"_s, rkText},   {u"数量"_s, rkCount},  {u"構成比"_s, rkMoney}};
    // Captions such as "順位" occur twice, so the column keys are numbered C0 to C12.
    for (size_t c = 0; c < captions.size(); ++c)
        table.Columns.push_back({u"C%1"_s.arg(c), captions[c].first, captions[c].second, c == 3 || c == 10 ? 3 : 1});
    const auto code = [](int c) { return c > 999 ? u"***"_s : QString::number(c); };
    for (const TShouhinRank& r : ranks)
        table.Rows.push_back({r.ClassName, qint64(r.Junni1), code(r.MenuCode1), r.Name1, MoneyText(r.Price), r.Quantity1,
                              MoneyText(r.Kingaku), AnsiFormat(u"%.1f%%"_s, {r.Rate}), qint64(r.Junni2), code(r.MenuCode2),
                              r.Name2, r.Quantity2, AnsiFormat(u"%.1f%%"_s, {r.Rate2})});
    return table;
}
