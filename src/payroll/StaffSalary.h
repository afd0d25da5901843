#pragma once
// The staff pay by the hour: the staff day record (SalaryStaff::TSalaryData: the staff salary
// window and payment unit through SalaryMinutes; a break is never deducted; the day's wage
// advances in a field of their own, deducted from the day's pay, so a day without attendance
// but with an advance pays a negative amount) and the services that fill it from the staff
// attendance and advances, read in one unit for one staff member or every staff member with an
// hourly pay, computed in memory, nothing written.
//
//     const TStaffSalaries one = CalcStaffSalaries(db, code, from, to, false);   // worked time shown
//     const TStaffSalaries all = CalcStaffSalaries(db, std::nullopt, from, to, true);   // paid time

#include "payroll/SalaryDay.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

class TDatabase;

namespace SalaryStaff {

class TSalaryData {
public:
    void Clear() { *this = TSalaryData(); }
    // The working time (worked + adjustment, or the paid time when fractionOmitDaily), the base
    // pay of the paid minutes and the day's pay less its advances.
    void CalcTotal(bool fractionOmitDaily, bool staffFlag = true);
    // Adds the working time and the amounts into total.
    void AddTotalSum(TSalaryData& total) const;

    QDate DataDate;             // null in a totals record
    QTime StartTime, EndTime;   // invalid: not clocked
    int AdjustTime = 0;         // minutes, negative for a minus adjustment
    int WorkTime = 0;
    int RestTime = 0;           // never filled: a staff break is not deducted
    Currency PaymentPerHour;
    Currency BaseSalary;
    Currency Hibarai;           // the day's wage advances
    Currency TotalAmount;
};

using TSalaryDataList = TSalaryDays<TSalaryData>;

} // namespace SalaryStaff

// One staff member's days: the totals record at index 0, then one record per date.
struct TStaffSalaryData {
    int Code = 0;
    QString Name;
    Currency PaymentPerHour;
    int WorkDays = 0;   // attendance rows with a clock-in or a clock-out
    SalaryStaff::TSalaryDataList SalaryDataList;
};

struct TStaffSalaries {
    // The advances' caption: the name of sundry kind code 0 when there is one, else "日払い".
    QString AdvanceCaption;
    std::vector<TStaffSalaryData> Staff;   // by code
};

// The staff member asked for, or every staff member not deleted with an hourly pay above 0.
TStaffSalaries CalcStaffSalaries(TDatabase& db, std::optional<int> staff, const QDate& from, const QDate& to,
                                 bool fractionOmitDaily);
