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
    return std::max(0, SignedMinutesBetween(std::min(clockOut, End), std::max(clockIn, Start)));
}

int PaidMinutes(int worked, int adjust, int rest, int unit)
{
    const int step = std::max(unit, 1);
    const int minutes = std::max(0, worked + adjust - rest);
    return minutes / step * step;
}
