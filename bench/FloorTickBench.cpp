// The floor screen's minute tick on a full house: 128 staying tables, each with two guests and
// ten order lines, the tiles showing the billed amount. One tick runs the minute work (check-out
// times, check-out calls, every open bill recalculated, 128 tiles redrawn and painted). The
// yardstick, measured in the same run: the bills' recalculation alone. The ratio says what the
// screen adds to the model's work.
#include "FullHouse.h"
#include "ProgramStart.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/ProcessSetup.h"
#include "platform/db/Database.h"
#include "platform/db/EmbeddedEngine.h"
#include "schema/MasterInitializeModule.h"
#include "startup/AppMainForm.h"
#include "startup/MainClock.h"
#include "startup/Startup.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using namespace FullHouse;

// A data folder with a database of a full house, as the program finds it at start.
void PrepareFullHouse(const QString& databaseFile)
{
    TDatabase db;
    db.Create(databaseFile);
    TMasterInitializeModule(db, [](const QString&) {}).ExecInitialize();
    AddPresets(db);
    for (int r = 0; r < Tables; ++r) {
        Exec(db, QStringLiteral("UPDATE OR INSERT INTO \"RoomInfo\" (\"Rptr\", \"Condition\", \"CheckInTime\", "
                                "\"CheckOutTime\", \"ReserveTime\", \"Person\", \"ReStartCount\", \"ChargeRank\", "
                                "\"PreReceiptNo\") VALUES (:P1, 1, :P2, :P2, 60, 2, 0, 1, -1) MATCHING (\"Rptr\")"),
             {r, CheckIn});
        for (int g = 0; g < 2; ++g) {
            Exec(db, QStringLiteral("INSERT INTO \"LateInEarlyOut\" (\"Rptr\", \"IndexNo\", \"InTime\", \"OutTime\", "
                                    "\"MemberNo\") VALUES (:P1, :P2, :P3, :P4, 0)"),
                 {r, g, CheckIn, QDateTime(QDate(1899, 12, 30), QTime(0, 0))});
            Exec(db, QStringLiteral("INSERT INTO \"SetChargeRank\" (\"Rptr\", \"IndexNo\", \"SetNo\", \"ModeNo\", "
                                    "\"ZoneNo\", \"ChargeRank\", \"StartTime\", \"Charge\") VALUES (:P1, :P2, 1, 1, 1, 1, :P3, 0)"),
                 {r, g, CheckIn});
        }
    }
    AddOrders(db);
}

void BM_FloorMinuteTick(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString data = home.path() + QStringLiteral("/Orvan4/Data");
    QDir().mkpath(data);
    PrepareFullHouse(data + QStringLiteral("/Orvan4.FDB"));

    TClock::Pin(CheckIn.addSecs(100 * 60));
    StartToFloor([&](TDataModules& set, TAppMainForm& form) {
        form.MainClock().Stop();
        while (form.Display().RoomDisplayItem != rdBilledAmount) form.NextDisplayItem();

        using TSteady = std::chrono::steady_clock;
        double tickSeconds = 0, bareSeconds = 0;
        for (auto _ : state) {
            // The next minute begins: one tick does its work, then the tiles are painted.
            TClock::Advance(59 * 1000);
            form.MainClock().Tick();
            TClock::Advance(1000);
            const auto t0 = TSteady::now();
            form.MainClock().Tick();
            form.repaint();
            const auto t1 = TSteady::now();
            set.Uriage().CalcChargeAllTable(Tables - 1);
            const auto t2 = TSteady::now();
            tickSeconds += std::chrono::duration<double>(t1 - t0).count();
            bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        }
        const double n = double(state.iterations());
        state.counters["tick_ms"] = 1000 * tickSeconds / n;
        state.counters["bare_ms"] = 1000 * bareSeconds / n;
        state.counters["ratio"] = bareSeconds > 0 ? tickSeconds / bareSeconds : 0;
    });
    TClock::Release();
}
BENCHMARK(BM_FloorMinuteTick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareProcess();
    PrepareEmbeddedEngine();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
