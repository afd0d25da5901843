/*
 * Builds the shared parts of the range queries and hands attendance rows one by one to the
 * caller's function. Filter text and binding are made separately from the same optional person, so
 * both have to be given the same value, and the binding comes before the query is opened.
 */
#include "payroll/SalaryRead.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString PersonFilter(const std::optional<int>& person, const QString& column)
{
    // The column is pasted into the SQL as given; only the person's code travels as a parameter.
    return person ? u" AND "_s + column + u" = :C"_s : QString();
}

void BindPerson(TQuery& q, const std::optional<int>& person)
{
    // Without a person the filter is empty and the statement has no C to bind.
    if (person) q.Param(u"C"_s).SetInteger(*person);
}

void BindDates(TQuery& q, const QDate& from, const QDate& to)
{
    q.Param(u"F"_s).SetDate(from);
    q.Param(u"T"_s).SetDate(to);
}

void ReadSalaryTimes(TTransaction& tr, TAttendanceGroup group, const std::optional<int>& person, const QDate& from,
                     const QDate& to, const std::function<void(const TSalaryTimes&)>& each)
{
    const bool casts = group == TAttendanceGroup::Casts;
    const QString code = casts ? u"\"CompanionCode\""_s : u"\"StaffCode\""_s;
    // Times of day and the break's length come from the server: no local date-time is built
    // per row.
    TQuery q(tr, u"SELECT "_s + code + u", \"DataDate\", CAST(\"StartTime\" AS TIME), CAST(\"EndTime\" AS TIME), "
                 u"DATEDIFF(MILLISECOND FROM \"OutTime\" TO \"InTime\"), "
                 u"\"AdjustTime\", \"MinusAdjust\" FROM "_s + (casts ? u"\"Kintai\""_s : u"\"StaffKintai\""_s)
                 + u" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T "
                   u"AND (\"StartTime\" IS NOT NULL OR \"EndTime\" IS NOT NULL)"_s
                 + PersonFilter(person, code));
    BindDates(q, from, to);
    BindPerson(q, person);
    q.Open();
    while (q.Next()) {
        TSalaryTimes t;
        t.Person = int(q.Field(0).AsInteger());
        t.Date = q.Field(1).AsDate();
        if (!q.Field(2).IsNull()) t.Start = q.Field(2).AsTime();
        if (!q.Field(3).IsNull()) t.End = q.Field(3).AsTime();
        // Milliseconds cut to whole minutes: 2,759,000 gives 45. A return before the departure
        // counts as 0.
        if (casts && !q.Field(4).IsNull()) t.Rest = int(std::max<qint64>(0, q.Field(4).AsInteger() / 60000));
        const QTime adjust = q.Field(5).IsNull() ? QTime(0, 0) : q.Field(5).AsTime();
        // The stored time of day carries no sign, so the flag supplies it: 0:30 with flag 1 gives
        // −30.
        t.Adjust = (adjust.hour() * 60 + adjust.minute()) * (q.Field(6).AsInteger() == 1 ? -1 : 1);
        each(t);
    }
}
