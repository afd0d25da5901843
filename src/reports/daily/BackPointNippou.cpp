/*
 * Reads the casts' back points and back money for a business day and formats them as receipt text.
 * The summary and the detail query both wrap PointSources, so they start from the same rows, and
 * all three reads go through ReadDayRows, which binds the period. The text functions need no
 * database: they append to the receipt they are given and return it for chaining.
 */
#include "reports/daily/BackPointNippou.h"

#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "reports/daily/ReceiptReport.h"

using namespace Qt::StringLiterals;

namespace {

// The three sources of a cast's points as one set: cast, item code, quantity, points, money.
const QString PointSources =
    u"SELECT O.\"Tanto\" AS \"Tanto\", O.\"MenuCode\" AS \"Code\", O.\"Quantity\" AS \"Quantity\", "
    u"B.\"BackPoint\" * O.\"Quantity\" AS \"BackPoint\", B.\"BackCharge\" * O.\"Quantity\" AS \"BackCharge\" "
    u"FROM \"UriageOrder\" O JOIN \"BackPoint\" B ON B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = O.\"TantoRank\" "
    u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E "
    u"UNION ALL "
    u"SELECT K.\"CompanionCode\", O.\"MenuCode\", O.\"Quantity\", "
    u"COALESCE(K.\"BackPoint\", 0) + COALESCE(K.\"FreePoint\", 0), COALESCE(K.\"BackCharge\", 0) "
    u"FROM \"UriageOrderBack\" K JOIN \"UriageOrder\" O ON O.\"KeyNo\" = K.\"KeyNo\" "
    u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E "
    u"UNION ALL "
    u"SELECT A.\"CompanionCode\", 10000, 1, COALESCE(A.\"BackPoint\", 0) + COALESCE(A.\"FreePoint\", 0), "
    u"COALESCE(A.\"BackCharge\", 0) "
    u"FROM \"OrderBackAdjust\" A WHERE A.\"DataDate\" BETWEEN :SD AND :ED"_s;

// The inner join leaves out points whose cast code has no "Companion" row.
const QString PointListQuery =
    u"SELECT P.\"Tanto\", C.\"Name\", SUM(P.\"BackPoint\"), SUM(P.\"BackCharge\") FROM ("_s + PointSources
    + u") P JOIN \"Companion\" C ON C.\"Code\" = P.\"Tanto\" GROUP BY P.\"Tanto\", C.\"Name\" ORDER BY P.\"Tanto\""_s;

// Code 10000 marks adjustments and is kept from matching a menu item, so it comes back without a
// name. An item whose quantities cancel out, such as 2 and -2, is left out by the HAVING clause.
const QString BackPointQuery =
    u"SELECT P.\"Tanto\", P.\"Code\", M.\"Name\", SUM(P.\"Quantity\"), SUM(P.\"BackPoint\"), SUM(P.\"BackCharge\") FROM ("_s
    + PointSources
    + u") P LEFT OUTER JOIN \"MenuItem\" M ON M.\"Code\" = P.\"Code\" AND P.\"Code\" <> 10000 "
      u"GROUP BY P.\"Tanto\", P.\"Code\", M.\"Name\" HAVING SUM(P.\"Quantity\") <> 0 ORDER BY P.\"Tanto\", P.\"Code\""_s;

// The casts of the day's order lines and order backs, and those with an adjustment only.
const QString CompanionListQuery =
    u"SELECT C.\"Code\", C.\"Name\" FROM \"Companion\" C WHERE C.\"Code\" IN ("
    u"SELECT O.\"Tanto\" FROM \"UriageOrder\" O WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E "
    u"UNION SELECT K.\"CompanionCode\" FROM \"UriageOrderBack\" K JOIN \"UriageOrder\" O ON O.\"KeyNo\" = K.\"KeyNo\" "
    u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E "
    u"UNION SELECT A.\"CompanionCode\" FROM \"OrderBackAdjust\" A WHERE A.\"DataDate\" BETWEEN :SD AND :ED) "
    u"ORDER BY C.\"Code\""_s;

// Runs one of the queries above and turns each row into a Row through read, keeping the query's
// order. A query passed here has to use :S, :E, :SD and :ED, since all four are bound every time.
template <class Row, class Read>
std::vector<Row> ReadDayRows(TDatabase& db, const QString& sql, const TReportPeriod& day, Read read)
{
    std::vector<Row> rows;
    TTransactionScope scope(db, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
    TQuery q(scope.Transaction(), sql);
    day.Bind(q);
    // Adjustments carry a date without a time, so they are matched by dates with both ends
    // included, while order lines use the period's instants with the end excluded.
    q.Param(u"SD"_s).SetDate(day.StartDate);
    q.Param(u"ED"_s).SetDate(day.EndDate);
    q.Open();
    while (q.Next()) rows.push_back(read(q));
    scope.Commit();
    return rows;
}

// Goes between the name and the figures in headings and rows alike; using it in only one of them
// would shift the columns on wide receipts.
QString Gap(const TReceiptReport& r) { return r.Wide() ? QString(6, u' ') : QString(); }

} // namespace

std::vector<TBackPointRow> ReadBackPointList(TDatabase& db, const TReportPeriod& day)
{
    // The field numbers follow the select list of PointListQuery: code, name, points, money.
    return ReadDayRows<TBackPointRow>(db, PointListQuery, day, [](TQuery& q) {
        return TBackPointRow{int(q.Field(0).AsInteger()), q.Field(1).AsString(), q.Field(2).AsCurrency(), q.Field(3).AsCurrency()};
    });
}

std::vector<TBackPointItem> ReadBackPointDetail(TDatabase& db, const TReportPeriod& day)
{
    return ReadDayRows<TBackPointItem>(db, BackPointQuery, day, [](TQuery& q) {
        // BackPointAdjustCode has to agree with the 10000 written into the queries, or the
        // adjustment line would lose its caption.
        const int code = int(q.Field(1).AsInteger());
        return TBackPointItem{int(q.Field(0).AsInteger()), code,
                              code == BackPointAdjustCode ? u"調整分"_s : q.Field(2).AsString(), q.Field(3).AsInteger(),
                              q.Field(4).AsCurrency(), q.Field(5).AsCurrency()};
    });
}

std::vector<TCastName> ReadBackPointCasts(TDatabase& db, const TReportPeriod& day)
{
    return ReadDayRows<TCastName>(db, CompanionListQuery, day,
                               [](TQuery& q) { return TCastName{int(q.Field(0).AsInteger()), q.Field(1).AsString()}; });
}

// The code is padded to four digits, so 7 prints as 0007 and fills the width of the CODE heading;
// names are cut at 20 to keep the figures in place.
TReceiptReport& BackPointListText(const std::vector<TBackPointRow>& rows, TReceiptReport& r)
{
    const QString gap = Gap(r);
    r.Line(AnsiFormat(u"CODE %-20.20s"_s + gap + u"%8s %8s"_s, {u"名　前"_s, u"ﾎﾟｲﾝﾄ"_s, u"ﾊﾞｯｸ"_s})).Separator();
    for (const TBackPointRow& row : rows)
        r.Line(AnsiFormat(u"%.4d %-20.20s"_s + gap + u"%8.2n %8.0m"_s, {row.Code, row.Name, row.BackPoint, row.BackCharge}));
    return r;
}

// The items may hold the whole day: lines of other casts are skipped, so one ReadBackPointDetail
// result serves each cast in turn. A cast without items still gets the heading and a total line of
// zeros.
TReceiptReport& BackPointDetailText(const TCastName& cast, const std::vector<TBackPointItem>& items, TReceiptReport& r)
{
    const QString gap = Gap(r);
    r.Line(AnsiFormat(u"%-20.20s"_s + gap + u"数量 %8s %8s"_s, {u"商品名"_s, u"ﾎﾟｲﾝﾄ"_s, u"ﾊﾞｯｸ"_s})).Separator();
    Currency points, money;
    for (const TBackPointItem& item : items) {
        if (item.Tanto != cast.Code) continue;
        r.Line(AnsiFormat(u"%-20.20s"_s + gap + u"%4.0n %8.2n %8.0m"_s,
                          {item.Name, item.Quantity, item.BackPoint, item.BackCharge}));
        points += item.BackPoint;
        money += item.BackCharge;
    }
    // Here the gap stands before the name, and 合計 takes the four places of the quantity, so both
    // sums fall under their columns on either width.
    r.Separator().Line(AnsiFormat(gap + u"%20s合計 %8.2n %8.0m"_s, {cast.Name, points, money}));
    return r;
}
