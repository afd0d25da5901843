#pragma once
// A year of sales for the range reports' benchmarks: 30,000 receipts with 300,000 order lines,
// five class lines and two payment lines each, over twenty tables and the front, spread evenly
// over the days of 2025 from 19:00 on, and the business days they fall on.

#include "platform/db/Database.h"

#include <QDate>
#include <QDateTime>

inline constexpr int Receipts = 30000;
inline constexpr int Tables = 20;
inline const QDate FirstDay(2025, 1, 1);

inline void Exec(TTransaction& tr, const QString& sql)
{
    TQuery q(tr, sql);
    q.Execute();
}

// The year's sales: receipts spread evenly over the days from 19:00 on, one in twenty at the
// front; their lines written by one statement per table.
inline void FillYear(TDatabase& db)
{
    using namespace Qt::StringLiterals;
    TTransaction tr(db);
    TQuery room(tr, u"UPDATE OR INSERT INTO \"RoomPreset\" (\"RoomPointer\", \"RoomNumber\", \"RoomName\", \"Capacity\", "
                    "\"CommonChargeClass\", \"MemberChargeClass\", \"DIOPort\", \"DisplayPointer\") "
                    "VALUES (:R, :N, 'T', 4, 1, 1, :R, :R) MATCHING (\"RoomPointer\")"_s);
    for (int r = 0; r < Tables; ++r) {
        room.Param(u"R"_s).SetInteger(r);
        room.Param(u"N"_s).SetInteger(r + 1);
        room.Execute();
    }
    TQuery head(tr, u"INSERT INTO \"Uriage\" (\"ReceiptNo\", \"CheckInTime\", \"CheckOutTime\", \"Rptr\", \"Person\", "
                    "\"ReStartCount\", \"Azukari\") VALUES (0, :In, :Out, :Rptr, :Person, 0, 0)"_s);
    const int perDay = Receipts / 365 + 1;
    for (int i = 0; i < Receipts; ++i) {
        const QDateTime out = QDateTime(FirstDay.addDays(i / perDay), QTime(19, 0)).addSecs((i % perDay) * 300);
        head.Param(u"In"_s).SetDateTime(out.addSecs(-5400));
        head.Param(u"Out"_s).SetDateTime(out);
        head.Param(u"Rptr"_s).SetInteger(i % 20 == 19 ? 128 : i % Tables);
        head.Param(u"Person"_s).SetInteger(1 + i % 4);
        head.Execute();
    }
    Exec(tr, u"INSERT INTO \"UriageOrder\" (\"KeyNo\", \"ReceiptNo\", \"DateTime\", \"MenuCode\", \"Quantity\", "
             "\"Price\", \"Tanto\", \"TantoRank\") SELECT 0, U.\"ReceiptNo\", U.\"CheckInTime\", 100 + N.I, 1, 800, 10, 0 "
             "FROM \"Uriage\" U CROSS JOIN (SELECT 0 I FROM RDB$DATABASE UNION ALL SELECT 1 FROM RDB$DATABASE "
             "UNION ALL SELECT 2 FROM RDB$DATABASE UNION ALL SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 FROM RDB$DATABASE "
             "UNION ALL SELECT 5 FROM RDB$DATABASE UNION ALL SELECT 6 FROM RDB$DATABASE UNION ALL SELECT 7 FROM RDB$DATABASE "
             "UNION ALL SELECT 8 FROM RDB$DATABASE UNION ALL SELECT 9 FROM RDB$DATABASE) N"_s);
    Exec(tr, u"INSERT INTO \"UriageCharge\" (\"ReceiptNo\", \"UriageCode\", \"Quantity\", \"Price\") "
             "SELECT U.\"ReceiptNo\", C.CODE, 1, 100 * MOD(U.\"ReceiptNo\" * (C.CODE + 7), 97) FROM \"Uriage\" U "
             "CROSS JOIN (SELECT 0 CODE FROM RDB$DATABASE UNION ALL SELECT 10 FROM RDB$DATABASE UNION ALL SELECT 20 "
             "FROM RDB$DATABASE UNION ALL SELECT 52 FROM RDB$DATABASE UNION ALL SELECT 9998 FROM RDB$DATABASE) C"_s);
    Exec(tr, u"INSERT INTO \"UriageSeisan\" (\"ReceiptNo\", \"SeisanCode\", \"Quantity\", \"Price\") "
             "SELECT U.\"ReceiptNo\", C.CODE, 1, 5000 FROM \"Uriage\" U CROSS JOIN (SELECT 0 CODE FROM RDB$DATABASE "
             "UNION ALL SELECT 100 FROM RDB$DATABASE) C"_s);
    Exec(tr, u"INSERT INTO \"UriageTax\" (\"ReceiptNo\", \"Tax1Object\", \"Tax1Exclude\", \"Tax1Include\") "
             "SELECT \"ReceiptNo\", 20000, 2000, 0 FROM \"Uriage\""_s);
    Exec(tr, u"INSERT INTO \"Eigyoubi\" (\"DataDate\") SELECT DISTINCT CAST(\"CheckOutTime\" AS DATE) FROM \"Uriage\""_s);
    tr.Commit();
}

