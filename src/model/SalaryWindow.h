#pragma once
// The salary window of the cast and staff settings and the paid minutes of an attendance day.
// The window of a business day: each bound dated by the day-change rule (a time before the
// change time is on the calendar day after the business date), the end a day later when it is
// before the start; a start equal to its end is an empty window, which pays no worked time.
// Worked minutes are those of clock-in to clock-out inside the window; the paid minutes add the
// adjustment and take off the rest in signed arithmetic, never below zero, then are cut down to
// whole payment units (a unit below 1 counts as 1).
//
//     const TSalaryWindow window = TSalaryWindow::Cast(day);
//     const int worked = window.WorkedMinutes(row.StartTime, row.EndTime);
//     const int paid = PaidMinutes(worked, adjust, rest, SystemPreset.PaymentBaseTimeCast);

#include "model/ReportPeriod.h"

struct TSalaryWindow : TTimeWindow {
    static TSalaryWindow Of(const QDate& businessDate, const QTime& start, const QTime& end, const QTime& changeTime);
    // The window of the shared settings for casts (StartTimeCast, EndTimeCast) or for staff.
    static TSalaryWindow Cast(const QDate& businessDate);
    static TSalaryWindow Staff(const QDate& businessDate);

    // Whole minutes from clockIn to clockOut inside the window; 0 when either is missing or
    // they do not meet inside it.
    int WorkedMinutes(const QDateTime& clockIn, const QDateTime& clockOut) const;
};

// worked + adjust − rest, never below zero, cut down to a multiple of unit (below 1: 1).
int PaidMinutes(int worked, int adjust, int rest, int unit);
