// A month of nights of 100 casts: the store's period pay with salary model C (CalcTotalSalary:
// every cast's days, backs by summary class, sundries, advances, manual amounts, attendance),
// against the bare work: plain SQL reading the same rows and summing them, in the same run.
// Reported: the service's time and its ratio to the plain reads ("ratio"). The same month with
// salary model A for every cast (CalcCastSalariesA, the cast salary period report: backs per
// item, co-serving receipts, attendance, sundries) against the plain reads of its rows.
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
        bare += PlainReadCastAttendance(month.Db(), month.Month);
        bare += PlainRead(month.Db(), month.Month,
                          u"SELECT O.\"Tanto\", M.\"CompanionSummaryClass\", O.\"Quantity\", B.\"BackCharge\" * O.\"Quantity\" "
                          u"FROM \"UriageOrder\" O JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
                          u"JOIN \"BackPoint\" B ON B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = O.\"TantoRank\" "
                          u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E AND O.\"Tanto\" <> 0 "
                          u"AND (B.\"BackPoint\" <> 0 OR B.\"BackCharge\" <> 0 OR B.\"Sales\" <> 0 OR B.\"FreePoint\" <> 0) "
                          u"AND NOT EXISTS (SELECT 1 FROM \"Aiban\" A WHERE A.\"ReceiptNo\" = O.\"ReceiptNo\")"_s);
        bare += PlainRead(month.Db(), month.Month,
                          u"SELECT OB.\"CompanionCode\", UO.\"Quantity\", OB.\"BackCharge\" FROM \"UriageOrderBack\" OB "
                          u"JOIN \"UriageOrder\" UO ON UO.\"KeyNo\" = OB.\"KeyNo\" JOIN \"MenuItem\" MI ON MI.\"Code\" = UO.\"MenuCode\" WHERE UO.\"DateTime\" >= :S AND UO.\"DateTime\" < :E"_s);
        bare += PlainRead(month.Db(), month.Month,
                          u"SELECT \"CompanionCode\", \"BackCharge\" FROM \"OrderBackAdjust\" "
                          u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s);
        bare += PlainRead(month.Db(), month.Month,
                          u"SELECT S.\"CompanionCode\", S.\"Amount\", N.\"Kind\" FROM \"Shoji\" S JOIN \"ShojiName\" N "
                          u"ON N.\"Code\" = S.\"ShojiCode\" WHERE S.\"DataDate\" >= :F AND S.\"DataDate\" <= :T"_s);
        bare += PlainRead(month.Db(), month.Month,
                          u"SELECT \"CompanionCode\", \"Amount\" FROM \"Hibarai\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s);
        bare += PlainRead(month.Db(), month.Month,
                          u"SELECT \"CompanionCode\", \"Adjust1\", \"Adjust2\" FROM \"SalaryAdjust\" "
                          u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s);
    });
    benchmark::DoNotOptimize(bare);
    state.counters["ratio"] = times.Ratio();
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
        bare += PlainReadCastAttendance(month.Db(), month.Month);
        bare += PlainRead(month.Db(), month.Month,
                          u"SELECT O.\"Tanto\", O.\"DateTime\", O.\"MenuCode\", B.\"BackPoint\" * O.\"Quantity\", "
                          u"B.\"BackCharge\" * O.\"Quantity\" FROM \"UriageOrder\" O JOIN \"BackPoint\" B "
                          u"ON B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = O.\"TantoRank\" "
                          u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E AND O.\"Tanto\" <> 0 "
                          u"AND NOT EXISTS (SELECT 1 FROM \"Aiban\" A WHERE A.\"ReceiptNo\" = O.\"ReceiptNo\")"_s);
        bare += PlainRead(month.Db(), month.Month,
                          u"SELECT OB.\"CompanionCode\", UO.\"DateTime\", UO.\"MenuCode\", OB.\"BackPoint\", OB.\"BackCharge\" "
                          u"FROM \"UriageOrderBack\" OB JOIN \"UriageOrder\" UO ON UO.\"KeyNo\" = OB.\"KeyNo\" "
                          u"WHERE UO.\"DateTime\" >= :S AND UO.\"DateTime\" < :E"_s);
        bare += PlainRead(month.Db(), month.Month,
                          u"SELECT \"CompanionCode\", \"DataDate\", \"BackCharge\" FROM \"OrderBackAdjust\" "
                          u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s);
        bare += PlainRead(month.Db(), month.Month,
                          u"SELECT A.\"CompanionCode\", U.\"CheckOutTime\" FROM \"Uriage\" U JOIN \"Aiban\" A "
                          u"ON A.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s);
        bare += PlainRead(month.Db(), month.Month,
                          u"SELECT \"CompanionCode\", \"ShojiCode\", \"Amount\" FROM \"Shoji\" "
                          u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s);
    });
    benchmark::DoNotOptimize(bare);
    state.counters["ratio"] = times.Ratio();
}
BENCHMARK(BM_CastSalaryPeriodOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
