/*
 * Works out one day's pay from fields the filler has already set, and adds finished days into a
 * totals record. CalcTotal has to run before AddTotalSum, which carries the computed results
 * across and works out nothing itself. The constructor fixes the column counts, and records that
 * are summed together need the same ones.
 */
#include "payroll/SalaryDataA.h"

#include "app/SystemPreset.h"

#include <algorithm>

namespace SalaryA {

TSalaryData::TSalaryData(int itemCount, int shojiCount)
    : Shoji(size_t(std::max(0, shojiCount)))
    , ItemBackPoint(size_t(std::max(0, itemCount)))
    , ItemBackCharge(size_t(std::max(0, itemCount)))
    , ItemFreePoint(size_t(std::max(0, itemCount)))
{
}

void TSalaryData::Clear()
{
    // The column counts outlive the reset, so a cleared record still matches its totals record.
    const size_t items = ItemBackPoint.size(), sundries = Shoji.size();
    *this = TSalaryData(int(items), int(sundries));
}

void TSalaryData::CalcTotal(bool fractionOmitDaily, bool staffFlag)
{
    const TSalaryMinutes m = SalaryMinutes(DataDate, StartTime, EndTime, AdjustTime, RestTime, fractionOmitDaily, staffFlag);
    WorkTime = m.Work;
    BaseSalary = TimePay(m.Paid, PaymentPerHour);
    // Set afresh, not accumulated, so a repeated call gives the same result.
    TotalAmount = BaseSalary;
    for (const Currency& s : Shoji) TotalAmount -= s;
    TotalBackPoint = TotalBackCharge = TotalFreePoint = Currency();
    for (size_t i = 0; i < ItemBackPoint.size(); ++i) {
        TotalBackPoint += ItemBackPoint[i];
        TotalBackCharge += ItemBackCharge[i];
        TotalFreePoint += ItemFreePoint[i];
    }
    // Cut after the items are summed: 0.5 + 0.7 gives 1, while cutting each item would give 0. The
    // back charge keeps its fraction.
    if (SystemOption(spCastPointFractionOmitDaily)) {
        TotalBackPoint = Currency(TotalBackPoint.Trunc());
        TotalFreePoint = Currency(TotalFreePoint.Trunc());
    }
    TotalAmount += TotalBackCharge;
}

void TSalaryData::AddTotalSum(TSalaryData& total) const
{
    total.TotalAiban += TotalAiban;
    total.TotalAmount += TotalAmount;
    total.TotalBackCharge += TotalBackCharge;
    total.TotalBackPoint += TotalBackPoint;
    total.TotalFreePoint += TotalFreePoint;
    total.BaseSalary += BaseSalary;
    total.AdjustTime += AdjustTime;
    total.WorkTime += WorkTime;
    total.RestTime += RestTime;
    for (size_t i = 0; i < Shoji.size(); ++i) total.Shoji[i] += Shoji[i];
    for (size_t i = 0; i < ItemBackPoint.size(); ++i) {
        total.ItemBackPoint[i] += ItemBackPoint[i];
        total.ItemBackCharge[i] += ItemBackCharge[i];
        total.ItemFreePoint[i] += ItemFreePoint[i];
    }
}

} // namespace SalaryA
