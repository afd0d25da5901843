// Field changes of a running table: the extension with the check-out call, the minute check
// of the call, its acknowledgement, and the changes that write an audit record.
#include "FloorFixture.h"

#include "model/MemberDataModule.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class RoomDataChangesTest : public TFloorFixture {
protected:
    void SetUp() override
    {
        TFloorFixture::SetUp();
        SystemPreset.CheckOutCallTime = 10;
        SystemPreset.DefaultStayTime = 90;
        TPinnedClock clock(CheckInAt);
        TLateInEarlyOutList guests;
        guests.AddItem(CheckInAt, QDateTime(), 0);
        guests.Get(0)->SetChargeRankList.AddItem(1, 1, 1, 2, CheckInAt, 0);
        Rooms().SetRoomCheckIn(0, Visit(CheckInAt, 2, 60), guests);
        QObject::connect(&Rooms().Events(), &TFloorEvents::BuzzerStatusChanged, &Rooms().Events(),
                         [this](TBuzzerStatus s) { Signals() << u"buzzer %1"_s.arg(int(s)); });
        Signals().clear();
    }
    TRoomInfo Info(int rptr)
    {
        TRoomInfo info;
        Rooms().GetRoomInfo(rptr, info);
        return info;
    }
};

TEST_F(RoomDataChangesTest, CallRaisedAtTheCallTimeAndClearedByAnExtension)
{
    // Reserved 60, 50 minutes in, call time 10: remaining 10 raises the call.
    TPinnedClock clock(CheckInAt.addSecs(50 * 60));
    Rooms().OutCallCheck();
    EXPECT_EQ(Info(0).OutCallStatus, 1);
    // Table 0 is port 10: the staying pattern with the call, then the buzzer.
    EXPECT_EQ(Signals(), QStringList({u"lamp 10 1 1 0"_s, u"buzzer 1"_s}));
    Signals().clear();
    Rooms().OutCallCheck();     // still pending: no lamp again, the buzzer keeps sounding
    EXPECT_EQ(Signals(), QStringList({u"buzzer 1"_s}));

    Signals().clear();
    Rooms().ExtendStayTime(0, 30);
    const TRoomInfo info = Info(0);
    EXPECT_EQ(info.ReserveTime, 90);
    EXPECT_EQ(info.OutCallStatus, 0);
    EXPECT_FALSE(info.ChargeStop);
    EXPECT_TRUE(info.ChargeCourse & ccAddedCharge);
    EXPECT_EQ(Signals().first(), u"lamp 10 1 0 0"_s);
    EXPECT_TRUE(Signals().contains(u"notice 0"_s));
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"ReserveTime\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0"_s), 90);
}

TEST_F(RoomDataChangesTest, NoCallTimeMeansNoCheckAtAll)
{
    SystemPreset.CheckOutCallTime = 0;
    TPinnedClock clock(CheckInAt.addSecs(70 * 60));
    Rooms().OutCallCheck();
    EXPECT_EQ(Info(0).OutCallStatus, 0);
    EXPECT_TRUE(Signals().isEmpty());       // not even the buzzer is silenced
    // An extension still raises the call when nothing remains.
    Rooms().ExtendStayTime(0, 5);
    EXPECT_EQ(Info(0).OutCallStatus, 1);
}

TEST_F(RoomDataChangesTest, NegativeExtensionFallsBackToTheDefaultStayInMemory)
{
    TPinnedClock clock(CheckInAt.addSecs(5 * 60));
    Rooms().ExtendStayTime(0, -90);
    EXPECT_EQ(Info(0).ReserveTime, 90);     // the default stay
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"ReserveTime\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0"_s), -30);
}

TEST_F(RoomDataChangesTest, AcknowledgementsToggleAtATerminalAndStickFromTheTable)
{
    TPinnedClock clock(CheckInAt.addSecs(55 * 60));
    Rooms().OutCallCheck();
    Rooms().SetCheckOutCallConfirm(0, false);
    EXPECT_EQ(Info(0).OutCallStatus, 2);
    Rooms().SetCheckOutCallConfirm(0, false);
    EXPECT_EQ(Info(0).OutCallStatus, 1);
    Rooms().SetCheckOutCallConfirm(0, true);
    EXPECT_EQ(Info(0).OutCallStatus, 3);
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"OutCallStatus\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0"_s), 3);
}

TEST_F(RoomDataChangesTest, ChangesWriteTheirAuditRecords)
{
    TPinnedClock clock(CheckInAt.addSecs(20 * 60));
    Rooms().ChangeRoomPerson(0, 3);
    Rooms().ChangeChargeRank(0, 4);
    Rooms().SetRoomChargeStop(0, true, QDateTime());
    Rooms().ChangeCheckInTime(0, CheckInAt.addSecs(-15 * 60));
    EXPECT_EQ(Info(0).Person, 3);
    EXPECT_EQ(Info(0).ChargeRank, 4);
    EXPECT_TRUE(Info(0).ChargeStop);
    EXPECT_EQ(Info(0).CheckInTime, CheckInAt.addSecs(-15 * 60));
    EXPECT_EQ(Reigai(), QStringList({u"2003 テーブル:1 2人→3人"_s, u"1004 テーブル:1 2→4"_s,
                                     u"1005 テーブル:1 会員番号:0"_s, u"2002 テーブル:1 03/06 20:00→03/06 19:45"_s}));
}

TEST_F(RoomDataChangesTest, MemberChangeAndReload)
{
    Data().Member({.Number = 15, .Name = u"山田"_s, .MemberClass = 2});
    TPinnedClock clock(CheckInAt.addSecs(20 * 60));

    // A member takes table 0's member rank (3); a company member (sex 0) counts as 20.
    Rooms().ChangeRoomMember(0, 15);
    TRoomInfo info = Info(0);
    EXPECT_EQ(info.MemberNumber, 15);
    EXPECT_EQ(info.MemberClass, 2);
    EXPECT_EQ(info.MemberName, u"山田"_s);
    EXPECT_EQ(info.MemberAge, 20);
    EXPECT_EQ(info.ChargeRank, 3);
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"MemberNo\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0"_s), 15);
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"ChargeRank\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0"_s), 3);

    // The member register changed the member: the reload takes name and class, not the rank.
    Data().Execute(u"UPDATE \"Member\" SET \"Name\" = :P1, \"MemberClass\" = 4 WHERE \"MemberNo\" = 15"_s,
                   {u"佐藤"_s});
    Rooms().ChangeChargeRank(0, 5);
    Rooms().MemberInfoReload();
    info = Info(0);
    EXPECT_EQ(info.MemberName, u"佐藤"_s);
    EXPECT_EQ(info.MemberClass, 4);
    EXPECT_EQ(info.ChargeRank, 5);
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"MemberClass\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0"_s), 4);

    // Back to no member: the walk-in name and the table's ordinary rank (2).
    Rooms().ChangeRoomMember(0, 0);
    info = Info(0);
    EXPECT_EQ(info.MemberNumber, 0);
    EXPECT_EQ(info.MemberName, u"会員以外"_s);
    EXPECT_EQ(info.ChargeRank, 2);
    EXPECT_EQ(Reigai(), QStringList({u"2005 テーブル:1 00000000→00000015"_s, u"1004 テーブル:1 3→5"_s,
                                     u"2005 テーブル:1 00000015→00000000"_s}));
}

TEST_F(RoomDataChangesTest, MemoPatternAndGuide)
{
    Rooms().SetRoomMemo(0, u"誕生日"_s);
    EXPECT_EQ(Rooms().GetRoomMemo(0), u"誕生日"_s);
    Rooms().SetRoomMemo(0, QString());
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"RoomInfo\" WHERE \"Rptr\" = 0 AND \"Memo\" IS NULL"_s), 1);
    Rooms().SetRoomMemo(1000, u"x"_s);      // not a floor table: nothing
    Rooms().SetServiceRatePattern(0, 2);
    Rooms().SetRoomChargeCourse(0, ccAccompany);
    EXPECT_EQ(Rooms().GetServiceRatePattern(0), 2);
    // The combined course: pattern × 65536 + course bits.
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"ChargeCourse\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0"_s),
              2 * 65536 + ccAccompany);
    Rooms().SetRoomGuideNo(0, 12);
    EXPECT_EQ(Rooms().GetGuideNo(0), 12);
}

} // namespace
