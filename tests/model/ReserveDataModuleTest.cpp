/*
 * Checks which reservations and visits the reservation module reports for a table or a business
 * day, and what is left after a purge. The tests store rows through InsertReserve or plain SQL,
 * call the module and compare its return values, signals or lists. Most times are offsets from one
 * Now taken in SetUp, which also moves the start of the business day, so the base fixture and that
 * preset must be in place before a test adds rows.
 */
#include "FloorFixture.h"

#include "app/CommonProcedures.h"
#include "platform/Clock.h"

#include <map>

using namespace Qt::StringLiterals;

namespace {

class ReserveTest : public TFloorFixture {
protected:
    void SetUp() override
    {
        TFloorFixture::SetUp();
        // The business day runs from two hours ago, whatever the time the test runs at.
        Now = TClock::Now();
        // The minutes are dropped: at 14:37 the day starts at 12:00, so it began between two and
        // three hours ago. At 01:10 it starts at 23:00 on the date before, which is why the tests
        // take the date from GetBusinessDate.
        SystemPreset.UpdateTime = QTime(Now.addSecs(-2 * 3600).time().hour(), 0);
    }

    // Takes the table first, while InsertReserve wants it after the times. The result is the key
    // that SetKanriNo and ResetKanriNo need.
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
    // One second past the asked end of 21:00 is already free, while table 1, ending exactly at the
    // asked start, still collides: both ends count as part of a period.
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
    // The asked period has no length, yet it meets the stored one because touching is enough.
    EXPECT_TRUE(Reserve().DoubleCheck(start, start, 0));
    EXPECT_EQ(Reserve().NextReserveCheck(0).toSecsSinceEpoch(), start.toSecsSinceEpoch());
    // From here the reservation is hidden from the double check, the next-reservation check and
    // the timeline, until ResetKanriNo brings it back.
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
    // This is the first instant of the next day, so the starts one minute either side of it fall
    // on different business days.
    const QDateTime dayEnd = QDateTime(GetBusinessDate(Now), SystemPreset.UpdateTime).addSecs(24 * 3600);
    Add(0, dayEnd.addSecs(-60), dayEnd);    // last minute of the day
    Add(1, dayEnd.addSecs(60), dayEnd.addSecs(3600));
    // Still running for ten minutes, but only a start that lies ahead counts as next.
    Add(2, Now.addSecs(-600), Now.addSecs(600));   // already started
    EXPECT_TRUE(Reserve().NextReserveCheck(0).isValid());
    EXPECT_FALSE(Reserve().NextReserveCheck(1).isValid());
    EXPECT_FALSE(Reserve().NextReserveCheck(2).isValid());

    // Every table's at once: the same, the earliest of a table with two.
    Add(3, Now.addSecs(7200), Now.addSecs(9000));
    // Stored after the later one, so the earliest has to be found by start time and not by order
    // of entry.
    Add(3, Now.addSecs(1800), Now.addSecs(3600));
    std::map<int, qint64> all;
    for (const auto& [rptr, start] : Reserve().NextReserveChecks()) all[rptr] = start.toSecsSinceEpoch();
    // Comparing the whole map also proves that tables 1 and 2 have no entry at all.
    EXPECT_EQ(all, (std::map<int, qint64>{{0, dayEnd.addSecs(-60).toSecsSinceEpoch()},
                                          {3, Now.addSecs(1800).toSecsSinceEpoch()}}));
    EXPECT_EQ(Reserve().NextReserveCheck(3).toSecsSinceEpoch(), Now.addSecs(1800).toSecsSinceEpoch());
}

TEST_F(ReserveTest, MarksKeepAReservationForAnHourAfterItsStart)
{
    Add(0, Now.addSecs(-40 * 60), Now.addSecs(3600));
    Add(1, Now.addSecs(-61 * 60), Now.addSecs(3600));
    Reserve().ReloadReservations();
    // The order matters: the marks of tables 0 to 2 are first sent without a start, then table 0
    // alone is set. Table 1 began 61 minutes ago and gets none, although its period is still
    // running.
    EXPECT_EQ(Signals(), (QStringList{QStringLiteral("mark 0"), QStringLiteral("mark 1"), QStringLiteral("mark 2"),
                                      QStringLiteral("mark 0 set")}));
}

// The marks and the day's timeline come from one read. In the first hour of a business day a
// reservation of the day before still marks its table but stays off the day's timeline; a
// table's mark shows its earliest reservation.
TEST_F(ReserveTest, MarksAndTimelineFromOneReadKeepTheirOwnWindows)
{
    // Replaces the start from SetUp. Table 0's reservation, 40 minutes old, then lies ten minutes
    // before the day but within the hour for marks; table 1's, at 61 minutes, is outside both.
    SystemPreset.UpdateTime = Now.addSecs(-30 * 60).time();
    Add(0, Now.addSecs(-40 * 60), Now.addSecs(3600), u"前日"_s);
    Add(1, Now.addSecs(-61 * 60), Now.addSecs(3600), u"終了"_s);
    Add(2, Now.addSecs(1200), Now.addSecs(3600), u"後"_s);
    Add(2, Now.addSecs(600), Now.addSecs(3600), u"先"_s);
    std::map<int, QDateTime> marks;
    // Keeps the last start sent for each table, so a clearing signal followed by a set one leaves
    // the start.
    QObject::connect(&Rooms().Events(), &TFloorEvents::ReserveFlagChanged, &Rooms().Events(),
                     [&](int rptr, const QDateTime& start) { marks[rptr] = start; });
    Reserve().ReloadReservations();
    EXPECT_EQ(marks[0], Now.addSecs(-40 * 60));
    EXPECT_FALSE(marks[1].isValid());
    EXPECT_EQ(marks[2], Now.addSecs(600));
    QStringList timeline;
    for (const TReserveListItem& item : Reserve().ReserveDataList()) timeline << item.Name;
    EXPECT_EQ(timeline, QStringList({u"先"_s, u"後"_s}));
    std::vector<TReserveListItem> alone;
    Reserve().SetReserveData(&alone);
    EXPECT_EQ(alone.size(), Reserve().ReserveDataList().size()) << "the same timeline as read alone";
}

TEST_F(ReserveTest, TimelineHoldsReservationsSettledAndRunningVisits)
{
    Add(1, Now.addSecs(3600), Now.addSecs(7200), QStringLiteral("予約のお客様"));
    Data().Execute(QStringLiteral("INSERT INTO \"Uriage\" (\"ReceiptNo\", \"Rptr\", \"CheckInTime\", \"CheckOutTime\", "
                                  "\"Azukari\") VALUES (1, 2, :P1, :P2, 0)"),
                   {Now.addSecs(-3600), Now.addSecs(-1800)});
    // The 90 is the stay in minutes. A running visit has no check-out yet, so its end on the
    // timeline is check-in plus 90 minutes, here 80 minutes from Now.
    TRoomInfo visit = Visit(Now.addSecs(-600), 2, 90);
    visit.MemberName = QStringLiteral("会員");
    TLateInEarlyOutList guests;
    Rooms().SetRoomCheckIn(0, visit, guests);

    std::vector<TReserveListItem> list;
    Reserve().SetReserveData(&list);
    // Stops the test here on a wrong size, since the lines below index the list.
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

// The reservations and the settled visits of the day come from one read: each keeps its own
// window edges, the reservations come first by start and table, and neither takes the other's
// fields.
TEST_F(ReserveTest, TimelineKeepsEachKindWithinTheBusinessDay)
{
    const QDateTime dayStart(GetBusinessDate(Now), SystemPreset.UpdateTime);
    // Unlike in the NextReserveCheck test, this is the last millisecond inside the day: a start
    // exactly here is kept, one a second later is not.
    const QDateTime dayEnd = dayStart.addMSecs(24LL * 3600 * 1000 - 1);
    Add(3, dayEnd, dayEnd.addSecs(3600), u"最後"_s);                      // the day's last instant
    Add(2, dayStart, dayStart.addSecs(3600), u"最初"_s);                  // its first instant
    Add(1, dayStart, dayStart.addSecs(1800), u"同時"_s);                  // same start: by table
    Add(4, dayStart.addSecs(-1), dayStart.addSecs(3600));                 // the day before
    Add(5, dayEnd.addSecs(1), dayEnd.addSecs(3600));                      // the next day
    // Starts ten minutes into the day, so being taken over is the only thing that keeps it off the
    // list.
    Reserve().SetKanriNo(Add(6, dayStart.addSecs(600), dayStart.addSecs(3600)));   // taken over
    const auto settle = [this](int receiptNo, int rptr, const QDateTime& in, const QDateTime& out) {
        Data().Execute(u"INSERT INTO \"Uriage\" (\"ReceiptNo\", \"Rptr\", \"CheckInTime\", \"CheckOutTime\", "
                       "\"Azukari\") VALUES (:P1, :P2, :P3, :P4, 0)"_s,
                       {receiptNo, rptr, in, out});
    };
    // Visits count when any part of them touches the day, so this one is kept for its check-out
    // alone. Reservations go by their start: table 4's, one second early, is dropped although it
    // runs an hour into the day.
    settle(1, 7, dayStart.addSecs(-3600), dayStart);      // left as the day began
    settle(2, 8, dayEnd, dayEnd.addSecs(3600));            // came in at its last instant
    settle(3, 9, dayStart.addSecs(-7200), dayStart.addSecs(-1));   // left the day before
    settle(4, 10, dayEnd.addSecs(1), dayEnd.addSecs(600));          // the next day

    std::vector<TReserveListItem> list;
    Reserve().SetReserveData(&list);
    QStringList seen;
    for (const TReserveListItem& item : list)
        seen << u"%1 %2 %3 %4"_s.arg(int(item.Kind)).arg(item.Rptr).arg(item.Name).arg(item.KeyNo > 0 ? u"key"_s : u"-"_s);
    // Kind 1 is a reservation and 0 a settled visit. The double space is the visit's empty name,
    // and the dash shows that it has no reservation key.
    EXPECT_EQ(seen, QStringList({u"1 1 同時 key"_s, u"1 2 最初 key"_s, u"1 3 最後 key"_s, u"0 7  -"_s, u"0 8  -"_s}));
    ASSERT_EQ(list.size(), 5u);
    // Times are listed as stored, not cut to the edges of the day.
    EXPECT_EQ(list[3].StartTime, dayStart.addSecs(-3600));
    EXPECT_EQ(list[3].EndTime, dayStart);
    EXPECT_EQ(list[3].KanriNo, 0);
    EXPECT_EQ(list[2].EndTime, dayEnd.addSecs(3600));
}

TEST_F(ReserveTest, DeleteOldReserveRemovesEveryStartedReservation)
{
    // Taken over and still running, yet purged like the plain one on table 1: only the start
    // decides.
    Reserve().SetKanriNo(Add(0, Now.addSecs(-60), Now.addSecs(3600)));
    Add(1, Now.addSecs(-60), Now.addSecs(3600));
    Add(2, Now.addSecs(600), Now.addSecs(3600));
    TExecuteBlock purge;
    // The block only collects the work; it is carried out by Execute inside the transaction, so
    // the count has to follow the commit. The row left is table 2's, which starts in ten minutes.
    TReserveDataModule::DeleteOldReserve(purge);
    TTransaction tr(Db());
    purge.Execute(tr);
    tr.Commit();
    EXPECT_EQ(Data().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM \"Reserve\"")), 1);
}

} // namespace
