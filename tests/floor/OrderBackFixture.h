#pragma once
// The order-back split on table 0 of the floor fixture: casts 7 to 11; the nomination 60
// "本指名" marked as share-designated, 61 "場内指名" not, 62 "B指名" a B nomination; the shared
// item 70 "シャンパン" (20000) whose rank-0 back values are 10 points, 2000 yen, 20000 sales
// and 3 free points a bottle.

#include "FloorScreenFixture.h"

#include "floor/OrderBackSplit.h"
#include "platform/db/TransactionScope.h"

class TOrderBackFixture : public TFloorScreenFixture {
protected:
    static constexpr int Shared = 70;
    static constexpr int OtherTerminal = 5;

    void SetUp() override
    {
        TFloorScreenFixture::SetUp();
        for (int c = 7; c <= 11; ++c) Data().Cast({.Code = c, .Name = QStringLiteral("キャスト%1").arg(c), .RankNo = 1});
        Data()
            .MenuItem({.Code = 60, .Name = QStringLiteral("本指名"), .Price = 3000})
            .MenuItem({.Code = 61, .Name = QStringLiteral("場内指名"), .Price = 2000})
            .MenuItem({.Code = 62, .Name = QStringLiteral("B指名"), .Price = 1000})
            .MenuItem({.Code = Shared, .Name = QStringLiteral("シャンパン"), .Price = 20000})
            .Execute(QStringLiteral("UPDATE \"MenuItem\" SET \"OrderChargeWhenSelectFlag\" = 1 WHERE \"Code\" = 60"))
            .Execute(QStringLiteral("UPDATE \"MenuItem\" SET \"BRankNominateFlag\" = 1 WHERE \"Code\" = 62"))
            .Execute(QStringLiteral("UPDATE \"MenuItem\" SET \"OrderChargeObjectFlag\" = 1 WHERE \"Code\" = 70"))
            .BackPoint(Shared, 0, Currency(10), Currency(2000), Currency(20000), Currency(3));
        ReloadMasters();
    }

    TPromptsInstalled Prompts;

    int ClientNo() { return Settings().GetClientNo(); }
    TOrderBackSplit Split() { return TOrderBackSplit(Db(), ClientNo()); }

    // Table 0 with one guest per entry, each nominating (menu code, cast) in its only set.
    void Guests(const std::vector<std::pair<int, int>>& nominations)
    {
        TTestVisit visit;
        visit.Guests.clear();
        for (const auto& n : nominations) visit.Guests.push_back({.Sets = {{.Nominations = {n}}}});
        Data().Visit(visit);
    }
    // A pending order line of a terminal.
    void Pending(int clientNo, qint64 serialNo, int menuCode, int cast, int quantity = 1)
    {
        Data().Row(QStringLiteral("OrderTemp"),
                   {{QStringLiteral("ClientNo"), clientNo}, {QStringLiteral("SerialNo"), serialNo},
                    {QStringLiteral("Code"), menuCode}, {QStringLiteral("Quantity"), quantity},
                    {QStringLiteral("Price"), 0.0}, {QStringLiteral("DateTime"), TClock::Now()},
                    {QStringLiteral("TantoCode"), cast}, {QStringLiteral("TantoRank"), 1}});
    }
    // An earlier bill line of the shared item on table 0 whose back went to casts; its key.
    qint64 SplitOrder(const QDateTime& at, const std::vector<int>& casts)
    {
        Data().Order({.Rptr = 0, .MenuCode = Shared, .Price = 20000, .DateTime = at});
        const qint64 key = Data().ScalarInt(QStringLiteral("SELECT MAX(\"KeyNo\") FROM \"MeisaiOrder\""));
        for (int c : casts)
            Data().Row(QStringLiteral("MeisaiOrderBack"),
                       {{QStringLiteral("KeyNo"), key}, {QStringLiteral("CompanionCode"), c},
                        {QStringLiteral("BackPoint"), 5.0}, {QStringLiteral("BackCharge"), 1000.0},
                        {QStringLiteral("Sales"), 10000.0}, {QStringLiteral("FreePoint"), 1.5}});
        return key;
    }
    static QList<int> Codes(const std::vector<TSplitCast>& casts)
    {
        QList<int> codes;
        for (const TSplitCast& c : casts) codes << c.Code;
        return codes;
    }
    // This terminal's pending back rows of a line as "cast:points:amount:sales:free".
    QStringList PendingRows(qint64 serialNo)
    {
        QStringList rows;
        TTransactionScope scope(Db());
        TQuery q(scope.Transaction(),
                 QStringLiteral("SELECT \"CompanionNo\", \"BackPoint\", \"BackCharge\", \"Sales\", \"FreePoint\" "
                                "FROM \"OrderBackTemp\" WHERE \"ClientNo\" = :C AND \"SerialNo\" = :S "
                                "ORDER BY \"CompanionNo\""));
        q.Param(QStringLiteral("C")).SetInteger(ClientNo());
        q.Param(QStringLiteral("S")).SetInteger(serialNo);
        q.Open();
        while (q.Next())
            rows << QStringLiteral("%1:%2:%3:%4:%5")
                        .arg(q.Field(0).AsInteger())
                        .arg(q.Field(1).AsCurrency().ToString(), q.Field(2).AsCurrency().ToString(),
                             q.Field(3).AsCurrency().ToString(), q.Field(4).AsCurrency().ToString());
        scope.Commit();
        return rows;
    }
};
