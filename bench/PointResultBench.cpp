// The point ranking ("ポイント成績表") of a month of 100 casts (60 visits a night) with the daily
// truncation of points on, against the bare work: plain SQL reading the same rows (casts,
// attendance, co-serving, the order lines with their back values, split rows, adjustments) in
// the same run. Reported: the ranking's time and its ratio to the plain reads ("ratio").
#include "BenchHarness.h"
#include "MonthOfCasts.h"
#include "platform/ProcessSetup.h"
#include "reports/cast/PointResultReport.h"

using namespace Qt::StringLiterals;

namespace {

void BM_PointRankingOfAMonth(benchmark::State& state)
{
    TBenchMonthOfCasts month(state);
    const std::vector<TTargetItem> items = TCastFigures::TargetItems(month.Db(), false);

    double bare = 0;
    const TTimesAgainstBare times = TimeAgainstBare(state, [&] {
        benchmark::DoNotOptimize(PointResultReport::CalcPointResult(month.Db(), month.Month, items, true));
    }, [&] {
        bare += PlainRead(month.Db(), month.Month, u"SELECT \"Code\", \"Code\" FROM \"Companion\" WHERE \"DeleteFlag\" = 0"_s);
        bare += PlainRead(month.Db(), month.Month,
                          u"SELECT \"CompanionCode\", COUNT(*) FROM \"Kintai\" WHERE \"DataDate\" >= :F "
                          u"AND \"DataDate\" <= :T AND \"StartTime\" IS NOT NULL GROUP BY \"CompanionCode\""_s);
        bare += PlainRead(month.Db(), month.Month,
                          u"SELECT A.\"CompanionCode\", A.\"ReceiptNo\" FROM \"Aiban\" A JOIN \"Uriage\" U "
                          u"ON U.\"ReceiptNo\" = A.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s);
        bare += PlainReadOrderBacks(month.Db(), month.Month);
    });
    benchmark::DoNotOptimize(bare);
    state.counters["ratio"] = times.Ratio();
}
BENCHMARK(BM_PointRankingOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
