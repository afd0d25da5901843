/*
 * Adds up one business day from two sources, the settled sales and, on request, the tables still
 * staying. Figures runs one or both queries in a single read-only snapshot, Add sorts their rows
 * into departments, and the totals are formed last. CategoryTotals is independent of this and
 * leaves the joining of both sources to one SQL statement.
 */
#include "reports/daily/UriageCheck.h"

#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {

// The join gives a row per charge line; grouping by receipt brings it back to one, so Person
// counts once while Price is summed. The window is half open: a checkout exactly at :E is left to
// the next window. A receipt without charge lines does not appear.
const QString SettledQuery =
    u"SELECT A.\"Rptr\", A.\"Person\", A.\"ReStartCount\", SUM(B.\"Price\") FROM \"Uriage\" A "
    u"JOIN \"UriageCharge\" B ON B.\"ReceiptNo\" = A.\"ReceiptNo\" "
    u"WHERE A.\"CheckOutTime\" >= :S AND A.\"CheckOutTime\" < :E "
    u"GROUP BY A.\"ReceiptNo\", A.\"Rptr\", A.\"Person\", A.\"ReStartCount\""_s;

// Condition 1: staying.
const QString StayingQuery =
    u"SELECT A.\"Rptr\", A.\"Person\", A.\"ReStartCount\", SUM(B.\"Price\") FROM \"RoomInfo\" A "
    u"JOIN \"MeisaiCharge\" B ON B.\"Rptr\" = A.\"Rptr\" WHERE A.\"Condition\" = 1 "
    u"GROUP BY A.\"Rptr\", A.\"Person\", A.\"ReStartCount\""_s;

// The orders of staying tables are taken without a time limit, the settled ones by their own
// DateTime rather than by checkout. UNION ALL keeps equal rows: two separate orders of 2 at 500
// give 2000, where UNION would merge them into 1000.
const QString CategoryQuery =
    u"SELECT \"Name\", \"UriageCode\", SUM(\"Price\") FROM ("
    u"SELECT C.\"Name\", M.\"UriageCode\", O.\"Quantity\" * O.\"Price\" AS \"Price\" "
    u"FROM \"RoomInfo\" R JOIN \"MeisaiOrder\" O ON O.\"Rptr\" = R.\"Rptr\" "
    u"JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" JOIN \"UriageClass\" C ON C.\"Code\" = M.\"UriageCode\" "
    u"WHERE R.\"Condition\" = 1 "
    u"UNION ALL "
    u"SELECT C.\"Name\", M.\"UriageCode\", O.\"Quantity\" * O.\"Price\" "
    u"FROM \"UriageOrder\" O JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
    u"JOIN \"UriageClass\" C ON C.\"Code\" = M.\"UriageCode\" "
    u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E) "
    u"GROUP BY \"Name\", \"UriageCode\" ORDER BY \"UriageCode\""_s;

// Adds the rows (Rptr, Person, ReStartCount, amount) of q: a restarted stay is the same guests
// going on at the table, so it adds its amount only.
void Add(TQuery& q, TUriageCheck::TFigures& figures)
{
    // The row (5, 3, 0, 12000) adds 1 party, 3 persons and 12000 to dpClub; with a ReStartCount of
    // 1 it adds the 12000 alone.
    q.Open();
    while (q.Next()) {
        const auto dept = TUriageCheck::DeptOf(int(q.Field(0).AsInteger()));
        const qint64 persons = q.Field(1).AsInteger();
        if (q.Field(2).AsInteger() == 0) {
            // A sale without persons is no party, but its amount still counts below.
            if (persons > 0) figures[TUriageCheck::fgParties][dept] += Currency(1);
            figures[TUriageCheck::fgPersons][dept] += Currency(int64_t(persons));
        }
        figures[TUriageCheck::fgAmount][dept] += q.Field(3).AsCurrency();
    }
}

} // namespace

TUriageCheck::TDept TUriageCheck::DeptOf(int rptr)
{
    // 127 is still dpClub, 128 is dpFront, and 129 as well as a negative pointer fall to
    // dpRestaurant.
    if (rptr >= 0 && rptr <= 127) return dpClub;
    return rptr == 128 ? dpFront : dpRestaurant;
}

TUriageCheck::TFigures TUriageCheck::Figures(TDatabase& db, const TReportPeriod& day, bool staying)
{
    TFigures figures{};
    // Both queries see the same state of the database, so a checkout committed between them can't
    // make a table count twice or drop out.
    TTransactionScope scope(db, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
    TQuery settled(scope.Transaction(), SettledQuery);
    day.Bind(settled);
    Add(settled, figures);
    if (staying) {
        TQuery rooms(scope.Transaction(), StayingQuery);
        Add(rooms, figures);
    }
    scope.Commit();
    // Must follow both calls of Add, which never fills dpTotal because DeptOf doesn't return it.
    for (auto& row : figures) row[dpTotal] = row[dpClub] + row[dpFront] + row[dpRestaurant];
    return figures;
}

std::vector<TUriageCheck::TCategoryTotal> TUriageCheck::CategoryTotals(TDatabase& db, const TReportPeriod& day)
{
    std::vector<TCategoryTotal> totals;
    TTransactionScope scope(db, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
    TQuery q(scope.Transaction(), CategoryQuery);
    day.Bind(q);
    q.Open();
    while (q.Next()) totals.push_back({q.Field(0).AsString(), int(q.Field(1).AsInteger()), q.Field(2).AsCurrency()});
    scope.Commit();
    return totals;
}
