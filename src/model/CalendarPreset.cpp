#include "model/CalendarPreset.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

TCalendarPreset* Instance = nullptr;

// The fixed-date holidays, up to four per month.
bool IsFixedHoliday(int month, int day)
{
    static const int Days[13][4] = {
        {}, {1, 15}, {11, 23}, {}, {29}, {3, 4, 5}, {}, {20}, {11}, {15}, {10}, {3, 23}, {},
    };
    for (int d : Days[month])
        if (d != 0 && d == day)
            return true;
    return false;
}

bool IsMonday(const QDate& d) { return d.dayOfWeek() == Qt::Monday; }

// Weekday of the first of the month, 1 Sunday .. 7 Saturday.
int FirstWeekday(int year, int month) { return QDate(year, month, 1).dayOfWeek() % 7 + 1; }
int SecondMonday(int year, int month) { return 1 + (9 - FirstWeekday(year, month)) % 7 + 7; }
int ThirdMonday(int year, int month) { return SecondMonday(year, month) + 7; }

qint64 EquinoxBase(qint64 year) { return 365 * year + year / 4 - year / 100 + year / 400; }

} // namespace

int VernalEquinoxDay(int Year)
{
    // Trunc(Y × 365.2425 − 0.309), in integers so that no rounding of the factor creeps in.
    const qint64 y = Year;
    return EquinoxBase(y) == (y * 3652425 - 3090) / 10000 ? 21 : 20;
}

int AutumnalEquinoxDay(int Year)
{
    const qint64 y = Year;
    return int(23 - (EquinoxBase(y) - (y * 3652422 + 6863) / 10000));
}

bool IsHoliday(const QDate& d)
{
    const int y = d.year(), m = d.month(), day = d.day();
    if ((y >= 2016 || m != 8) && IsFixedHoliday(m, day))
        return true;
    if ((m == 1 || m == 10) && IsMonday(d) && day >= 8 && day <= 14)
        return true;
    if (m == 7 || m == 9) {
        if (y >= 2003 ? IsMonday(d) && day >= 15 && day <= 21 : (m == 7 && day == 20) || (m == 9 && day == 15))
            return true;
        if (m == 9 && day == AutumnalEquinoxDay(y))
            return true;
    }
    if (m == 3 && day == VernalEquinoxDay(y))
        return true;
    if (IsMonday(d)) {
        // The Monday after a holiday that fell on Sunday.
        const QDate s = d.addDays(-1);
        const int sy = s.year(), sm = s.month(), sd = s.day();
        if (IsFixedHoliday(sm, sd) || (sy < 2003 && ((sm == 7 && sd == 20) || (sm == 9 && sd == 15)))
            || (sm == 3 && sd == VernalEquinoxDay(sy)) || (sm == 9 && sd == AutumnalEquinoxDay(sy)))
            return true;
    }
    return false;
}

int TCalendarMonth::DayAt(int position) const
{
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
    // Marks beyond the last day are dropped; reads there see no mark.
    std::array<bool, 40> marks{};
    const auto mark = [&](int day) {
        if (day >= 1 && day <= g.Days)
            marks[size_t(day)] = true;
    };
    const bool summerGames = Month == 7 || Month == 8 || Month == 10;
    if (Year == 2021 && summerGames) {
        if (Month == 7) { mark(22); mark(23); }
        if (Month == 8) mark(8);
    } else if (Year == 2020 && summerGames) {
        if (Month == 7) { mark(23); mark(24); }
        if (Month == 8) mark(10);
    } else if (Year >= 2000 && (Month == 1 || Month == 10)) {
        mark(SecondMonday(Year, Month));
        if (Month == 1) mark(1);
        if (Year == 2019 && Month == 10) mark(22);
    } else if (Year >= 2003 && (Month == 7 || Month == 9)) {
        mark(ThirdMonday(Year, Month));
    } else {
        if (!(Year < 2016 && Month == 8))
            for (int day = 1; day <= g.Days; ++day)
                if (IsFixedHoliday(Month, day)) mark(day);
        if (Year < 2020 && Month == 2) marks[23] = false;
        if (Year < 2019 && Month == 12) mark(23);
    }
    if (Month == 3) mark(VernalEquinoxDay(Year));
    if (Month == 9) mark(AutumnalEquinoxDay(Year));

    // A Sunday holiday moves to the next day not yet marked.
    for (int day = 1; day <= g.Days; ++day) {
        if (!marks[size_t(day)] || day >= 28 || QDate(Year, Month, day).dayOfWeek() != Qt::Sunday)
            continue;
        if (!marks[size_t(day + 1)]) mark(day + 1);
        else if (!marks[size_t(day + 2)]) mark(day + 2);
        else mark(day + 3);
    }
    // A day between two holidays.
    for (int day = 2; day <= g.Days - 1; ++day)
        if (marks[size_t(day - 1)] && marks[size_t(day + 1)])
            mark(day);

    g.CurrentMonthOffset = QDate(Year, Month, 1).dayOfWeek() % 7;
    g.LimitDD = g.CurrentMonthOffset + g.Days - 1;
    for (int position = 0; position < TCalendarMonth::Positions; ++position) {
        const int day = g.DayAt(position);
        if (day != 0 && marks[size_t(day)] && position % 7 == 0)
            mark(day + 1);
    }
    for (int day = 1; day <= g.Days; ++day)
        g.CurrentMonthHoliday[day] = marks[size_t(day)];
    return g;
}

TCalendarPreset* CalendarPreset() { return Instance; }

TCalendarPreset::TCalendarPreset(TDatabase& database) : FDatabase(database)
{
    LoadCalendarPreset();
    Instance = this;
}

TCalendarPreset::~TCalendarPreset()
{
    if (Instance == this)
        Instance = nullptr;
}

int TCalendarPreset::WeeklyMode(const QDate& d) const
{
    if (IsHoliday(d))
        return FWeekModePreset[WeekSlotHoliday];
    if (IsHoliday(d.addDays(1)) && FWeekModePreset[WeekSlotHolidayEve] != HolidayEveNoMode)
        return FWeekModePreset[WeekSlotHolidayEve];
    return FWeekModePreset[d.dayOfWeek() % 7];
}

std::optional<int> TCalendarPreset::DateMode(const QDate& d) const
{
    TTransactionScope scope(FDatabase);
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
    const QDate d = GetBusinessDate(t);
    // The cache belongs to the business day of its load; after a day change without a reload
    // the former "tomorrow" is today and later days are looked up.
    if (d == FLoadedDate)
        return FTodayMode > 0 ? FTodayMode : WeeklyMode(d);
    if (d == FLoadedDate.addDays(1))
        return FTomorrowMode > 0 ? FTomorrowMode : WeeklyMode(d);
    return DateMode(d).value_or(WeeklyMode(d));
}

void TCalendarPreset::LoadCalendarPreset()
{
    {
        TTransactionScope scope(FDatabase);
        TTransaction& tr = scope.Transaction();
        TQuery q(tr, u"SELECT \"Week\", \"Mode\" FROM \"WeekMode\""_s);
        q.Open();
        while (q.Next()) {
            const int week = int(q.Field(u"Week"_s).AsInteger());
            if (week >= 0 && week < WeekSlotCount)
                FWeekModePreset[week] = int(q.Field(u"Mode"_s).AsInteger());
        }
        q.Close();
        scope.Commit();
    }
    FLoadedDate = GetBusinessDate(TClock::Now());
    FTodayMode = DateMode(FLoadedDate).value_or(0);
    FTomorrowMode = DateMode(FLoadedDate.addDays(1)).value_or(0);
}

void TCalendarPreset::SaveCalendarPreset()
{
    // A failure is shown and ends here; the unfinished transaction rolls back as it goes.
    try {
        TTransactionScope scope(FDatabase);
        TTransaction& tr = scope.Transaction();
        TQuery q(tr, u"UPDATE OR INSERT INTO \"WeekMode\" (\"Week\", \"Mode\") VALUES (:Week, :Mode)"_s);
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
    TCalendarMonth g = MakeMonthGrid(Year, Month);
    const QDate first(Year, Month, 1);
    const QDate last(Year, Month, g.Days);
    TTransactionScope scope(FDatabase);
    TTransaction& tr = scope.Transaction();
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
    TQuery q(tr, open ? u"UPDATE OR INSERT INTO \"Eigyoubi\" (\"DataDate\") VALUES (:DT)"_s
                      : u"DELETE FROM \"Eigyoubi\" WHERE \"DataDate\" = :DT"_s);
    q.Param(u"DT"_s).SetDate(date);
    q.Execute();
    scope.Commit();
}
