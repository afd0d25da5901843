// The point ranking ("ポイント成績表") of a month of 100 casts (60 visits a night) with the daily
// truncation of points on, against the bare work: plain SQL reading the same rows (casts,
// attendance, co-serving, the order lines with their back values, split rows, adjustments) in
// the same run. Reported: the ranking's time and its ratio to the plain reads ("ratio").
#include "BenchDatabase.h"
#include "BenchHarness.h"
#include "PlainRead.h"
#include "platform/ProcessSetup.h"
#include "reports/cast/PointResultReport.h"
#include "support/MonthOfNights.h"

using namespace Qt::StringLiterals;

namespace {

void BM_PointRankingOfAMonth(benchmark::State& state)
{
    TBenchDatabase bench(state);
    const TMonthOfNightsSize size{.Days = 30, .Casts = 100, .Staff = 2, .VisitsPerNight = 60};
    BuildMonthOfNights(bench.Db, size);
    const TReportPeriod month(size.FirstDay, size.FirstDay.addDays(size.Days - 1), QTime(6, 0));
    const std::vector<TTargetItem> items = TCastFigures::TargetItems(bench.Db, false);

    double bare = 0;
    const TTimesAgainstBare times = TimeAgainstBare(state, [&] {
        benchmark::DoNotOptimize(PointResultReport::CalcPointResult(bench.Db, month, items, true));
    }, [&] {
        bare += PlainRead(bench.Db, month, u"SELECT \"Code\", \"Code\" FROM \"Companion\" WHERE \"DeleteFlag\" = 0"_s);
        bare += PlainRead(bench.Db, month,
                          u"SELECT \"CompanionCode\", COUNT(*) FROM \"Kintai\" WHERE \"DataDate\" >= :F "
                          u"AND \"DataDate\" <= :T AND \"StartTime\" IS NOT NULL GROUP BY \"CompanionCode\""_s);
        bare += PlainRead(bench.Db, month,
                          u"SELECT A.\"CompanionCode\", A.\"ReceiptNo\" FROM \"Aiban\" A JOIN \"Uriage\" U "
                          u"ON U.\"ReceiptNo\" = A.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s);
        bare += PlainRead(bench.Db, month,
                          u"SELECT O.\"Tanto\", B.\"BackPoint\" * O.\"Quantity\", B.\"BackCharge\" * O.\"Quantity\", "
                          u"B.\"Sales\" * O.\"Quantity\", B.\"FreePoint\" * O.\"Quantity\" FROM \"UriageOrder\" O "
                          u"JOIN \"BackPoint\" B ON B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = O.\"TantoRank\" "
                          u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E AND O.\"Tanto\" <> 0"_s);
        bare += PlainRead(bench.Db, month,
                          u"SELECT OB.\"CompanionCode\", OB.\"BackPoint\", OB.\"BackCharge\", OB.\"Sales\", OB.\"FreePoint\" "
                          u"FROM \"UriageOrderBack\" OB JOIN \"UriageOrder\" UO ON UO.\"KeyNo\" = OB.\"KeyNo\" "
                          u"WHERE UO.\"DateTime\" >= :S AND UO.\"DateTime\" < :E"_s);
        bare += PlainRead(bench.Db, month,
                          u"SELECT \"CompanionCode\", \"BackPoint\", \"BackCharge\", \"Sales\", \"FreePoint\" "
                          u"FROM \"OrderBackAdjust\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s);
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
