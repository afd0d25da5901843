// The minute tick's bill work on a full floor: 128 staying tables, each with two guests and
// ten order lines, recalculated (orders by class, seat charge, service charge, tax) as the
// main clock does every minute. The yardstick, measured in the same run: reading the same
// bills' rows once. The benchmark reports both and their ratio (goal: within 3).
#include "BenchHarness.h"
#include "app/ReigaiDataModule.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "model/ChargePresetDataModule.h"
#include "model/KadouDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/ReserveDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/TaxDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"
#include "schema/MasterInitializeModule.h"

#include <QTemporaryDir>
#include <memory>

namespace {

constexpr int Tables = 128;
constexpr int OrdersPerTable = 10;
const QDateTime CheckIn(QDate(2026, 3, 6), QTime(20, 0));

void Exec(TDatabase& db, const QString& sql, const QVariantList& params = {})
{
    TTransaction tr(db);
    TQuery q(tr, sql);
    for (int i = 0; i < params.size(); ++i)
        q.Param(QStringLiteral("P%1").arg(i + 1)).SetValue(params[i]);
    q.Execute();
    tr.Commit();
}

struct TFloor {
    QTemporaryDir Folder;
    TDatabase Db;
    std::unique_ptr<TSystemPresetDataModule> Settings;
    std::unique_ptr<TReigaiDataModule> Reigai;
    std::unique_ptr<TRoomPresetDataModule> Presets;
    std::unique_ptr<TRoomInfoDataModule> Rooms;
    std::unique_ptr<TKadouDataModule> Kadou;
    std::unique_ptr<TReserveDataModule> Reserve;
    std::unique_ptr<TChargePresetDataModule> Charges;
    std::unique_ptr<TMenuItemDataModule> Menu;
    std::unique_ptr<TTaxDataModule> Tax;
    std::unique_ptr<TUriageDataModule> Uriage;

    TFloor()
    {
        PrepareEmbeddedEngine();
        Db.Create(Folder.filePath(QStringLiteral("bench.fdb")));
        TMasterInitializeModule(Db, [](const QString&) {}).ExecInitialize();
        for (int r = 0; r < Tables; ++r)
            Exec(Db, QStringLiteral("UPDATE OR INSERT INTO \"RoomPreset\" (\"RoomPointer\", \"RoomNumber\", \"RoomName\", "
                                    "\"Capacity\", \"ClassCode\", \"CommonChargeClass\", \"MemberChargeClass\", \"DIOPort\", "
                                    "\"OrderPrinter1\", \"DisplayPointer\") VALUES (:P1, :P2, :P3, 4, 0, 1, 1, :P1, -1, :P1) "
                                    "MATCHING (\"RoomPointer\")"),
                 {r, r + 1, QStringLiteral("T%1").arg(r + 1)});
        Exec(Db, QStringLiteral("UPDATE \"ChargeRank\" SET \"BaseTime\" = 60, \"BasePersonCharge\" = 5000, "
                                "\"BaseCalcMethod\" = 1, \"ExtendTime\" = 30, \"ExtendPersonCharge\" = 3000, "
                                "\"ExtendCalcMethod\" = 1 WHERE \"RankNo\" = 1"));
        for (int code = 1; code <= OrdersPerTable; ++code)
            Exec(Db, QStringLiteral("UPDATE OR INSERT INTO \"MenuItem\" (\"Code\", \"UriageCode\", \"Name\", \"Price\", "
                                    "\"MenuClass\", \"IncludePattern\") VALUES (:P1, :P2, :P3, :P4, 0, 0) MATCHING (\"Code\")"),
                 {code, code % 2 ? 10 : 20, QStringLiteral("品%1").arg(code), 500.0 * code});
        {
            TTransaction tr(Db);
            TQuery q(tr, QStringLiteral("INSERT INTO \"MeisaiOrder\" (\"KeyNo\", \"Rptr\", \"DateTime\", \"MenuCode\", "
                                        "\"Quantity\", \"Price\", \"OptionFlag\", \"Tanto\", \"TantoRank\", \"Comment\") "
                                        "VALUES (0, :R, :T, :M, 1, :P, 0, 0, 0, '')"));
            for (int r = 0; r < Tables; ++r)
                for (int code = 1; code <= OrdersPerTable; ++code) {
                    q.Param(QStringLiteral("R")).SetInteger(r);
                    q.Param(QStringLiteral("T")).SetDateTime(CheckIn);
                    q.Param(QStringLiteral("M")).SetInteger(code);
                    q.Param(QStringLiteral("P")).SetDouble(500.0 * code);
                    q.Execute();
                }
            tr.Commit();
        }

        Settings = std::make_unique<TSystemPresetDataModule>(Db, Folder.filePath(QStringLiteral("Orvan4Local.ini")));
        SystemPreset.ServiceChargeRate[1] = 10;
        Reigai = std::make_unique<TReigaiDataModule>(Db);
        Presets = std::make_unique<TRoomPresetDataModule>(Db, *Settings);
        Rooms = std::make_unique<TRoomInfoDataModule>(Db, *Presets);
        Rooms->Events().SetLastRoomIndex(Tables - 1);
        Kadou = std::make_unique<TKadouDataModule>(Db);
        Reserve = std::make_unique<TReserveDataModule>(Db, Rooms->Events());
        Reserve->SetRoomInfoDataModule(Rooms.get());
        Charges = std::make_unique<TChargePresetDataModule>(Db);
        TRoomChargeContext context = StandardRoomChargeContext();
        context.ChargeMode = [](const QDateTime&) { return 1; };
        Charges->SetCalcContext(context);
        Menu = std::make_unique<TMenuItemDataModule>(Db);
        Tax = std::make_unique<TTaxDataModule>(Db, *Settings, *Menu);
        Uriage = std::make_unique<TUriageDataModule>(Db, *Menu, *Tax, *Rooms, *Presets, *Charges);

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
            Rooms->SetRoomCheckIn(r, info, guests);
        }
        // 100 minutes into the visit; the first tick writes every bill, later ticks find them current.
        TClock::Pin(CheckIn.addSecs(100 * 60));
        for (int r = 0; r < Tables; ++r)
            Rooms->SetRoomCheckOutTime(r, TClock::Now());
        Uriage->CalcChargeAllTable(Tables - 1);
    }

    ~TFloor()
    {
        Uriage.reset();
        Tax.reset();
        Menu.reset();
        Charges.reset();
        Reserve.reset();
        Kadou.reset();
        Rooms.reset();
        Presets.reset();
        Reigai.reset();
        Settings.reset();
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
        state, [&] { floor.Uriage->CalcChargeAllTable(Tables - 1); }, [&] { benchmark::DoNotOptimize(floor.ReadBills()); });
    const double n = double(state.iterations());
    state.counters["recalc_ms"] = 1000 * times.Work / n;
    state.counters["read_ms"] = 1000 * times.Bare / n;
    state.counters["ratio"] = times.Ratio();
    state.SetItemsProcessed(state.iterations() * Tables);
}
BENCHMARK(BM_MinuteTickFullFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
