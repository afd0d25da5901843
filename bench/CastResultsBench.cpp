// A month of nights of 100 casts. The daily cast results of one night (every cast's attendance,
// work time, sales share, set share, order backs, counts, sundries and advances) against the
// bare work: the SQL sums of the same figures of the day by cast, in the same run. One cast's
// order-back period report of the month (items, settlement, attendance) against the SQL sums of
// her figures. Reported: each service's time and its ratio to the sums ("ratio", "goal").
#include "BenchDatabase.h"
#include "BenchHarness.h"
#include "MonthOfCasts.h"
#include "app/SystemPreset.h"
#include "model/ReportPeriod.h"
#include "platform/ProcessSetup.h"
#include "staff/CastResults.h"
#include "staff/OrderBackPeriod.h"
#include "support/MonthOfNights.h"

using namespace Qt::StringLiterals;

namespace {

const TMonthOfNightsSize Size{.Days = 30, .Casts = 100, .Staff = 2, .VisitsPerNight = 60};

void Settings()
{
    SystemPreset.UpdateTime = QTime(6, 0);
    SystemPreset.StartTimeCast = QTime(20, 0);
    SystemPreset.EndTimeCast = QTime(5, 0);
    SystemPreset.PaymentBaseTimeCast = 15;
}

// The figures both reports show, for one cast (:C) or every cast: attendance, sales shares,
// order backs by item (order lines, split rows, adjustments), each by cast and business day.
void FigureSums(TSqlSums& sums, const TReportPeriod& period, const QString& cast)
{
    const QString tanto = cast.isEmpty() ? QString() : u" AND O.\"Tanto\" = "_s + cast;
    const QString companion = cast.isEmpty() ? QString() : u" AND \"CompanionCode\" = "_s + cast;
    sums.Add(period,
             u"SELECT \"CompanionCode\", \"DataDate\", SUM(DATEDIFF(MINUTE FROM \"StartTime\" TO \"EndTime\")), "
             u"SUM(DATEDIFF(MINUTE FROM \"OutTime\" TO \"InTime\")), SUM(\"MinusAdjust\") FROM \"Kintai\" "
             u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s + companion + u" GROUP BY 1, 2"_s);
    SalesShareSums(sums, period, cast);
    sums.Add(period,
             u"SELECT O.\"Tanto\", "_s + BusinessDay(u"O.\"DateTime\""_s)
                 + u", O.\"MenuCode\", M.\"CompanionSummaryClass\", SUM(O.\"Quantity\"), "
                   u"SUM(B.\"BackPoint\" * O.\"Quantity\"), SUM(B.\"BackCharge\" * O.\"Quantity\") "
                   u"FROM \"UriageOrder\" O JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
                   u"JOIN \"BackPoint\" B ON B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = O.\"TantoRank\" "
                   u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E"_s + tanto + u" GROUP BY 1, 2, 3, 4"_s);
    sums.Add(period,
             u"SELECT OB.\"CompanionCode\", "_s + BusinessDay(u"UO.\"DateTime\""_s)
                 + u", UO.\"MenuCode\", SUM(UO.\"Quantity\"), SUM(OB.\"BackPoint\"), SUM(OB.\"BackCharge\") "
                   u"FROM \"UriageOrderBack\" OB JOIN \"UriageOrder\" UO ON UO.\"KeyNo\" = OB.\"KeyNo\" "
                   u"WHERE UO.\"DateTime\" >= :S AND UO.\"DateTime\" < :E"_s
                 + (cast.isEmpty() ? QString() : u" AND OB.\"CompanionCode\" = "_s + cast) + u" GROUP BY 1, 2, 3"_s);
    sums.Add(period,
             u"SELECT \"CompanionCode\", \"DataDate\", SUM(\"BackPoint\"), SUM(\"BackCharge\") FROM \"OrderBackAdjust\" "
             u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s + companion + u" GROUP BY 1, 2"_s);
}

void BM_DailyCastResults(benchmark::State& state)
{
    TBenchDatabase bench(state);
    BuildMonthOfNights(bench.Db, Size);
    bench.AsTheStartLeavesIt(state);
    Settings();
    const QDate night = Size.FirstDay.addDays(14);
    const TReportPeriod day = TReportPeriod::Day(night, QTime(6, 0));
    const TCastResultSetup setup = ReadCastResultSetup(bench.Db);
    double bare = 0;
    const TTimesAgainstBare times = TimeAgainstBare(state, [&] {
        CastResult::TResultDataList lines;
        CalcCastResults(bench.Db, night, night, setup, {.Daily = true}, lines);
        benchmark::DoNotOptimize(lines.Count());
    }, [&] {
        TSqlSums sums(bench.Db);
        FigureSums(sums, day, QString());
        SetShareSums(sums, day);
        for (const char* table : {"Shoji", "Hibarai"})
            sums.Add(day,
                     u"SELECT \"CompanionCode\", SUM(\"Amount\") FROM \"%1\" WHERE \"DataDate\" >= :F "
                     u"AND \"DataDate\" <= :T GROUP BY 1"_s.arg(QLatin1String(table)));
        bare += sums.Total();
    });
    benchmark::DoNotOptimize(bare);
    ReportRatio(state, times, ReportGoal);
}
BENCHMARK(BM_DailyCastResults)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OrderBackPeriodOfAMonth(benchmark::State& state)
{
    TBenchDatabase bench(state);
    BuildMonthOfNights(bench.Db, Size);
    bench.AsTheStartLeavesIt(state);
    Settings();
    const QDate last = Size.FirstDay.addDays(Size.Days - 1);
    const TReportPeriod month(Size.FirstDay, last, QTime(6, 0));
    TOrderBackPeriod period = MakeOrderBackItems(bench.Db, {});
    double bare = 0;
    const TTimesAgainstBare times = TimeAgainstBare(state, [&] {
        CalcOrderBackGeppou(bench.Db, 1, Size.FirstDay, last, false, period);
        benchmark::DoNotOptimize(period.DayCount);
    }, [&] {
        TSqlSums sums(bench.Db);
        FigureSums(sums, month, u"1"_s);
        sums.Add(month,
                 u"SELECT \"DataDate\", SUM(\"Sales\"), SUM(\"SalesB\") FROM \"CastSalesAdjust\" "
                 u"WHERE \"CompanionCode\" = 1 AND \"DataDate\" >= :F AND \"DataDate\" <= :T GROUP BY 1"_s);
        bare += sums.Total();
    });
    benchmark::DoNotOptimize(bare);
    ReportRatio(state, times, ReportGoal);
}
BENCHMARK(BM_OrderBackPeriodOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
