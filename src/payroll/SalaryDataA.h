#pragma once
// Salary model A: one person's pay for one business day. The filler sets the clock times, the
// adjustment, the rest, the hourly pay, the sundry deductions and the back figures per tallied
// item; CalcTotal works out the working time, the basic pay by the hour (SalaryMinutes), the
// item totals (back points and free points cut to whole points per day under the shared option
// "キャスト成績ポイントの小数点以下を日毎に切り捨てる") and the day's pay: basic pay − sundries +
// back amounts. A totals record is never computed; it receives AddTotalSum from each day.
// Durations are signed minutes; a missing clock time is an invalid QTime.
//
//     SalaryA::TSalaryData day(items.size(), sundries.size());
//     day.DataDate = date; ...; day.CalcTotal(omitDaily, false);
//     list.AddItem(day);

#include "payroll/SalaryDay.h"
#include "platform/Currency.h"

#include <QDate>
#include <QTime>
#include <vector>

namespace SalaryA {

// A cast of the tally screens' selector.
struct TCompanionData {
    int Code = 0;
    Currency Payment;   // hourly pay
};

class TSalaryData : public TSalaryDayBase {
public:
    TSalaryData(int itemCount, int shojiCount);

    void Clear();
    void CalcTotal(bool fractionOmitDaily, bool staffFlag);
    // Adds the amounts, durations and array elements into total (its date, times and hourly
    // pay stay).
    void AddTotalSum(TSalaryData& total) const;

    std::vector<Currency> Shoji;
    Currency TotalBackPoint, TotalBackCharge, TotalFreePoint;
    int TotalAiban = 0;
    Currency TotalAmount;
    std::vector<Currency> ItemBackPoint, ItemBackCharge, ItemFreePoint;
};

using TSalaryDataList = TSalaryDays<TSalaryData>;

} // namespace SalaryA
