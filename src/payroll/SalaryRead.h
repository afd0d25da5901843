#pragma once
// What the salary services share when they read a range: the attendance times of casts or staff
// (one statement for one person or everyone), the day lists (the totals record, then one record
// per date), the record of a date and the day-by-day calculation into the totals record.

#include "payroll/Attendance.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QTime>
#include <functional>
#include <optional>

// One attendance row with a clock-in or a clock-out: times of day, signed minutes.
struct TSalaryTimes {
    int Person = 0;
    QDate Date;
    QTime Start, End;
    int Adjust = 0;   // negative for a minus adjustment
    int Rest = 0;     // the break (0 for staff: a staff break is never deducted)
};

// The attendance rows of the group's person (or everyone) dated from to to, each handed to each.
void ReadSalaryTimes(TTransaction& tr, TAttendanceGroup group, const std::optional<int>& person, const QDate& from,
                     const QDate& to, const std::function<void(const TSalaryTimes&)>& each);

// " AND <column> = :C" when one person is asked for, and its binding.
QString PersonFilter(const std::optional<int>& person, const QString& column);
void BindPerson(TQuery& q, const std::optional<int>& person);
void BindDates(TQuery& q, const QDate& from, const QDate& to);

template <typename Record>
void SetTimes(Record& day, const TSalaryTimes& t)
{
    day.StartTime = t.Start;
    day.EndTime = t.End;
    day.RestTime = t.Rest;
    day.AdjustTime = t.Adjust;
}

// The totals record, then one record per date, each with the hourly pay.
template <typename List, typename Record>
void AddDays(List& list, Record scratch, const Currency& perHour, const QDate& from, const QDate& to)
{
    scratch.PaymentPerHour = perHour;
    list.AddItem(scratch);
    if (!from.isValid() || !to.isValid()) return;
    list.Reserve(int(from.daysTo(to)) + 2);
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        scratch.DataDate = d;
        list.AddItem(scratch);
    }
}

// Every day computed and added into the totals record.
template <typename List>
void CalcDays(List& list, bool fractionOmitDaily, bool staff = false)
{
    for (int i = 1; i < list.Count(); ++i) {
        list.Get(i).CalcTotal(fractionOmitDaily, staff);
        list.Get(i).AddTotalSum(list.Get(0));
    }
}

// The record of date in a list that AddDays filled from from: nullptr outside the range.
template <typename List>
auto* DayOf(List& list, const QDate& from, const QDate& date)
{
    const qint64 i = date.isValid() ? from.daysTo(date) + 1 : 0;
    return i < 1 || i >= list.Count() ? nullptr : &list.Get(int(i));
}
