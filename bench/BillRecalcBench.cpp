// The minute tick's bill work on a full floor: 128 staying tables, each with two guests and
// ten order lines, recalculated (orders by class, seat charge, service charge, tax) as the
// main clock does every minute. The yardstick, measured in the same run: reading the same
// bills' rows once. The benchmark reports both and their ratio (goal: within 3).
#include "BenchDatabase.h"
#include "BenchHarness.h"
#include "FullHouse.h"
#include "app/SystemPreset.h"
#include "model/ChargePresetDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/EmbeddedEngine.h"
#include "platform/db/TransactionScope.h"
#include "schema/MasterInitializeModule.h"
#include "startup/DataModuleSteps.h"

#include <QTemporaryDir>
#include <memory>

namespace {

using namespace FullHouse;

struct TFloor {
    QTemporaryDir Folder;
    TDatabase Db;
    std::unique_ptr<TDataModules> Modules;

    TFloor()
    {
        PrepareEmbeddedEngine();
        Db.Create(Folder.filePath(QStringLiteral("bench.fdb")));
        TMasterInitializeModule(Db, [](const QString&) {}).ExecInitialize();
        AddPresets(Db);
        AddOrders(Db);

        Modules = std::make_unique<TDataModules>(Db, TBenchDatabase::BenchModulesSettings(Folder));
        CreateAllModules(*Modules);
        SystemPreset.ServiceChargeRate[1] = 10;
        TRoomInfoDataModule& rooms = Modules->Rooms();
        rooms.Events().SetLastRoomIndex(Tables - 1);
        TRoomChargeContext context = Modules->Charges().CalcContext();
        context.ChargeMode = [](const QDateTime&) { return 1; };
        Modules->Charges().SetCalcContext(context);

        TClock::Pin(CheckIn);
        for (int r = 0; r < Tables; ++r) {
            TLateInEarlyOutList guests;
            for (int g = 0; g < 2; ++g) {
                const int i = guests.AddItem(CheckIn, QDateTime(), 0);
                guests.Get(i)->SetChargeRankList.AddItem(1, 1, 1, 1, CheckIn, 0);
            }
            TRoomInfo info;
            info.CheckInTime = CheckIn;
            info.CheckOutTime = CheckIn;
            info.ReserveTime = 60;
            info.Person = 2;
            info.ChargeRank = 1;
            rooms.SetRoomCheckIn(r, info, guests);
        }
        // 100 minutes into the visit; the first tick writes every bill, later ticks find them current.
        TClock::Pin(CheckIn.addSecs(100 * 60));
        for (int r = 0; r < Tables; ++r)
            rooms.SetRoomCheckOutTime(r, TClock::Now());
        Modules->Uriage().CalcChargeAllTable(Tables - 1);
    }

    ~TFloor()
    {
        Modules.reset();
        TClock::Release();
        Db.Drop();
    }

    // The yardstick: every bill's rows, read once.
    qint64 ReadBills()
    {
        qint64 rows = 0;
        TTransactionScope scope(Db, {.ReadOnly = true});
        for (int r = 0; r < Tables; ++r) {
            const TOpenBill bill = TOpenBill::Load(scope.Transaction(), r);
            rows += qint64(bill.Orders.size() + bill.Charges.size());
        }
        scope.Commit();
        return rows;
    }
};

void BM_MinuteTickFullFloor(benchmark::State& state)
{
    TFloor floor;
    const TTimesAgainstBare times = TimeAgainstBare(
        state, [&] { floor.Modules->Uriage().CalcChargeAllTable(Tables - 1); }, [&] { benchmark::DoNotOptimize(floor.ReadBills()); });
    const double n = double(state.iterations());
    state.counters["recalc_ms"] = 1000 * times.Work / n;
    state.counters["read_ms"] = 1000 * times.Bare / n;
    ReportRatio(state, times, 3.0);
    state.SetItemsProcessed(state.iterations() * Tables);
}
BENCHMARK(BM_MinuteTickFullFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
