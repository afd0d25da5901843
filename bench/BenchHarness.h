#pragma once
// What every benchmark program shares: the timing of a piece of work against the bare work it
// does, in the same iterations, and the program's run under a Qt application object.

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>

// Seconds spent in the work and in the bare work over all iterations.
struct TTimesAgainstBare {
    double Work = 0;
    double Bare = 0;
    double Ratio() const { return Bare > 0 ? Work / Bare : 0; }
};

// The ratio of the work to the bare work ("ratio") beside the most it should be ("goal").
inline void ReportRatio(benchmark::State& state, const TTimesAgainstBare& times, double goal)
{
    state.counters["ratio"] = times.Ratio();
    state.counters["goal"] = goal;
}

struct TNoReset {
    void operator()() const {}
};

// Runs work, then bare, then (untimed) reset in each iteration; an iteration's manual time is
// the work's alone.
template <class TWork, class TBare, class TReset = TNoReset>
TTimesAgainstBare TimeAgainstBare(benchmark::State& state, TWork work, TBare bare, TReset reset = {})
{
    using TClockType = std::chrono::steady_clock;
    TTimesAgainstBare times;
    for (auto _ : state) {
        const auto t0 = TClockType::now();
        work();
        const auto t1 = TClockType::now();
        bare();
        const auto t2 = TClockType::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        times.Work += seconds;
        times.Bare += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(seconds);
        reset();
    }
    return times;
}

template <class TApplication = QCoreApplication>
int RunBenchmarks(int argc, char** argv)
{
    TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
