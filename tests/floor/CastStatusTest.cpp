// The cast status board and a cast's time table without a window: the list and its order, the
// name colours, the head line and the twelve counters read from a floor of three staying
// tables, and the time table's boxes, present-time line and remaining times.

#include "FloorScreenFixture.h"

#include "floor/CastStatus.h"
#include "floor/FloorScreens.h"
#include "floor/TimeTable.h"
#include "model/RoomInfoDataModule.h"

#include <QTableWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

TEST(StatusListTest, FindsGetsAndSortsBusiestFirst)
{
    TStatusList list;
    // Codes 2 and 4 share the value 2, to show what sorting does with equals. Each entry is filled
    // before the next one is added.
    for (const auto& [code, sort] : {std::pair{1, 0}, {2, 2}, {3, 3}, {4, 2}, {5, -1}}) {
        TCastStatus& cast = list.Get(list.AddItem());
        cast.CompanionCode = code;
        cast.SortValue = sort;
    }
    // Find takes a cast's code and returns her index, here 3 for the fourth entry, or -1 when she
    // is not listed.
    EXPECT_EQ(list.Find(4), 3);
    EXPECT_EQ(list.Find(9), -1);
    try {
        // Five entries make 0 to 4 the valid indexes, so 5 is the first one that must throw. The
        // failure line is reached only if it does not.
        list.Get(5);
        ADD_FAILURE() << "an index past the end was handed out";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), u"Indexが範囲を超えています\rTStatusList"_s);
    }
    // The comparison is turned round so that the busiest comes first: value 0 against 2 gives 1,
    // which puts the first argument later.
    EXPECT_EQ(CompareCastStatus(list.Get(0), list.Get(1)), 1);    // smaller sorts later
    EXPECT_EQ(CompareCastStatus(list.Get(2), list.Get(1)), -1);
    EXPECT_EQ(CompareCastStatus(list.Get(1), list.Get(3)), 0);
    list.Sort();
    std::vector<int> order;
    for (int i = 0; i < list.Count(); ++i) order.push_back(list.Get(i).CompanionCode);
    // The values now run 3, 2, 2, 0, -1, and the equal codes 2 and 4 keep the order in which they
    // were added.
    EXPECT_EQ(order, (std::vector<int>{3, 2, 4, 1, 5}));
}

TEST(StatusListTest, NameColoursFollowTheNominatedGuestsServed)
{
    // Each change of colour is met from both sides: up to 0 is grey, 1 green, 2 yellow, and from 3
    // on it stays red, as 7 shows.
    struct { qint64 Sort; QColor Back, Ink; } cases[] = {
        {-1, QColor(192, 192, 192), Qt::black}, {0, QColor(192, 192, 192), Qt::black},
        {1, QColor(0, 128, 0), Qt::white},      {2, QColor(204, 204, 0), Qt::white},
        {3, Qt::red, Qt::white},                {7, Qt::red, Qt::white},
    };
    for (const auto& c : cases) {
        TCastStatus cast;
        cast.SortValue = c.Sort;
        SetNameColors(cast);
        EXPECT_EQ(cast.CompanionNameColor, c.Back) << c.Sort;
        EXPECT_EQ(cast.CompanionNameFontColor, c.Ink) << c.Sort;
    }
}

// Casts 10 to 13 on duty. Table 1: two guests, one nominating cast 10, who has two 本指名 and
// one 延長指名 there. Table 2, with a pending check-out call: cast 11 nominated by two of three
// guests present (本指名 twice, 場内指名 once), a fourth who nominated her has left. Table 3:
// one guest nominating cast 13 (本指名 once). Settled today: cast 13's 同伴.
class CastStatusBoardTest : public TFloorScreenFixture {
protected:
    // Builds the evening in the database first and loads the room module from it afterwards, so
    // the tests read it as the running program would.
    void SetUp() override
    {
        TFloorScreenFixture::SetUp();
        SystemPreset.UpdateTime = QTime(6, 0);
        // The summary class ties a menu item to a kind of nomination. The beer has none, so the
        // one cast 10 sells must not show up in her counters.
        Data()
            .MenuItem({.Code = 501, .Name = u"本指名"_s, .Price = 3000, .CompanionSummaryClass = 1})
            .MenuItem({.Code = 502, .Name = u"延長指名"_s, .Price = 3000, .CompanionSummaryClass = 2})
            .MenuItem({.Code = 503, .Name = u"場内指名"_s, .Price = 2000, .CompanionSummaryClass = 3})
            .MenuItem({.Code = 506, .Name = u"同伴"_s, .Price = 3000, .CompanionSummaryClass = 6})
            .MenuItem({.Code = 600, .Name = u"ビール"_s, .Price = 800});
        CastsOnDuty(10, 4, 501);
        const QDateTime now = TClock::Now();
        // Makes a guest with a single set that nominates one cast with the given menu item.
        const auto nominating = [](int menu, int cast) {
            return TTestGuest{.Sets = {TTestGuestSet{.Nominations = {{menu, cast}}}}};
        };
        Data()
            .Visit({.Rptr = 0, .CheckInTime = now.addSecs(-1800), .Guests = {nominating(501, 10), TTestGuest{}},
                    .Orders = {{.MenuCode = 501, .Quantity = 2, .Tanto = 10}, {.MenuCode = 502, .Tanto = 10},
                               {.MenuCode = 600, .Tanto = 10}}})
            .Visit({.Rptr = 1, .CheckInTime = now.addSecs(-3600), .ReserveTime = 90,
                    .Guests = {nominating(501, 11), nominating(503, 11), TTestGuest{},
                               TTestGuest{.OutTime = now.addSecs(-600), .Sets = {TTestGuestSet{.Nominations = {{501, 11}}}}}},
                    .Orders = {{.MenuCode = 501, .Quantity = 2, .Tanto = 11}, {.MenuCode = 503, .Tanto = 11}}})
            .Visit({.Rptr = 2, .CheckInTime = now.addSecs(-600), .Guests = {nominating(501, 13)},
                    .Orders = {{.MenuCode = 501, .Tanto = 13}}})
            .Uriage({.ReceiptNo = 1, .Rptr = 1, .CheckOutTime = now.addSecs(-7200)})
            .UriageOrder(1, {.MenuCode = 506, .Tanto = 13})
            // The check-in writes the table's number into its row.
            .Execute(u"UPDATE \"RoomInfo\" SET \"RoomNumber\" = \"Rptr\" + 1, \"RoomName\" = 'A' || (\"Rptr\" + 1) WHERE \"Condition\" = 1"_s);
        // The visits were written straight to the database, so the room module has to load them
        // before it can answer for these tables.
        Rooms().LoadRoomInfo(-1);
        Rooms().LoadLateInEarlyOut(-1);
        // This pending call is the board's one warning and the reason why cast 11, who serves at
        // that table, blinks.
        Rooms().SetCheckOutCallConfirm(1, true);
    }
};

TEST_F(CastStatusBoardTest, HeadLineCountersColoursAndOrder)
{
    TCastStatusHead head;
    TStatusList list;
    FillCastStatusBoard(Rooms(), TClock::Now(), head, list);
    // Two guests at table 1, three at table 2 and one at table 3; the fourth guest of table 2 has
    // left and does not count.
    EXPECT_EQ(head.Guests, 6);
    EXPECT_EQ(head.OnDuty, 4);
    // Casts on duty less guests present: 4 - 6 = -2.
    EXPECT_EQ(head.Difference(), -2);
    // One guest nominates cast 10, two nominate cast 11 and one cast 13. That leaves 6 - 4 = 2
    // free guests.
    EXPECT_EQ(head.Nominated, 4);
    EXPECT_EQ(head.Free(), 2);
    EXPECT_EQ(head.Warnings, 1);

    ASSERT_EQ(list.Count(), 4);
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) order.push_back(list.Get(i).CompanionCode);
    // Cast 11 serves three nominations, 10 two, 13 one, 12 none.
    EXPECT_EQ(order, (std::vector<int>{11, 10, 13, 12}));

    const TCastStatus& busiest = list.Get(0);
    EXPECT_EQ(busiest.SortValue, 3);
    EXPECT_EQ(busiest.CompanionNameColor, QColor(Qt::red));
    EXPECT_TRUE(busiest.IsBlink);
    // Counters come in pairs, the settled one before the current one. Her two 本指名 now being served
    // stand at index 3 and the 場內指名 at index 7; together they make the sort value 3.
    EXPECT_EQ(busiest.Counters(), (std::array<int, 12>{0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0}));

    // Her 本指名 at a table where she is extended counts as done, not as serving.
    const TCastStatus& extended = list.Get(1);
    EXPECT_EQ(extended.SortValue, 2);
    EXPECT_EQ(extended.CompanionNameColor, QColor(204, 204, 0));
    EXPECT_FALSE(extended.IsBlink);
    // The two 本指名 have moved to the settled side at index 2, and the current 延長指名 stands at index
    // 5.
    EXPECT_EQ(extended.Counters(), (std::array<int, 12>{0, 0, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0}));

    // Index 0 is the 同伴 from today's settled receipt, index 3 the 本指名 now at table 3. The name is
    // green, the colour of one, so the settled entry does not make her look busier.
    EXPECT_EQ(list.Get(2).Counters(), (std::array<int, 12>{1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(list.Get(2).CompanionNameColor, QColor(0, 128, 0));

    const TCastStatus& idle = list.Get(3);
    EXPECT_EQ(idle.CompanionNameColor, QColor(192, 192, 192));
    // Columns 0 and 1 hold the mark and the name. From column 2 on, a cast with nothing to show
    // has blank cells and no zeros.
    for (int column = 2; column < CastStatusColumns; ++column)
        EXPECT_TRUE(CastStatusCell(idle, column).Text.isEmpty()) << column;
}

TEST_F(CastStatusBoardTest, RowCellsShowTheMarkAndFullWidthCounters)
{
    TCastStatusHead head;
    TStatusList list;
    FillCastStatusBoard(Rooms(), TClock::Now(), head, list);
    const TCastStatus& cast = list.Get(1);   // cast 10
    EXPECT_EQ(CastStatusCell(cast, 0).Text, u"Ｔ"_s);
    EXPECT_EQ(CastStatusCell(cast, 1).Text, u"キャスト10"_s);
    EXPECT_EQ(CastStatusCell(cast, 1).Background, QColor(204, 204, 0));
    // The red mark in column 2 belongs to casts that blink: cast 11 has it, while the same cell of
    // cast 10 is empty.
    EXPECT_EQ(CastStatusCell(list.Get(0), 2).Text, u"●"_s);
    EXPECT_EQ(CastStatusCell(list.Get(0), 2).Ink, QColor(Qt::red));
    EXPECT_TRUE(CastStatusCell(cast, 2).Text.isEmpty());
    // Counter i is shown in column i + 3, so index 2 is here in column 5 and index 5 in column 8.
    EXPECT_EQ(CastStatusCell(cast, 5).Text, u"２"_s);           // 本指名, settled side
    // An invalid colour means that the cell asks for no background of its own; only the current
    // side is coloured here.
    EXPECT_FALSE(CastStatusCell(cast, 5).Background.isValid());
    EXPECT_EQ(CastStatusCell(cast, 8).Text, u"１"_s);           // 延長指名 now, on aqua
    EXPECT_EQ(CastStatusCell(cast, 8).Background, QColor(0, 255, 255));
    EXPECT_EQ(CastStatusCell(cast, 8).Align, Qt::AlignRight | Qt::AlignVCenter);
}

TEST_F(CastStatusBoardTest, TimeTableOfACastListsHerNominatingTables)
{
    const QDateTime now = TClock::Now();
    const TTimeTable table = BuildTimeTable(Rooms().TimeTableQuery(11), now);
    // Several guests at table 2 nominate her, yet the table makes one row.
    ASSERT_EQ(table.Rows.size(), 1u);
    EXPECT_EQ(table.Rows[0].TableNo, 2);
    EXPECT_EQ(table.Rows[0].StartTime, now.addSecs(-3600));
    // The stay is planned for 90 minutes and 60 have passed, which leaves 30. The whole 90 minutes
    // make 18 units of five.
    EXPECT_EQ(table.Rows[0].RemainTime, 30);
    EXPECT_EQ(table.Units, 18);
    // Cast 12 is on duty but nobody nominates her, so her table is empty.
    EXPECT_TRUE(BuildTimeTable(Rooms().TimeTableQuery(12), now).Rows.empty());
}

// "稼動" on the floor screen: the board shows the head line and the casts busiest first; a
// double click on the busiest cast's "Ｔ" opens her time table.
TEST_F(CastStatusBoardTest, TheBoardAndATimeTableOnScreen)
{
    // Puts the real screens into the services, so the call below opens the board itself and not a
    // test handler.
    RegisterFloorScreens(MainScreenServices(), Modules());
    ASSERT_TRUE(MainScreenServices().CastStatusBoard);
    // The steps follow the window in front: the board, the time table above it, then the board
    // again once the time table has closed.
    DriveModal([&] { MainScreenServices().CastStatusBoard(nullptr); return 0; },
               {[&](QWidget* w) {
                    EXPECT_EQ(w->windowTitle(), u"稼動状況"_s);
                    EXPECT_EQ(Child<QLabel>(w, u"HeadLabel"_s)->text(),
                              u"滞在客数 6　出勤数 4　差 -2　指名客数 4　フリー客数 2　警告 1"_s);
                    auto* grid = Child<QTableWidget>(w, u"StringGrid1"_s);
                    ASSERT_EQ(grid->rowCount(), 4);
                    EXPECT_EQ(grid->item(0, 1)->text(), u"キャスト11"_s);
                    EXPECT_EQ(grid->item(0, 1)->background().color(), QColor(Qt::red));
                    EXPECT_EQ(grid->item(0, 2)->text(), u"●"_s);
                    EXPECT_EQ(grid->currentColumn(), 1);
                    grid->setCurrentCell(0, 0);   // the pointer on her "Ｔ"
                    GrabIfAsked(w, u"cast-status-board.png"_s);
                    const QRect cell = grid->visualItemRect(grid->item(0, 0));
                    // The clicks are queued and run after this step has returned. The double click
                    // opens a modal window and would not come back until that closes, so made
                    // directly it would keep the next step from being reached.
                    QTimer::singleShot(0, grid, [grid, cell] {
                        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                    });
                },
                [&](QWidget* w) {
                    EXPECT_EQ(w->windowTitle(), u"テーブル状況"_s);
                    auto* grid = Child<QTableWidget>(w, u"StringGrid1"_s);
                    EXPECT_EQ(grid->rowCount(), 1);
                    EXPECT_EQ(grid->item(0, 2)->text(), u"00:30"_s);
                    GrabIfAsked(w, u"cast-time-table.png"_s);
                    Click(w, u"CloseButton"_s);
                },
                [&](QWidget* w) {
                    EXPECT_EQ(w->windowTitle(), u"稼動状況"_s);   // back on the board
                    Click(w, u"CloseButton"_s);
                }});
}

// Builds a row from its table number, the table's check-in, the guest's own time of coming and the
// planned minutes. A null guest time means that the check-in counts as the start.
TTimeTableRow Row(int number, const QDateTime& checkIn, const QDateTime& in, int reserve)
{
    return {number, u"T%1"_s.arg(number), checkIn, in, reserve};
}

TEST(TimeTableTest, BoxesOfFiveMinutesFromTheEarliestStart)
{
    const QDateTime nine(QDate(2026, 8, 5), QTime(21, 0));
    const QDateTime now = nine.addSecs(30 * 60);
    // Table 1 from 21:00 for an hour; table 2's guest came at 21:10 for 7 minutes; table 3 has
    // no planned stay.
    const TTimeTable table = BuildTimeTable(
        {Row(1, nine, {}, 60), Row(2, nine.addSecs(-3600), nine.addSecs(600), 7), Row(3, nine.addSecs(900), {}, 0)}, now);
    // Table 2 was checked in at 20:00, but its guest came at 21:10 and that time counts, so 21:00
    // is the earliest start.
    EXPECT_EQ(table.StartDT, nine);
    // The ends are 22:00 for table 1 and 21:17 for table 2, and the later one closes the table.
    // The 60 minutes between make 12 units.
    EXPECT_EQ(table.EndDT, nine.addSecs(3600));
    EXPECT_EQ(table.Units, 12);
    const int width = FiveMinuteWidth(606, table.Units);
    // 606 pixels over 12 units would be 50.5; the width is cut to whole pixels.
    EXPECT_EQ(width, 50);

    const std::vector<TTimeTableBox> hour = TimeTableBoxes(table.Rows[0], table.StartDT, width);
    ASSERT_EQ(hour.size(), 12u);
    // Box n starts at 2 + 50n and is 49 wide, which leaves one pixel free before the next.
    EXPECT_EQ(hour[0].Left, 2);
    EXPECT_EQ(hour[1].Left, 52);
    EXPECT_EQ(hour[11].Width, 49);
    const std::vector<TTimeTableBox> seven = TimeTableBoxes(table.Rows[1], table.StartDT, width);
    // Seven minutes are one full box and a shorter one for the remaining two minutes, 49 * 2 / 5 =
    // 19 pixels wide. The first starts ten minutes in, at 102.
    ASSERT_EQ(seven.size(), 2u);
    EXPECT_EQ(seven[0].Left, 2 + 10 * 50 / 5);
    EXPECT_EQ(seven[1].Width, 49 * 2 / 5);        // the last two minutes
    EXPECT_TRUE(TimeTableBoxes(table.Rows[2], table.StartDT, width).empty());

    EXPECT_EQ(PresentTimeX(table, now, width), 2 + 30 * 50 / 5);
    // At 23:00 the present time lies past the table's end at 22:00, so there is no line to draw.
    EXPECT_EQ(PresentTimeX(table, nine.addSecs(2 * 3600), width), std::nullopt);
}

TEST(TimeTableTest, RemainingTimeIsTheDistanceToThePlannedEnd)
{
    const QDateTime now(QDate(2026, 8, 5), QTime(23, 0));
    // Each stay began at 21:00. With 150 minutes it ends at 23:30, 30 ahead; with 100 it ended at
    // 22:40, 20 ago; with 28 hours 1560 minutes remain, and the text counts on past 24 hours.
    struct { int Reserve; int Minutes; QString Text; const char* Why; } cases[] = {
        {150, 30, u"00:30"_s, "ends at 23:30"},
        {100, 20, u"00:20"_s, "ran 20 minutes past its end: shown positive"},
        {28 * 60, 26 * 60, u"26:00"_s, "more than a day ahead keeps counting hours"},
    };
    for (const auto& c : cases) {
        const TTimeTable table = BuildTimeTable({Row(1, now.addSecs(-2 * 3600), {}, c.Reserve)}, now);
        EXPECT_EQ(table.Rows[0].RemainTime, c.Minutes) << c.Why;
        EXPECT_EQ(RemainTimeText(table.Rows[0].RemainTime), c.Text) << c.Why;
    }
    // Even without rows the table spans one unit, so a width worked out from Units has something
    // to divide by.
    EXPECT_EQ(BuildTimeTable({}, now).Units, 1);
}

} // namespace
