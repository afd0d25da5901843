/*
 * Supplies the common parts of salary queries: the optional person condition, the binding of its
 * parameter and of the dates, and a reader that hands attendance rows one by one to a callback.
 * PersonFilter and BindPerson must get the same person, since :C stands in the SQL only when there
 * is one.
 */
#include "staff/SalaryRead.h"

#include "app/CommonProcedures.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString PersonFilter(const std::optional<int>& person, const QString& column)
{
    return person ? u" AND "_s + column + u" = :C"_s : QString();
}

void BindPerson(TQuery& q, const std::optional<int>& person)
{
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
    // A row with neither time is left out, but one with a single time comes through. No order is
    // requested, so the callback must not count on one.
    TQuery q(tr, u"SELECT "_s + code + u", \"DataDate\", \"StartTime\", \"EndTime\", \"OutTime\", \"InTime\", "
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
        // Only the time of day is kept, so a time after midnight has to be recognised by comparing
        // it with the other.
        if (!q.Field(2).IsNull()) t.Start = q.Field(2).AsDateTime().time();
        if (!q.Field(3).IsNull()) t.End = q.Field(3).AsDateTime().time();
        // Rest needs both ends of the break, and a negative span counts as none.
        if (casts && !q.Field(4).IsNull() && !q.Field(5).IsNull())
            t.Rest = std::max(0, SignedMinutesBetween(q.Field(5).AsDateTime(), q.Field(4).AsDateTime()));
        const QTime adjust = q.Field(6).IsNull() ? QTime(0, 0) : q.Field(6).AsTime();
        // 01:30 with MinusAdjust 1 becomes -90 minutes; a null time gives 0.
        t.Adjust = (adjust.hour() * 60 + adjust.minute()) * (q.Field(7).AsInteger() == 1 ? -1 : 1);
        each(t);
    }
}
