// The floor screen as the staff use it: started through the program's own creation steps on
// a database of its own, driven by keys and clicks with the clock pinned.
#include "app/ReigaiDataModule.h"
#include "app/SocketDataModule.h"
#include "app/SystemPresetDataModule.h"
#include "app/controls/EditNumX.h"
#include "floor/FloorLayout.h"
#include "floor/FrontSaleForm.h"
#include "floor/RoomForm.h"
#include "masters/RoomPresetForm.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "reports/ReportScreens.h"
#include "app/MinuteWorkPause.h"
#include "platform/JapaneseText.h"
#include "startup/AppMainForm.h"
#include "startup/BusinessClose.h"
#include "startup/EndQueryDialog.h"
#include "startup/MainClock.h"
#include "startup/MainStatusBar.h"
#include "startup/OperationMenuForm.h"
#include "support/FirebirdServer.h"
#include "support/ModalDriver.h"
#include "support/RecordedPrompts.h"
#include "support/SchemaFixture.h"
#include "support/ScreenFixture.h"
#include "support/StartupEnvironment.h"
#include "support/TestDataBuilder.h"
#include "support/WaitUntil.h"

#include <QCheckBox>
#include <algorithm>
#include <QDir>
#include <QFontInfo>
#include <QFile>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// A Wednesday evening in business hours (the day changes at 6:00).
const QDateTime Evening(QDate(2026, 8, 5), QTime(21, 30, 15));

class FloorScreenTest : public TStartupEnvironment {
protected:
    void SetUp() override
    {
        TStartupEnvironment::SetUp();
        PlaceDatabase(TSchemaFixture::TemplatePath());
        MainScreenServices() = {};
        TClock::Pin(Evening);
    }

    void TearDown() override
    {
        if (Main && Main->isVisible()) Main->CloseQuietly();
        Main = nullptr;
        // The registered screens hold forms made ahead on the modules: they go first.
        MainScreenServices() = {};
        while (!FModules.empty()) FModules.pop_back();
        FSet.reset();
        FDataBase.reset();
        MainScreenServices() = {};
        LocalPreset = {};
        SystemPreset = {};
        TClock::Release();
        TStartupEnvironment::TearDown();
    }

    // Rows written before the program starts, as another day left them.
    TTestDataBuilder Before()
    {
        if (!FBeforeDb) {
            FBeforeDb = std::make_unique<TDatabase>();
            FBeforeDb->Attach(DefaultDatabase());
        }
        return TTestDataBuilder(*FBeforeDb);
    }
    // n tables A1.. with four seats each.
    void Tables(int n)
    {
        for (int i = 0; i < n; ++i)
            Before().Room({.Rptr = i, .Number = i + 1, .Name = u"A%1"_s.arg(i + 1), .Capacity = 4});
    }

    // Tables A1 and A2, a seat charge of 3,000 a guest for the first hour every day, and
    // table A1 in use since the evening with two beers of 800.
    void TableZeroInUseSinceTheEvening()
    {
        Tables(2);
        Before()
            .ChargeMode(1, u"通常"_s)
            .ChargeZone(1, 1, 0)
            .ChargeRank({.ModeNo = 1, .ZoneNo = 1, .RankNo = 1, .BaseTime = 60, .BasePersonCharge = 3000})
            .MenuItem({.Code = 100, .Name = u"ビール"_s, .Price = 800, .UriageCode = 10})
            .Visit({.Rptr = 0, .CheckInTime = Evening, .Orders = {{.MenuCode = 100, .Quantity = 2, .Price = 800}}});
        for (int week = 0; week <= 8; ++week) Before().WeekMode(week, 1);
    }

    // How the floor screen comes up: shown and activated, as under a window manager; shown
    // only, as on a kiosk's bare X server, where nothing activates it until someone clicks;
    // or not even shown yet (the test shows it).
    enum class TShown { Activated, NeverActivated, NotShown };

    // The program's start with the clock pinned at `at`: the database module, every creation
    // step in its order, the floor screen shown and activated with its timer held (the tests
    // tick it).
    void Start(const QDateTime& at = Evening, TShown shown = TShown::Activated)
    {
        FBeforeDb.reset();
        TClock::Pin(at);
        FDataBase = std::make_unique<TDataBaseModule>(CommandLine, Services());
        ASSERT_FALSE(FDataBase->DontStartup());
        FSet = std::make_unique<TDataModules>(FDataBase->Database(), StandardModulesSettings(*FDataBase));
        for (const TCreationStep& step : StandardCreationSteps(*FSet)) {
            TCreatedModule created = step.Create();
            if (auto* form = qobject_cast<TAppMainForm*>(created.Form); form && !Main) Main = form;
            FModules.push_back(std::move(created));
        }
        ASSERT_NE(Main, nullptr);
        if (WithScreens) RegisterStandardScreens(MainScreenServices(), FReports, *FSet);
        if (shown == TShown::NotShown) return;
        if (shown == TShown::Activated) {
            ShowActive(*Main);
        } else {
            FNoWindowManager.Watch(Main);
            Main->show();
            QCoreApplication::processEvents();
        }
        Main->MainClock().Stop();
    }

    TTestDataBuilder Data() { return TTestDataBuilder(DataBaseModule().Database()); }
    TDataModules& Modules() { return *FSet; }
    TRoomInfoDataModule& Rooms() { return FSet->Rooms(); }

    QStringList Reigai()
    {
        QStringList rows;
        TTransaction tr(DataBaseModule().Database());
        TQuery q(tr, u"SELECT \"Code\", \"Memo\" FROM \"Reigai\" ORDER BY \"SerialNo\""_s);
        q.Open();
        while (q.Next()) rows << QString::number(q.Field(0).AsInteger()) + u' ' + q.Field(1).AsString();
        tr.Commit();
        return rows;
    }

    // The program's start has been recorded (audit code 1).
    bool Started()
    {
        const QStringList rows = Reigai();
        return std::any_of(rows.begin(), rows.end(), [](const QString& row) { return row.startsWith(u"1 "_s); });
    }

    // Ticks the main clock once a second from now until `to`.
    void TickUntil(const QDateTime& to)
    {
        while (TClock::Now() < to) {
            TClock::Advance(1000);
            Main->MainClock().Tick();
        }
    }

    void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Main, Qt::Key(key), modifiers);
    }
    void Keypad(int n)
    {
        auto* edit = Child<TEditNumX>(Main, u"EditNumX1"_s);
        edit->setFocus();
        QTest::keyClicks(edit, QString::number(n));
        QTest::keyClick(edit, Qt::Key_Return);
    }

    TAppMainForm* Main = nullptr;
    // The program's command line (a terminal-mode word may follow).
    QStringList CommandLine{u"TEST"_s};
    // Start registers every subsystem's screens, as the program does.
    bool WithScreens = false;
    TReportScreens& Reports() { return FReports; }

private:
    // Swallows every activation of the watched window, as a bare X server never gives one.
    struct TNoWindowManager : QObject {
        QPointer<QWidget> Window;
        void Watch(QWidget* window)
        {
            Window = window;
            qApp->installEventFilter(this);
        }
        ~TNoWindowManager() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* e) override
        {
            return watched == Window && (e->type() == QEvent::WindowActivate || e->type() == QEvent::ActivationChange);
        }
    };

    TNoWindowManager FNoWindowManager;
    TReportScreens FReports;
    std::unique_ptr<TDatabase> FBeforeDb;
    std::unique_ptr<TDataBaseModule> FDataBase;
    std::unique_ptr<TDataModules> FSet;
    std::vector<TCreatedModule> FModules;
    TScreenGuard FScreen;
};

// ---- Layout rules

struct TGridCase {
    const char* Name;
    int RoomLayout;
    int Rows, Columns;
};
class RoomLayoutGridTest : public ::testing::TestWithParam<TGridCase> {};

TEST_P(RoomLayoutGridTest, GivesTheGridOfTheSetting)
{
    const TGridCase& c = GetParam();
    const TFloorGrid grid = RoomLayoutGrid(c.RoomLayout);
    EXPECT_EQ(grid.Rows, c.Rows);
    EXPECT_EQ(grid.Columns, c.Columns);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RoomLayoutGridTest,
                         ::testing::Values(TGridCase{"Smallest", 0, 5, 6}, TGridCase{"ThreeBySeven", 2, 6, 7},
                                           TGridCase{"Largest", 9, 12, 20},
                                           // an unknown value must not leave the floor without tiles
                                           TGridCase{"Unknown", 10, 5, 6}, TGridCase{"Negative", -1, 5, 6}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FloorLayoutTest, TilesFillCellsRowByRowAndLoungeButtonsSpreadEvenly)
{
    const QSize area(600, 500);
    // 5 × 6: cells of 100 × 100; position 7 is the second cell of the second row.
    EXPECT_EQ(TileRect(area, RoomLayoutGrid(0), 7), QRect(100, 100, 100, 100));
    // height 500/13 = 38, width 600×4/51 = 47, gap (600 − 470)/11 = 11.
    EXPECT_EQ(LoungeButtonRect(area, 0), QRect(11, (500 - 38) / 2, 47, 38));
    EXPECT_EQ(LoungeButtonRect(area, 9).right(), 11 + 9 * 58 + 47 - 1);
    EXPECT_EQ(StatusClockText(QDateTime(QDate(2024, 8, 5), QTime(23, 59, 30))), u"2024/08/05 (月) 23:59"_s);
}

// ---- The tiles

TEST_F(FloorScreenTest, TilesStopAtTheFirstTableWithoutNumber)
{
    Tables(5);
    Before().Room({.Rptr = 6, .Number = 7, .Name = u"X"_s});
    Start();
    EXPECT_EQ(Main->RoomCount(), 5);
    EXPECT_EQ(Main->LastRoomIndex(), 4);
    // The model's floor loops end at the last tile.
    EXPECT_EQ(Rooms().Events().LastRoomIndex(), 4);
    // 5 × 6 grid: tile 1 sits right of tile 0 with the same size.
    const QRect first = Main->GetRoomForm(0)->geometry(), second = Main->GetRoomForm(1)->geometry();
    EXPECT_EQ(second.left(), first.right() + 1);
    EXPECT_EQ(second.size(), first.size());
    EXPECT_TRUE(Main->windowTitle().startsWith(u"CLUB管理システム  Ver"_s));
}

// More tables than the grid has cells: the tiles beyond it are hidden, and make none of their
// elements (a start's floor of 128 tables has 30 cells). Once a larger grid gives them cells
// they show, laid out for their cell, with their table as it stands.
TEST_F(FloorScreenTest, ATableBeyondTheGridShowsOnceTheGridHasItsCell)
{
    Tables(32);   // the 5 × 6 grid has 30 cells
    Before().Visit({.Rptr = 31, .CheckInTime = Evening.addSecs(-600)});
    Start();
    EXPECT_TRUE(Main->GetRoomForm(29)->isVisible());
    EXPECT_FALSE(Main->GetRoomForm(30)->isVisible());
    EXPECT_FALSE(Main->GetRoomForm(31)->isVisible());
    EXPECT_TRUE(Main->GetRoomForm(31)->findChildren<QWidget*>().isEmpty());

    LocalPreset.RoomLayout = 1;   // 5 × 8
    Rooms().ReloadRoomPreset();
    const TRoomForm* tile = Main->GetRoomForm(31);
    ASSERT_TRUE(tile->isVisible());
    EXPECT_TRUE(tile->parentWidget()->rect().contains(tile->geometry()));
    EXPECT_EQ(tile->RoomPanel->geometry(), tile->rect());
    EXPECT_EQ(tile->RoomNumber->font().pixelSize(), Main->GetRoomForm(0)->RoomNumber->font().pixelSize());
    EXPECT_TRUE(tile->Person->text().contains(u'2') || tile->Person->text().contains(u"２"_s))
        << tile->Person->text().toStdString();
}

TEST_F(FloorScreenTest, ACheckInThroughTheModelShowsOnItsTile)
{
    Tables(3);
    Start();
    TRoomInfo info;
    info.CheckInTime = TClock::Now();
    info.CheckOutTime = info.CheckInTime;
    info.ReserveTime = 60;
    info.Person = 2;
    TLateInEarlyOutList guests;
    guests.AddItem(info.CheckInTime, QDateTime(), 0);
    guests.AddItem(info.CheckInTime, QDateTime(), 0);
    const QString before = Main->GetRoomForm(1)->Person->text();
    Rooms().SetRoomCheckIn(1, info, guests);
    EXPECT_NE(Main->GetRoomForm(1)->Person->text(), before);
    EXPECT_TRUE(Main->GetRoomForm(1)->Person->text().contains(u'2') || Main->GetRoomForm(1)->Person->text().contains(u"２"_s))
        << Main->GetRoomForm(1)->Person->text().toStdString();
}

// A new database shows an empty floor. The table master names and places ten tables, and
// after the saves the floor shows their ten tiles in their cells.
TEST_F(FloorScreenTest, TheTableMasterNamesTenTablesAndTheFloorShowsTheirTiles)
{
    Start();
    EXPECT_EQ(Main->RoomCount(), 0) << "every table of a new database is unnamed";
    TRoomPresetForm form(DataBaseModule().Database(), Modules().RoomPresets(), Rooms(), Modules().Find<TSocketDataModule>(),
                         Main);
    DriveModal([&] { return form.Execute(); }, {[](QWidget* w) {
                   auto* grid = Child<QTableView>(w, u"DBGrid1"_s);
                   auto type = [w](const QString& field, const QString& text) {
                       auto* edit = Child<QLineEdit>(w, field);
                       edit->setFocus();
                       edit->selectAll();
                       QTest::keyClick(edit, Qt::Key_Backspace);
                       QTest::keyClicks(edit, text);
                   };
                   for (int i = 0; i < 10; ++i) {
                       const QModelIndex row = grid->model()->index(i, 0);
                       QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(row).center());
                       type(u"RoomNumberEdit"_s, QString::number(i + 1));
                       type(u"RoomNameEdit"_s, u"A"_s + QString::number(i + 1));
                       // Two rows of five, the second two rows below the first.
                       type(u"DisplayPointerEdit"_s, QString::number(i < 5 ? 6 + i : 13 + i));
                       QTest::mouseClick(Child<QPushButton>(w, u"ExecButton"_s), Qt::LeftButton);
                   }
                   QTest::mouseClick(Child<QPushButton>(w, u"CloseButton"_s), Qt::LeftButton);
               }});
    ASSERT_EQ(Main->RoomCount(), 10);
    EXPECT_EQ(Rooms().Events().LastRoomIndex(), 9);
    EXPECT_EQ(Main->GetRoomForm(9)->RoomNumber->text(), u"10"_s);
    EXPECT_TRUE(Main->GetRoomForm(9)->isVisible());
    // 5 × 6 cells: tile 0 at the start of the second row (cell 6), tile 1 (cell 7) right of
    // it, tile 5 (cell 18) two rows below it.
    const QRect first = Main->GetRoomForm(0)->geometry();
    EXPECT_EQ(first.topLeft(), QPoint(0, first.height()));
    EXPECT_EQ(Main->GetRoomForm(1)->geometry().left(), first.right() + 1);
    EXPECT_EQ(Main->GetRoomForm(5)->geometry().topLeft(), first.topLeft() + QPoint(0, 2 * first.height()));
}

// ---- Keys

TEST_F(FloorScreenTest, SpaceCyclesWhatTheTilesShow)
{
    Tables(2);
    Start();
    EXPECT_EQ(Main->StatusBar().Text(1), u"会員氏名"_s);
    for (const QString& caption : {u"会員番号"_s, u"精算予定"_s, u"料金ランク"_s, u"来店時刻"_s, u"請求金額"_s,
                                   u"滞在時間"_s, u"会員氏名"_s}) {
        PressKey(Qt::Key_Space);
        EXPECT_EQ(Main->StatusBar().Text(1), caption);
    }
}

TEST_F(FloorScreenTest, KeypadZeroTogglesTheTimelineAndAlwaysLeadsBackToTheTables)
{
    Tables(2);
    Start();
    Keypad(0);
    EXPECT_EQ(Main->ScreenMode(), smReserve);
    EXPECT_TRUE(Child<QWidget>(Main, u"PaintBox1"_s)->isVisible());
    EXPECT_FALSE(Main->GetRoomForm(0)->isVisible());
    Keypad(0);
    EXPECT_EQ(Main->ScreenMode(), smKaraoke);
    // From the lounge view the keypad returns to the tables, not to the timeline.
    Main->SetScreenMode(smLounge);
    EXPECT_TRUE(Child<QPushButton>(Main, u"LoungeButton1000"_s)->isVisible());
    Keypad(0);
    EXPECT_EQ(Main->ScreenMode(), smKaraoke);
    EXPECT_TRUE(Main->GetRoomForm(0)->isVisible());
}

TEST_F(FloorScreenTest, CommandsWithoutTheirScreensStayDisabled)
{
    Tables(1);
    Start();
    for (int n = 1; n <= 11; ++n)
        EXPECT_FALSE(Child<QToolButton>(Main, u"SpeedButton%1"_s.arg(n))->isEnabled()) << n;
    EXPECT_TRUE(Child<QToolButton>(Main, u"SpeedButton12"_s)->isEnabled());
    // Pressing F2 with no check-in screen does nothing (and does not crash).
    PressKey(Qt::Key_F2);
}

TEST_F(FloorScreenTest, ARegisteredActionPanelRunsWithTheOtherButtonsHeld)
{
    Tables(1);
    std::vector<std::pair<TEntryStatus, bool>> calls;
    MainScreenServices().ActionPanel = [&](QWidget* owner, TEntryStatus status) {
        auto* main = static_cast<TAppMainForm*>(owner);
        calls.emplace_back(status, Child<QToolButton>(main, u"SpeedButton6"_s)->isEnabled());
    };
    Start();
    PressKey(Qt::Key_F5);
    Keypad(6);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, esCheckout);
    EXPECT_EQ(calls[1].first, esOrder);
    EXPECT_FALSE(calls[0].second);
    EXPECT_TRUE(Child<QToolButton>(Main, u"SpeedButton6"_s)->isEnabled());
}

// ---- The table popup menu

struct TPopupCase {
    const char* Name;
    TRoomCondition Condition;
    QStringList Visible;
};
class FloorPopupTest : public FloorScreenTest, public ::testing::WithParamInterface<TPopupCase> {};

TEST_P(FloorPopupTest, OffersWhatTheTableAllows)
{
    const TPopupCase& c = GetParam();
    Tables(1);
    if (c.Condition == rcStaying) Before().Visit({.Rptr = 0, .CheckInTime = Evening.addSecs(-600)});
    else Before().Row(u"RoomInfo"_s, {{u"Rptr"_s, 0}, {u"Condition"_s, int(c.Condition)}}, {u"Rptr"_s});
    Start();
    std::unique_ptr<QMenu> menu = Main->RoomPopupMenu(0);
    ASSERT_NE(menu, nullptr);
    QStringList visible;
    for (QAction* a : menu->actions())
        if (a->isVisible()) visible << a->text();
    EXPECT_EQ(visible, c.Visible);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, FloorPopupTest,
    ::testing::Values(TPopupCase{"Vacant", rcVacant, {u"もどる"_s, u"来店"_s, u"待機開始"_s}},
                      TPopupCase{"Staying", rcStaying,
                                 {u"もどる"_s, u"延長"_s, u"精算"_s, u"オーダー入力"_s, u"変更"_s, u"来店取消"_s}},
                      TPopupCase{"Maintenance", rcMaintenance, {u"もどる"_s, u"待機終了"_s}},
                      TPopupCase{"AfterCheck", rcAfterCheck, {u"もどる"_s, u"退席"_s}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FloorScreenTest, PopupStartsAndEndsMaintenanceThroughTheModel)
{
    Tables(1);
    Start();
    std::unique_ptr<QMenu> menu = Main->RoomPopupMenu(0);
    for (QAction* a : menu->actions())
        if (a->text() == u"待機開始"_s) a->trigger();
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcMaintenance);
    menu = Main->RoomPopupMenu(0);
    for (QAction* a : menu->actions())
        if (a->text() == u"待機終了"_s) a->trigger();
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcVacant);
}

// ---- Clock and minute work

TEST_F(FloorScreenTest, TheMinuteWorkRecalculatesBillsOnlyWhileTilesShowThem)
{
    TableZeroInUseSinceTheEvening();
    Start(QDateTime(Evening.date(), QTime(21, 59, 57)));
    TickUntil(QDateTime(Evening.date(), QTime(22, 0, 1)));
    // Showing member names, the minute passed without a bill.
    EXPECT_EQ(Main->Display().BilledAmounts[0], Currency());
    EXPECT_EQ(Main->StatusBar().Text(3), u"2026/08/05 (水) 22:00"_s);

    // Five presses to "請求金額": the first recalculation is the key's own.
    for (int i = 0; i < 5; ++i) PressKey(Qt::Key_Space);
    ASSERT_EQ(Main->Display().RoomDisplayItem, rdBilledAmount);
    const Currency shown = Main->Display().BilledAmounts[0];
    EXPECT_GE(shown, Currency(1600));
    // An order arrives; the next minute's work takes it into the amount shown.
    Data().Order({.Rptr = 0, .MenuCode = 100, .Quantity = 1, .Price = 800});
    TickUntil(QDateTime(Evening.date(), QTime(22, 1, 1)));
    const Currency next = Main->Display().BilledAmounts[0];
    EXPECT_GE(next, shown + Currency(800));
    // A dialog that holds the recalculation: the minute passes without it.
    Main->ZeroSecondEnabled = false;
    Data().Order({.Rptr = 0, .MenuCode = 100, .Quantity = 1, .Price = 800});
    TickUntil(QDateTime(Evening.date(), QTime(22, 2, 1)));
    EXPECT_EQ(Main->Display().BilledAmounts[0], next);

}

// A screen that holds the minute work paused (order entry, check-in) keeps the minute's bill
// recalculation off: a minute passes while another terminal's order arrives and the amount
// shown stays; the first minute after the pause ended takes the order into the amount.
TEST_F(FloorScreenTest, TheMinuteWorkWaitsWhileAScreenHoldsItPaused)
{
    TableZeroInUseSinceTheEvening();
    Start(QDateTime(Evening.date(), QTime(21, 59, 57)));
    for (int i = 0; i < 5; ++i) PressKey(Qt::Key_Space);
    ASSERT_EQ(Main->Display().RoomDisplayItem, rdBilledAmount);
    const Currency shown = Main->Display().BilledAmounts[0];
    {
        TMinuteWorkPause pause;
        Data().Order({.Rptr = 0, .MenuCode = 100, .Quantity = 3, .Price = 800});
        TickUntil(QDateTime(Evening.date(), QTime(22, 0, 1)));
        EXPECT_EQ(Main->Display().BilledAmounts[0], shown) << "recalculated while paused";
    }
    TickUntil(QDateTime(Evening.date(), QTime(22, 1, 1)));
    EXPECT_GE(Main->Display().BilledAmounts[0], shown + Currency(3 * 800));
}

TEST(MainClockTest, NewMinuteOnlyAtTheBoundaryAndBeepsEveryFourthSecondOfACall)
{
    TPinnedClock pin(QDateTime(QDate(2026, 8, 5), QTime(10, 56, 58)));
    QStringList seen;
    bool calling = false;
    TMainClockWork work;
    work.NewMinute = [&](const QDateTime& now, const QDate&) { seen << now.toString(u"HH:mm:ss"_s); };
    work.TimeServer = [] { return std::optional<QDateTime>(QDateTime(QDate(2026, 8, 5), QTime(10, 57, 30))); };
    work.SetClock = [&](const QDateTime& at) {
        seen << u"set "_s + at.toString(u"HH:mm:ss"_s);
        return true;
    };
    work.BroadcastClock = [&] { seen << u"broadcast"_s; };
    work.CheckOutCallPending = [&] { return calling; };
    work.Beep = [&] { seen << u"beep "_s + TClock::Time().toString(u"ss"_s); };
    TMainClock clock(work, {stStandAlone, false, true});
    clock.Tick();   // the first tick never counts as a new minute
    TClock::Advance(1000);
    clock.Tick();
    TClock::Advance(1000);
    clock.Tick();   // 10:57:00: the minute work, then the time server at minute 57
    calling = true;
    for (int i = 0; i < 4; ++i) {
        TClock::Advance(1000);
        clock.Tick();   // 01 to 04: one beep at 04
    }
    EXPECT_EQ(seen, (QStringList{u"10:57:00"_s, u"set 10:57:30"_s, u"beep 04"_s}));
}

TEST(MainClockTest, AServerPassesItsClockEveryFifthMinuteAndAClientNeverSetsIts)
{
    for (const TSystemType role : {stServer, stClient}) {
        TPinnedClock pin(QDateTime(QDate(2026, 8, 5), QTime(10, 54, 59)));
        QStringList seen;
        TMainClockWork work;
        work.TimeServer = [] { return std::optional<QDateTime>(TClock::Now()); };
        work.SetClock = [&](const QDateTime&) {
            seen << u"set"_s;
            return true;
        };
        work.BroadcastClock = [&] { seen << u"broadcast "_s + TClock::Time().toString(u"mm"_s); };
        TMainClock clock(work, {role, false, true});
        clock.Tick();
        for (int i = 0; i < 180; ++i) {   // to 10:57:59
            TClock::Advance(1000);
            clock.Tick();
        }
        const QStringList expected = role == stServer ? QStringList{u"broadcast 55"_s, u"set"_s} : QStringList{};
        EXPECT_EQ(seen, expected) << int(role);
    }
}

// The floor of a server terminal and of a client on a database server that goes away for a
// few minutes and comes back.
class FloorOnServerTest : public FloorScreenTest, public ::testing::WithParamInterface<TSystemType> {
protected:
    static void SetUpTestSuite() { Firebird = std::make_unique<TFirebirdServer>(); }
    static void TearDownTestSuite() { Firebird.reset(); }
    void SetUp() override
    {
        FloorScreenTest::SetUp();
        ASSERT_TRUE(Firebird->Running() || Firebird->Start()) << Firebird->Error().toStdString();
        WriteSetting(u"DatabaseName"_s, Firebird->ConnectionString(DefaultDatabase()));
        WriteSetting(u"SystemType"_s, int(GetParam()));
        WriteSetting(u"ServerAddress"_s, u"127.0.0.1"_s);
        WriteSetting(u"AutoTimeAdjust"_s, false);
    }
    // The boxes on screen that say the database is out of reach.
    static int ConnectionLostBoxes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QString text = ConnectionLostText;
        text.replace(u'\r', u'\n');
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text() == text) ++count;
        return count;
    }

    static std::unique_ptr<TFirebirdServer> Firebird;
};

std::unique_ptr<TFirebirdServer> FloorOnServerTest::Firebird;

// What staff read while the server is away (a box shows the system's CR as a line break).
QString LostText() { return QString(ConnectionLostText).replace(u'\r', u'\n'); }

TEST_P(FloorOnServerTest, AMinuteWorkFailingForMinutesShowsOneMessageThatGoesWhenItWorksAgain)
{
    TableZeroInUseSinceTheEvening();
    Start(QDateTime(Evening.date(), QTime(21, 59, 57)));
    // The tiles show the bills: the minute work prices them on the database.
    for (int i = 0; i < 5; ++i) PressKey(Qt::Key_Space);
    ASSERT_EQ(Main->Display().RoomDisplayItem, rdBilledAmount);
    ASSERT_GT(Main->Display().BilledAmounts[0], Currency());
    ASSERT_EQ(ConnectionLostBoxes(), 0);

    Firebird->Stop();
    EXPECT_NO_THROW(TickUntil(QDateTime(Evening.date(), QTime(22, 3, 1))));
    EXPECT_EQ(ConnectionLostBoxes(), 1);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'|').toStdString();

    ASSERT_TRUE(Firebird->Start()) << Firebird->Error().toStdString();
    Data().Order({.Rptr = 0, .MenuCode = 100, .Quantity = 1, .Price = 800});
    const Currency before = Main->Display().BilledAmounts[0];
    EXPECT_NO_THROW(TickUntil(QDateTime(Evening.date(), QTime(22, 4, 1))));
    EXPECT_EQ(ConnectionLostBoxes(), 0);
    EXPECT_GE(Main->Display().BilledAmounts[0], before + Currency(800));
}

// F5 (the settlement's table number) while the server is away says so, at every press; once the
// server is back it works at once, without refreshing the floor first.
TEST_P(FloorOnServerTest, F5SaysTheServerIsAwayAndWorksOnceItIsBack)
{
    Tables(2);
    WithScreens = true;
    Start();
    Firebird->Stop();
    for (int press = 0; press < 2; ++press)
        EXPECT_EQ(CatchMessageBoxes([&] { PressKey(Qt::Key_F5); }),
                  QStringList{u"権限の確認ができないため、この操作は行えません。\n"_s + LostText()})
            << press;
    ASSERT_TRUE(Firebird->Start()) << Firebird->Error().toStdString();
    QString panel;
    DriveModal([&] { PressKey(Qt::Key_F5); return 0; }, {[&](QWidget* w) {
                   panel = Child<QLabel>(w, u"Label2"_s)->text();
                   auto* number = Child<TEditNumX>(w, u"EditNumX1"_s);
                   QTest::keyClicks(number, u"0"_s);
                   QTest::keyClick(number, Qt::Key_Return);
               }});
    EXPECT_EQ(panel, u"精算"_s);
}

// The settlement screen open while the server goes away: "精算" says so once (no second box),
// stays ready, and once the server is back records the sale, once.
TEST_P(FloorOnServerTest, ASettlementOpenAcrossTheOutageIsSettledOnceAfterIt)
{
    TableZeroInUseSinceTheEvening();
    WithScreens = true;
    Start();
    QStringList whileAway, afterwards;
    bool readyWhileAway = false;
    const TModalStep settle = [&](QWidget* settlement) {
        auto* commit = Child<QPushButton>(settlement, u"CheckOutButton"_s);
        // The whole bill in cash.
        QTest::keyClick(Child<QWidget>(settlement, u"CashEdit"_s), Qt::Key_Return);
        ASSERT_TRUE(commit->isEnabled());
        Firebird->Stop();
        whileAway = CatchMessageBoxes([&] { commit->click(); });
        readyWhileAway = commit->isEnabled();
        ASSERT_TRUE(Firebird->Start()) << Firebird->Error().toStdString();
        afterwards = CatchMessageBoxes([&] { commit->click(); });
        Child<QPushButton>(settlement, u"CloseAfterButton"_s)->click();
    };
    // F5, table 1: the panel opens the settlement.
    DriveModal([&] { PressKey(Qt::Key_F5); return 0; }, {[&](QWidget* panel) {
                   auto* number = Child<TEditNumX>(panel, u"EditNumX1"_s);
                   QTest::keyClicks(number, u"1"_s);
                   DriveModal([&] { QTest::keyClick(number, Qt::Key_Return); return 0; }, {settle});
               }});
    EXPECT_EQ(whileAway, QStringList{u"売上情報の書き込み中にトラブル発生\n"_s + LostText()});
    EXPECT_TRUE(readyWhileAway);
    EXPECT_TRUE(afterwards.isEmpty()) << afterwards.join(u'|').toStdString();
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Uriage\""_s), 1);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Uriage\" WHERE \"Rptr\" = 0"_s), 1);
    EXPECT_NE(Rooms().GetRoomCondition(0), rcStaying);
}

// A report asked for while the server is away says so; asked again once it is back, it shows.
TEST_P(FloorOnServerTest, AReportSaysTheServerIsAwayAndShowsOnceItIsBack)
{
    TableZeroInUseSinceTheEvening();
    Before().Uriage({.ReceiptNo = 1, .Rptr = 1, .CheckOutTime = Evening.addSecs(-3600), .Person = 4}).UriageSeisan(1, 1, 1, 12000);
    WithScreens = true;
    Start();
    const TReportScreenOpen* open = Reports().Find(rsHibetsuDenpyou);
    ASSERT_NE(open, nullptr);
    QStringList whileAway, afterwards;
    int rows = -1;
    DriveModal([&] { (*open)(Main); return 0; }, {[&](QWidget* w) {
                   auto* report = qobject_cast<TReportForm*>(w);
                   QAbstractButton* run = nullptr;
                   if (report)
                       for (QAbstractButton* b : report->findChildren<QAbstractButton*>())
                           if (b->text() == u"集計"_s) run = b;
                   if (!run) {
                       ADD_FAILURE() << "no report with 集計: " << w->metaObject()->className();
                       static_cast<QDialog*>(w)->reject();
                       return;
                   }
                   Firebird->Stop();
                   whileAway = CatchMessageBoxes([&] { run->click(); });
                   ASSERT_TRUE(Firebird->Start()) << Firebird->Error().toStdString();
                   afterwards = CatchMessageBoxes([&] { run->click(); });
                   if (auto* grid = Child<TReportGrid>(report, u"DBGrid1"_s)) rows = grid->RowsView()->model()->rowCount();
                   report->reject();
               }});
    EXPECT_EQ(whileAway, QStringList{LostText()});
    EXPECT_TRUE(afterwards.isEmpty()) << afterwards.join(u'|').toStdString();
    EXPECT_GT(rows, 0);
}

// Mend: the close that a signal asks for while the server is away could not save the floor, and
// its error left the closed floor screen up, invisible, the program never ending.
TEST_P(FloorOnServerTest, AQuietCloseWhileTheServerIsAwayStillEndsTheFloorScreen)
{
    TableZeroInUseSinceTheEvening();
    Start();
    Firebird->Stop();
    const QStringList boxes = CatchMessageBoxes([&] { Main->CloseQuietly(); });
    EXPECT_FALSE(Main->isVisible());
    for (const QString& box : boxes) EXPECT_TRUE(box.endsWith(LostText())) << box.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Roles, FloorOnServerTest, ::testing::Values(stServer, stClient),
                         [](const auto& info) { return info.param == stServer ? "Server" : "Client"; });

TEST_F(FloorScreenTest, TheBusinessDayChangesAtTheDayChangeTimeWithItsBackup)
{
    Tables(2);
    // Before 6:00 the business day is still the 5th: its start writes its carry-over, no backup.
    Start(QDateTime(QDate(2026, 8, 6), QTime(5, 59, 58)));
    const QString backups = DataBaseModule().BackupPath();
    EXPECT_TRUE(QDir(backups).entryList({u"Backup*.fbk"_s}).isEmpty());
    Data().Row(u"Reserve"_s, {{u"KeyNo"_s, 1}, {u"KanriNo"_s, 0}, {u"StartTime"_s, QDateTime(QDate(2026, 8, 5), QTime(20, 0))},
                              {u"EndTime"_s, QDateTime(QDate(2026, 8, 5), QTime(21, 0))}, {u"Rptr"_s, 1},
                              {u"StoreNo"_s, 0}, {u"MemberNo"_s, 0}, {u"Persons"_s, 2}, {u"Tanto"_s, 0}});
    for (const QDateTime& printed : {QDateTime(QDate(2020, 1, 1), QTime(22, 0)), QDateTime(QDate(2026, 8, 6), QTime(7, 0))})
        Data().Row(u"ReceiptJournal"_s, {{u"PrintDateTime"_s, printed}, {u"SerialNo"_s, 0}, {u"PrintData"_s, u"明細"_s}});
    Data().Row(u"RoomInfo"_s, {{u"Rptr"_s, 1}, {u"Condition"_s, 0}, {u"PreReceiptNo"_s, 7}});

    TickUntil(QDateTime(QDate(2026, 8, 6), QTime(6, 0, 0)));
    // The first terminal on the new day: the backup, then the purges.
    EXPECT_EQ(QDir(backups).entryList({u"Backup*.fbk"_s}), QStringList{u"Backup202608060600.fbk"_s});
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Reserve\""_s), 0);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"ReceiptJournal\" WHERE \"PrintDateTime\" < '2021-01-01'"_s), 0)
        << "the journal keeps its months only";
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"ReceiptJournal\" WHERE \"PrintDateTime\" = '2026-08-06 07:00'"_s), 1);
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"PreReceiptNo\" FROM \"RoomInfo\" WHERE \"Rptr\" = 1"_s), -1);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Suitou\" WHERE \"InOutCode\" = 2"_s), 2);
    // The connection is open again: the floor keeps working.
    Rooms().SetRoomMaintenance(0);
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"Condition\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0"_s), int(rcMaintenance));
}

// Another terminal's settlement holds table 0's bill in the day-change minute: the other
// table is priced, and the business day still changes with its backup and carry-over.
TEST_F(FloorScreenTest, ABillHeldElsewhereNeitherStopsTheFloorNorTheDayChange)
{
    Tables(2);
    const QDateTime in(QDate(2026, 8, 6), QTime(5, 0));
    Before()
        .ChargeMode(1, u"通常"_s)
        .ChargeZone(1, 1, 0)
        .ChargeRank({.ModeNo = 1, .ZoneNo = 1, .RankNo = 1, .BaseTime = 120, .BasePersonCharge = 3000})
        .MenuItem({.Code = 100, .Name = u"ビール"_s, .Price = 800, .UriageCode = 10})
        .Visit({.Rptr = 0, .CheckInTime = in, .Orders = {{.MenuCode = 100, .Quantity = 2, .Price = 800}}})
        .Visit({.Rptr = 1, .CheckInTime = in, .Orders = {{.MenuCode = 100, .Quantity = 1, .Price = 800}}});
    for (int week = 0; week <= 8; ++week) Before().WeekMode(week, 1);
    Start(QDateTime(QDate(2026, 8, 6), QTime(5, 59, 57)));
    for (int i = 0; i < 5; ++i) PressKey(Qt::Key_Space);
    ASSERT_EQ(Main->Display().RoomDisplayItem, rdBilledAmount);
    const Currency table0 = Main->Display().BilledAmounts[0], table1 = Main->Display().BilledAmounts[1];

    TDatabase other;
    other.Attach(DefaultDatabase());
    TTransaction settlement(other);
    TQuery(settlement, u"UPDATE \"MeisaiCharge\" SET \"Quantity\" = \"Quantity\" WHERE \"Rptr\" = 0"_s).Execute();
    for (int rptr : {0, 1}) Data().Order({.Rptr = rptr, .MenuCode = 100, .Quantity = 1, .Price = 800});
    const QString backups = DataBaseModule().BackupPath();
    TickUntil(QDateTime(QDate(2026, 8, 6), QTime(6, 0, 0)));

    EXPECT_EQ(Main->Display().BilledAmounts[0], table0);
    EXPECT_EQ(Main->Display().BilledAmounts[1], table1 + Currency(800));
    EXPECT_EQ(QDir(backups).entryList({u"Backup*.fbk"_s}), QStringList{u"Backup202608060600.fbk"_s});
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Suitou\" WHERE \"InOutCode\" = 2"_s), 2);
    settlement.Rollback();
}

// ---- Summary panel

TEST_F(FloorScreenTest, TurnoverTakesTheSeatsWhenTheSettingIsZero)
{
    Tables(3);   // 12 seats
    Before()
        .Visit({.Rptr = 0, .CheckInTime = Evening.addSecs(-600)})   // two guests present
        .Uriage({.ReceiptNo = 1, .Rptr = 1, .CheckOutTime = Evening.addSecs(-3600), .Person = 4})
        .UriageSeisan(1, 1, 1, 12000);
    Start();
    LocalPreset.OptionFlag[loDisplaySalesStatus] = true;
    // A settings reload leaves the stored 0 ("automatic"): never a division by zero.
    SystemPreset.FillRateBase = 0;
    Main->CalcStatusValue();
    EXPECT_EQ(Child<QLineEdit>(Main, u"UriageEdit"_s)->text(), u"12000"_s);
    EXPECT_EQ(Child<QLineEdit>(Main, u"KyakusuuEdit"_s)->text(), u"2"_s);
    EXPECT_EQ(Child<QLineEdit>(Main, u"KumisuuEdit"_s)->text(), u"1"_s);
    EXPECT_EQ(Child<QLineEdit>(Main, u"SubEdit"_s)->text(), u"-2"_s);
    // (4 settled + 2 present) / 12 seats = 0.50
    EXPECT_EQ(Child<QLineEdit>(Main, u"RateEdit"_s)->text(), ToZenkaku(u" 0.50"_s));
    SystemPreset.FillRateBase = 3;
    Main->CalcStatusValue();
    EXPECT_EQ(Child<QLineEdit>(Main, u"RateEdit"_s)->text(), ToZenkaku(u" 2.00"_s));
}

// ---- Close query

// Chooses in the end-query dialog: Up for the end of business, Down for the pause, then "終了".
TModalStep EndQuery(bool endOfBusiness)
{
    return [endOfBusiness](QWidget* dialog) {
        auto* button = Child<QPushButton>(dialog, u"BitBtn1"_s);
        QTest::keyClick(button, endOfBusiness ? Qt::Key_Up : Qt::Key_Down);
        QTest::mouseClick(button, Qt::LeftButton);
    };
}

// The end-of-business dialog is typed as every other screen (16 pixels at the design size),
// not in the platform's small default.
TEST_F(FloorScreenTest, TheEndOfBusinessDialogIsTypedAsEveryOtherScreen)
{
    TEndQueryDialog dialog(nullptr, false);
    EXPECT_EQ(QFontInfo(Child<QRadioButton>(&dialog, u"EndOfBusiness"_s)->font()).pixelSize(), 16);
    EXPECT_EQ(QFontInfo(Child<QPushButton>(&dialog, u"BitBtn1"_s)->font()).pixelSize(), 16);
}

TEST_F(FloorScreenTest, EndOfBusinessRecordsSavesAndOrdersTheBackupAndPowerOff)
{
    Tables(2);
    Before().Visit({.Rptr = 0, .CheckInTime = Evening.addSecs(-600)});
    Start();
    TPromptsInstalled prompts;
    DriveModal([&] { return Main->close(); }, {EndQuery(true)});
    EXPECT_FALSE(Main->isVisible());
    EXPECT_TRUE(Reigai().contains(u"3 滞在中件数:1"_s)) << Reigai().join(u'|').toStdString();
    EXPECT_TRUE(DataBaseModule().DoBackup());
    EXPECT_EQ(DataBaseModule().ExitStatus(), esPowerOff);
    // A test start never warns about the staying table.
    EXPECT_TRUE(prompts->Prompts.empty());
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"Condition\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0"_s), int(rcStaying));
}

TEST_F(FloorScreenTest, ContinueKeepsTheProgramRunning)
{
    Tables(1);
    Start();
    DriveModal([&] { return Main->close(); },
               {[](QWidget* dialog) { QTest::mouseClick(Child<QPushButton>(dialog, u"BitBtn2"_s), Qt::LeftButton); }});
    EXPECT_TRUE(Main->isVisible());
    EXPECT_FALSE(DataBaseModule().DoBackup());
}

TEST_F(FloorScreenTest, PauseWithCastsLeftOnDutyRecordsThemAndPowersNothingOff)
{
    Tables(1);
    Before().Cast({.Code = 10, .Name = u"ゆき"_s}).Row(u"Kintai"_s, {{u"DataDate"_s, Evening.date()},
                                                                     {u"CompanionCode"_s, 10},
                                                                     {u"StartTime"_s, Evening.addSecs(-7200)}});
    Start();
    TPromptsInstalled prompts;
    prompts->Answers = {idNo};   // close without clocking them out
    DriveModal([&] { return Main->close(); }, {EndQuery(false)});
    EXPECT_FALSE(Main->isVisible());
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_TRUE(prompts->Prompts[0].Text.startsWith(u"退勤していないキャストがいます。"_s));
    EXPECT_TRUE(Reigai().contains(u"2 出勤中キャスト:1"_s)) << Reigai().join(u'|').toStdString();
    EXPECT_FALSE(DataBaseModule().DoBackup());
    EXPECT_EQ(DataBaseModule().ExitStatus(), esNothing);
}

// A signal while "業務を終了しますか？" was open cancelled the question, and the quiet close it
// asked for was refused as a second close: the program sat on until it was killed.
TEST_F(FloorScreenTest, ASignalDuringTheEndQuestionStillEndsTheProgramQuietly)
{
    Tables(1);
    Start();
    DriveModal([&] { return Main->close(); }, {[&](QWidget* dialog) {
                   // What the start-up does on SIGTERM: the open question ends as cancelled,
                   // then the floor closes quietly.
                   qobject_cast<QDialog*>(dialog)->reject();
                   Main->CloseQuietly();
               }});
    EXPECT_FALSE(Main->isVisible());
    EXPECT_FALSE(DataBaseModule().DoBackup());
    EXPECT_EQ(DataBaseModule().ExitStatus(), esNothing);
}

// Mend: a kiosk terminal (an X server without a window manager) never activates the floor
// screen until someone clicks it, and the floor was read only on that first activation: every
// staying table showed vacant, and a close before the first click (here a signal) wrote them
// back vacant.
TEST_F(FloorScreenTest, AKioskReadsTheFloorOnceShownAndKeepsItThroughAClose)
{
    Tables(2);
    Before().Visit({.Rptr = 1, .CheckInTime = Evening.addSecs(-1200)});
    Start(Evening, TShown::NeverActivated);
    EXPECT_EQ(Rooms().GetRoomCondition(1), rcStaying);
    EXPECT_EQ(Rooms().GetLateInEarlyOutList(1).Count(), 2);
    EXPECT_TRUE(Started()) << "the start is recorded: " << Reigai().join(u'|').toStdString();
    Main->CloseQuietly();
    EXPECT_FALSE(Main->isVisible());
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"Condition\" FROM \"RoomInfo\" WHERE \"Rptr\" = 1"_s), int(rcStaying));
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"LateInEarlyOut\" WHERE \"Rptr\" = 1"_s), 2);
}

// Mend: closed before its floor was read (a signal right after the window came up), the floor
// screen saved its blank memory over every table.
TEST_F(FloorScreenTest, AFloorClosedBeforeItWasReadSavesNothing)
{
    Tables(2);
    Before().Visit({.Rptr = 0, .CheckInTime = Evening.addSecs(-600)});
    Start(Evening, TShown::NotShown);
    Main->show();
    Main->CloseQuietly();   // before the event loop has run once
    QCoreApplication::processEvents();
    EXPECT_FALSE(Main->isVisible());
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"Condition\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0"_s), int(rcStaying));
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"LateInEarlyOut\" WHERE \"Rptr\" = 0"_s), 2);
    // Nor does the floor start its day once it is closing.
    EXPECT_FALSE(Started()) << Reigai().join(u'|').toStdString();
}

// Mend: a client told by the server to shut down showed "業務を終了しますか？": the notice closed
// the form without marking the shutdown request. It closes without any question, records the
// end of business with the role word only and saves no table.
TEST_F(FloorScreenTest, TheServersShutdownNoticeClosesWithoutAnyQuestion)
{
    Tables(1);
    Before().Visit({.Rptr = 0, .CheckInTime = Evening.addSecs(-600)});
    Start();
    TPromptsInstalled prompts;
    // Any question shown would fail here (and be closed as "続行").
    const bool closed = DriveModal(
        [&] {
            emit Modules().Sockets().ShutDownReceived();
            return WaitUntil([&] { return !Main->isVisible(); });
        },
        {});
    EXPECT_TRUE(closed);
    EXPECT_TRUE(prompts->Prompts.empty());
    EXPECT_EQ(Reigai().last(), u"3 "_s);
    EXPECT_EQ(DataBaseModule().ExitStatus(), esPowerOff);
    EXPECT_FALSE(DataBaseModule().DoBackup());
}

// Mend: with the database server away, "終了" did nothing and said nothing: the access check
// failed closed in silence. It still refuses, and says why.
TEST_F(FloorScreenTest, EndWhenTheAccessCheckCannotBeMadeSaysWhyAndKeepsRunning)
{
    Tables(1);
    Start();
    Data().Execute(u"DROP TABLE \"Authority\""_s);
    TPromptsInstalled prompts;
    DriveModal([&] { return Main->close(); }, {EndQuery(true)});
    EXPECT_TRUE(Main->isVisible());
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Kind, TPromptKind::Error);
    EXPECT_TRUE(prompts->Prompts[0].Text.startsWith(u"権限の確認ができないため、この操作は行えません。"_s))
        << prompts->Prompts[0].Text.toStdString();
    EXPECT_FALSE(DataBaseModule().DoBackup());
}

// ---- Operations menu

TEST_F(FloorScreenTest, OperationMenuEndsTheBusinessDayThroughTheCloseQuery)
{
    Tables(1);
    Start();
    DriveModals(
        [&] {
            PressKey(Qt::Key_F12);
            // The close request runs once the menu has gone.
            WaitUntil([&] { return !Main->isVisible(); });
        },
        [](QWidget* modal) {
            if (auto* menu = qobject_cast<TOperationMenuForm*>(modal)) {
                QTest::keyClicks(menu->NumberEdit(), u"24"_s);
                QTest::keyClick(menu->NumberEdit(), Qt::Key_Return);
            } else {
                EndQuery(true)(modal);
            }
        });
    EXPECT_FALSE(Main->isVisible());
    EXPECT_EQ(DataBaseModule().ExitStatus(), esPowerOff);
}

TEST_F(FloorScreenTest, ClosingTheStaffCastChooserEndsTheWageAdvance)
{
    Tables(1);
    std::deque<int> chosen{mrCancel, mrOk, mrYes};
    QStringList advances;
    MainScreenServices().SelectStaffCast = [&](QWidget*) {
        const int c = chosen.front();
        chosen.pop_front();
        return c;
    };
    MainScreenServices().Hibarai = [&](QWidget*, bool casts) { advances << (casts ? u"casts"_s : u"staff"_s); };
    Start();
    TOperationMenuForm menu(Main, Rooms(), Main->LastRoomIndex());
    DriveModal(
        [&] { return menu.Execute(); },
        {[&](QWidget*) {
            for (int i = 0; i < 3; ++i) QTest::mouseClick(menu.SpeedButton(5), Qt::LeftButton);
            menu.reject();
        }});
    // The closed chooser opened nothing; the two choices opened their variants.
    EXPECT_EQ(advances, (QStringList{u"casts"_s, u"staff"_s}));
}

TEST_F(FloorScreenTest, OperationMenuOnAnOrderTerminalLeavesOnlySettingsAndCastSales)
{
    Tables(1);
    for (int n = 1; n <= 21; ++n) MainScreenServices().OperationScreens[size_t(n)] = [](QWidget*) {};
    MainScreenServices().SettingMenu = [](QWidget*) { return mrCancel; };
    MainScreenServices().SelectStaffCast = [](QWidget*) { return mrCancel; };
    MainScreenServices().Hibarai = [](QWidget*, bool) {};
    Start();
    LocalPreset.SystemType = stPantry;
    TOperationMenuForm menu(Main, Rooms(), Main->LastRoomIndex());
    QStringList enabled;
    DriveModal([&] { return menu.Execute(); },
               {[&](QWidget*) {
                   for (int n = 1; n <= 24; ++n)
                       if (menu.SpeedButton(n)->isVisible() && menu.SpeedButton(n)->isEnabled())
                           enabled << QString::number(n);
                   menu.reject();
               }});
    EXPECT_EQ(enabled, (QStringList{u"13"_s, u"20"_s}));
}

// ---- Data clear

TModalStep Password(const QString& text)
{
    return [text](QWidget* prompt) {
        QTest::keyClicks(Child<QLineEdit>(prompt, u"PassWordEdit"_s), text);
        QTest::mouseClick(Child<QPushButton>(prompt, u"ExecButton"_s), Qt::LeftButton);
    };
}

TEST_F(FloorScreenTest, AWrongDataClearPasswordDoesNothing)
{
    Tables(1);
    Before().Uriage({.ReceiptNo = 1, .CheckOutTime = Evening.addSecs(-3600)});
    Start();
    DriveModal([&] { PressKey(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); return 0; }, {Password(u"1234"_s)});
    EXPECT_TRUE(Main->isVisible());
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Uriage\""_s), 1);
}

TEST_F(FloorScreenTest, TheDataClearStopsWhenItsBackupFails)
{
    Tables(1);
    Before().Uriage({.ReceiptNo = 1, .CheckOutTime = Evening.addSecs(-3600)});
    Start();
    // A backup folder that cannot exist: the backup fails.
    QFile blocker(Home.filePath(u"blocker"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DataBaseModule().SetBackupPath(Home.filePath(u"blocker/Backup/"_s));
    QStringList boxes;
    DriveModals([&] { PressKey(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); },
                [&](QWidget* modal) {
                    if (modal->findChild<QLineEdit*>(u"PassWordEdit"_s)) Password(u"530718"_s)(modal);
                    else if (modal->objectName() == u"DataClearQueryForm"_s)
                        QTest::mouseClick(Child<QPushButton>(modal, u"BitBtn1"_s), Qt::LeftButton);
                    else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                        boxes << box->text();
                        box->done(0);
                    }
                });
    EXPECT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
    // Nothing deleted, the program runs on with its connection.
    EXPECT_TRUE(Main->isVisible());
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Uriage\""_s), 1);
}

TEST_F(FloorScreenTest, TheDataClearBacksUpDeletesTheBusinessDataAndCloses)
{
    Tables(1);
    Before()
        .Uriage({.ReceiptNo = 1, .CheckOutTime = Evening.addSecs(-3600)})
        .Member({.Number = 5, .Name = u"山田"_s, .Raiten = 3, .Uriage = 30000});
    Start();
    TPromptsInstalled prompts;
    DriveModals([&] { PressKey(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); },
                [&](QWidget* modal) {
                    if (modal->findChild<QLineEdit*>(u"PassWordEdit"_s)) {
                        Password(u"530718"_s)(modal);
                    } else if (modal->objectName() == u"DataClearQueryForm"_s) {
                        Child<QCheckBox>(modal, u"ReigaiCheckBox"_s)->setChecked(false);
                        QTest::mouseClick(Child<QPushButton>(modal, u"BitBtn1"_s), Qt::LeftButton);
                    }
                });
    EXPECT_FALSE(Main->isVisible());
    EXPECT_EQ(QDir(DataBaseModule().BackupPath()).entryList({u"BeforeClearBackup*.fbk"_s}).size(), 1);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Uriage\""_s), 0);
    EXPECT_EQ(Data().ScalarInt(u"SELECT \"Raiten\" FROM \"Member\" WHERE \"MemberNo\" = 5"_s), 0);
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Member\""_s), 1);
    // The audit records stayed (unticked), with the start and the clear itself.
    const QStringList reigai = Reigai();
    EXPECT_TRUE(reigai.contains(u"9001 データ消去"_s)) << reigai.join(u'|').toStdString();
    EXPECT_TRUE(reigai.first().startsWith(u"1 "_s));
    // No power-off after a clear: the program is started again by hand.
    EXPECT_EQ(DataBaseModule().ExitStatus(), esNothing);
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text, u"データを消去しました。\rOrvan4を再起動してください。"_s);
}


// The floor reads the names of every table's nominated casts at once: each tile shows its own,
// in the order nominated, also a second guest's; a cast without a row shows no name.
TEST_F(FloorScreenTest, EachTileShowsTheNamesOfItsOwnNominatedCasts)
{
    Tables(6);
    Before()
        .Cast({.Code = 10, .Name = u"ゆき"_s})
        .Cast({.Code = 11, .Name = u"あや"_s})
        .MenuItem({.Code = 500, .Name = u"本指名"_s, .Price = 3000, .UriageCode = 10, .CompanionNameDispFlag = 1});
    TTestVisit first{.Rptr = 1, .CheckInTime = Evening.addSecs(-600)};
    first.Guests[0].Sets[0].Nominations = {{500, 11}, {500, 10}};
    TTestVisit second{.Rptr = 4, .CheckInTime = Evening.addSecs(-1200)};
    second.Guests[1].Sets[0].Nominations = {{500, 10}, {500, 12}};
    Before().Visit(first).Visit(second).Visit({.Rptr = 5, .CheckInTime = Evening.addSecs(-300)});
    Start();
    const auto castText = [&](int rptr) {
        const TRoomForm* tile = Main->GetRoomForm(rptr);
        return tile->CastNameEdit && tile->CastNameEdit->isVisible() ? tile->CastNameEdit->toPlainText() : QString();
    };
    EXPECT_EQ(castText(1), u"あや,ゆき"_s);
    EXPECT_EQ(castText(4), u"ゆき,"_s);
    EXPECT_EQ(castText(5), QString());
    EXPECT_EQ(castText(0), QString());
}

// ---- A look at the floor

TEST_F(FloorScreenTest, GrabOfABusyFloor)
{
    Tables(14);
    Before()
        .Cast({.Code = 10, .Name = u"ゆき"_s})
        .Cast({.Code = 11, .Name = u"あや"_s})
        .MenuItem({.Code = 500, .Name = u"本指名"_s, .Price = 3000, .UriageCode = 10, .CompanionNameDispFlag = 1,
                   .CompanionColorDispFlag = 1, .NominateColor = 0xFF00FF})
        .Member({.Number = 123, .Name = u"山田 太郎"_s});
    const std::vector<std::pair<int, int>> staying{{0, -40}, {1, -75}, {3, -120}, {5, -10}, {7, -55}, {9, -62}, {10, -5}};
    for (const auto& [rptr, minutes] : staying) {
        TTestVisit visit{.Rptr = rptr, .CheckInTime = Evening.addSecs(minutes * 60)};
        if (rptr == 1) visit.MemberNo = 123;
        if (rptr == 3 || rptr == 7) visit.Guests[0].Sets[0].Nominations = {{500, rptr == 3 ? 10 : 11}};
        Before().Visit(visit);
    }
    Before()
        .Row(u"RoomInfo"_s, {{u"Rptr"_s, 2}, {u"Condition"_s, int(rcCleaning)}}, {u"Rptr"_s})
        .Row(u"RoomInfo"_s, {{u"Rptr"_s, 4}, {u"Condition"_s, int(rcMaintenance)}}, {u"Rptr"_s})
        .Row(u"RoomInfo"_s, {{u"Rptr"_s, 6}, {u"Condition"_s, int(rcAfterCheck)}, {u"CheckInTime"_s, Evening.addSecs(-5400)},
                             {u"Person"_s, 3}}, {u"Rptr"_s});
    Start();
    LocalPreset.OptionFlag[loDisplaySalesStatus] = true;
    Main->CalcStatusValue();
    const QImage image = Main->grab().toImage();
    QDir().mkpath(u"gallery"_s);
    EXPECT_TRUE(image.save(u"gallery/FloorScreen.png"_s));
    EXPECT_GT(image.width(), 0);
}

// A front-sale terminal: the front-sale screen lies over the whole floor from the start with
// its member field focused; "入力" runs the sale loop on 128 from the floor screen, after which
// the screen starts again from member 0 and one person.
TEST_F(FloorScreenTest, AFrontSaleTerminalSellsFromTheScreenOverTheFloor)
{
    Tables(2);
    CommandLine << u"FRONT"_s;
    Start();
    auto* form = Main->findChild<TFrontSaleForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->geometry(), Child<QWidget>(Main, u"MainScreen"_s)->rect());
    EXPECT_FALSE(Main->GetRoomForm(0)->isVisible());
    auto* member = Child<TEditNumX>(form, u"MemberNoEdit"_s);
    auto* persons = Child<TEditNumX>(form, u"NsuuEdit"_s);
    EXPECT_TRUE(member->hasFocus());
    const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(Main->grab().save(dir + u"/FrontSaleTerminal.png"_s));
    }

    QStringList calls;
    MainScreenServices().OrderEntry = [&](QWidget*, int rptr) {
        calls << u"order %1"_s.arg(rptr);
        return mrOk;
    };
    MainScreenServices().CheckOut = [&](QWidget*, int rptr) {
        calls << u"checkout %1"_s.arg(rptr);
        return mrOk;
    };
    QTest::keyClick(member, Qt::Key_Return);
    ASSERT_TRUE(persons->hasFocus());
    persons->Setnum(0);
    QTest::keyClicks(persons, u"3"_s);
    QTest::keyClick(persons, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return calls.size() == 2 && persons->num() == 1; }));
    EXPECT_EQ(calls, (QStringList{u"order 128"_s, u"checkout 128"_s}));
    EXPECT_EQ(member->num(), 0);
    EXPECT_TRUE(member->hasFocus());
    TRoomInfo front;
    Rooms().GetRoomInfo(FrontPointer, front);
    EXPECT_EQ(front.Person, 3);
}

} // namespace

