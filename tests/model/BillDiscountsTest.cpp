// The discounts of a bill in the recalculation: a discount ticket and the member class of the
// table priced by the ticket and member modules, checked against figures worked out by hand.
#include "BillFixture.h"

#include "model/MemberDataModule.h"
#include "model/TicketDataModule.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class BillDiscountsTest : public TBillFixture {
protected:
    void SetUp() override
    {
        TBillFixture::SetUp();
        // Rank 2 in mode 1: 60 minutes at 5000 a person, then 30 minutes at 3000 a person.
        // Ticket 1 takes 3000 a piece; member class 3 takes 10 % of what is left, to the yen.
        Data()
            .ChargeRank({.ModeNo = 1, .ZoneNo = 1, .RankNo = 2, .BaseTime = 60, .BasePersonCharge = 5000,
                         .ExtendTime = 30, .ExtendPersonCharge = 3000})
            .Execute(u"UPDATE \"ChargeRank\" SET \"BaseCalcMethod\" = 1, \"ExtendCalcMethod\" = 1 "
                     "WHERE \"ModeNo\" = 1 AND \"ZoneNo\" = 1 AND \"RankNo\" = 2"_s)
            .MenuItem({.Code = 2, .Name = u"ボトル"_s, .Price = 10000, .UriageCode = 15})
            .Ticket({.Code = 1, .Name = u"サービス券"_s, .Method = dcmFixedPrice, .Amount = 3000});
        ReloadMasters();
        TChargePreset mode = Charges().GetModePreset(1);
        mode.MemberClassDiscount[3] = {.Method = dcmTotalRate, .Rate = 10, .FractionUnit = fuOneYen,
                                       .FractionOmit = foRoundDown};
        Charges().SetModePreset(1, mode);
        Modules().Tickets().LoadPreset();
    }

    void TearDown() override
    {
        TClock::Release();
        TBillFixture::TearDown();
    }
};

TEST_F(BillDiscountsTest, TicketThenMemberClass)
{
    TPinnedClock clock(CheckInAt.addSecs(10 * 60));
    TLateInEarlyOutList guests;
    const int i = guests.AddItem(CheckInAt, QDateTime(), 0);
    guests.Get(i)->SetChargeRankList.AddItem(1, 1, 1, 2, CheckInAt, 0);
    TRoomInfo visit = Visit(CheckInAt, 1, 60);
    visit.MemberNumber = 5;
    visit.MemberClass = 3;
    Rooms().SetRoomCheckIn(0, visit, guests);
    Rooms().SetRoomCheckOutTime(0, CheckInAt.addSecs(10 * 60));
    Uriage().AddMeisaiOrder(0, 2, 1, 0, {});                   // bottle 10000
    Uriage().AddUriageToMeisai(0, 101, 2, Currency(), true);    // two tickets of code 1

    QString trace;
    const TCalcChargeResult r = Uriage().CalcCharge(0, {}, trace);
    // Seat 5000, bottle 10000. The tickets take 2 × 3000 = 6000: the 5000 of seat charge
    // first, 1000 from the orders. The member class takes 10 % of 15000 − 5000 − 1000 = 9000:
    // 900. No class is taxed on top: 15000 − 6000 − 900 = 8100.
    EXPECT_EQ(Lines(0), QStringList({u"0:1:5000"_s, u"15:1:10000"_s, u"80:1:-900"_s, u"101:2:-6000"_s}));
    EXPECT_EQ(r.Total, Currency(8100));
    // The estimate at 90 minutes: seat 5000 + 3000 = 8000, which takes the whole 6000 of the
    // tickets; the member class 10 % of 18000 − 6000 = 12000: 1200. 18000 − 6000 − 1200 = 10800.
    EXPECT_EQ(r.ExtendCharge, Currency(10800));
    // The estimate stored nothing: the lines are still the current pass's.
    EXPECT_EQ(Lines(0), QStringList({u"0:1:5000"_s, u"15:1:10000"_s, u"80:1:-900"_s, u"101:2:-6000"_s}));
}

} // namespace
