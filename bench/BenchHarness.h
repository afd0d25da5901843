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

// Which of the two runs first in an iteration: the work always, or each in turn, so that neither
// always finds the caches as the other (or the reset) left them. Taking turns suits work and bare
// work that leave the database as they found it.
enum class TTurns { WorkFirst, InTurn };

// Runs work and bare, then (untimed) reset, in each iteration; an iteration's manual time is the
// work's alone.
template <class TWork, class TBare, class TReset = TNoReset>
TTimesAgainstBare TimeAgainstBare(benchmark::State& state, TWork work, TBare bare, TReset reset = {},
                                  TTurns turns = TTurns::WorkFirst)
{
    using TClockType = std::chrono::steady_clock;
    const auto timed = [](auto& f) {
        const auto t0 = TClockType::now();
        f();
        return std::chrono::duration<double>(TClockType::now() - t0).count();
    };
    TTimesAgainstBare times;
    bool workFirst = true;
    for (auto _ : state) {
        double seconds = 0;
        if (workFirst) {
            seconds = timed(work);
            times.Bare += timed(bare);
        } else {
            times.Bare += timed(bare);
            seconds = timed(work);
        }
        workFirst = turns == TTurns::WorkFirst || !workFirst;
        times.Work += seconds;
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
