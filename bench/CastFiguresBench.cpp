// A month of nights of 100 casts (60 visits a night): every cast's sales share, set-charge share
// and order backs (order lines, split rows, adjustments) through the cast-figure calculator,
// against the bare work: plain SQL reading the same rows and summing them, in the same run.
// Reported: the calculator's time and its ratio to the plain reads ("ratio").
#include "BenchDatabase.h"
#include "BenchHarness.h"
#include "PlainRead.h"
#include "platform/ProcessSetup.h"
#include "reports/cast/CastFigures.h"
#include "support/MonthOfNights.h"

using namespace Qt::StringLiterals;

namespace {

void BM_CastFiguresOfAMonth(benchmark::State& state)
{
    TBenchDatabase bench(state);
    const TMonthOfNightsSize size{.Days = 30, .Casts = 100, .Staff = 2, .VisitsPerNight = 60};
    BuildMonthOfNights(bench.Db, size);
    const TReportPeriod month(size.FirstDay, size.FirstDay.addDays(size.Days - 1), QTime(6, 0));
    TCastFigures figures(bench.Db, month, CastFigureVariant(crCastCsvExport));

    double bare = 0;
    const TTimesAgainstBare times = TimeAgainstBare(state, [&] {
        benchmark::DoNotOptimize(figures.SalesShare());
        benchmark::DoNotOptimize(figures.SetShare());
        benchmark::DoNotOptimize(figures.OrderBacks());
    }, [&] {
        bare += PlainRead(bench.Db, month,
                          u"SELECT U.\"ReceiptNo\", SUM(C.\"Price\") FROM \"Uriage\" U JOIN \"UriageCharge\" C "
                          u"ON C.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E "
                          u"GROUP BY U.\"ReceiptNo\""_s);
        bare += PlainRead(bench.Db, month,
                          u"SELECT N.\"CompanionCode\", R.\"Charge\" FROM \"UriageSetChargeRank\" R JOIN \"UriageNominateItem\" N "
                          u"ON N.\"ReceiptNo\" = R.\"ReceiptNo\" AND N.\"IndexNo\" = R.\"IndexNo\" AND N.\"SetNo\" = R.\"SetNo\" "
                          u"WHERE R.\"StartTime\" >= :S AND R.\"StartTime\" < :E"_s);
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
BENCHMARK(BM_CastFiguresOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
