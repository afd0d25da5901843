#include "FloorFixture.h"

#include "app/CommonProcedures.h"
#include "platform/Clock.h"

namespace {

class ReserveTest : public TFloorFixture {
protected:
    void SetUp() override
    {
        TFloorFixture::SetUp();
        // The business day runs from two hours ago, whatever the time the test runs at.
        Now = TClock::Now();
        SystemPreset.UpdateTime = QTime(Now.addSecs(-2 * 3600).time().hour(), 0);
    }

    int Add(int rptr, const QDateTime& start, const QDateTime& end, const QString& name = QStringLiteral("山田"))
    {
        return Reserve().InsertReserve(0, start, end, rptr, 0, 0, 2, name, 0);
    }

    QDateTime Now;
};

TEST_F(ReserveTest, DoubleCheckFindsEveryPeriodThatMeetsTheAskedOne)
{
    const QDateTime base(QDate(2026, 3, 12), QTime(20, 0));
    Add(0, base.addSecs(30 * 60), base.addSecs(45 * 60));   // 20:30 to 20:45
    Add(1, base.addSecs(-3600), base);                       // 19:00 to 20:00
    Add(2, base.addSecs(3601), base.addSecs(7200));          // 21:00:01 to 22:00
    struct { int Rptr; bool Expected; const char* Why; } cases[] = {
        {0, true, "a stored period inside the asked one would be booked twice"},
        {1, true, "the ends touch"},
        {2, false, "starts after the asked period ends"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reserve().DoubleCheck(base, base.addSecs(3600), c.Rptr), c.Expected) << c.Why;
}

TEST_F(ReserveTest, TakenOverReservationsAreIgnoredEverywhere)
{
    const QDateTime start = Now.addSecs(3600);
    const int key = Add(0, start, start.addSecs(3600));
    EXPECT_TRUE(Reserve().DoubleCheck(start, start, 0));
    EXPECT_EQ(Reserve().NextReserveCheck(0).toSecsSinceEpoch(), start.toSecsSinceEpoch());
    Reserve().SetKanriNo(key);
    EXPECT_FALSE(Reserve().DoubleCheck(start, start, 0));
    EXPECT_FALSE(Reserve().NextReserveCheck(0).isValid());
    Reserve().SetReserveData();
    EXPECT_TRUE(Reserve().ReserveDataList().empty());
    Reserve().ResetKanriNo(key);
    EXPECT_TRUE(Reserve().NextReserveCheck(0).isValid());
}

TEST_F(ReserveTest, NextReserveCheckStopsAtTheEndOfTheBusinessDay)
{
    const QDateTime dayEnd = QDateTime(GetBusinessDate(Now), SystemPreset.UpdateTime).addSecs(24 * 3600);
    Add(0, dayEnd.addSecs(-60), dayEnd);    // last minute of the day
    Add(1, dayEnd.addSecs(60), dayEnd.addSecs(3600));
    Add(2, Now.addSecs(-600), Now.addSecs(600));   // already started
    EXPECT_TRUE(Reserve().NextReserveCheck(0).isValid());
    EXPECT_FALSE(Reserve().NextReserveCheck(1).isValid());
    EXPECT_FALSE(Reserve().NextReserveCheck(2).isValid());
}

TEST_F(ReserveTest, MarksKeepAReservationForAnHourAfterItsStart)
{
    Add(0, Now.addSecs(-40 * 60), Now.addSecs(3600));
    Add(1, Now.addSecs(-61 * 60), Now.addSecs(3600));
    Reserve().AllRoomReserveCheck();
    EXPECT_EQ(Signals(), (QStringList{QStringLiteral("mark 0"), QStringLiteral("mark 1"), QStringLiteral("mark 2"),
                                      QStringLiteral("mark 0 set")}));
}

TEST_F(ReserveTest, TimelineHoldsReservationsSettledAndRunningVisits)
{
    Add(1, Now.addSecs(3600), Now.addSecs(7200), QStringLiteral("予約のお客様"));
    Data().Execute(QStringLiteral("INSERT INTO \"Uriage\" (\"ReceiptNo\", \"Rptr\", \"CheckInTime\", \"CheckOutTime\", "
                                  "\"Azukari\") VALUES (1, 2, :P1, :P2, 0)"),
                   {Now.addSecs(-3600), Now.addSecs(-1800)});
    TRoomInfo visit = Visit(Now.addSecs(-600), 2, 90);
    visit.MemberName = QStringLiteral("会員");
    TLateInEarlyOutList guests;
    Rooms().SetRoomCheckIn(0, visit, guests);

    std::vector<TReserveListItem> list;
    Reserve().SetReserveData(&list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Kind, TReserveListItem::rkReserve);
    EXPECT_EQ(list[0].Rptr, 1);
    EXPECT_EQ(list[0].Name, QStringLiteral("予約のお客様"));
    EXPECT_EQ(list[1].Kind, TReserveListItem::rkSettled);
    EXPECT_EQ(list[1].Rptr, 2);
    EXPECT_TRUE(list[1].Name.isEmpty());
    EXPECT_EQ(list[2].Kind, TReserveListItem::rkRunning);
    EXPECT_EQ(list[2].Rptr, 0);
    EXPECT_EQ(list[2].EndTime, list[2].StartTime.addSecs(90 * 60));   // the stay reserved
    EXPECT_EQ(list[2].Name, QStringLiteral("会員"));
}

TEST_F(ReserveTest, DeleteOldReserveRemovesEveryStartedReservation)
{
    Reserve().SetKanriNo(Add(0, Now.addSecs(-60), Now.addSecs(3600)));
    Add(1, Now.addSecs(-60), Now.addSecs(3600));
    Add(2, Now.addSecs(600), Now.addSecs(3600));
    Reserve().DeleteOldReserve();
    EXPECT_EQ(Data().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM \"Reserve\"")), 1);
}

} // namespace
