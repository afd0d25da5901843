// A month of nights of 100 casts. The daily cast results of one night (every cast's attendance,
// work time, sales share, set share, order backs, counts, sundries and advances) against the
// bare work: plain SQL reading the same rows of the day, in the same run. One cast's order-back
// period report of the month (items, settlement, attendance) against the plain reads of her
// rows. Reported: each service's time and its ratio to the plain reads ("ratio").
#include "BenchDatabase.h"
#include "BenchHarness.h"
#include "PlainRead.h"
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

// The rows both reports read, for one cast (:C) or every cast.
double PlainFigures(TDatabase& db, const TReportPeriod& period, const QString& cast)
{
    const QString tanto = cast.isEmpty() ? QString() : u" AND O.\"Tanto\" = "_s + cast;
    const QString companion = cast.isEmpty() ? QString() : u" AND \"CompanionCode\" = "_s + cast;
    double bare = 0;
    bare += PlainRead(db, period,
                      u"SELECT \"CompanionCode\", DATEDIFF(MINUTE FROM \"StartTime\" TO \"EndTime\"), "
                      u"DATEDIFF(MINUTE FROM \"OutTime\" TO \"InTime\"), \"MinusAdjust\" FROM \"Kintai\" "
                      u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s + companion);
    bare += PlainRead(db, period,
                      u"SELECT O.\"ReceiptNo\", O.\"Tanto\", M.\"BRankNominateFlag\" FROM \"UriageOrder\" O "
                      u"JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" WHERE M.\"TableChargeWhenSelectFlag\" <> 0 "
                      u"AND O.\"DateTime\" >= :S AND O.\"DateTime\" < :E"_s);
    bare += PlainRead(db, period,
                      u"SELECT U.\"ReceiptNo\", SUM(C.\"Price\") FROM \"Uriage\" U JOIN \"UriageCharge\" C "
                      u"ON C.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E "
                      u"GROUP BY U.\"ReceiptNo\""_s);
    bare += PlainRead(db, period,
                      u"SELECT O.\"MenuCode\", M.\"CompanionSummaryClass\", O.\"Quantity\", B.\"BackPoint\" * O.\"Quantity\", "
                      u"B.\"BackCharge\" * O.\"Quantity\" FROM \"UriageOrder\" O JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
                      u"JOIN \"BackPoint\" B ON B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = O.\"TantoRank\" "
                      u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E"_s + tanto);
    bare += PlainRead(db, period,
                      u"SELECT OB.\"CompanionCode\", UO.\"Quantity\", OB.\"BackPoint\", OB.\"BackCharge\" "
                      u"FROM \"UriageOrderBack\" OB JOIN \"UriageOrder\" UO ON UO.\"KeyNo\" = OB.\"KeyNo\" "
                      u"WHERE UO.\"DateTime\" >= :S AND UO.\"DateTime\" < :E"_s
                          + (cast.isEmpty() ? QString() : u" AND OB.\"CompanionCode\" = "_s + cast));
    bare += PlainRead(db, period,
                      u"SELECT \"CompanionCode\", \"BackPoint\", \"BackCharge\" FROM \"OrderBackAdjust\" "
                      u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s + companion);
    return bare;
}

void BM_DailyCastResults(benchmark::State& state)
{
    TBenchDatabase bench(state);
    BuildMonthOfNights(bench.Db, Size);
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
        bare += PlainFigures(bench.Db, day, QString());
        bare += PlainRead(bench.Db, day,
                          u"SELECT \"CompanionCode\", \"Amount\" FROM \"Shoji\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s);
        bare += PlainRead(bench.Db, day,
                          u"SELECT \"CompanionCode\", \"Amount\" FROM \"Hibarai\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s);
    });
    benchmark::DoNotOptimize(bare);
    state.counters["ratio"] = times.Ratio();
}
BENCHMARK(BM_DailyCastResults)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OrderBackPeriodOfAMonth(benchmark::State& state)
{
    TBenchDatabase bench(state);
    BuildMonthOfNights(bench.Db, Size);
    Settings();
    const QDate last = Size.FirstDay.addDays(Size.Days - 1);
    const TReportPeriod month(Size.FirstDay, last, QTime(6, 0));
    TOrderBackPeriod period = MakeOrderBackItems(bench.Db, {});
    double bare = 0;
    const TTimesAgainstBare times = TimeAgainstBare(state, [&] {
        CalcOrderBackGeppou(bench.Db, 1, Size.FirstDay, last, false, period);
        benchmark::DoNotOptimize(period.DayCount);
    }, [&] {
        bare += PlainFigures(bench.Db, month, u"1"_s);
        bare += PlainRead(bench.Db, month,
                          u"SELECT \"CompanionCode\", \"Sales\", \"SalesB\" FROM \"CastSalesAdjust\" "
                          u"WHERE \"CompanionCode\" = 1 AND \"DataDate\" >= :F AND \"DataDate\" <= :T"_s);
    });
    benchmark::DoNotOptimize(bare);
    state.counters["ratio"] = times.Ratio();
}
BENCHMARK(BM_OrderBackPeriodOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
