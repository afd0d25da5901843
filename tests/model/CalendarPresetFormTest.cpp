// The calendar screens as the staff use them: the weekly slots stored on closing, a day's
// mode and its business day set from the month grid, the month and year fields.

#include "app/MainScreenServices.h"
#include "app/controls/EditNumX.h"
#include "app/controls/PlButton.h"
#include "model/CalendarPreset.h"
#include "model/ChargePresetDataModule.h"
#include "model/TenpoInfo.h"
#include "model/forms/CalendarPresetForm.h"
#include "model/forms/EigyoubiCheckForm.h"
#include "model/forms/ModelScreens.h"
#include "platform/Clock.h"
#include "support/FormTestSupport.h"
#include "support/TestDataBuilder.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Runs the calendar form modally on a test database: Run builds the form, the steps act on its
// widgets, and the tests then read the tables or ask the calendar module. The pinned clock fixes
// which day counts as today, so the expected modes do not depend on when the tests run.
class CalendarPresetFormTest : public TFormTest {
protected:
    // Monday 10 November 2025 in the evening.
    TPinnedClock FClock{QDateTime(QDate(2025, 11, 10), QTime(20, 0))};

    void BeforeModules() override
    {
        TTestDataBuilder data(Db());
        // Every slot starts at mode 1. This has to come before the next statement, which gives
        // Saturday and the holiday eve values of their own; the other way round the loop would
        // overwrite them.
        for (int week = 0; week < WeekSlotCount; ++week)
            data.WeekMode(week, 1);
        data.WeekMode(6, 3).WeekMode(WeekSlotHolidayEve, HolidayEveNoMode).ChargeMode(1, u"平日"_s);
        // The empty name makes mode 2 the case where the form has to show a substitute name.
        data.Execute(u"UPDATE \"ChargeMode\" SET \"ModeName\" = '' WHERE \"ModeNo\" = 2"_s);
    }

    // Each call builds a new form, so a second Run in one test shows what was stored and not what
    // an earlier form still held. The steps are used in order, one for each time a modal screen
    // waits for input.
    int Run(std::deque<TModalStep> steps)
    {
        TCalendarPresetForm form(Calendar(), Modules().Charges(), nullptr);
        return DriveModal([&] { return form.Execute(); }, std::move(steps));
    }

    // The cast is unchecked: w must be the calendar form itself, not a question opened on top of
    // it.
    static TCalendarPresetForm* Form(QWidget* w) { return static_cast<TCalendarPresetForm*>(w); }
    // The boxes count from 1 and the week slots from 0, so box n edits slot n - 1: box 2 is Monday
    // (slot 1), box 7 Saturday (slot 6), box 9 the holiday eve (slot 8).
    static QComboBox* Combo(QWidget* form, int n) { return Child<QComboBox>(form, u"ComboBox%1"_s.arg(n)); }
    static void Close(QWidget* form) { QTest::mouseClick(Child<QPushButton>(form, u"CloseButton"_s), Qt::LeftButton); }

    // Shows the date tab and clicks the grid cell of day; returns the menu it opened.
    static QMenu* ClickDay(QWidget* form, int day)
    {
        // The date tab has to be in front before the grid is measured and clicked.
        Child<QTabWidget>(form, u"PageControl1"_s)->setCurrentIndex(1);
        QWidget* grid = Child<QWidget>(form, u"MonthlyGrid"_s);
        const TCalendarMonth& month = Form(form)->Month();
        // Position of the day counted from 0 at the top left, Sunday first. November 2025 starts
        // on a Saturday, so the offset is 6 and the 20th has position 25: column 4 (Thursday), row
        // 25 / 7 + 1 = 4. The 1 skips the row above the first week.
        const int pos = month.CurrentMonthOffset + day - 1;
        const int col = pos % 7, row = pos / 7 + 1;
        const int w = (grid->width() - 8) / 7, h = (grid->height() - 8) / 7;
        // Aims at the middle of the cell, so the pixels lost in the whole-number divisions do not
        // move the click into a neighbouring day.
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(col * w + w / 2, row * h + h / 2));
        auto* menu = Child<QMenu>(form, u"MonthlyModeMenu"_s);
        EXPECT_TRUE(menu->isVisible()) << "day " << day;
        return menu;
    }
    // Finds the entry by object name, because the visible text of a mode follows its stored name.
    // A missing entry fails the test and gives null.
    static QAction* Item(QMenu* menu, const QString& name)
    {
        for (QAction* a : menu->actions())
            if (a->objectName() == name) return a;
        ADD_FAILURE() << "no menu item " << name.toStdString();
        return nullptr;
    }

    // Reads the table directly, so a value held only in the module's memory does not pass for a
    // stored one.
    int StoredWeekMode(int week)
    {
        return int(TTestDataBuilder(Db()).ScalarInt(u"SELECT \"Mode\" FROM \"WeekMode\" WHERE \"Week\" = :P1"_s, {week}));
    }
    // Gives 0 when the date has no row, which is also how "no mode" reads.
    int StoredDateMode(const QDate& d)
    {
        return int(TTestDataBuilder(Db()).ScalarInt(u"SELECT \"ModeNo\" FROM \"Calendar\" WHERE \"DataDate\" = :P1"_s, {d}));
    }

    TCalendarPreset& Calendar() { return Modules().Calendar(); }
};

TEST_F(CalendarPresetFormTest, WeeklySlotsAreShownAndStoredOnClosing)
{
    Run({[](QWidget* form) {
        EXPECT_EQ(Combo(form, 1)->count(), 16);
        EXPECT_EQ(Combo(form, 9)->count(), 17) << "the eve also offers 設定しない";
        EXPECT_EQ(Combo(form, 1)->itemText(0), u"平日"_s);
        EXPECT_EQ(Combo(form, 1)->itemText(1), u"料金モード２"_s) << "a mode without a name";
        // The list index is one below the mode number: index 2 is mode 3, and the choices 4 and 11
        // below are stored as 5 and 12.
        EXPECT_EQ(Combo(form, 7)->currentIndex(), 2) << "Saturday: mode 3";
        EXPECT_EQ(Combo(form, 9)->currentText(), u"設定しない"_s);
        Combo(form, 2)->setCurrentIndex(4);    // Monday: mode 5
        Combo(form, 9)->setCurrentIndex(11);   // eve: mode 12
        Close(form);
    }});
    EXPECT_EQ(StoredWeekMode(1), 5);
    EXPECT_EQ(StoredWeekMode(8), 12);
    EXPECT_EQ(StoredWeekMode(6), 3);
    // A later Monday that is neither today nor tomorrow, and the eve of 23 November.
    EXPECT_EQ(Calendar().GetChargeMode(QDateTime(QDate(2025, 12, 1), QTime(21, 0))), 5);
    // The 22nd is a Saturday, whose own mode is 3. The answer 12 shows that the eve slot wins once
    // it has a mode.
    EXPECT_EQ(Calendar().GetChargeMode(QDateTime(QDate(2025, 11, 22), QTime(21, 0))), 12);
}

TEST_F(CalendarPresetFormTest, DayModeIsSetAndRemovedFromTheGridMenu)
{
    const QDate day(2025, 11, 20);
    Run({[&](QWidget* form) {
        QMenu* menu = ClickDay(form, 20);
        EXPECT_TRUE(Item(menu, u"MNone"_s)->isChecked());
        EXPECT_EQ(Item(menu, u"MMode1"_s)->text(), u"平日"_s);
        Item(menu, u"MMode7"_s)->trigger();
        // Checked while the form is still open: a day's mode is stored as soon as it is chosen,
        // unlike the weekly slots.
        EXPECT_EQ(StoredDateMode(day), 7);
        EXPECT_EQ(Form(form)->Month().MonthMode[20], 7);

        menu = ClickDay(form, 20);
        EXPECT_TRUE(Item(menu, u"MMode7"_s)->isChecked());
        EXPECT_FALSE(Item(menu, u"MNone"_s)->isChecked());
        menu->close();
        Close(form);
    }});
    // Ten days ahead: neither today nor tomorrow, so the entry is read from the table.
    EXPECT_EQ(Calendar().GetChargeMode(QDateTime(day, QTime(21, 0))), 7);

    Run({[&](QWidget* form) {
        EXPECT_EQ(Form(form)->Month().MonthMode[20], 7) << "read back with the month";
        Item(ClickDay(form, 20), u"MNone"_s)->trigger();
        Close(form);
    }});
    EXPECT_EQ(StoredDateMode(day), 0) << "設定無し deletes the row";
    // The count tells a deleted row from one left with mode 0; StoredDateMode gives 0 for both.
    EXPECT_EQ(TTestDataBuilder(Db()).ScalarInt(u"SELECT COUNT(*) FROM \"Calendar\""_s), 0);
}

// Today's entry made on this terminal does not change today's cached mode until the next load.
TEST_F(CalendarPresetFormTest, TodaysNewEntryWaitsForTheNextLoad)
{
    Run({[](QWidget* form) {
        Item(ClickDay(form, 10), u"MMode9"_s)->trigger();
        Close(form);
    }});
    // The 10th is a Monday, so the weekly mode 1 still answers although the table already holds 9.
    EXPECT_EQ(Calendar().GetChargeMode(TClock::Now()), 1);
    Calendar().LoadCalendarPreset();
    EXPECT_EQ(Calendar().GetChargeMode(TClock::Now()), 9);
}

TEST_F(CalendarPresetFormTest, BusinessDayIsAskedFromTheGridMenu)
{
    // Three steps for two screens: the calendar form, the question it opens, then the calendar
    // form again once the question is answered.
    Run({[](QWidget* form) {
             EXPECT_FALSE(Form(form)->Month().Eigyoubi[15]);
             // Chosen once this step has returned, so that the driver answers the question.
             QTimer::singleShot(0, Item(ClickDay(form, 15), u"N2"_s), &QAction::trigger);
         },
         [](QWidget* check) {
             EXPECT_EQ(Child<QLabel>(check, u"Label1"_s)->text(), u"この日は営業日ですか？"_s);
             EXPECT_EQ(Child<QLabel>(check, u"DateLabel"_s)->text(), u"2025年11月15日"_s);
             QTest::mouseClick(Child<TplButton>(check, u"plButton1"_s), Qt::LeftButton);
         },
         [](QWidget* form) {
             EXPECT_TRUE(Form(form)->Month().Eigyoubi[15]) << "the grid reads the answer back";
             Close(form);
         }});
    // Exactly one row for the date shows that the answer reached the table and not just the grid.
    EXPECT_EQ(TTestDataBuilder(Db()).ScalarInt(u"SELECT COUNT(*) FROM \"Eigyoubi\" WHERE \"DataDate\" = :P1"_s,
                                               {QDate(2025, 11, 15)}),
              1);
}

TEST_F(CalendarPresetFormTest, ClosedDayRemovesTheBusinessDay)
{
    // The day is made a business day first, so that the answer below has something to remove.
    Calendar().SetEigyoubi(QDate(2025, 11, 9), true);
    TEigyoubiCheckForm check(Calendar());
    // Shown as it is, it asks about today's business date: 20:00 on the 10th is the 10th.
    EXPECT_EQ(Child<QLabel>(&check, u"Label1"_s)->text(), u"本日は営業日ですか？"_s);
    EXPECT_EQ(Child<QLabel>(&check, u"DateLabel"_s)->text(), u"2025年11月10日"_s);
    const int result = DriveModal([&] { return check.Execute(QDate(2025, 11, 9)); },
                                  {[](QWidget* w) { QTest::mouseClick(Child<TplButton>(w, u"plButton2"_s), Qt::LeftButton); }});
    // Answering no also returns mrOk: the result says that the question was answered, not which
    // way.
    EXPECT_EQ(result, mrOk);
    EXPECT_FALSE(Calendar().LoadMonthData(2025, 11).Eigyoubi[9]);
}

TEST_F(CalendarPresetFormTest, MonthAndYearFieldsKeepToRealMonths)
{
    Run({[](QWidget* form) {
        // A reference to the form's own month, so each check below sees the effect of the keys
        // typed just before it.
        const TCalendarMonth& month = Form(form)->Month();
        EXPECT_EQ(month.Month, 11) << "opens on this month";
        Child<QTabWidget>(form, u"PageControl1"_s)->setCurrentIndex(1);
        auto* monthEdit = Child<TEditNumX>(form, u"CurrentMonthEdit"_s);
        monthEdit->setFocus();
        // The month is followed key by key, without Return. The typed digits run 1, 13, 30 and the
        // form shows 1, 3, 1.
        QTest::keyClicks(monthEdit, u"1"_s);
        EXPECT_EQ(month.Month, 1);
        QTest::keyClicks(monthEdit, u"3"_s);
        EXPECT_EQ(month.Month, 3) << "13: the digit typed last";
        EXPECT_EQ(monthEdit->num(), 3);
        QTest::keyClicks(monthEdit, u"0"_s);
        EXPECT_EQ(month.Month, 1) << "30 leaves 0, which is no month";

        auto* yearEdit = Child<TEditNumX>(form, u"CurrentYearEdit"_s);
        yearEdit->setFocus();
        QTest::keyClicks(yearEdit, u"2027"_s);
        QTest::keyClick(yearEdit, Qt::Key_Return);
        EXPECT_EQ(month.Year, 2027);
        monthEdit->setFocus();
        yearEdit->setFocus();   // entered again: the first digit starts a new number
        QTest::keyClicks(yearEdit, u"2010"_s);
        QTest::keyClick(yearEdit, Qt::Key_Return);
        // The fallback is the year of the pinned clock, not the 2027 entered before.
        EXPECT_EQ(month.Year, 2025) << "too far back: this year";
        Close(form);
    }});
}

// The settings menu and the staff's first clock-in reach the model's screens through the
// registry; each opens on the modules it was registered with.
TEST_F(CalendarPresetFormTest, TheModelsScreensOpenFromTheRegistry)
{
    TMainScreenServices screens;
    RegisterModelScreens(screens, Calendar(), Modules().Charges(), Modules().Tenpo(), nullptr);
    QStringList opened;
    // Notes the class of the widget actually shown, so an entry registered under the wrong screen
    // shows up in the list compared at the end.
    const auto seen = [&opened](QWidget* w) { opened << QString::fromLatin1(w->metaObject()->className()); };
    DriveModal([&] { screens.SettingScreens[ssCalendarPreset](nullptr); return 0; },
               {[&](QWidget* w) { seen(w); Close(w); }});
    DriveModal([&] { screens.SettingScreens[ssTenpoInfo](nullptr); return 0; },
               {[&](QWidget* w) { seen(w); QTest::keyClick(w, Qt::Key_Escape); }});
    // Shown without a date it asks about today's business date.
    DriveModal([&] { screens.EigyoubiCheckForm(nullptr); return 0; }, {[&](QWidget* w) {
                   seen(w);
                   QTest::mouseClick(Child<TplButton>(w, u"plButton1"_s), Qt::LeftButton);
               }});
    EXPECT_EQ(opened, (QStringList{u"TCalendarPresetForm"_s, u"TTenpoInfoForm"_s, u"TEigyoubiCheckForm"_s}));
    // Yes was answered without a date, so the 10th is marked. Reading it through Calendar() ties
    // the registered screen to the module passed at registration.
    EXPECT_TRUE(Calendar().LoadMonthData(2025, 11).Eigyoubi[10]);
}

} // namespace
