#pragma once
// The charge-mode calendar: which of the 16 charge modes a business day uses (a weekly
// pattern with slots for national holidays and their eves, overridden by date entries), the
// national-holiday rules it relies on, the store's business days and the month grid that the
// calendar screen shows.

#include "app/SystemPreset.h"
#include "platform/db/ReadOnFirstUse.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

class TDatabase;

// Weekly slots: 0 Sunday .. 6 Saturday, then these two.
constexpr int WeekSlotHoliday = 7;
constexpr int WeekSlotHolidayEve = 8;
constexpr int WeekSlotCount = 9;
// The holiday-eve slot's value for "設定しない": the eve has no mode of its own.
constexpr int HolidayEveNoMode = 17;

// Day of March of the vernal equinox and day of September of the autumnal equinox.
int VernalEquinoxDay(int Year);
int AutumnalEquinoxDay(int Year);
// A holiday named by the national holiday law as it stood in the date's year (from 2000:
// the Monday rules of 2000 and 2003, the Mountain Day from 2016, the enthronement days of
// 2019, the days moved for the Games in 2020 and 2021, the Emperor's birthday on 23 December
// until 2018 and on 23 February from 2020).
bool IsNationalHoliday(const QDate& d);
// A day off by that law: a national holiday, a substitute holiday or a citizens' holiday.
// The charge modes and the calendar grid both count holidays by this one rule.
bool IsHoliday(const QDate& d);

// One month of the calendar grid: 6 weeks of 7 days from Sunday, the holiday marks
// (IsHoliday), the date modes and the business days.
struct TCalendarMonth {
    static constexpr int Positions = 42;

    int Year = 0;
    int Month = 0;
    int Days = 0;
    int CurrentMonthOffset = 0;                   // column of the first day, 0 = Sunday
    int LimitDD = 0;                              // last position holding a day
    TBoundArray<bool, 1, 31> CurrentMonthHoliday;
    TBoundArray<int, 1, 31> MonthMode;            // date entry of each day, 0 = none
    TBoundArray<bool, 1, 31> Eigyoubi;            // the store is open that day

    // Day at grid position 0..41, 0 for a position outside the month.
    int DayAt(int position) const;
    // The day number right-aligned in two full-width characters; empty outside the month.
    QString CellText(int position) const;
};

// The grid and holiday marks of a month, without date modes and business days.
TCalendarMonth MakeMonthGrid(int Year, int Month);

class TCalendarPreset {
public:
    // The weekly slots and the date entries are read when first used.
    explicit TCalendarPreset(TDatabase& database);
    ~TCalendarPreset();
    TCalendarPreset(const TCalendarPreset&) = delete;
    TCalendarPreset& operator=(const TCalendarPreset&) = delete;

    // Charge mode of the business day of t: a date entry, else the weekly pattern. The
    // entries of the business day of the last load and of the day after come from memory.
    int GetChargeMode(const QDateTime& t) const;

    // Reloads the weekly slots and the date entries of the current business day and the next.
    void LoadCalendarPreset();
    // Writes the nine weekly slots. A failure is rolled back and shown, not passed on; the
    // slots in memory keep their values.
    void SaveCalendarPreset();

    int WeekModePreset(int slot) const
    {
        FPresetRead.Ensure();
        return FWeekModePreset[slot];
    }
    void SetWeekModePreset(int slot, int mode)
    {
        FPresetRead.Ensure();
        FWeekModePreset[slot] = mode;
    }

    // The month grid with the date modes and business days from the database.
    TCalendarMonth LoadMonthData(int Year, int Month) const;
    // A date's own mode; 0 removes the entry. The cached modes of the last load stay.
    void SetDateMode(const QDate& date, int mode);
    // Records a date as a business day or removes it.
    void SetEigyoubi(const QDate& date, bool open);

private:
    int WeeklyMode(const QDate& d) const;
    std::optional<int> DateMode(const QDate& d) const;

    TDatabase& FDatabase;
    TBoundArray<int, 0, WeekSlotCount - 1> FWeekModePreset;
    QDate FLoadedDate;        // business date current at the last load
    int FTodayMode = 0;       // date entry of FLoadedDate, 0 = none
    int FTomorrowMode = 0;    // date entry of the day after
    TReadOnFirstUse FPresetRead{[this] { LoadCalendarPreset(); }};
};
