/*
 * Derives a day's shown and paid minutes from its clock times, and prices minutes by the hour; the
 * salary models pass the Paid result on to TimePay.
 */
#include "payroll/SalaryDay.h"

#include "app/SystemPreset.h"
#include "model/SalaryWindow.h"
#include "payroll/Attendance.h"

#include <algorithm>

TSalaryMinutes SalaryMinutes(const QDate& day, const QTime& start, const QTime& end, int adjust, int rest,
                             bool fractionOmitDaily, bool staff)
{
    int worked = 0;
    if (start.isValid() && end.isValid()) {
        const QTime change = SystemPreset.UpdateTime;
        const TSalaryWindow window = staff ? TSalaryWindow::Staff(day) : TSalaryWindow::Cast(day);
        worked = window.WorkedMinutes(TAttendance::ClockTime(day, start, change), TAttendance::ClockTime(day, end, change));
    }
    const int unit = staff ? SystemPreset.PaymentBaseTimeStaff : SystemPreset.PaymentBaseTimeCast;
    TSalaryMinutes m;
    m.Paid = PaidMinutes(worked, adjust, rest, unit);
    // With 490 worked, 60 of rest and a unit of 30, Paid is 420 and Work is 490, or 420 under
    // fractionOmitDaily.
    m.Work = fractionOmitDaily ? m.Paid : std::max(0, worked + adjust);
    return m;
}

Currency TimePay(int minutes, Currency perHour)
{
    // Multiplied before dividing: 50 minutes at 1,250 yen is 1,041.66, paid as 1,041.
    const __int128 scaled = __int128(perHour.Scaled()) * minutes / 60;
    return Currency::FromScaled(int64_t(scaled / Currency::Scale * Currency::Scale));
}
