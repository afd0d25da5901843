#include "reports/daily/ShouhinReceiptNippou.h"

#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "reports/daily/ReceiptReport.h"

using namespace Qt::StringLiterals;

namespace {

const QString ShouhinUriageQuery =
    u"SELECT M.\"Code\", M.\"UriageCode\", M.\"Name\", SUM(O.\"Quantity\"), SUM(O.\"Quantity\" * O.\"Price\") "
    u"FROM \"UriageOrder\" O JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
    u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E AND M.\"UriageCode\" BETWEEN 2 AND 8999 "
    u"GROUP BY M.\"Code\", M.\"UriageCode\", M.\"Name\" HAVING SUM(O.\"Quantity\") <> 0 ORDER BY M.\"Code\""_s;

} // namespace

std::vector<TShouhinSale> ReadShouhinSales(TDatabase& db, const TTimeWindow& window)
{
    std::vector<TShouhinSale> sales;
    TTransactionScope scope(db, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
    TQuery q(scope.Transaction(), ShouhinUriageQuery);
    window.Bind(q);
    q.Open();
    while (q.Next())
        sales.push_back({int(q.Field(0).AsInteger()), int(q.Field(1).AsInteger()),
                         q.Field(2).IsNull() ? QString() : q.Field(2).AsString(), q.Field(3).AsInteger(),
                         q.Field(4).IsNull() ? Currency() : q.Field(4).AsCurrency()});
    scope.Commit();
    return sales;
}

std::vector<TShouhinZone> ShouhinZones(const TReportTimeZones& zones, const TReportPeriod& day)
{
    std::vector<TShouhinZone> used;
    for (int n = 0; n < ReportTimeZoneCount; ++n)
        if (zones.InUse(n)) used.push_back({n, zones.Zones[size_t(n)].Start, zones.Zones[size_t(n)].End, zones.Window(n, day)});
    if (used.empty()) return used;
    auto earliest = used.begin(), latest = used.begin();
    for (auto z = used.begin(); z != used.end(); ++z) {
        if (z->Read.Start < earliest->Read.Start) earliest = z;
        if (z->Read.End >= latest->Read.End) latest = z;
    }
    earliest->Read.Start = day.Start;
    latest->Read.End = day.End;
    return used;
}

QString ShouhinZoneRange(const TShouhinZone& zone)
{
    return ToZenkaku(zone.Start.toString(u"h:mm"_s)) + u" ～ "_s + ToZenkaku(zone.End.toString(u"h:mm"_s));
}

TReceiptReport& ShouhinReceiptText(const std::vector<TShouhinSale>& sales, TReceiptReport& r)
{
    const QString gap = r.Wide() ? QString(8, u' ') : QString(2, u' ');
    r.Line(u"ｺｰﾄﾞ "_s + AnsiFormat(u"%-20s"_s + gap + u"数量 %.10s"_s, {u"商品名"_s, u" 金  額"_s}));
    r.Separator();
    Currency total;
    for (const TShouhinSale& s : sales) {
        const QString code = s.Code <= 999 ? AnsiFormat(u"%4d "_s, {s.Code}) : u"**** "_s;
        // The name is cut at its field, so no line runs wider than the printer.
        QString line = code + AnsiFormat(u"%-20.20s"_s, {s.ItemName}) + gap + AnsiFormat(u"%4d "_s, {s.Quantity});
        if (s.UriageCode == 2) {
            line += AnsiFormat(u"%10s"_s, {AnsiFormat(u"*%.0n"_s, {s.Kingaku})});
        } else {
            line += AnsiFormat(u"%10.0n"_s, {s.Kingaku});
            total += s.Kingaku;
        }
        r.Line(line);
    }
    r.Separator();
    r.Line(AnsiFormat(u"%-30s"_s + gap + u"%10.0n"_s, {u"合計金額"_s, total}));
    r.Separator();
    r.Line(u"金額に＊がある商品は合計に含まれません。"_s);
    return r;
}
