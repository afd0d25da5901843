/*
 * Decides which charge mode a business day uses and answers the holiday questions behind that
 * choice. The holiday functions work from the date alone: the equinox formulas and year rules feed
 * IsNationalHoliday, IsHoliday adds the days off derived from it, and both WeeklyMode and
 * MakeMonthGrid ask IsHoliday. GetChargeMode prefers a date entry and falls back to the weekly
 * slots, taking two days' entries from what LoadCalendarPreset cached. SetDateMode writes to the
 * database only, so a new mode for a cached day reaches GetChargeMode after the next load.
 */
#include "model/CalendarPreset.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {

bool IsMonday(const QDate& d) { return d.dayOfWeek() == Qt::Monday; }

// The n-th Monday of its month (the Monday rules of 2000 and 2003).
bool IsNthMonday(const QDate& d, int n) { return IsMonday(d) && (d.day() - 1) / 7 == n - 1; }

// Days in the Gregorian years 1 to year, leap days included; 2024 gives 738760 + 506 - 20 + 5 =
// 739251. Both equinox formulas measure the drift of the solar year against this count.
qint64 EquinoxBase(qint64 year) { return 365 * year + year / 4 - year / 100 + year / 400; }

} // namespace

int VernalEquinoxDay(int Year)
{
    // Trunc(Y × 365.2425 − 0.309), in integers so that no rounding of the factor creeps in.
    const qint64 y = Year;
    // For 2023 both sides are 738885, so the day is the 21st; for 2024 the count is 739251 against
    // 739250, so it is the 20th.
    return EquinoxBase(y) == (y * 3652425 - 3090) / 10000 ? 21 : 20;
}

int AutumnalEquinoxDay(int Year)
{
    // The products below pass 7 billion for present years, so the arithmetic has to be 64-bit.
    const qint64 y = Year;
    // Each whole day by which the calendar count runs ahead moves the equinox one day earlier:
    // 2023 has a difference of 0 and gives 23, 2024 has 739251 - 739250 = 1 and gives 22.
    return int(23 - (EquinoxBase(y) - (y * 3652422 + 6863) / 10000));
}

bool IsNationalHoliday(const QDate& d)
{
    const int y = d.year(), day = d.day();
    switch (d.month()) {
    case 1:
        return day == 1 || (y >= 2000 ? IsNthMonday(d, 2) : day == 15);
    case 2:
        return day == 11 || (y >= 2020 && day == 23);
    case 3:
        return day == VernalEquinoxDay(y);
    case 4:
        return day == 29;
    case 5:
        // Before 2007, May 4 is no national holiday here; IsHoliday still finds it as a day
        // between two holidays. May 1, 2019 makes April 30 and May 2 days off by the same rule.
        return day == 3 || day == 5 || (y >= 2007 && day == 4) || (y == 2019 && day == 1);
    case 7:
        // The Games moved the Marine Day (and in 2020/2021 the Sports Day) into July.
        if (y == 2020) return day == 23 || day == 24;
        if (y == 2021) return day == 22 || day == 23;
        return y >= 2003 ? IsNthMonday(d, 3) : y >= 1996 && day == 20;
    case 8:
        if (y == 2020) return day == 10;
        if (y == 2021) return day == 8;
        return y >= 2016 && day == 11;
    case 9:
        return day == AutumnalEquinoxDay(y) || (y >= 2003 ? IsNthMonday(d, 3) : day == 15);
    case 10:
        if (y == 2019 && day == 22) return true;
        // Returns early so that the second Monday of October does not count in the years whose
        // holiday moved to July.
        if (y == 2020 || y == 2021) return false;
        return y >= 2000 ? IsNthMonday(d, 2) : day == 10;
    case 11:
        return day == 3 || day == 23;
    case 12:
        return y >= 1989 && y <= 2018 && day == 23;
    default:
        return false;
    }
}

bool IsHoliday(const QDate& d)
{
    if (IsNationalHoliday(d))
        return true;
    // Substitute holiday: a Sunday holiday moves to the Monday after it; from 2007 on, past
    // the holidays that follow it to the first day that is none.
    for (QDate before = d.addDays(-1); IsNationalHoliday(before); before = before.addDays(-1)) {
        // Example: May 3, 2020 is a Sunday, so for May 6 the walk passes the holidays of May 5 and
        // 4, reaches the 3rd and makes the 6th a day off.
        if (before.dayOfWeek() == Qt::Sunday)
            return true;
        // Under the older rule only the day directly before counts, so the walk ends after one
        // step.
        if (d.year() < 2007)
            break;
    }
    // Citizens' holiday: a day between two national holidays (before 2007 not on a Sunday).
    return IsNationalHoliday(d.addDays(-1)) && IsNationalHoliday(d.addDays(1))
           && (d.year() >= 2007 || d.dayOfWeek() != Qt::Sunday);
}

int TCalendarMonth::DayAt(int position) const
{
    // The offset is never negative in a grid from MakeMonthGrid, so this also catches negative
    // positions. With offset 3 and 31 days, positions 3 to 33 give days 1 to 31.
    if (position < CurrentMonthOffset || position > LimitDD || position >= Positions)
        return 0;
    return position - CurrentMonthOffset + 1;
}

QString TCalendarMonth::CellText(int position) const
{
    const int day = DayAt(position);
    return day == 0 ? QString() : ToZenkaku(u"%1"_s.arg(day, 2));
}

TCalendarMonth MakeMonthGrid(int Year, int Month)
{
    TCalendarMonth g;
    g.Year = Year;
    g.Month = Month;
    g.Days = DaysOfMonth(Year, Month);
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into column 0 and leaves the
    // other days as they are.
    g.CurrentMonthOffset = QDate(Year, Month, 1).dayOfWeek() % 7;
    g.LimitDD = g.CurrentMonthOffset + g.Days - 1;
    // The grid marks exactly the days whose charge mode is the holiday's.
    for (int day = 1; day <= g.Days; ++day)
        g.CurrentMonthHoliday[day] = IsHoliday(QDate(Year, Month, day));
    return g;
}

TCalendarPreset::TCalendarPreset(TDatabase& database) : FDatabase(database) {}

TCalendarPreset::~TCalendarPreset() = default;

int TCalendarPreset::WeeklyMode(const QDate& d) const
{
    // The order sets the precedence: a holiday that is also the eve of another takes the holiday
    // slot, and the eve slot comes before the weekday.
    if (IsHoliday(d))
        return FWeekModePreset[WeekSlotHoliday];
    if (IsHoliday(d.addDays(1)) && FWeekModePreset[WeekSlotHolidayEve] != HolidayEveNoMode)
        return FWeekModePreset[WeekSlotHolidayEve];
    return FWeekModePreset[d.dayOfWeek() % 7];
}

std::optional<int> TCalendarPreset::DateMode(const QDate& d) const
{
    TTransactionScope scope(FDatabase, {.ReadOnly = true});
    TTransaction& tr = scope.Transaction();
    TQuery q(tr, u"SELECT \"ModeNo\" FROM \"Calendar\" WHERE \"DataDate\" = :DT"_s);
    q.Param(u"DT"_s).SetDate(d);
    std::optional<int> mode;
    if (q.OpenFirst())
        mode = int(q.Field(u"ModeNo"_s).AsInteger());
    q.Close();
    scope.Commit();
    return mode;
}

int TCalendarPreset::GetChargeMode(const QDateTime& t) const
{
    // Must come before the comparisons, because FLoadedDate is an invalid date until the first
    // load and WeeklyMode reads the slots without loading them.
    FPresetRead.Ensure();
    const QDate d = GetBusinessDate(t);
    // The cache belongs to the business day of its load; after a day change without a reload
    // the former "tomorrow" is today and later days are looked up.
    if (d == FLoadedDate)
        return FTodayMode > 0 ? FTodayMode : WeeklyMode(d);
    if (d == FLoadedDate.addDays(1))
        return FTomorrowMode > 0 ? FTomorrowMode : WeeklyMode(d);
    // Any other day, past or future, costs a query on each call.
    return DateMode(d).value_or(WeeklyMode(d));
}

void TCalendarPreset::LoadCalendarPreset()
{
    // The week's modes and the calendar's modes of today and tomorrow in one statement: the
    // start of a terminal across a LAN reads them in one round trip.
    const QDate today = GetBusinessDate(TClock::Now());
    // Collected afresh on each load, so a day whose entry was deleted ends as 0 and does not keep
    // its former mode.
    std::optional<int> todayMode, tomorrowMode;
    TTransactionScope scope(FDatabase, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT \"Week\", \"Mode\", CAST(NULL AS DATE) AS \"DataDate\" FROM \"WeekMode\" "
                                  "UNION ALL SELECT NULL, \"ModeNo\", \"DataDate\" FROM \"Calendar\" "
                                  "WHERE \"DataDate\" IN (:TODAY, :TOMORROW)"_s);
    q.Param(u"TODAY"_s).SetDate(today);
    q.Param(u"TOMORROW"_s).SetDate(today.addDays(1));
    q.Open();
    while (q.Next()) {
        const int mode = int(q.Field(u"Mode"_s).AsInteger());
        // A date marks a row from Calendar; the weekly rows carry NULL there.
        if (!q.Field(u"DataDate"_s).IsNull()) {
            (q.Field(u"DataDate"_s).AsDate() == today ? todayMode : tomorrowMode) = mode;
            continue;
        }
        const int week = int(q.Field(u"Week"_s).AsInteger());
        // Rows with a slot number outside 0 to 8 are skipped, and a slot without a row keeps its
        // value.
        if (week >= 0 && week < WeekSlotCount)
            FWeekModePreset[week] = mode;
    }
    q.Close();
    scope.Commit();
    FLoadedDate = today;
    FTodayMode = todayMode.value_or(0);
    FTomorrowMode = tomorrowMode.value_or(0);
    // Comes last, so a load that throws on the way does not reach it.
    FPresetRead.Done();
}

void TCalendarPreset::SaveCalendarPreset()
{
    // A failure is shown and ends here; the unfinished transaction rolls back as it goes.
    try {
        // Loads the slots if nothing has used them yet, so that the stored pattern is not
        // overwritten with unloaded values. Inside the try block, a failed load is reported like a
        // failed write.
        FPresetRead.Ensure();
        TTransactionScope scope(FDatabase);
        TTransaction& tr = scope.Transaction();
        TQuery q(tr, u"UPDATE OR INSERT INTO \"WeekMode\" (\"Week\", \"Mode\") VALUES (:Week, :Mode)"_s);
        // All nine slots share one transaction, so the stored pattern changes as a whole or not at
        // all.
        for (int week = 0; week < WeekSlotCount; ++week) {
            q.Param(u"Week"_s).SetInteger(week);
            q.Param(u"Mode"_s).SetInteger(FWeekModePreset[week]);
            q.Execute();
        }
        scope.Commit();
    } catch (const std::exception& e) {
        Prompt().Error(u"週間カレンダー設定の書き込み中にトラブル発生\r"_s + QString::fromUtf8(e.what()));
    }
}

TCalendarMonth TCalendarPreset::LoadMonthData(int Year, int Month) const
{
    // Supplies the holiday marks and the day count that bounds both queries; days without a row
    // keep the values this grid starts with.
    TCalendarMonth g = MakeMonthGrid(Year, Month);
    const QDate first(Year, Month, 1);
    const QDate last(Year, Month, g.Days);
    TTransactionScope scope(FDatabase, {.ReadOnly = true});
    TTransaction& tr = scope.Transaction();
    // Read from the table and not from the cached modes, so an entry saved by SetDateMode shows up
    // without a reload.
    TQuery modes(tr, u"SELECT \"DataDate\", \"ModeNo\" FROM \"Calendar\" WHERE \"DataDate\" BETWEEN :F AND :T"_s);
    modes.Param(u"F"_s).SetDate(first);
    modes.Param(u"T"_s).SetDate(last);
    modes.Open();
    while (modes.Next())
        g.MonthMode[modes.Field(u"DataDate"_s).AsDate().day()] = int(modes.Field(u"ModeNo"_s).AsInteger());
    modes.Close();
    TQuery open(tr, u"SELECT \"DataDate\" FROM \"Eigyoubi\" WHERE \"DataDate\" BETWEEN :F AND :T"_s);
    open.Param(u"F"_s).SetDate(first);
    open.Param(u"T"_s).SetDate(last);
    open.Open();
    while (open.Next())
        g.Eigyoubi[open.Field(u"DataDate"_s).AsDate().day()] = true;
    open.Close();
    scope.Commit();
    return g;
}

void TCalendarPreset::SetDateMode(const QDate& date, int mode)
{
    TTransactionScope scope(FDatabase);
    TTransaction& tr = scope.Transaction();
    // Mode 0 is never stored: a missing row stands for no entry, which lets the cache use 0 for
    // the same meaning.
    if (mode == 0) {
        TQuery q(tr, u"DELETE FROM \"Calendar\" WHERE \"DataDate\" = :DT"_s);
        q.Param(u"DT"_s).SetDate(date);
        q.Execute();
    } else {
        TQuery q(tr, u"UPDATE OR INSERT INTO \"Calendar\" (\"DataDate\", \"ModeNo\") VALUES (:DT, :ModeNo)"_s);
        q.Param(u"DT"_s).SetDate(date);
        q.Param(u"ModeNo"_s).SetInteger(mode);
        q.Execute();
    }
    scope.Commit();
}

void TCalendarPreset::SetEigyoubi(const QDate& date, bool open)
{
    TTransactionScope scope(FDatabase);
    TTransaction& tr = scope.Transaction();
    // The row itself is the mark: LoadMonthData takes a date as open when it finds one. Both
    // statements name the parameter DT, so the binding below serves either.
    TQuery q(tr, open ? u"UPDATE OR INSERT INTO \"Eigyoubi\" (\"DataDate\") VALUES (:DT)"_s
                      : u"DELETE FROM \"Eigyoubi\" WHERE \"DataDate\" = :DT"_s);
    q.Param(u"DT"_s).SetDate(date);
    q.Execute();
    scope.Commit();
}
