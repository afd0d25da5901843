// The bill pipeline over a whole visit on a real database: a party checked in, orders, a
// nomination that is extended automatically, a co-serving cast, the clock running, and the
// class lines and totals compared with figures worked out by hand beside each step.
#include "BillFixture.h"

#include "model/MemberDataModule.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class BillPipelineTest : public TBillFixture {
protected:
    void SetUp() override
    {
        TBillFixture::SetUp();
        // Rank 2 (table 0's rank), every day in mode 1: 60 minutes at 5000 a person, then
        // 30 minutes at 3000 a person.
        Data()
            .ChargeRank({.ModeNo = 1, .ZoneNo = 1, .RankNo = 2, .BaseTime = 60, .BasePersonCharge = 5000,
                         .ExtendTime = 30, .ExtendPersonCharge = 3000})
            .Execute(u"UPDATE \"ChargeRank\" SET \"BaseCalcMethod\" = 1, \"ExtendCalcMethod\" = 1 "
                     "WHERE \"ModeNo\" = 1 AND \"ZoneNo\" = 1 AND \"RankNo\" = 2"_s)
            .Cast({.Code = 7, .Name = u"ゆき"_s, .RankNo = 1})
            .Cast({.Code = 8, .Name = u"あや"_s, .RankNo = 1})
            .UriageClass(10, u"ドリンク料"_s, tfExclusive)
            .MenuItem({.Code = 1, .Name = u"ビール"_s, .Price = 800, .UriageCode = 10})
            .MenuItem({.Code = 2, .Name = u"ボトル"_s, .Price = 12000, .UriageCode = 15})
            .MenuItem({.Code = 60, .Name = u"本指名"_s, .Price = 3000, .UriageCode = 50, .ExtendObjectFlag = 1})
            .MenuItem({.Code = 61, .Name = u"本指名延長"_s, .Price = 2000, .UriageCode = 50})
            .AutoExtend(60, 2, 61);
        ReloadMasters();
        SystemPreset.ServiceChargeRate[1] = 10;
        SystemPreset.CashDiscountRate[1] = 5;
    }

    // Two guests at 20:00 on table 0, the first nominating cast 7 with item 60.
    void CheckInParty()
    {
        TPinnedClock clock(CheckInAt);
        TLateInEarlyOutList guests;
        for (int g = 0; g < 2; ++g) {
            const int i = guests.AddItem(CheckInAt, QDateTime(), 0);
            guests.Get(i)->SetChargeRankList.AddItem(1, 1, 1, 2, CheckInAt, 0);
        }
        guests.Get(0)->SetChargeRankList.Get(0)->NominateItemList.AddItem(60, 7);
        Rooms().SetRoomCheckIn(0, Visit(CheckInAt, 2, 60), guests);
    }

    // The minute tick's clock: the table's check-out time follows now.
    void RunClockTo(const QDateTime& at)
    {
        TClock::Pin(at);
        Rooms().SetRoomCheckOutTime(0, at);
    }

    void TearDown() override
    {
        TClock::Release();
        TBillFixture::TearDown();
    }
};

TEST_F(BillPipelineTest, WholeVisit)
{
    CheckInParty();
    RunClockTo(CheckInAt.addSecs(10 * 60));
    Uriage().AddMeisaiOrder(0, 1, 4, 0, {});      // beer 4 × 800 = 3200, class 10 exclusive
    Uriage().AddMeisaiOrder(0, 2, 1, 0, {});      // bottle 12000, class 15 inclusive
    Uriage().AddMeisaiOrder(0, 60, 1, 7, {});     // nomination 3000, class 50 inclusive
    Rooms().AddAiban(0, 8);                       // a co-serving cast changes no price
    const int ordersBefore = Data().CountRows(u"MeisaiOrder"_s, 0);

    // 21:10, 70 minutes: base 60 + one extension of 30 = 8000 a guest, 16000 for 4 sets.
    // The stay is extended by 30 minutes: 90 reserved.
    RunClockTo(CheckInAt.addSecs(70 * 60));
    Rooms().ExtendStayTime(0, 30);
    QString trace;
    TCalcChargeResult r = Uriage().CalcCharge(0, {}, trace);
    // Service 10 % of the orders 3200 + 12000 + 3000 = 18200: 1820.
    // Tax on top of the exclusive beer: 3200 × 10 % = 320.
    // Cash discount 5 % of everything but service and tax: 34200 × 5 % = 1710.
    EXPECT_EQ(Lines(0), QStringList({u"0:4:16000"_s, u"10:4:3200"_s, u"15:1:12000"_s, u"50:1:3000"_s,
                                     u"52:1:1820"_s, u"200:1:-1710"_s, u"9998:1:320"_s}));
    EXPECT_EQ(r.Total, Currency(34630));          // 16000 + 3200 + 12000 + 3000 + 1820 − 1710 + 320
    EXPECT_EQ(r.Tax.Tax1Exclude, Currency(320));
    // The estimate at 120 minutes (90 reserved + the default 30): 3 sets a guest, 22000; the
    // nomination is extended automatically: orders 20200, service 2020, tax 320, together
    // 44540; discount 5 % of 44540 − 2020 − 320 = 42200 is 2110: 42430.
    EXPECT_EQ(r.ExtendCharge, Currency(42430));
    EXPECT_EQ(r.ExtendMaxSetCount, 3);
    // The estimate never stored its extension order.
    EXPECT_EQ(Data().CountRows(u"MeisaiOrder"_s, 0), ordersBefore);
    // The guest sets carry the charges of the current pass.
    EXPECT_EQ(Rooms().GetLateInEarlyOutList(0).Get(0)->SetChargeRankList.Count(), 1);
    EXPECT_EQ(Rooms().GetLateInEarlyOutList(0).Get(0)->SetChargeRankList.Get(0)->Charge, Currency(5000));

    // 21:40, 100 minutes: a second extension, 11000 a guest. Service and tax unchanged;
    // discount 5 % of 40200 = 2010: 22000 + 18200 + 1820 − 2010 + 320 = 40330.
    RunClockTo(CheckInAt.addSecs(100 * 60));
    r = Uriage().CalcCharge(0, {}, trace);
    EXPECT_EQ(Lines(0).first(), u"0:6:22000"_s);
    EXPECT_EQ(r.Total, Currency(40330));

    // A card payment on the bill: no cash discount at the next calculation.
    Uriage().AddSeisanToMeisai(0, 101, 1, 10000, true);
    r = Uriage().CalcCharge(0, {}, trace);
    EXPECT_EQ(r.Total, Currency(42340));
    EXPECT_EQ(Uriage().LoadBill(0).Line(ucCashDiscount).Quantity, 0);
}

TEST_F(BillPipelineTest, TraceHoldsTheCurrentPassOnly)
{
    CheckInParty();
    RunClockTo(CheckInAt.addSecs(30 * 60));
    QString trace;
    Uriage().CalcCharge(0, {.WithoutCashDiscount = true}, trace);
    const QStringList lines = trace.split(u"\r\n"_s, Qt::SkipEmptyParts);
    EXPECT_EQ(lines, QStringList({u">c延長料金計算開始"_s, u">c現在料金計算開始"_s, u">c飲食料金計算"_s,
                                  u">cテーブル料包括時間の計算"_s, u">cテーブル料金の計算"_s,
                                  u">cテーブル料包括分の計算"_s, u">cテーブル料金の書き込み"_s, u">c奉仕料の計算"_s,
                                  u">c割引券の計算"_s, u">c会員区分割引の計算"_s, u">c消費税の計算"_s,
                                  u">c現金割引の初期化"_s, u">c計算終了"_s}));
}

TEST_F(BillPipelineTest, StaleCashDiscountIsNotTaxed)
{
    // Line 200 is inclusive; make it exclusive so a stale discount would lower the tax.
    Data().UriageClass(ucCashDiscount, u"現金割引"_s, tfExclusive);
    ReloadMasters();
    CheckInParty();
    RunClockTo(CheckInAt.addSecs(30 * 60));
    Uriage().AddMeisaiOrder(0, 1, 10, 0, {});            // 8000 exclusive: tax 800
    Uriage().AddUriageToMeisai(0, ucCashDiscount, 1, -5000, true);
    Uriage().AddSeisanToMeisai(0, 101, 1, 1000, true);   // card: no discount this time
    QString trace;
    const TCalcChargeResult r = Uriage().CalcCharge(0, {}, trace);
    EXPECT_EQ(r.Tax.Tax1Exclude, Currency(800));         // not (8000 − 5000) × 10 %
    EXPECT_EQ(Uriage().LoadBill(0).Line(ucCashDiscount).Quantity, 0);
}

TEST_F(BillPipelineTest, LongStayEstimateIsPriced)
{
    // Reserved 1430 minutes + 30: the estimate ends a day and more after check-in.
    CheckInParty();
    TRoomInfo info;
    Rooms().GetRoomInfo(0, info);
    info.ReserveTime = 1430;
    Rooms().SetRoomInfo(0, info);
    RunClockTo(CheckInAt.addSecs(70 * 60));
    QString trace;
    const TCalcChargeResult r = Uriage().CalcCharge(0, {.WithoutCashDiscount = true}, trace);
    EXPECT_TRUE(r.ExtendError.isEmpty()) << r.ExtendError.toStdString();
    EXPECT_EQ(r.Total, Currency(16000));
    // 1459 minutes: base 60 + 47 extensions (1399 / 30 rounded up) = 5000 + 141000 a guest,
    // with the automatic nomination extension 2000 and its service 200.
    EXPECT_EQ(r.ExtendCharge, Currency(2 * 146000 + 2000 + 200));
}

TEST_F(BillPipelineTest, MinuteTickContainsASeatChargeError)
{
    CheckInParty();
    {
        TPinnedClock clock(CheckInAt);
        TLateInEarlyOutList guests;
        guests.AddItem(CheckInAt, QDateTime(), 0);
        guests.Get(0)->SetChargeRankList.AddItem(1, 1, 1, 2, CheckInAt, 0);
        Rooms().SetRoomCheckIn(1, Visit(CheckInAt, 1, 60), guests);
    }
    RunClockTo(CheckInAt.addSecs(70 * 60));
    Rooms().SetRoomCheckOutTime(1, TClock::Now());
    // Rank 3 has a negative period length: table 0's first guest, moved to it, cannot be priced.
    Data().ChargeRank({.ModeNo = 1, .ZoneNo = 1, .RankNo = 3, .BaseTime = -10, .BasePersonCharge = 5000});
    Charges().LoadPreset();
    Rooms().GetLateInEarlyOutList(0).Get(0)->SetChargeRankList.Get(0)->ChargeRank = 3;
    Signals().clear();
    Uriage().CalcChargeAllTable(2);
    EXPECT_FALSE(Uriage().ChargeError(0).isEmpty());
    EXPECT_TRUE(Signals().contains(u"room 0"_s));     // the tile shows the mark
    // Table 1 was still priced: 8000 for its one guest.
    EXPECT_TRUE(Uriage().ChargeError(1).isEmpty());
    EXPECT_EQ(Uriage().BilledAmount(1), Currency(8000));
    EXPECT_EQ(Lines(1), QStringList({u"0:2:8000"_s}));
}

// Another terminal's settlement holds table 0's bill: the tick passes it over, prices table 1
// and keeps table 0's amount as last committed; the next tick after the settlement prices it.
TEST_F(BillPipelineTest, MinuteTickPassesOverABillHeldByAnotherTerminal)
{
    CheckInParty();
    {
        TPinnedClock clock(CheckInAt);
        TLateInEarlyOutList guests;
        guests.AddItem(CheckInAt, QDateTime(), 0);
        guests.Get(0)->SetChargeRankList.AddItem(1, 1, 1, 2, CheckInAt, 0);
        Rooms().SetRoomCheckIn(1, Visit(CheckInAt, 1, 60), guests);
    }
    RunClockTo(CheckInAt.addSecs(30 * 60));
    Uriage().CalcChargeAllTable(1);
    ASSERT_EQ(Uriage().BilledAmount(0), Currency(10000));

    TDatabase other;
    other.Attach(DatabasePath());
    TTransaction settlement(other);
    TQuery(settlement, u"UPDATE \"MeisaiCharge\" SET \"Quantity\" = \"Quantity\" WHERE \"Rptr\" = 0"_s).Execute();
    RunClockTo(CheckInAt.addSecs(70 * 60));
    Rooms().SetRoomCheckOutTime(1, TClock::Now());
    EXPECT_NO_THROW(Uriage().CalcChargeAllTable(1));
    EXPECT_EQ(Uriage().BilledAmount(0), Currency(10000));
    EXPECT_EQ(Lines(0), QStringList({u"0:2:10000"_s}));
    EXPECT_EQ(Uriage().BilledAmount(1), Currency(8000));   // 5000 + one extension of 3000

    settlement.Rollback();
    Uriage().CalcChargeAllTable(1);
    EXPECT_EQ(Uriage().BilledAmount(0), Currency(16000));
}

// A table's bill lines and the guest sets its seat charge moved are written together: when
// another terminal holds table 0's sets, the tick writes neither its lines nor its sets and
// leaves its sets as shown, while table 1 is priced and its sets move; the next tick prices
// table 0 once they are free.
TEST_F(BillPipelineTest, MinuteTickWritesATablesLinesAndSetsTogether)
{
    CheckInParty();
    {
        TPinnedClock clock(CheckInAt);
        TLateInEarlyOutList guests;
        guests.AddItem(CheckInAt, QDateTime(), 0);
        guests.Get(0)->SetChargeRankList.AddItem(1, 1, 1, 2, CheckInAt, 0);
        Rooms().SetRoomCheckIn(1, Visit(CheckInAt, 1, 60), guests);
    }
    // The sets' charges: stored, and as this terminal shows them.
    const auto storedSets = [&](int rptr) {
        return Data().ScalarInt(u"SELECT CAST(SUM(\"Charge\") AS INTEGER) FROM \"SetChargeRank\" WHERE \"Rptr\" = :P1"_s, {rptr});
    };
    const auto shownSets = [&](int rptr) {
        Currency sum;
        for (const auto& guest : Rooms().GetLateInEarlyOutList(rptr))
            for (const auto& set : guest->SetChargeRankList) sum += set->Charge;
        return sum;
    };
    ASSERT_EQ(storedSets(0), 0);
    TDatabase other;
    other.Attach(DatabasePath());
    TTransaction holder(other);
    TQuery(holder, u"UPDATE \"SetChargeRank\" SET \"Charge\" = \"Charge\" WHERE \"Rptr\" = 0"_s).Execute();
    RunClockTo(CheckInAt.addSecs(30 * 60));
    EXPECT_NO_THROW(Uriage().CalcChargeAllTable(1));
    EXPECT_EQ(Lines(0), QStringList());
    EXPECT_EQ(Uriage().BilledAmount(0), Currency());
    EXPECT_EQ(shownSets(0), Currency());
    EXPECT_EQ(Lines(1), QStringList({u"0:1:5000"_s}));
    EXPECT_EQ(storedSets(1), 5000);
    EXPECT_EQ(shownSets(1), Currency(5000));

    holder.Rollback();
    Uriage().CalcChargeAllTable(1);
    EXPECT_EQ(Lines(0), QStringList({u"0:2:10000"_s}));
    EXPECT_EQ(Uriage().BilledAmount(0), Currency(10000));
    EXPECT_EQ(storedSets(0), 10000);
    EXPECT_EQ(shownSets(0), Currency(10000));
}

// Another terminal settled table 0 and checked a party of three in; this terminal has not heard
// yet and still shows the party of two. Its minute tick wrote the two's seat charge into the
// three's bill (a sale of the three then paid what the settlement screen showed, not its lines).
// The tick leaves a table whose stored visit it does not show alone and reads it again.
TEST_F(BillPipelineTest, MinuteTickLeavesAloneATableWhoseVisitItDoesNotShow)
{
    CheckInParty();
    RunClockTo(CheckInAt.addSecs(30 * 60));
    Uriage().CalcChargeAllTable(0);
    ASSERT_EQ(Lines(0), QStringList({u"0:2:10000"_s}));
    // The other terminal's new visit, as it stored it.
    Data().Execute(u"UPDATE \"RoomInfo\" SET \"CheckInTime\" = TIMESTAMP '2026-03-06 20:25:00', \"Person\" = 3 "
                   "WHERE \"Rptr\" = 0"_s)
        .Execute(u"UPDATE \"MeisaiCharge\" SET \"Quantity\" = 3, \"Price\" = 15000 WHERE \"Rptr\" = 0 AND \"UriageCode\" = 0"_s);
    Uriage().CalcChargeAllTable(0);
    EXPECT_EQ(Lines(0), QStringList({u"0:3:15000"_s}));
    TRoomInfo shown;
    Rooms().GetRoomInfo(0, shown);
    EXPECT_EQ(shown.Person, 3);
    EXPECT_EQ(shown.CheckInTime, QDateTime(QDate(2026, 3, 6), QTime(20, 25)));
}

TEST_F(BillPipelineTest, CheckInTimeChangeThatCannotBePricedIsStillAnnounced)
{
    CheckInParty();
    Data().ChargeRank({.ModeNo = 1, .ZoneNo = 1, .RankNo = 3, .BaseTime = -10, .BasePersonCharge = 5000});
    Charges().LoadPreset();
    Rooms().GetLateInEarlyOutList(0).Get(0)->SetChargeRankList.Get(0)->ChargeRank = 3;
    Signals().clear();
    TPinnedClock clock(CheckInAt.addSecs(30 * 60));
    Rooms().ChangeCheckInTime(0, CheckInAt.addSecs(-10 * 60));
    // Stored and shown, and the other terminals told, though the sets could not be priced.
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"RoomInfo\" WHERE \"Rptr\" = 0 AND \"CheckInTime\" = :P1"_s,
                               {CheckInAt.addSecs(-10 * 60)}),
              1);
    EXPECT_TRUE(Signals().contains(u"notice 0"_s));
}

// The minute tick's registration fee (class 40) of a member's table.
struct TAdmissionCase {
    const char* Name;
    int MemberNumber;        // the table's member, 0: a walk-in
    bool Paid;               // the member's admission fee settled
    int ClassFee;            // the member class's admission fee
    QString LineBefore;      // class 40 as the settlement left it ("" none)
    QString LineAfter;       // class 40 after the tick ("" none)
};

class AdmissionFeeTest : public BillPipelineTest, public ::testing::WithParamInterface<TAdmissionCase> {};

TEST_P(AdmissionFeeTest, MinuteTickWritesTheFeeOfTheMembersClass)
{
    const TAdmissionCase& c = GetParam();
    Data()
        .MemberClass({.Code = 2, .Name = u"ゴールド"_s, .AdmissionFee = c.ClassFee})
        .Member({.Number = 15, .Name = u"山田"_s, .MemberClass = 2})
        .Execute(u"UPDATE \"Member\" SET \"AdmissionFee\" = :P1 WHERE \"MemberNo\" = 15"_s, {int(c.Paid)});
    CheckInParty();
    TRoomInfo info;
    Rooms().GetRoomInfo(0, info);
    info.MemberNumber = c.MemberNumber;
    Rooms().SetRoomInfo(0, info);
    if (!c.LineBefore.isEmpty()) {
        const QStringList parts = c.LineBefore.split(u':');
        Uriage().AddUriageToMeisai(0, ucRegistrationFee, parts[0].toInt(), parts[1].toInt(), true);
    }
    RunClockTo(CheckInAt.addSecs(30 * 60));
    Uriage().CalcChargeAllTable(0);
    const TBillLine fee = Uriage().LoadBill(0).Line(ucRegistrationFee);
    EXPECT_EQ(fee.Quantity == 0 ? QString() : u"%1:%2"_s.arg(fee.Quantity).arg(fee.Price.ToString()), c.LineAfter);
    // Two guests' first hour (2 × 5000, inclusive) and the fee line make the billed amount.
    EXPECT_EQ(Uriage().BilledAmount(0), Currency(10000) + fee.Price);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdmissionFeeTest,
    ::testing::Values(
        // Not yet paid: the class's fee is owed.
        TAdmissionCase{"UnpaidMemberOwesTheClassFee", 15, false, 3000, u""_s, u"1:3000"_s},
        // Paid at an earlier visit: an old fee line goes.
        TAdmissionCase{"PaidMemberOwesNothing", 15, true, 3000, u"1:3000"_s, u""_s},
        // A class without a fee: no line.
        TAdmissionCase{"ClassWithoutFee", 15, false, 0, u"1:3000"_s, u""_s},
        // No member on the table: the tick leaves what the settlement wrote.
        TAdmissionCase{"WalkInKeepsTheSettlementLine", 0, false, 3000, u"1:2000"_s, u"1:2000"_s}),
    [](const ::testing::TestParamInfo<TAdmissionCase>& info) { return std::string(info.param.Name); });

} // namespace
