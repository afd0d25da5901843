#pragma once
// The time part of a salary day, shared by the salary models: the minutes worked inside the
// salary window of the cast or staff settings, the working time shown for the day and the paid
// minutes. Each clock time is dated by the day-change rule (seconds dropped) and the window as
// TSalaryWindow dates it, so a window ending after midnight past the change time still pays the
// night. A day without both clock times works 0 minutes and is paid for its adjustment only.
// Paid minutes are worked + adjustment − rest in signed minutes, never below zero, then cut down
// to the payment unit (below 1: 1); the working time is worked + adjustment, never below zero,
// or the paid minutes when the fractions are omitted daily.
//
//     const TSalaryMinutes m = SalaryMinutes(day, start, end, adjust, rest, omitDaily, false);

#include "platform/Currency.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <stdexcept>
#include <vector>

// What a day of either salary model holds before its amounts.
struct TSalaryDayBase {
    QDate DataDate;            // null in a totals record
    QTime StartTime, EndTime;  // invalid: not clocked
    int AdjustTime = 0;        // minutes, negative for a minus adjustment
    int WorkTime = 0;
    int RestTime = 0;
    Currency PaymentPerHour;
    Currency BaseSalary;
};

struct TSalaryMinutes {
    int Work = 0;   // the working time shown
    int Paid = 0;   // the minutes paid by the hour
};

TSalaryMinutes SalaryMinutes(const QDate& day, const QTime& start, const QTime& end, int adjust, int rest,
                             bool fractionOmitDaily, bool staff);

// minutes × perHour ÷ 60 cut toward zero to whole yen, exact.
Currency TimePay(int minutes, Currency perHour);

// The days of a tally of one salary model, owning copies of the records added: by custom the
// totals record at index 0, then one record per day in date order.
template <typename Record>
class TSalaryDays {
public:
    void AddItem(const Record& data) { FItems.push_back(data); }
    void Clear() { FItems.clear(); }
    void Reserve(int count) { FItems.reserve(size_t(std::max(count, 0))); }
    int Count() const { return int(FItems.size()); }
    // Index of the first record of date dt; −1 when none (the totals record has no date).
    int FindDate(const QDate& dt) const
    {
        for (int i = 0; i < Count(); ++i)
            if (FItems[size_t(i)].DataDate == dt) return i;
        return -1;
    }
    // Throws std::out_of_range "Indexが範囲を超えています\rTSalaryDataList" for a bad index.
    Record& Get(int index)
    {
        if (index < 0 || index >= Count()) throw std::out_of_range("Indexが範囲を超えています\rTSalaryDataList");
        return FItems[size_t(index)];
    }
    const Record& Get(int index) const { return const_cast<TSalaryDays*>(this)->Get(index); }

private:
    std::vector<Record> FItems;
};
