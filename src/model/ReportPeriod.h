#pragma once
// The business-day window of every report: a day or a range of business days as the half-open
// span of instants [first date + change time, day after the last date + change time). A
// statement binds it as parameters and compares "t >= :S AND t < :E", so an instant at the very
// change time belongs to the day it opens and no instant falls between two days.
//
//     const TReportPeriod day = TReportPeriod::Day(date, SystemPreset.UpdateTime);
//     TQuery q(tr, u"SELECT ... WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s);
//     day.Bind(q);
//
// The sales and their order lines are found through the index of their time, so that a day or
// a month costs the same after years of sales. A filter beside the window that an index also
// serves but that keeps nearly every row is written as an expression, "U.\"ReceiptNo\" + 0 > 0"
// (the receipts numbered above 0): as a plain comparison the engine would read the key's index
// over every receipt ever made to check it, beside the window's own index.

#include "platform/db/Database.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

// A half-open span of instants [Start, End); empty when End is not after Start.
struct TTimeWindow {
    QDateTime Start, End;

    bool Contains(const QDateTime& t) const { return t >= Start && t < End; }
    bool Empty() const { return !(Start < End); }
    // Binds Start to :startName and End to :endName.
    void Bind(TQuery& q, const QString& startName = QStringLiteral("S"), const QString& endName = QStringLiteral("E")) const
    {
        q.Param(startName).SetDateTime(Start);
        q.Param(endName).SetDateTime(End);
    }
};

struct TReportPeriod : TTimeWindow {
    QDate StartDate, EndDate;
    QTime ChangeTime;       // End is not in the period: the change time of the day after EndDate

    TReportPeriod(const QDate& startDate, const QDate& endDate, const QTime& changeTime)
        : TTimeWindow{QDateTime(startDate, changeTime), QDateTime(endDate.addDays(1), changeTime)}
        , StartDate(startDate)
        , EndDate(endDate)
        , ChangeTime(changeTime)
    {
    }
    static TReportPeriod Day(const QDate& date, const QTime& changeTime) { return {date, date, changeTime}; }

    // Dates from StartDate to EndDate; none when the range ends before it starts.
    int Days() const { return EndDate < StartDate ? 0 : int(StartDate.daysTo(EndDate)) + 1; }
    // The change time as the milliseconds to subtract from a moment to reach its business date
    // in SQL: CAST(DATEADD(MILLISECOND, :Shift, t) AS DATE).
    qint64 Shift() const { return -qint64(ChangeTime.msecsSinceStartOfDay()); }
};
