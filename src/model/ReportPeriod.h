#pragma once
// The moments a range of business days covers: from the day-change time of the first date up
// to one millisecond before the change time of the day after the last, both ends included.

#include <QDate>
#include <QDateTime>
#include <QTime>

struct TReportPeriod {
    QDate StartDate, EndDate;
    QDateTime Start, End;
    QTime ChangeTime;

    TReportPeriod(const QDate& startDate, const QDate& endDate, const QTime& changeTime)
        : StartDate(startDate)
        , EndDate(endDate)
        , Start(startDate, changeTime)
        , End(QDateTime(endDate.addDays(1), changeTime).addMSecs(-1))
        , ChangeTime(changeTime)
    {
    }

    // Dates from StartDate to EndDate; none when the range ends before it starts.
    int Days() const { return EndDate < StartDate ? 0 : int(StartDate.daysTo(EndDate)) + 1; }
    // The change time as the milliseconds to subtract from a moment to reach its business date
    // in SQL: CAST(DATEADD(MILLISECOND, :Shift, t) AS DATE).
    qint64 Shift() const { return -qint64(ChangeTime.msecsSinceStartOfDay()); }
};
