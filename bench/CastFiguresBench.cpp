// A month of nights of 100 casts (60 visits a night): every cast's sales share, set-charge share
// and order backs (order lines, split rows, adjustments) through the cast-figure calculator,
// against the bare work: plain SQL reading the same rows and summing them, in the same run.
// Reported: the calculator's time and its ratio to the plain reads ("ratio").
#include "BenchHarness.h"
#include "MonthOfCasts.h"
#include "payroll/CastFigures.h"
#include "platform/ProcessSetup.h"

using namespace Qt::StringLiterals;

namespace {

void BM_CastFiguresOfAMonth(benchmark::State& state)
{
    TBenchMonthOfCasts month(state);
    TCastFigures figures(month.Db(), month.Month, CastFigureVariant(crCastCsvExport));

    double bare = 0;
    const TTimesAgainstBare times = TimeAgainstBare(state, [&] {
        benchmark::DoNotOptimize(figures.SalesShare());
        benchmark::DoNotOptimize(figures.SetShare());
        benchmark::DoNotOptimize(figures.OrderBacks());
    }, [&] {
        bare += PlainRead(month.Db(), month.Month,
                          u"SELECT U.\"ReceiptNo\", SUM(C.\"Price\") FROM \"Uriage\" U JOIN \"UriageCharge\" C "
                          u"ON C.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E "
                          u"GROUP BY U.\"ReceiptNo\""_s);
        bare += PlainRead(month.Db(), month.Month,
                          u"SELECT N.\"CompanionCode\", R.\"Charge\" FROM \"UriageSetChargeRank\" R JOIN \"UriageNominateItem\" N "
                          u"ON N.\"ReceiptNo\" = R.\"ReceiptNo\" AND N.\"IndexNo\" = R.\"IndexNo\" AND N.\"SetNo\" = R.\"SetNo\" "
                          u"WHERE R.\"StartTime\" >= :S AND R.\"StartTime\" < :E"_s);
        bare += PlainReadOrderBacks(month.Db(), month.Month);
    });
    benchmark::DoNotOptimize(bare);
    state.counters["ratio"] = times.Ratio();
}
BENCHMARK(BM_CastFiguresOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
