// Taking a settled member's visit back inside the caller's unit: the member's visit, points,
// stay, persons, sales and receivable return to what they were before the settlement, the
// visit history row goes, the point log carries what was taken back; a unit that fails takes
// the reversal back with it.

#include "SettlementFixture.h"

#include "floor/settlement/MemberVisitReversal.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {

class MemberVisitReversalTest : public TSettlementFixture {
protected:
    void SetUp() override
    {
        TSettlementFixture::SetUp();
        Data().MemberClass({.Code = 1, .Name = u"一般"_s});
        // 1 % of the bill, 5 points a visit.
        Data().PointPreset({.MemberClass = 1, .ChangeRate = 1, .RaitenPoint = 5, .PointCalcMethod = cmRetio});
        QSettings ini(LocalSettingsFile(), QSettings::IniFormat);
        ini.setValue(u"SYSTEM/PointUnit"_s, int(puInternal));
        ini.sync();
        Points().LoadPointPreset();
        Members().GetMemberRecord(12, Before);
    }
    // Member 12 with two guests, an hour, settled in cash with 3000 left as a receivable.
    TReversedVisit SettleMemberTable()
    {
        CheckInTable(2, 12);
        TRoomInfo room;
        EXPECT_TRUE(Modules().Rooms().GetRoomInfo(0, room));
        TClock::Advance(60 * 60 * 1000);
        TCheckOut co(Modules());
        co.Open(0);
        co.SetCash(co.Figures().Remaining() - Currency(3000));
        co.SetReceivable();
        EXPECT_TRUE(co.Commit());
        TReversedVisit visit;
        visit.Rptr = 0;
        visit.ReceiptNo = co.ReceiptNumber();
        visit.MemberNumber = 12;
        visit.MemberClass = 1;
        visit.Persons = 2;
        visit.CheckInTime = room.CheckInTime;
        QDateTime checkOut;
        visit.Urikake = Modules().Sales().GetUrikake(visit.ReceiptNo, checkOut);
        visit.CheckOutTime = checkOut;
        ThisPoint = co.ThisPoint();
        return visit;
    }
    TMemberRecord Before;
    int ThisPoint = 0;
};

TEST_F(MemberVisitReversalTest, TheMembersFiguresComeBack)
{
    const TReversedVisit visit = SettleMemberTable();
    ASSERT_EQ(visit.Urikake, Currency(3000));
    TMemberRecord settled;
    Members().GetMemberRecord(12, settled);
    ASSERT_EQ(settled.Raiten, Before.Raiten + 1);

    TTransactionScope unit(Db());
    const auto taken = TMemberVisitReversal(Members(), Points()).Reverse(visit);
    unit.Commit();

    EXPECT_EQ(taken.Point1, -ThisPoint);
    EXPECT_EQ(taken.Point2, -5);
    TMemberRecord after;
    Members().GetMemberRecord(12, after);
    EXPECT_EQ(after.Raiten, Before.Raiten);
    EXPECT_EQ(after.RaitenPoint, Before.RaitenPoint);
    EXPECT_EQ(after.SeisanPoint, Before.SeisanPoint);
    EXPECT_EQ(after.Ninzuu, Before.Ninzuu);
    EXPECT_EQ(after.Urikake, Before.Urikake);
    EXPECT_EQ(Count(u"MemberCareer"_s), 0);
    EXPECT_EQ(Data().ScalarInt(u"SELECT SUM(\"AddPoint1\") + SUM(\"AddPoint2\") FROM \"PointLog\""_s), 0);
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"AddPoint2\" FROM \"PointLog\" WHERE \"AddPoint2\" < 0"_s), -5);
}

TEST_F(MemberVisitReversalTest, AFailedUnitTakesTheReversalBack)
{
    const TReversedVisit visit = SettleMemberTable();
    TMemberRecord settled;
    Members().GetMemberRecord(12, settled);
    {
        TTransactionScope unit(Db());
        TMemberVisitReversal(Members(), Points()).Reverse(visit);
        unit.Rollback();
    }
    TMemberRecord after;
    Members().GetMemberRecord(12, after);
    EXPECT_EQ(after.Raiten, settled.Raiten);
    EXPECT_EQ(after.SeisanPoint, settled.SeisanPoint);
    EXPECT_EQ(Count(u"MemberCareer"_s), 1);
    EXPECT_EQ(Count(u"PointLog"_s), 1);
}

TEST_F(MemberVisitReversalTest, NoMemberNothingHappens)
{
    TReversedVisit visit;
    visit.Rptr = 0;
    const auto taken = TMemberVisitReversal(Members(), Points()).Reverse(visit);
    EXPECT_EQ(taken.Point1, 0);
    EXPECT_EQ(taken.Point2, 0);
    EXPECT_EQ(Count(u"PointLog"_s), 0);
}

} // namespace
