// The reports of one month on a club's history: the same month's reports (the summary daily
// report of each of its days, the monthly summary, the cast salary period report and the point
// ranking) on five years of sales against one month of sales alone (100 casts, 60 visits a night
// in both), timed in alternation in the same run. Reported: the time on five years and its
// ratio to the time on the month alone ("ratio", goal at most 1.3): a report of a month must
// not slow down as the years of sales a club keeps grow.
#include "BenchDatabase.h"
#include "BenchHarness.h"
#include "app/SystemPreset.h"
#include "model/ReportPeriod.h"
#include "platform/ProcessSetup.h"
#include "reports/cast/PointResultReport.h"
#include "reports/daily/SoukatuNippouDataModule.h"
#include "reports/monthly/SoukatuGeppou.h"
#include "payroll/CastSalary.h"
#include "support/MonthOfNights.h"
#include "reports/ReportForm.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The month every report covers: March 2026, the last month of both databases.
const QDate MonthStart(2026, 3, 1);
const QDate MonthEnd(2026, 3, 31);

// A database of the nights from first to the month's end, built once for every benchmark, as
// the program's start then leaves it (the start makes the indexes' statistics for the sales).
struct THistory {
    explicit THistory(benchmark::State& state, const QDate& first) : Bench(state)
    {
        BuildMonthOfNights(Bench.Db, {.FirstDay = first, .Days = int(first.daysTo(MonthEnd)) + 1, .Casts = 100,
                                      .Staff = 2, .VisitsPerNight = 60});
        Bench.AsTheStartLeavesIt(state);
    }
    TBenchDatabase Bench;
};

// Built by the first benchmark that needs them, dropped before the program ends.
std::unique_ptr<THistory> YearsHistory, MonthHistory;

TDatabase& Years(benchmark::State& state)
{
    if (!YearsHistory) YearsHistory = std::make_unique<THistory>(state, MonthStart.addYears(-5));
    return YearsHistory->Bench.Db;
}

TDatabase& Month(benchmark::State& state)
{
    if (!MonthHistory) MonthHistory = std::make_unique<THistory>(state, MonthStart);
    return MonthHistory->Bench.Db;
}

// The casts' shift, 20:00 to 05:00 paid by the quarter hour; the day changes at 06:00.
void Settings()
{
    SystemPreset.UpdateTime = QTime(6, 0);
    SystemPreset.StartTimeCast = QTime(20, 0);
    SystemPreset.EndTimeCast = QTime(5, 0);
    SystemPreset.PaymentBaseTimeCast = 15;
    SystemPreset.FillRateBase = 40;
}

// Times report on five years (the work) and on the month alone (the bare work), alternately.
template <class TReport> void OnYearsAgainstMonth(benchmark::State& state, TReport report)
{
    Settings();
    TDatabase& years = Years(state);
    TDatabase& month = Month(state);
    report(years);   // the first run of each fills the engine's page cache
    report(month);
    const TTimesAgainstBare times = TimeAgainstBare(state, [&] { report(years); }, [&] { report(month); });
    state.counters["month_ms"] = benchmark::Counter(times.Bare * 1000 / double(state.iterations()));
    ReportRatio(state, times, 1.3);
}

void BM_SoukatuNippouOfAMonth(benchmark::State& state)
{
    OnYearsAgainstMonth(state, [](TDatabase& db) {
        for (QDate day = MonthStart; day <= MonthEnd; day = day.addDays(1))
            benchmark::DoNotOptimize(TSoukatuNippouDataModule(db, {}).MakeNewReport(day));
    });
}
BENCHMARK(BM_SoukatuNippouOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SoukatuGeppouOfAMonth(benchmark::State& state)
{
    OnYearsAgainstMonth(state, [](TDatabase& db) {
        benchmark::DoNotOptimize(TSoukatuGeppou(db, {}).MakeNewReport(MonthStart, MonthEnd));
    });
}
BENCHMARK(BM_SoukatuGeppouOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CastSalaryPeriodOfAMonth(benchmark::State& state)
{
    OnYearsAgainstMonth(state, [](TDatabase& db) {
        benchmark::DoNotOptimize(CalcCastSalariesA(db, std::nullopt, MonthStart, MonthEnd, false).Casts.size());
    });
}
BENCHMARK(BM_CastSalaryPeriodOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PointRankingOfAMonth(benchmark::State& state)
{
    OnYearsAgainstMonth(state, [](TDatabase& db) {
        const TReportPeriod month(MonthStart, MonthEnd, QTime(6, 0));
        const std::vector<TTargetItem> items = TCastFigures::TargetItems(db, false);
        benchmark::DoNotOptimize(PointResult::CalcPointResult(db, month, items, true));
    });
}
BENCHMARK(BM_PointRankingOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    YearsHistory.reset();
    MonthHistory.reset();
    benchmark::Shutdown();
    return 0;
}
