// A month of nights of 100 casts: the store's period pay with salary model C (CalcTotalSalary:
// every cast's days, backs by summary class, sundries, advances, manual amounts, attendance),
// against the bare work: the SQL sums of the same figures by cast, in the same run. Reported:
// the service's time and its ratio to the sums ("ratio", "goal"). The same month with salary
// model A for every cast (CalcCastSalariesA, the cast salary period report: backs per item and
// day, co-serving receipts, attendance, sundries) against the SQL sums of its figures.
#include "BenchHarness.h"
#include "MonthOfCasts.h"
#include "app/SystemPreset.h"
#include "payroll/CastSalary.h"
#include "platform/ProcessSetup.h"

using namespace Qt::StringLiterals;

namespace {

// The casts' shift, 20:00 to 05:00 paid by the quarter hour; the day changes at 06:00.
void CastShifts()
{
    SystemPreset.UpdateTime = QTime(6, 0);
    SystemPreset.StartTimeCast = QTime(20, 0);
    SystemPreset.EndTimeCast = QTime(5, 0);
    SystemPreset.PaymentBaseTimeCast = 15;
}

void BM_CastSalaryOfAMonth(benchmark::State& state)
{
    TBenchMonthOfCasts month(state);
    CastShifts();

    double bare = 0;
    const TTimesAgainstBare times = TimeAgainstBare(state, [&] {
        benchmark::DoNotOptimize(CalcTotalSalary(month.Db(), month.Size.FirstDay, month.Last(), true, false));
    }, [&] {
        TSqlSums sums(month.Db());
        CastPaySums(sums, month.Month);
        bare += sums.Total();
    });
    benchmark::DoNotOptimize(bare);
    ReportRatio(state, times, ReportGoal);
}
BENCHMARK(BM_CastSalaryOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CastSalaryPeriodOfAMonth(benchmark::State& state)
{
    TBenchMonthOfCasts month(state);
    CastShifts();

    double bare = 0;
    const TTimesAgainstBare times = TimeAgainstBare(state, [&] {
        benchmark::DoNotOptimize(CalcCastSalariesA(month.Db(), std::nullopt, month.Size.FirstDay, month.Last(), false).Casts.size());
    }, [&] {
        TSqlSums sums(month.Db());
        CastAttendanceSums(sums, month.Month);
        sums.Add(month.Month,
                 u"SELECT O.\"Tanto\", "_s + BusinessDay(u"O.\"DateTime\""_s)
                     + u", O.\"MenuCode\", SUM(B.\"BackPoint\" * O.\"Quantity\"), SUM(B.\"BackCharge\" * O.\"Quantity\") "
                       u"FROM \"UriageOrder\" O JOIN \"BackPoint\" B ON B.\"MenuCode\" = O.\"MenuCode\" "
                       u"AND B.\"RankNo\" = O.\"TantoRank\" WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E "
                       u"AND O.\"Tanto\" <> 0 AND NOT EXISTS (SELECT 1 FROM \"Aiban\" A WHERE A.\"ReceiptNo\" = O.\"ReceiptNo\") "
                       u"GROUP BY 1, 2, 3"_s);
        sums.Add(month.Month,
                 u"SELECT OB.\"CompanionCode\", "_s + BusinessDay(u"UO.\"DateTime\""_s)
                     + u", UO.\"MenuCode\", SUM(OB.\"BackPoint\"), SUM(OB.\"BackCharge\") FROM \"UriageOrderBack\" OB "
                       u"JOIN \"UriageOrder\" UO ON UO.\"KeyNo\" = OB.\"KeyNo\" "
                       u"WHERE UO.\"DateTime\" >= :S AND UO.\"DateTime\" < :E GROUP BY 1, 2, 3"_s);
        sums.Add(month.Month,
                 u"SELECT \"CompanionCode\", \"DataDate\", SUM(\"BackCharge\") FROM \"OrderBackAdjust\" "
                 u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T GROUP BY 1, 2"_s);
        sums.Add(month.Month,
                 u"SELECT A.\"CompanionCode\", "_s + BusinessDay(u"U.\"CheckOutTime\""_s)
                     + u", COUNT(*) FROM \"Uriage\" U JOIN \"Aiban\" A ON A.\"ReceiptNo\" = U.\"ReceiptNo\" "
                       u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E GROUP BY 1, 2"_s);
        sums.Add(month.Month,
                 u"SELECT \"CompanionCode\", \"ShojiCode\", SUM(\"Amount\") FROM \"Shoji\" "
                 u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T GROUP BY 1, 2"_s);
        bare += sums.Total();
    });
    benchmark::DoNotOptimize(bare);
    ReportRatio(state, times, ReportGoal);
}
BENCHMARK(BM_CastSalaryPeriodOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
