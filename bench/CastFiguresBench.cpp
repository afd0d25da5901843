// A month of nights of 100 casts (60 visits a night): every cast's sales share, set-charge share
// and order backs (order lines, split rows, adjustments) through the cast-figure calculator,
// against the bare work: the same figures read the plainest way, by cast and business day, in
// the same run. Reported: the calculator's time and its ratio to the sums ("ratio", "goal").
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
        TSqlSums sums(month.Db());
        SalesShareSums(sums, month.Month);
        SetShareSums(sums, month.Month);
        OrderBackSums(sums, month.Month);
        bare += sums.Total();
    });
    benchmark::DoNotOptimize(bare);
    ReportRatio(state, times, ReportGoal);
}
BENCHMARK(BM_CastFiguresOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
