#pragma once
// Salary model C: one cast's pay for one business day. Gross pay is the time pay
// (SalaryMinutes) plus the manual addition plus the backs (the six summary classes of the menu
// items and the order back); deductions are the day's income tax (DayIncomeTax), the wage
// advances, the sundry deductions by kind and the manual deduction. The net of a record is
// TotalAmount − Subtract. A totals record is never computed: it receives AddTotalSum from each
// day, so a period's tax is the sum of its day taxes. Durations are signed minutes; a missing
// clock time is an invalid QTime.
//
//     SalaryC::TSalaryData day;
//     day.DataDate = date; ...; day.CalcTotal(omitDaily, false);
//     day.AddTotalSum(total);

#include "payroll/SalaryDay.h"
#include "platform/Currency.h"

#include <QDate>
#include <QTime>
#include <array>

namespace SalaryC {

// The summary classes of the menu items: 1 "本指名" to 6 "同伴"; 0 is no class.
constexpr int SummaryClasses = 6;
// The sundry kinds a record shows (0 "送迎", 1 "ヘアメイク", 2 "その他"); any other kind is
// deducted through ShojiOther.
constexpr int ShojiKinds = 3;

// A cast of the period report's selector.
struct TCompanionData {
    int Code = 0;
    Currency Payment;   // hourly pay
};

class TSalaryData : public TSalaryDayBase {
public:
    void Clear() { *this = TSalaryData(); }
    void CalcTotal(bool fractionOmitDaily, bool staffFlag);
    // Adds the durations, counts and amounts into total (its date, times, rest and hourly pay
    // stay).
    void AddTotalSum(TSalaryData& total) const;
    Currency Net() const { return TotalAmount - Subtract; }

    std::array<int, SummaryClasses> SummaryCount{};          // class k at k − 1
    std::array<Currency, SummaryClasses> SummaryAmount{};    // class k at k − 1
    Currency Adjust1;          // the manual addition ("***")
    Currency OrderBack;        // backs of no class and the back adjustments
    Currency BackAmount;
    Currency TotalBack;
    Currency TotalAmount;
    Currency Tax;
    Currency Hibarai;
    std::array<Currency, ShojiKinds> Shoji{};
    Currency ShojiOther;       // the sundries of every other kind
    Currency Adjust2;          // the manual deduction ("その他")
    Currency Subtract;
};

using TSalaryDataList = TSalaryDays<TSalaryData>;

} // namespace SalaryC
