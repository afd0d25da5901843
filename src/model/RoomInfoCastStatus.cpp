/*
 * Answers two read-only questions from the stored rows, not from the records in memory.
 * OperationStatusQuery first makes one row per cast on duty, then runs three grouped queries whose
 * results find their row through a code index, and finally sorts. TimeTableQuery gets its whole
 * answer from one joined statement. Both put RunningTables into their SQL, which requires
 * "RoomInfo" to have the alias R; its condition 1 is rcStaying, and the limit of 128 leaves out
 * the front-sale and lounge tables.
 */
#include "model/RoomInfoDataModule.h"

#include "platform/db/TransactionScope.h"

#include <algorithm>
#include <map>

// The cast status board's queries over the stored table states and sales.

namespace {

// "Running" tables: staying floor tables by their stored state.
const char* const RunningTables = "R.\"Condition\" = 1 AND R.\"Rptr\" < 128";

// Summary class of a nomination item -> its settled and running field (class 6 first).
int SettledField(int summaryClass) { return summaryClass == 6 ? 1 : 1 + 2 * summaryClass; }

} // namespace

std::vector<TOperationStatus> TRoomInfoDataModule::OperationStatusQuery(const QDate& dt, const QDateTime& startDt,
                                                                        const QDateTime& endDt)
{
    std::vector<TOperationStatus> rows;
    // Holds positions, not pointers, because rows may move its elements while it grows.
    std::map<int, size_t> index;
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    {
        TQuery q(tr, QStringLiteral("SELECT C.\"Code\", C.\"Name\" FROM \"Companion\" C JOIN \"Kintai\" K "
                                    "ON K.\"CompanionCode\" = C.\"Code\" WHERE K.\"DataDate\" = :DT "
                                    "AND K.\"StartTime\" IS NOT NULL AND K.\"EndTime\" IS NULL ORDER BY C.\"Code\""));
        q.Param(QStringLiteral("DT")).SetDate(dt);
        q.Open();
        while (q.Next()) {
            const int code = int(q.Field(0).AsInteger());
            // A cast with two open attendance records on the date comes back twice from the join;
            // one row is kept.
            if (index.count(code))
                continue;
            index[code] = rows.size();
            rows.push_back({code, q.Field(1).AsString()});
        }
    }
    // The pointers returned stay valid because rows no longer grows from here on. Null means the
    // cast is not on duty, and the figures found for that cast are dropped.
    auto row = [&](int tanto) -> TOperationStatus* {
        const auto it = index.find(tanto);
        return it == index.end() ? nullptr : &rows[it->second];
    };
    {
        // COUNT(*) counts order lines whatever their quantity: one line with quantity 3 adds 1 to
        // F[0].
        TQuery q(tr, QStringLiteral("SELECT O.\"Tanto\", COUNT(*) FROM \"MeisaiOrder\" O "
                                    "JOIN \"RoomInfo\" R ON R.\"Rptr\" = O.\"Rptr\" "
                                    "JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
                                    "WHERE %1 AND M.\"CompanionSummaryClass\" > 0 AND R.\"OutCallStatus\" <> 0 "
                                    "GROUP BY O.\"Tanto\"").arg(QLatin1String(RunningTables)));
        q.Open();
        while (q.Next())
            if (TOperationStatus* r = row(int(q.Field(0).AsInteger())))
                r->F[0] = int(q.Field(1).AsInteger());
    }
    {
        // The + 0 turns the receipt number into an expression, so an index on that column is not
        // used for this test. BETWEEN includes both ends of the period.
        TQuery q(tr, QStringLiteral("SELECT O.\"Tanto\", M.\"CompanionSummaryClass\", SUM(O.\"Quantity\") "
                                    "FROM \"UriageOrder\" O JOIN \"Uriage\" U ON U.\"ReceiptNo\" = O.\"ReceiptNo\" "
                                    "JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
                                    "WHERE U.\"ReceiptNo\" + 0 > 0 AND U.\"CheckOutTime\" BETWEEN :START_DT AND :END_DT "
                                    "AND M.\"CompanionSummaryClass\" BETWEEN 1 AND 6 GROUP BY 1, 2"));
        q.Param(QStringLiteral("START_DT")).SetDateTime(startDt);
        q.Param(QStringLiteral("END_DT")).SetDateTime(endDt);
        q.Open();
        // Class 6 goes to F[1], class 1 to F[3] and class 5 to F[11]. Grouping yields one row per
        // cast and class, so assigning is enough.
        while (q.Next())
            if (TOperationStatus* r = row(int(q.Field(0).AsInteger())))
                r->F[size_t(SettledField(int(q.Field(1).AsInteger())))] = int(q.Field(2).AsInteger());
    }
    {
        // Running quantities per cast, table and class: the even fields and the pairs.
        TQuery q(tr, QStringLiteral("SELECT O.\"Tanto\", O.\"Rptr\", M.\"CompanionSummaryClass\", SUM(O.\"Quantity\") "
                                    "FROM \"MeisaiOrder\" O JOIN \"RoomInfo\" R ON R.\"Rptr\" = O.\"Rptr\" "
                                    "JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
                                    "WHERE %1 AND M.\"CompanionSummaryClass\" BETWEEN 1 AND 6 GROUP BY 1, 2, 3")
                         .arg(QLatin1String(RunningTables)));
        q.Open();
        std::map<std::pair<int, int>, std::array<int, 7>> perTable;
        while (q.Next()) {
            const int tanto = int(q.Field(0).AsInteger());
            const int summaryClass = int(q.Field(2).AsInteger());
            const int quantity = int(q.Field(3).AsInteger());
            // A new map entry starts with seven zeros; classes 1 to 6 index it directly and slot 0
            // stays unused.
            perTable[{tanto, int(q.Field(1).AsInteger())}][size_t(summaryClass)] = quantity;
            // This must add, since a cast has one result row per table: class 1 with 2 on one
            // table and 1 on another gives F[4] = 3.
            if (TOperationStatus* r = row(tanto))
                r->F[size_t(SettledField(summaryClass) + 1)] += quantity;
        }
        // The pairs need all classes of a table, so they wait until the rows are read. If only the
        // table with quantity 2 also has class 2, F34 becomes 2 while F[4] is 3.
        for (const auto& [key, quantities] : perTable) {
            TOperationStatus* r = row(key.first);
            if (!r)
                continue;
            if (quantities[2] > 0)
                r->F34 += quantities[1];
            if (quantities[4] > 0)
                r->F78 += quantities[3];
        }
    }
    scope.Commit();
    // Casts equal in both F[4] and F[3] stay in code order, because the sort is stable. It moves
    // the rows, so index and row() must not be used afterwards.
    std::stable_sort(rows.begin(), rows.end(), [](const TOperationStatus& a, const TOperationStatus& b) {
        return a.F[4] != b.F[4] ? a.F[4] > b.F[4] : a.F[3] > b.F[3];
    });
    return rows;
}

// A nomination is tied to its guest by table and IndexNo, and the cast must also have an order on
// that table's bill. DISTINCT merges guests of one table who arrived at the same time.
std::vector<TTimeTableRow> TRoomInfoDataModule::TimeTableQuery(int companionCode)
{
    std::vector<TTimeTableRow> rows;
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    // A present guest's departure is the zero time, which lies before 2000.
    TQuery q(tr, QStringLiteral(
        "SELECT DISTINCT R.\"RoomNumber\", R.\"RoomName\", R.\"CheckInTime\", L.\"InTime\", R.\"ReserveTime\" "
        "FROM \"RoomInfo\" R JOIN \"LateInEarlyOut\" L ON L.\"Rptr\" = R.\"Rptr\" "
        "JOIN \"NominateItem\" N ON N.\"Rptr\" = L.\"Rptr\" AND N.\"IndexNo\" = L.\"IndexNo\" "
        "WHERE %1 AND N.\"CompanionCode\" = :COMPANION_CODE AND L.\"OutTime\" < '2000-01-01' "
        "AND EXISTS (SELECT 1 FROM \"MeisaiOrder\" O WHERE O.\"Rptr\" = R.\"Rptr\" AND O.\"Tanto\" = :COMPANION_CODE) "
        "ORDER BY 1").arg(QLatin1String(RunningTables)));
    q.Param(QStringLiteral("COMPANION_CODE")).SetInteger(companionCode);
    q.Open();
    while (q.Next())
        rows.push_back({int(q.Field(0).AsInteger()), q.Field(1).AsString(), DateTimeField(q.Field(2)),
                        DateTimeField(q.Field(3)), int(q.Field(4).AsInteger())});
    // Here the query lives as long as the transaction scope, so it is closed by hand before the
    // commit.
    q.Close();
    scope.Commit();
    return rows;
}
