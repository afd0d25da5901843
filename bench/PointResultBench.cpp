// The point ranking ("ポイント成績表") of a month of 100 casts (60 visits a night) with the daily
// truncation of points on, against the bare work: the SQL sums of the same figures (the casts,
// each one's days worked and co-serving count, her order backs by business day and item) in
// the same run. Reported: the ranking's time and its ratio to the sums ("ratio", "goal").
#include "BenchHarness.h"
#include "MonthOfCasts.h"
#include "platform/ProcessSetup.h"
#include "reports/cast/PointResultReport.h"
#include "reports/ReportForm.h"

using namespace Qt::StringLiterals;

namespace {

void BM_PointRankingOfAMonth(benchmark::State& state)
{
    TBenchMonthOfCasts month(state);
    const std::vector<TTargetItem> items = TCastFigures::TargetItems(month.Db(), false);

    double bare = 0;
    const TTimesAgainstBare times = TimeAgainstBare(state, [&] {
        benchmark::DoNotOptimize(PointResult::CalcPointResult(month.Db(), month.Month, items, true));
    }, [&] {
        TSqlSums sums(month.Db());
        sums.Add(month.Month, u"SELECT \"Code\", \"Code\" FROM \"Companion\" WHERE \"DeleteFlag\" = 0"_s);
        sums.Add(month.Month,
                 u"SELECT \"CompanionCode\", COUNT(*) FROM \"Kintai\" WHERE \"DataDate\" >= :F "
                 u"AND \"DataDate\" <= :T AND \"StartTime\" IS NOT NULL GROUP BY \"CompanionCode\""_s);
        sums.Add(month.Month,
                 u"SELECT A.\"CompanionCode\", COUNT(*) FROM \"Aiban\" A JOIN \"Uriage\" U ON U.\"ReceiptNo\" = A.\"ReceiptNo\" "
                 u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E GROUP BY 1"_s);
        OrderBackSums(sums, month.Month);
        bare += sums.Total();
    });
    benchmark::DoNotOptimize(bare);
    ReportRatio(state, times, ReportGoal);
}
BENCHMARK(BM_PointRankingOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
