// The reservation screens driven as staff would: F9's entry on a floor of twelve tables with a
// settled visit, a reservation and a staying table on the timeline; the cancel behind the
// keypad panel's 取消 → 予約. Both come through the floor's registration.

#include "FloorScreenFixture.h"

#include "app/controls/EditNumX.h"
#include "floor/FloorScreens.h"
#include "floor/ReserveTimeline.h"
#include "model/QueryRows.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

class ReserveEntryFormTest : public TFloorScreenFixture {
protected:
    void BeforeModules() override
    {
        TFloorScreenFixture::BeforeModules();
        for (int r = 3; r < 12; ++r)
            Data().Room({.Rptr = r, .Number = r + 1, .Name = u"B%1"_s.arg(r + 1), .Capacity = r < 6 ? 2 : 8});
    }
    void AfterModules() override
    {
        TFloorScreenFixture::AfterModules();
        Rooms().Events().SetLastRoomIndex(11);
    }
    void SetUp() override
    {
        TFloorScreenFixture::SetUp();
        SystemPreset.UpdateTime = QTime(6, 0);
        Data().Member({.Number = 12, .Name = u"山田"_s});
        // Table 5 settled from 20:00 to 21:10; table 2 reserved from 23:30; table 1 staying
        // since 21:00 for two hours.
        Data().Uriage({.ReceiptNo = 1, .Rptr = 4, .CheckInTime = At(20), .CheckOutTime = At(21, 10)});
        Reserve().InsertReserve(0, At(23, 30), At(25), 1, 0, 0, 3, u"佐藤様"_s, 0);
        TRoomInfo visit;
        visit.CheckInTime = At(21);
        visit.CheckOutTime = At(21);
        visit.ReserveTime = 120;
        visit.Person = 2;
        visit.ChargeRank = 2;
        visit.MemberName = u"田中"_s;
        TLateInEarlyOutList guests;
        Rooms().SetRoomCheckIn(0, visit, guests);
        RegisterFloorScreens(MainScreenServices(), Modules());
    }

    static QDateTime At(int hour, int minute = 0)
    {
        const QDate day(2026, 8, 5);
        return hour < 24 ? QDateTime(day, QTime(hour, minute)) : QDateTime(day.addDays(1), QTime(hour - 24, minute));
    }
    // Types a number into a field as staff do (the field starts afresh), and Enter when asked.
    static void TypeNumber(QWidget* w, const QString& name, int value, bool enter = false)
    {
        auto* field = Child<TEditNumX>(w, name);
        field->setFocus();
        QApplication::processEvents();
        field->Setnum(0);
        QTest::keyClicks(field, QString::number(value));
        if (enter) QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
    }
    // The timeline's bars as "row kind text".
    static QStringList Bars(QWidget* w)
    {
        QStringList out;
        for (const TTimelineBar& bar : Child<TReserveTimeline>(w, u"PaintBox1"_s)->View().Bars)
            out << u"%1 %2 %3"_s.arg(bar.Row).arg(int(bar.Kind)).arg(bar.Text);
        return out;
    }

    TPromptsInstalled Prompts;
};

TEST_F(ReserveEntryFormTest, StaffReserveATableForAMemberOnTheTimeline)
{
    ASSERT_TRUE(MainScreenServices().ReserveEntry);
    DriveModal([&] { MainScreenServices().ReserveEntry(nullptr); return 0; },
               {[&](QWidget* w) {
                   EXPECT_EQ(w->windowTitle(), u"予約入力"_s);
                   EXPECT_EQ(Bars(w), (QStringList{u"1 1 佐藤様"_s, u"4 0 "_s, u"0 2 田中"_s}));
                   TypeNumber(w, u"MemberNoEdit"_s, 12, true);
                   EXPECT_TRUE(Child<QLabel>(w, u"MemberPanel"_s)->text().contains(u"山田"_s));
                   EXPECT_FALSE(Child<QLineEdit>(w, u"CommentEdit"_s)->isVisible());   // a member names it
                   TypeNumber(w, u"HourEdit"_s, 21);
                   TypeNumber(w, u"MinuteEdit"_s, 45, true);
                   TypeNumber(w, u"StayHourEdit"_s, 2);
                   TypeNumber(w, u"StayMinuteEdit"_s, 0);
                   TypeNumber(w, u"NsuuEdit"_s, 4);
                   Child<QWidget>(w, u"RoomNoEdit"_s)->setFocus();
                   QApplication::processEvents();
                   // 21:45 to 23:45: table 1 stays until 23:00 and table 2 is reserved from
                   // 23:30; tables 4 to 6 seat two, the others four or more.
                   const QStringList bars = Bars(w);
                   EXPECT_FALSE(bars.contains(u"0 3 定員 4名"_s));
                   EXPECT_FALSE(bars.contains(u"1 3 定員 4名"_s));
                   EXPECT_TRUE(bars.contains(u"2 3 定員 6名"_s));
                   EXPECT_TRUE(bars.contains(u"3 4 定員 2名"_s));
                   EXPECT_TRUE(bars.contains(u"4 4 定員 2名"_s));
                   EXPECT_TRUE(bars.contains(u"11 3 定員 8名"_s));
                   GrabIfAsked(w, u"reserve-free-tables.png"_s);
                   EXPECT_FALSE(Child<QPushButton>(w, u"ReserveButton"_s)->isEnabled());
                   TypeNumber(w, u"RoomNoEdit"_s, 9, true);
                   EXPECT_TRUE(Bars(w).contains(u"8 5 山田"_s));
                   EXPECT_FALSE(Bars(w).contains(u"2 3 定員 6名"_s));
                   auto* reserve = Child<QPushButton>(w, u"ReserveButton"_s);
                   EXPECT_TRUE(reserve->isEnabled());
                   EXPECT_TRUE(reserve->hasFocus());
                   GrabIfAsked(w, u"reserve-accepted.png"_s);
                   reserve->click();
               }});
    EXPECT_TRUE(Prompts->Prompts.empty());
    const TQueryRows rows = TQueryRows::Read(Db(), u"SELECT * FROM \"Reserve\" WHERE \"Rptr\" = 8"_s);
    ASSERT_EQ(rows.Count(), 1);
    EXPECT_EQ(rows.Field(0, u"StartTime"_s).AsDateTime(), At(21, 45));
    EXPECT_EQ(rows.Field(0, u"EndTime"_s).AsDateTime(), At(23, 45));
    EXPECT_EQ(rows.Field(0, u"Persons"_s).AsInteger(), 4);
    EXPECT_EQ(rows.Field(0, u"Name"_s).AsString(), u"山田"_s);
}

// A bar's text ("定員 5名") is drawn whole: the font's line, ascent and descent, fits in the
// bar at every row height the reservation screen and the floor's timeline come to.
TEST(ReserveTimelineTest, TheBarTextFitsInItsBar)
{
    for (int row = 12; row <= 48; ++row)
        EXPECT_LE(QFontMetrics(TReserveTimeline::BarFont(row)).height(), row - 2) << "row height " << row;
}

// A stay under half an hour is refused as the staff reach the guests, and the focus goes back
// to the stay; nothing is offered and nothing written.
TEST_F(ReserveEntryFormTest, AShortStayIsRefusedOnTheWayToTheGuests)
{
    DriveModal([&] { MainScreenServices().ReserveEntry(nullptr); return 0; },
               {[&](QWidget* w) {
                   TypeNumber(w, u"MemberNoEdit"_s, 0, true);
                   EXPECT_TRUE(Child<QLineEdit>(w, u"CommentEdit"_s)->isVisible());
                   TypeNumber(w, u"StayHourEdit"_s, 0);
                   TypeNumber(w, u"StayMinuteEdit"_s, 29);
                   Child<QWidget>(w, u"NsuuEdit"_s)->setFocus();
                   QApplication::processEvents();
                   EXPECT_TRUE(Child<QWidget>(w, u"StayHourEdit"_s)->hasFocus());
                   EXPECT_EQ(Bars(w).filter(u"定員"_s), QStringList());
                   Click(w, u"CloseButton"_s);
               }});
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"滞在予定時間は30分以上指定してください。"_s);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Reserve\""_s), 1);
}

TEST_F(ReserveEntryFormTest, TheCancelDeletesTheChosenReservation)
{
    ASSERT_TRUE(MainScreenServices().ReserveCancel);
    Prompts->Answers = {idYes};
    DriveModal([&] { MainScreenServices().ReserveCancel(nullptr); return 0; },
               {[&](QWidget* w) {
                   EXPECT_EQ(w->windowTitle(), u"予約取消"_s);
                   auto* grid = Child<QTableWidget>(w, u"DBGrid1"_s);
                   ASSERT_EQ(grid->rowCount(), 1);
                   EXPECT_EQ(grid->item(0, 0)->text(), u"2026/08/05 23:30"_s);
                   EXPECT_EQ(grid->item(0, 1)->text(), u"1:30"_s);
                   EXPECT_EQ(grid->item(0, 3)->text(), u"2"_s);
                   Click(w, u"DeleteButton"_s);
                   EXPECT_EQ(grid->rowCount(), 0);
                   Click(w, u"CloseButton"_s);
               }});
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_TRUE(Prompts->Prompts[0].Text.startsWith(u"次の予約を削除しますか？"_s));
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Reserve\""_s), 0);
}

} // namespace
