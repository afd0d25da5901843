// The charge-mode calendar: the holiday rules and the month grid as plain functions, the mode
// of a business day against a real database.
#include "model/CalendarPreset.h"

#include "app/CommonProcedures.h"
#include "support/ModalDriver.h"
#include "app/SystemPreset.h"
#include "support/SchemaFixture.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>
#include <map>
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

// Every day off under the national holiday law, 2000 to 2030, written out year by year (MMDD).
// Read with the law: the Monday rules (Coming of Age and Sports Day from 2000, Marine Day and
// Respect for the Aged Day from 2003), 4 May a holiday of its own from 2007 (before that only
// as the day between two holidays, and not on a Sunday: 2003, 2008 differ), the Mountain Day
// from 2016, 2019 with 1 May and 22 October and its 30 April and 2 May between holidays,
// 2020 and 2021 with the Games' days (7/23, 7/24, 8/10 and 7/22, 7/23, 8/8), the Emperor's
// birthday on 23 December until 2018 and on 23 February from 2020, substitute days that pass
// further holidays from 2007 (2008-05-06, 2026-05-06) and days between two holidays (2009,
// 2015, 2026: 22 September).
const std::map<int, const char*> HolidayLaw = {
    {2000, "0101 0110 0211 0320 0429 0503 0504 0505 0720 0915 0923 1009 1103 1123 1223"},
    {2001, "0101 0108 0211 0212 0320 0429 0430 0503 0504 0505 0720 0915 0923 0924 1008 1103 1123 1223 1224"},
    {2002, "0101 0114 0211 0321 0429 0503 0504 0505 0506 0720 0915 0916 0923 1014 1103 1104 1123 1223"},
    {2003, "0101 0113 0211 0321 0429 0503 0505 0721 0915 0923 1013 1103 1123 1124 1223"},
    {2004, "0101 0112 0211 0320 0429 0503 0504 0505 0719 0920 0923 1011 1103 1123 1223"},
    {2005, "0101 0110 0211 0320 0321 0429 0503 0504 0505 0718 0919 0923 1010 1103 1123 1223"},
    {2006, "0101 0102 0109 0211 0321 0429 0503 0504 0505 0717 0918 0923 1009 1103 1123 1223"},
    {2007, "0101 0108 0211 0212 0321 0429 0430 0503 0504 0505 0716 0917 0923 0924 1008 1103 1123 1223 1224"},
    {2008, "0101 0114 0211 0320 0429 0503 0504 0505 0506 0721 0915 0923 1013 1103 1123 1124 1223"},
    {2009, "0101 0112 0211 0320 0429 0503 0504 0505 0506 0720 0921 0922 0923 1012 1103 1123 1223"},
    {2010, "0101 0111 0211 0321 0322 0429 0503 0504 0505 0719 0920 0923 1011 1103 1123 1223"},
    {2011, "0101 0110 0211 0321 0429 0503 0504 0505 0718 0919 0923 1010 1103 1123 1223"},
    {2012, "0101 0102 0109 0211 0320 0429 0430 0503 0504 0505 0716 0917 0922 1008 1103 1123 1223 1224"},
    {2013, "0101 0114 0211 0320 0429 0503 0504 0505 0506 0715 0916 0923 1014 1103 1104 1123 1223"},
    {2014, "0101 0113 0211 0321 0429 0503 0504 0505 0506 0721 0915 0923 1013 1103 1123 1124 1223"},
    {2015, "0101 0112 0211 0321 0429 0503 0504 0505 0506 0720 0921 0922 0923 1012 1103 1123 1223"},
    {2016, "0101 0111 0211 0320 0321 0429 0503 0504 0505 0718 0811 0919 0922 1010 1103 1123 1223"},
    {2017, "0101 0102 0109 0211 0320 0429 0503 0504 0505 0717 0811 0918 0923 1009 1103 1123 1223"},
    {2018, "0101 0108 0211 0212 0321 0429 0430 0503 0504 0505 0716 0811 0917 0923 0924 1008 1103 1123 1223 1224"},
    {2019, "0101 0114 0211 0321 0429 0430 0501 0502 0503 0504 0505 0506 0715 0811 0812 0916 0923 1014 1022 1103 1104 1123"},
    {2020, "0101 0113 0211 0223 0224 0320 0429 0503 0504 0505 0506 0723 0724 0810 0921 0922 1103 1123"},
    {2021, "0101 0111 0211 0223 0320 0429 0503 0504 0505 0722 0723 0808 0809 0920 0923 1103 1123"},
    {2022, "0101 0110 0211 0223 0321 0429 0503 0504 0505 0718 0811 0919 0923 1010 1103 1123"},
    {2023, "0101 0102 0109 0211 0223 0321 0429 0503 0504 0505 0717 0811 0918 0923 1009 1103 1123"},
    {2024, "0101 0108 0211 0212 0223 0320 0429 0503 0504 0505 0506 0715 0811 0812 0916 0922 0923 1014 1103 1104 1123"},
    {2025, "0101 0113 0211 0223 0224 0320 0429 0503 0504 0505 0506 0721 0811 0915 0923 1013 1103 1123 1124"},
    {2026, "0101 0112 0211 0223 0320 0429 0503 0504 0505 0506 0720 0811 0921 0922 0923 1012 1103 1123"},
    {2027, "0101 0111 0211 0223 0321 0322 0429 0503 0504 0505 0719 0811 0920 0923 1011 1103 1123"},
    {2028, "0101 0110 0211 0223 0320 0429 0503 0504 0505 0717 0811 0918 0922 1009 1103 1123"},
    {2029, "0101 0108 0211 0212 0223 0320 0429 0430 0503 0504 0505 0716 0811 0917 0923 0924 1008 1103 1123"},
    {2030, "0101 0114 0211 0223 0320 0429 0503 0504 0505 0506 0715 0811 0812 0916 0923 1014 1103 1104 1123"},
};

std::set<QDate> HolidaysByLaw()
{
    std::set<QDate> dates;
    for (const auto& [year, days] : HolidayLaw)
        for (const QString& mmdd : QString::fromLatin1(days).split(u' '))
            dates.insert(QDate(year, mmdd.left(2).toInt(), mmdd.right(2).toInt()));
    return dates;
}

TEST(HolidayLaw, EveryDateFrom2000To2030)
{
    // A wrong answer charges a holiday's prices on a working day, or the reverse.
    const std::set<QDate> holidays = HolidaysByLaw();
    for (QDate d(2000, 1, 1); d <= QDate(2030, 12, 31); d = d.addDays(1))
        EXPECT_EQ(IsHoliday(d), holidays.count(d) == 1) << d.toString(Qt::ISODate).toStdString();
}

TEST(HolidayLaw, GridMarksTheSameDays)
{
    // The screen and the charge modes must never disagree about a day.
    const std::set<QDate> holidays = HolidaysByLaw();
    for (int year = 2000; year <= 2030; ++year)
        for (int month = 1; month <= 12; ++month) {
            const TCalendarMonth g = MakeMonthGrid(year, month);
            for (int day = 1; day <= g.Days; ++day)
                EXPECT_EQ(g.CurrentMonthHoliday[day], holidays.count(QDate(year, month, day)) == 1)
                    << year << '-' << month << '-' << day;
        }
}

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
