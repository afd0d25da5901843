/*
 * Reads the staff, their attendance and their advances in one read-only transaction, then computes
 * the pay in memory once it has ended. The staff query comes first because it creates the day
 * lists that the later reads fill. CalcDays comes last, since a day's pay needs both its times and
 * its advances in place before it is added to the record at index 0.
 */
#include "payroll/StaffSalary.h"

#include "payroll/SalaryRead.h"
#include "platform/db/TransactionScope.h"

#include <map>

using namespace Qt::StringLiterals;

namespace SalaryStaff {

void TSalaryData::CalcTotal(bool fractionOmitDaily, bool staffFlag)
{
    const TSalaryMinutes m = SalaryMinutes(DataDate, StartTime, EndTime, AdjustTime, RestTime, fractionOmitDaily, staffFlag);
    WorkTime = m.Work;
    BaseSalary = TimePay(m.Paid, PaymentPerHour);
    // No floor at zero: a base of 8,000 with 10,000 advanced gives −2,000, which also lowers the
    // period's total.
    TotalAmount = BaseSalary - Hibarai;
}

// The adjustment is not summed on its own; it reaches the total through WorkTime.
void TSalaryData::AddTotalSum(TSalaryData& total) const
{
    total.WorkTime += WorkTime;
    total.BaseSalary += BaseSalary;
    total.Hibarai += Hibarai;
    total.TotalAmount += TotalAmount;
}

} // namespace SalaryStaff

TStaffSalaries CalcStaffSalaries(TDatabase& db, std::optional<int> staff, const QDate& from, const QDate& to,
                                 bool fractionOmitDaily)
{
    TStaffSalaries result;
    result.AdvanceCaption = u"日払い"_s;
    TTransactionScope scope(db, {.ReadOnly = true});
    TTransaction& tr = scope.Transaction();
    {
        TQuery q(tr, u"SELECT \"Name\" FROM \"ShojiName\" WHERE \"Code\" = 0"_s);
        if (q.OpenFirst()) result.AdvanceCaption = q.Field(0).AsString();
    }
    // Holds positions, not pointers, because result.Staff may move its elements as it grows.
    std::map<int, size_t> index;
    {
        TQuery q(tr, u"SELECT \"Code\", \"Name\", \"PaymentPerHour\" FROM \"Staff\" WHERE \"DeleteFlag\" = 0 "
                     u"AND \"PaymentPerHour\" > 0"_s + PersonFilter(staff, u"\"Code\""_s) + u" ORDER BY \"Code\""_s);
        BindPerson(q, staff);
        q.Open();
        while (q.Next()) {
            TStaffSalaryData& s = result.Staff.emplace_back();
            s.Code = int(q.Field(0).AsInteger());
            s.Name = q.Field(1).AsString();
            s.PaymentPerHour = q.Field(2).AsCurrency();
            // Every date gets its record here, attended or not, so an advance on a day off still
            // finds a place.
            AddDays(s.SalaryDataList, SalaryStaff::TSalaryData(), s.PaymentPerHour, from, to);
            index[s.Code] = result.Staff.size() - 1;
        }
    }
    // The later queries do not repeat the deletion and hourly pay conditions, so they can return
    // people who are not listed; nullptr makes the callers pass over those rows.
    const auto staffOf = [&](int code) -> TStaffSalaryData* {
        const auto it = index.find(code);
        return it == index.end() ? nullptr : &result.Staff[it->second];
    };
    ReadSalaryTimes(tr, TAttendanceGroup::Staff, staff, from, to, [&](const TSalaryTimes& t) {
        if (TStaffSalaryData* s = staffOf(t.Person))
            if (SalaryStaff::TSalaryData* day = DayOf(s->SalaryDataList, from, t.Date)) {
                SetTimes(*day, t);
                ++s->WorkDays;
            }
    });
    {
        TQuery q(tr, u"SELECT \"StaffCode\", \"DataDate\", \"Amount\" FROM \"StaffHibarai\" "
                     u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s + PersonFilter(staff, u"\"StaffCode\""_s));
        BindDates(q, from, to);
        BindPerson(q, staff);
        q.Open();
        // Advances of the same date add up: 3,000 and 2,000 give 5,000.
        while (q.Next())
            if (TStaffSalaryData* s = staffOf(int(q.Field(0).AsInteger())))
                if (SalaryStaff::TSalaryData* day = DayOf(s->SalaryDataList, from, q.Field(1).AsDate()))
                    day->Hibarai += q.Field(2).AsCurrency();
    }
    scope.Commit();
    // The last argument picks the staff window and payment unit; left out, CalcDays would use
    // those of the casts.
    for (TStaffSalaryData& s : result.Staff) CalcDays(s.SalaryDataList, fractionOmitDaily, true);
    return result;
}
