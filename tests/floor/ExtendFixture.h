#pragma once
// Table 0 (number 1) checked in at 21:00 for 90 minutes; it is 22:00. Rank 2: 90 minutes for
// 5000, then 30 minutes for 2000 a person; rank 3: 120 minutes, then 60 minutes for 4000. The
// nomination 60 "本指名" is ordered again at an extension as 61 (rank 2) or 62 (rank 3).

#include "CheckInFixture.h"

#include "platform/Clock.h"

#include <memory>

class TExtendFixture : public TCheckInFixture {
protected:
    QDateTime In;
    std::unique_ptr<TPinnedClock> Pin;

    void SetUp() override
    {
        TCheckInFixture::SetUp();
        In = QDateTime(QDate(2026, 8, 5), QTime(21, 0));
        Pin = std::make_unique<TPinnedClock>(In.addSecs(3600));
        Rank(2, 90, 5000, 30, 2000);
        Rank(3, 120, 5000, 60, 4000);
        Data()
            .Execute(QStringLiteral("UPDATE \"MenuItem\" SET \"ExtendObjectFlag\" = 1 WHERE \"Code\" = 60"))
            .MenuItem({.Code = 61, .Name = QStringLiteral("本指名延長"), .Price = 2000, .UriageCode = 53})
            .MenuItem({.Code = 62, .Name = QStringLiteral("本指名延長Ｓ"), .Price = 2500, .UriageCode = 53})
            .BackPoint(61, 1, Currency(100))
            .BackPoint(62, 1, Currency(100))
            .MenuTerms(61, {.CompanionSumField = 1})
            .MenuTerms(62, {.CompanionSumField = 1})
            .AutoExtend(60, 2, 61)
            .AutoExtend(60, 3, 62);
        ReloadMasters();
    }
    void TearDown() override
    {
        Pin.reset();
        TCheckInFixture::TearDown();
    }
    void Rank(int rank, int baseTime, int baseCharge, int extendTime, int extendCharge)
    {
        Data().ChargeRank({.RankNo = rank,
                           .Base = TTestChargeTerms{.CalcMethod = 1, .Time = baseTime, .PersonCharge = baseCharge},
                           .Extend = TTestChargeTerms{.CalcMethod = 1, .Time = extendTime, .PersonCharge = extendCharge}});
    }
    // Guests of table 0, each with one set at rank 2 nominating the given cast (0: none); a
    // negative cast: the guest left at 21:30.
    void CheckIn(const std::vector<int>& casts, int reserveTime = 90)
    {
        TLateInEarlyOutList list;
        for (int cast : casts) {
            TLateInEarlyOut* guest =
                list.Get(list.AddItem(QDateTime(), cast < 0 ? In.addSecs(1800) : QDateTime(), 0));
            TSetChargeRank* set = guest->SetChargeRankList.Get(guest->SetChargeRankList.AddItem(1, 1, 1, 2, In, {}));
            if (cast > 0) set->NominateItemList.AddItem(60, cast);
        }
        Rooms().SetRoomCheckIn(0, Visit(In, int(casts.size()), reserveTime), list);
    }
    int Planned()
    {
        int h = 0, m = 0;
        return Rooms().GetRoomReserveTime(0, h, m);
    }
    int StoredPlanned()
    {
        return int(Data().ScalarInt(QStringLiteral("SELECT \"ReserveTime\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0")));
    }
    // The stored sets of each guest as "rank/extension minutes[menu:cast ...]".
    QStringList StoredSets()
    {
        QStringList out;
        TTransaction tr(Db());
        TQuery q(tr, QStringLiteral("SELECT S.\"IndexNo\", S.\"SetNo\", S.\"ChargeRank\", S.\"ExtendTime\", "
                     "(SELECT LIST(N.\"MenuCode\" || ':' || N.\"CompanionCode\", ' ') FROM \"NominateItem\" N "
                     "WHERE N.\"Rptr\" = S.\"Rptr\" AND N.\"IndexNo\" = S.\"IndexNo\" AND N.\"SetNo\" = S.\"SetNo\") "
                     "FROM \"SetChargeRank\" S WHERE S.\"Rptr\" = 0 ORDER BY 1, 2"));
        q.Open();
        while (q.Next())
            out << QStringLiteral("%1.%2 %3/%4[%5]").arg(q.Field(0).AsInteger()).arg(q.Field(1).AsInteger())
                       .arg(q.Field(2).AsInteger()).arg(q.Field(3).AsInteger()).arg(q.Field(4).AsString());
        tr.Commit();
        return out;
    }
    // The open bill's orders as "menu x quantity (cast)" in order.
    QStringList Orders()
    {
        QStringList out;
        TTransaction tr(Db());
        TQuery q(tr, QStringLiteral("SELECT \"MenuCode\", \"Quantity\", \"Tanto\" FROM \"MeisaiOrder\" WHERE \"Rptr\" = 0 "
                     "ORDER BY \"KeyNo\""));
        q.Open();
        while (q.Next())
            out << QStringLiteral("%1x%2(%3)").arg(q.Field(0).AsInteger()).arg(q.Field(1).AsInteger()).arg(q.Field(2).AsInteger());
        tr.Commit();
        return out;
    }
};
