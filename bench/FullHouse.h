#pragma once
// The full house of the floor benchmarks: 128 tables, each with ten order lines on the menu's ten
// items, charged by one rank (an hour at 5,000 per person, then 3,000 per half hour).

#include "platform/db/Database.h"

#include <QDateTime>
#include <QVariantList>

namespace FullHouse {

constexpr int Tables = 128;
constexpr int OrdersPerTable = 10;
inline const QDateTime CheckIn(QDate(2026, 3, 6), QTime(20, 0));

// One statement with parameters :P1, :P2 … in a transaction of its own.
inline void Exec(TDatabase& db, const QString& sql, const QVariantList& params = {})
{
    TTransaction tr(db);
    TQuery q(tr, sql);
    for (int i = 0; i < params.size(); ++i)
        q.Param(QStringLiteral("P%1").arg(i + 1)).SetValue(params[i]);
    q.Execute();
    tr.Commit();
}

// The tables, the charge rank and the menu.
inline void AddPresets(TDatabase& db)
{
    for (int r = 0; r < Tables; ++r)
        Exec(db, QStringLiteral("UPDATE OR INSERT INTO \"RoomPreset\" (\"RoomPointer\", \"RoomNumber\", \"RoomName\", "
                                "\"Capacity\", \"ClassCode\", \"CommonChargeClass\", \"MemberChargeClass\", \"DIOPort\", "
                                "\"OrderPrinter1\", \"DisplayPointer\") VALUES (:P1, :P2, :P3, 4, 0, 1, 1, :P1, -1, :P1) "
                                "MATCHING (\"RoomPointer\")"),
             {r, r + 1, QStringLiteral("T%1").arg(r + 1)});
    Exec(db, QStringLiteral("UPDATE \"ChargeRank\" SET \"BaseTime\" = 60, \"BasePersonCharge\" = 5000, "
                            "\"BaseCalcMethod\" = 1, \"ExtendTime\" = 30, \"ExtendPersonCharge\" = 3000, "
                            "\"ExtendCalcMethod\" = 1 WHERE \"RankNo\" = 1"));
    for (int code = 1; code <= OrdersPerTable; ++code)
        Exec(db, QStringLiteral("UPDATE OR INSERT INTO \"MenuItem\" (\"Code\", \"UriageCode\", \"Name\", \"Price\", "
                                "\"MenuClass\", \"IncludePattern\") VALUES (:P1, :P2, :P3, :P4, 0, 0) MATCHING (\"Code\")"),
             {code, code % 2 ? 10 : 20, QStringLiteral("品%1").arg(code), 500.0 * code});
}

// One order line of an item at check-in, bound by table (:R), time (:T), item (:M) and price (:P).
inline QString OrderLineStatement()
{
    return QStringLiteral("INSERT INTO \"MeisaiOrder\" (\"KeyNo\", \"Rptr\", \"DateTime\", \"MenuCode\", \"Quantity\", "
                          "\"Price\", \"OptionFlag\", \"Tanto\", \"TantoRank\", \"Comment\") "
                          "VALUES (0, :R, :T, :M, 1, :P, 0, 0, 0, '')");
}

// Every item ordered once on table `r` at check-in, through `order` made from OrderLineStatement().
inline void AddOrderLines(TQuery& order, int r)
{
    for (int code = 1; code <= OrdersPerTable; ++code) {
        order.Param(QStringLiteral("R")).SetInteger(r);
        order.Param(QStringLiteral("T")).SetDateTime(CheckIn);
        order.Param(QStringLiteral("M")).SetInteger(code);
        order.Param(QStringLiteral("P")).SetDouble(500.0 * code);
        order.Execute();
    }
}

// The first `staying` tables checked in with two guests at CheckIn and ten order lines each.
inline void AddStayingTables(TDatabase& db, int staying)
{
    TTransaction tr(db);
    TQuery room(tr, QStringLiteral("UPDATE OR INSERT INTO \"RoomInfo\" (\"Rptr\", \"Condition\", \"CheckInTime\", "
                                   "\"CheckOutTime\", \"ReserveTime\", \"Person\", \"ReStartCount\", \"ChargeRank\", "
                                   "\"PreReceiptNo\") VALUES (:R, 1, :T, :T, 60, 2, 0, 1, -1) MATCHING (\"Rptr\")"));
    TQuery guest(tr, QStringLiteral("INSERT INTO \"LateInEarlyOut\" (\"Rptr\", \"IndexNo\", \"InTime\", \"OutTime\", "
                                    "\"MemberNo\") VALUES (:R, :G, :T, :Z, 0)"));
    TQuery set(tr, QStringLiteral("INSERT INTO \"SetChargeRank\" (\"Rptr\", \"IndexNo\", \"SetNo\", \"ModeNo\", \"ZoneNo\", "
                                  "\"ChargeRank\", \"StartTime\", \"Charge\") VALUES (:R, :G, 1, 1, 1, 1, :T, 0)"));
    TQuery order(tr, OrderLineStatement());
    for (int r = 0; r < staying; ++r) {
        room.Param(QStringLiteral("R")).SetInteger(r);
        room.Param(QStringLiteral("T")).SetDateTime(CheckIn);
        room.Execute();
        for (int g = 0; g < 2; ++g) {
            for (TQuery* q : {&guest, &set}) {
                q->Param(QStringLiteral("R")).SetInteger(r);
                q->Param(QStringLiteral("G")).SetInteger(g);
                q->Param(QStringLiteral("T")).SetDateTime(CheckIn);
            }
            guest.Param(QStringLiteral("Z")).SetDateTime(ZeroDateTime());
            guest.Execute();
            set.Execute();
        }
        AddOrderLines(order, r);
    }
    tr.Commit();
}

// Every item ordered once on every table at check-in.
inline void AddOrders(TDatabase& db)
{
    TTransaction tr(db);
    TQuery order(tr, OrderLineStatement());
    for (int r = 0; r < Tables; ++r) AddOrderLines(order, r);
    tr.Commit();
}

} // namespace FullHouse
