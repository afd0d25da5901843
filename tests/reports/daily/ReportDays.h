#pragma once
// The business days the daily reports' tests record their sales on: a Friday, and the Saturday
// after it. A business day runs past midnight until the day changes, at 06:00 unless a test
// sets another hour.

#include <QDateTime>

inline const QDate Friday(2025, 8, 1);
inline const QDate Saturday(2025, 8, 2);

// Friday's night at h:m; the hours before 06:00 fall on the next calendar day.
inline QDateTime FridayAt(int h, int m = 0)
{
    return h < 6 ? QDateTime(Friday.addDays(1), QTime(h, m)) : QDateTime(Friday, QTime(h, m));
}

// dayOffset days after Saturday, at the time.
inline QDateTime SaturdayAt(int dayOffset, int hour, int minute = 0, int second = 0, int ms = 0)
{
    return QDateTime(Saturday.addDays(dayOffset), QTime(hour, minute, second, ms));
}

// A day that changes at 05:00.
inline const QTime ChangeAtFive(5, 0);
