#pragma once
// What the attendance screens use of other subsystems, handed in by the registration (and by
// the tests): the deputy picker, the person's own identity check, the business-day question
// and the daily report's print. An empty function is skipped (a missing identity check asks
// nobody, a missing deputy picker authorises nobody, a missing print leaves its button off).

#include "payroll/Attendance.h"

#include <functional>

class QWidget;

struct TAttendanceServices {
    // A staff member on duty authorises: true with the staff member, the check made and the name.
    std::function<bool(QWidget* owner, TAuthoriser& by, QString& name)> Deputy;
    // The person's own identity check by this terminal's method for the group: true when confirmed.
    std::function<bool(QWidget* owner, TAttendanceGroup group, int code)> Identify;
    // "本日は営業日ですか？" at the first staff clock-in of a business day.
    std::function<void(QWidget* owner)> BusinessDayQuestion;
    // The cast attendance daily report of a business day, printed.
    std::function<void(QWidget* owner, const QDate& day)> PrintDailyReport;
};
