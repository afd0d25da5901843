// The charge-mode calendar: the holiday rules and the month grid as plain functions, the mode
// of a business day against a real database.
#include "model/CalendarPreset.h"

#include "app/CommonProcedures.h"
#include "app/MessageBoxCatcher.h"
#include "app/SystemPreset.h"
#include "support/SchemaFixture.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>
#include <set>

using namespace Qt::StringLiterals;

namespace {

struct TEquinoxCase {
    int Year;
    int Vernal;
    int Autumnal;
};

class EquinoxTest : public ::testing::TestWithParam<TEquinoxCase> {};

TEST_P(EquinoxTest, FollowsTheFormula)
{
    EXPECT_EQ(VernalEquinoxDay(GetParam().Year), GetParam().Vernal);
    EXPECT_EQ(AutumnalEquinoxDay(GetParam().Year), GetParam().Autumnal);
}

// The years the rules name, and 2026 whose September grid relies on the 23rd.
INSTANTIATE_TEST_SUITE_P(Years, EquinoxTest, ::testing::Values(
    TEquinoxCase{2024, 20, 22}, TEquinoxCase{2025, 20, 23}, TEquinoxCase{2026, 20, 23},
    TEquinoxCase{2027, 21, 23}),
    [](const auto& info) { return std::to_string(info.param.Year); });

struct THolidayCase {
    const char* Name;
    QDate Date;
    bool Holiday;
};

class HolidayTest : public ::testing::TestWithParam<THolidayCase> {};

TEST_P(HolidayTest, IsHoliday)
{
    EXPECT_EQ(IsHoliday(GetParam().Date), GetParam().Holiday) << GetParam().Date.toString(Qt::ISODate).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rules, HolidayTest, ::testing::Values(
    THolidayCase{"NewYear", QDate(2025, 1, 1), true},
    // Second Monday of January and October.
    THolidayCase{"SecondMondayJanuary", QDate(2025, 1, 13), true},
    THolidayCase{"SecondMondayOctober", QDate(2025, 10, 13), true},
    THolidayCase{"FirstMondayJanuaryIsNot", QDate(2025, 1, 6), false},
    // Third Monday of July and September from 2003 on.
    THolidayCase{"ThirdMondaySeptember", QDate(2025, 9, 15), true},
    THolidayCase{"ThirdMondayJuly", QDate(2025, 7, 21), true},
    // Before 2003 the fixed day 15 September (a Sunday here) and its Monday after.
    THolidayCase{"FixedDayBefore2003", QDate(2002, 9, 15), true},
    THolidayCase{"MondayAfterFixedBefore2003", QDate(2002, 9, 16), true},
    THolidayCase{"AutumnalEquinox", QDate(2025, 9, 23), true},
    THolidayCase{"VernalEquinox", QDate(2025, 3, 20), true},
    THolidayCase{"DayAfterVernalIsNot", QDate(2025, 3, 21), false},
    // Substitute holiday: the Monday after a Sunday holiday.
    THolidayCase{"SubstituteFebruary", QDate(2024, 2, 12), true},
    THolidayCase{"SubstituteNovember", QDate(2025, 11, 24), true},
    // Mountain Day only from 2016.
    THolidayCase{"August11Before2016", QDate(2015, 8, 11), false},
    THolidayCase{"August11From2016", QDate(2016, 8, 11), true},
    // Only a Monday substitutes: Wednesday after Sunday 3 May is not a holiday here.
    THolidayCase{"WednesdayAfterGoldenWeek", QDate(2026, 5, 6), false},
    // The calendar's rule, not the grid's: 2020-07-20 is, 2020-07-23 is not.
    THolidayCase{"July2020ThirdMonday", QDate(2020, 7, 20), true},
    THolidayCase{"July2020Moved", QDate(2020, 7, 23), false},
    THolidayCase{"OrdinaryTuesday", QDate(2025, 11, 25), false}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TGridCase {
    const char* Name;
    int Year;
    int Month;
    std::set<int> Marked;
};

class MonthGridTest : public ::testing::TestWithParam<TGridCase> {};

TEST_P(MonthGridTest, MarksHolidays)
{
    const TGridCase& c = GetParam();
    const TCalendarMonth g = MakeMonthGrid(c.Year, c.Month);
    std::set<int> marked;
    for (int day = 1; day <= g.Days; ++day)
        if (g.CurrentMonthHoliday[day])
            marked.insert(day);
    EXPECT_EQ(marked, c.Marked);
}

INSTANTIATE_TEST_SUITE_P(Months, MonthGridTest, ::testing::Values(
    // 3 May is a Sunday: the substitute moves past 4 and 5 to the 6th.
    TGridCase{"May2020", 2020, 5, {3, 4, 5, 6}},
    TGridCase{"May2026", 2026, 5, {3, 4, 5, 6}},
    // Third Monday 21, equinox 23, and the 22nd between the two.
    TGridCase{"September2026", 2026, 9, {21, 22, 23}},
    // The games year: the grid's own days, not the Monday rule.
    TGridCase{"July2020", 2020, 7, {23, 24}},
    TGridCase{"August2020", 2020, 8, {10}},
    TGridCase{"October2020", 2020, 10, {}},
    TGridCase{"January2025", 2025, 1, {1, 13}},
    // The Emperor's birthday: 23 December before 2019, 23 February from 2020.
    TGridCase{"December2018", 2018, 12, {23, 24}},
    TGridCase{"February2019", 2019, 2, {11}},
    TGridCase{"February2020", 2020, 2, {11, 23, 24}},
    TGridCase{"October2019", 2019, 10, {14, 22}},
    TGridCase{"March2027", 2027, 3, {21, 22}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(MonthGrid, PositionsAndCellTexts)
{
    // March 2025 starts on a Saturday: position 6 is the 1st, position 36 the 31st.
    const TCalendarMonth g = MakeMonthGrid(2025, 3);
    EXPECT_EQ(g.CurrentMonthOffset, 6);
    EXPECT_EQ(g.LimitDD, 36);
    EXPECT_EQ(g.DayAt(5), 0);
    EXPECT_EQ(g.DayAt(6), 1);
    EXPECT_EQ(g.DayAt(37), 0);
    EXPECT_EQ(g.CellText(6), u"　１"_s);
    EXPECT_EQ(g.CellText(36), u"３１"_s);
    EXPECT_EQ(g.CellText(0), QString());
}

// Weekly slots all 1 except Saturday 3, holiday 5, holiday eve 4; no date entries.
class CalendarPresetTest : public TSchemaFixture {
protected:
    TPinnedClock FClock{QDateTime(QDate(2026, 8, 5), QTime(21, 30))};

    void SetUp() override
    {
        TSchemaFixture::SetUp();
        SystemPreset.UpdateTime = QTime(6, 0);
        FCalendar = std::make_unique<TCalendarPreset>(Db());
        FCalendar->SetWeekModePreset(6, 3);
        FCalendar->SetWeekModePreset(WeekSlotHoliday, 5);
        FCalendar->SetWeekModePreset(WeekSlotHolidayEve, 4);
    }
    void TearDown() override
    {
        FCalendar.reset();
        TSchemaFixture::TearDown();
    }
    int ModeAt(const QDate& d, const QTime& t = QTime(21, 0)) { return FCalendar->GetChargeMode(QDateTime(d, t)); }

    std::unique_ptr<TCalendarPreset> FCalendar;
};

TEST_F(CalendarPresetTest, NewDatabaseStartsInModeOne)
{
    EXPECT_EQ(CalendarPreset(), FCalendar.get());
    TCalendarPreset fresh(Db());
    for (int slot = 0; slot < WeekSlotCount; ++slot)
        EXPECT_EQ(fresh.WeekModePreset(slot), 1);
}

TEST_F(CalendarPresetTest, WeeklyPatternWithHolidays)
{
    // Saturday before the Sunday holiday of 23 November: the eve slot wins over Saturday.
    EXPECT_EQ(ModeAt(QDate(2025, 11, 22)), 4);
    EXPECT_EQ(ModeAt(QDate(2025, 11, 23)), 5);
    // The Monday after is a substitute holiday.
    EXPECT_EQ(ModeAt(QDate(2025, 11, 24)), 5);
    EXPECT_EQ(ModeAt(QDate(2025, 11, 25)), 1);
    EXPECT_EQ(ModeAt(QDate(2025, 11, 29)), 3);
    // 02:00 on the 23rd still belongs to the business day of the 22nd.
    EXPECT_EQ(ModeAt(QDate(2025, 11, 23), QTime(2, 0)), 4);
}

TEST_F(CalendarPresetTest, EveWithoutModeOfItsOwn)
{
    FCalendar->SetWeekModePreset(WeekSlotHolidayEve, HolidayEveNoMode);
    EXPECT_EQ(ModeAt(QDate(2025, 11, 22)), 3);
    FCalendar->SetWeekModePreset(WeekSlotHolidayEve, 12);
    // Friday 12 September 2025 is no eve; Sunday 14 September is the eve of the third Monday.
    EXPECT_EQ(ModeAt(QDate(2025, 9, 12)), 1);
    EXPECT_EQ(ModeAt(QDate(2025, 9, 14)), 12);
}

TEST_F(CalendarPresetTest, DateEntryOverridesWeeklyMode)
{
    const QDate later = GetBusinessDate(TClock::Now()).addDays(2);
    FCalendar->SetDateMode(later, 7);
    EXPECT_EQ(ModeAt(later), 7);
    FCalendar->SetDateMode(later, 0);
    EXPECT_NE(ModeAt(later), 7);
}

TEST_F(CalendarPresetTest, TodayIsCachedUntilReload)
{
    const QDateTime now = TClock::Now();
    const QDate today = GetBusinessDate(now);
    FCalendar->SetDateMode(today, 9);
    FCalendar->SetDateMode(today.addDays(1), 10);
    // Entered after the last load: the weekly mode holds until the next load.
    EXPECT_NE(FCalendar->GetChargeMode(now), 9);
    FCalendar->LoadCalendarPreset();
    EXPECT_EQ(FCalendar->GetChargeMode(now), 9);
    EXPECT_EQ(FCalendar->GetChargeMode(now.addDays(1)), 10);
}

TEST_F(CalendarPresetTest, WeeklySlotsRoundTrip)
{
    FCalendar->SaveCalendarPreset();
    TCalendarPreset other(Db());
    EXPECT_EQ(other.WeekModePreset(6), 3);
    EXPECT_EQ(other.WeekModePreset(WeekSlotHoliday), 5);
    EXPECT_EQ(other.WeekModePreset(WeekSlotHolidayEve), 4);
    EXPECT_EQ(other.WeekModePreset(0), 1);
}

TEST_F(CalendarPresetTest, WeeklySlotsWriteFailureIsShownAndNotPassedOn)
{
    Db().Detach();
    const QStringList boxes = CatchMessageBoxes([&] { FCalendar->SaveCalendarPreset(); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(u"週間カレンダー設定の書き込み中にトラブル発生\n"_s)) << boxes[0].toStdString();
    // The slots in memory keep the values that could not be written.
    EXPECT_EQ(FCalendar->WeekModePreset(WeekSlotHolidayEve), 4);
}

TEST_F(CalendarPresetTest, MonthDataShowsEntriesAndBusinessDays)
{
    FCalendar->SetDateMode(QDate(2025, 3, 14), 2);
    FCalendar->SetEigyoubi(QDate(2025, 3, 14), true);
    FCalendar->SetEigyoubi(QDate(2025, 3, 15), true);
    FCalendar->SetEigyoubi(QDate(2025, 3, 15), false);
    const TCalendarMonth g = FCalendar->LoadMonthData(2025, 3);
    EXPECT_EQ(g.MonthMode[14], 2);
    EXPECT_EQ(g.MonthMode[15], 0);
    EXPECT_TRUE(g.Eigyoubi[14]);
    EXPECT_FALSE(g.Eigyoubi[15]);
    EXPECT_TRUE(g.CurrentMonthHoliday[20]);
}

} // namespace
