/*
 * Turns a day's times, backs, advances and deductions into gross pay, tax and the sum to subtract.
 * Each step of CalcTotal feeds the next, so their order matters, and AddTotalSum relies on their
 * results.
 */
#include "payroll/SalaryDataC.h"

#include "payroll/DayIncomeTax.h"

namespace SalaryC {

void TSalaryData::CalcTotal(bool fractionOmitDaily, bool staffFlag)
{
    const TSalaryMinutes m = SalaryMinutes(DataDate, StartTime, EndTime, AdjustTime, RestTime, fractionOmitDaily, staffFlag);
    WorkTime = m.Work;
    BaseSalary = TimePay(m.Paid, PaymentPerHour);
    BackAmount = Currency();
    for (const Currency& a : SummaryAmount) BackAmount += a;
    TotalBack = OrderBack + BackAmount;
    TotalAmount = BaseSalary + Adjust1 + TotalBack;
    // Taxed on the gross, before advances: 15,000 with 3,000 advanced still withholds 1,021, and
    // Subtract starts at 4,021.
    Tax = DayIncomeTax(TotalAmount);
    Subtract = Tax + Hibarai + Adjust2;
    for (const Currency& s : Shoji) Subtract += s;
    Subtract += ShojiOther;
}

void TSalaryData::AddTotalSum(TSalaryData& total) const
{
    total.WorkTime += WorkTime;
    total.BaseSalary += BaseSalary;
    total.AdjustTime += AdjustTime;
    for (size_t k = 0; k < SummaryCount.size(); ++k) {
        total.SummaryCount[k] += SummaryCount[k];
        total.SummaryAmount[k] += SummaryAmount[k];
    }
    total.Adjust1 += Adjust1;
    total.OrderBack += OrderBack;
    total.BackAmount += BackAmount;
    total.TotalBack += TotalBack;
    total.TotalAmount += TotalAmount;
    // Each day has its own allowance: two days of 5,000 owe nothing, though 10,000 taxed at once
    // would give 510.
    total.Tax += Tax;
    total.Hibarai += Hibarai;
    for (size_t k = 0; k < Shoji.size(); ++k) total.Shoji[k] += Shoji[k];
    total.ShojiOther += ShojiOther;
    total.Adjust2 += Adjust2;
    total.Subtract += Subtract;
}

} // namespace SalaryC
