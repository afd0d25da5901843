#include "model/SalaryWindow.h"

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"

#include <algorithm>

TSalaryWindow TSalaryWindow::Of(const QDate& businessDate, const QTime& start, const QTime& end, const QTime& changeTime)
{
    const auto dated = [&](const QTime& t) { return QDateTime(t < changeTime ? businessDate.addDays(1) : businessDate, t); };
    TSalaryWindow window;
    window.Start = dated(start);
    window.End = dated(end);
    if (window.End < window.Start) window.End = window.End.addDays(1);
    return window;
}

TSalaryWindow TSalaryWindow::Cast(const QDate& businessDate)
{
    return Of(businessDate, SystemPreset.StartTimeCast, SystemPreset.EndTimeCast, SystemPreset.UpdateTime);
}

TSalaryWindow TSalaryWindow::Staff(const QDate& businessDate)
{
    return Of(businessDate, SystemPreset.StartTimeStaff, SystemPreset.EndTimeStaff, SystemPreset.UpdateTime);
}

int TSalaryWindow::WorkedMinutes(const QDateTime& clockIn, const QDateTime& clockOut) const
{
    if (!clockIn.isValid() || !clockOut.isValid()) return 0;
    // A clock-out dated before its clock-in was stamped after the day change of the next morning
    // (07:00 with the change at 06:00 is dated on the business date): it ends the night's stay.
    const QDateTime out = clockOut < clockIn ? clockOut.addDays(1) : clockOut;
    return std::max(0, SignedMinutesBetween(std::min(out, End), std::max(clockIn, Start)));
}

int PaidMinutes(int worked, int adjust, int rest, int unit)
{
    const int step = std::max(unit, 1);
    const int minutes = std::max(0, worked + adjust - rest);
    return minutes / step * step;
}
