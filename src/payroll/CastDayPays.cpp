/*
 * Flattens model A tallies into one list of day pays, tally after tally, so a cast's days stay
 * together although the entries name no cast.
 */
#include "payroll/CastDayPays.h"

#include "payroll/CastSalary.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

std::vector<TCastDayPay> CastDayPays(TDatabase& db, const QDate& from, const QDate& to, bool omitDaily)
{
    std::vector<TCastSalariesA> tallies;
    tallies.push_back(CalcCastSalariesA(db, std::nullopt, from, to, omitDaily));
    std::vector<int> left;
    {
        TTransactionScope scope(db, {.ReadOnly = true});
        // DISTINCT gives a leaver with twenty attendance rows one tally; without it her pay would
        // be added up twenty times.
        TQuery q(scope.Transaction(), u"SELECT DISTINCT C.\"Code\" FROM \"Companion\" C JOIN \"Kintai\" K "
                                      u"ON K.\"CompanionCode\" = C.\"Code\" WHERE C.\"DeleteFlag\" <> 0 "
                                      u"AND K.\"DataDate\" >= :F AND K.\"DataDate\" <= :T"_s);
        q.Param(u"F"_s).SetDate(from);
        q.Param(u"T"_s).SetDate(to);
        q.Open();
        while (q.Next()) left.push_back(int(q.Field(0).AsInteger()));
        q.Close();
        scope.Commit();
    }
    for (int code : left) tallies.push_back(CalcCastSalariesA(db, code, from, to, omitDaily));
    std::vector<TCastDayPay> pays;
    for (const TCastSalariesA& tally : tallies)
        for (const TCastDaysA& cast : tally.Casts)
            for (int i = 1; i < cast.Days.Count(); ++i) {
                // The loop starts at 1 and passes over entry 0, so a Count() of 4 yields entries 1
                // to 3.
                const SalaryA::TSalaryData& day = cast.Days.Get(i);
                pays.push_back({day.DataDate, day.WorkTime, day.BaseSalary, day.TotalBackCharge});
            }
    return pays;
}

