// The seat charge of a full floor: 128 tables, each with four guest entries of three sets,
// staying across a zone border, priced in a mode that is compared with a second one. This is
// the work the main clock does every minute while the tiles show the billed amounts.
#include "model/RoomChargeCalc.h"

#include "BenchHarness.h"

#include "app/SystemPreset.h"

#include "platform/db/Database.h"
#include "platform/db/EmbeddedEngine.h"
#include "platform/ProcessSetup.h"

#include <QTemporaryDir>
#include <array>
#include <memory>

namespace {

constexpr int Tables = 128;
constexpr int GuestsPerTable = 4;

// The callbacks made by Calc hold this floor's address, so it must outlive the calculator and stay
// where it was built.
struct TFloor {
    TChargePresetTable Presets;
    std::array<TRoomInfo, Tables> Rooms;
    std::array<std::unique_ptr<TLateInEarlyOutList>, Tables> Guests;

    TFloor()
    {
        // SystemPreset is shared by the whole process, so this setting outlasts the floor.
        SystemPreset.UpdateTime = QTime(6, 0);
        for (int mode = 1; mode <= ChargeModeCount; ++mode) {
            TChargePreset& p = Presets[mode];
            p.ExtendDelay = 5;
            // Mode 1 names mode 2 for the comparison; the other modes hold 0, mode 2 included, so
            // the chain ends there.
            p.CompareMode = mode == 1 ? 2 : 0;
            // Start times are minutes after midnight: 1200 is 20:00 and 1380 is 23:00. Check-ins
            // run from 21:00 to 21:59 and check-out is at midnight, so each stay crosses 23:00.
            p.Zone[1].StartTime = 20 * 60;
            p.Zone[2].StartTime = 23 * 60;
            // 9999 is beyond the 1440 minutes of a day, so no time of day reaches these zones and
            // their ranks can stay unpriced.
            for (int z = 3; z <= ChargeZoneCount; ++z)
                p.Zone[z].StartTime = 9999;
            CalcZoneRelativeStart(p);
            for (int z = 1; z <= 2; ++z) {
                for (int r = 1; r <= ChargeRankCount; ++r) {
                    TChargeRankPreset& rank = p.Zone[z].Rank[r];
                    // The remainder spreads the ranks over the methods 0 to 4; a rank 5 would wrap
                    // to 0.
                    rank.BorderMethod = uint8_t(r % 5);
                    rank.Base.CalcMethod = uint8_t(r % 5);
                    rank.Base.Time = 60;
                    // The mode is added so that the compared prices differ: in zone 1, mode 1
                    // gives 5001 and mode 2 gives 5002.
                    rank.Base.PersonCharge = Currency(4000 + 1000 * z + mode);
                    rank.Base.RoomCharge = Currency(10000 + 1000 * z);
                    rank.Base.StepPerson[1] = 2;
                    rank.Base.StepCharge[1] = Currency(6000);
                    rank.Base.StepPerson[2] = 4;
                    rank.Base.StepCharge[2] = Currency(9000);
                    rank.Base.StepExtraCharge = Currency(2000);
                    rank.Base.StepExtraStep = 2;
                    rank.Base.LimitPerson = 3;
                    rank.Base.LimitBaseCharge = Currency(9000);
                    rank.Base.LimitExtraCharge = Currency(2500);
                    // Copied only after Base is complete; a Base value set below this line would
                    // be missing from Extend.
                    rank.Extend = rank.Base;
                    rank.Extend.Time = 30;
                }
            }
        }
        const QDateTime checkIn(QDate(2025, 3, 7), QTime(21, 0));
        for (int t = 0; t < Tables; ++t) {
            TRoomInfo& room = Rooms[size_t(t)];
            // Rptr doubles as the index into Rooms and Guests, which the callbacks use without a
            // range check.
            room.Rptr = t;
            room.Condition = rcStaying;
            // Table 59 enters at 21:59 and table 60 at 21:00 again, so stays last from 121 to 180
            // minutes.
            room.CheckInTime = checkIn.addSecs(60 * (t % 60));
            room.CheckOutTime = checkIn.addSecs(3 * 3600);
            // Five persons against four guest entries: one person has no entry. Five also exceeds
            // both steps and LimitPerson.
            room.Person = GuestsPerTable + 1;
            room.ChargeRank = 1 + t % ChargeRankCount;
            auto guests = std::make_unique<TLateInEarlyOutList>();
            for (int g = 0; g < GuestsPerTable; ++g) {
                TLateInEarlyOut* guest = guests->Get(guests->AddItem(room.CheckInTime.addSecs(600 * g), QDateTime(), 0));
                for (int s = 1; s <= 3; ++s)
                    guest->SetChargeRankList.AddItem(s, 0, 0, room.ChargeRank, QDateTime(), Currency());
            }
            Guests[size_t(t)] = std::move(guests);
        }
    }

    TRoomChargeCalc Calc()
    {
        TRoomChargeContext context;
        context.ChargeMode = [](const QDateTime&) { return 1; };
        context.DefaultChargeRank = [](int, bool) { return 1; };
        // Hands out a bare pointer; the floor keeps ownership of the list.
        context.GuestList = [this](int rptr) { return Guests[size_t(rptr)].get(); };
        context.RoomCondition = [this](int rptr) { return Rooms[size_t(rptr)].Condition; };
        context.DisableAutoCalcCharge = [] { return false; };
        return TRoomChargeCalc(Presets, context);
    }
};

void BM_FullFloorSeatCharge(benchmark::State& state)
{
    // Built before the loop so that the setup is not timed.
    TFloor floor;
    const TRoomChargeCalc calc = floor.Calc();
    for (auto _ : state) {
        Currency sum;
        for (const TRoomInfo& room : floor.Rooms)
            sum += calc.CalcTotalRoomCharge(room, QDateTime(), nullptr, false).Charge;
        benchmark::DoNotOptimize(sum);
    }
    // Counts tables, so the reported rate is tables priced per second.
    state.SetItemsProcessed(state.iterations() * Tables);
}
BENCHMARK(BM_FullFloorSeatCharge)->Unit(benchmark::kMillisecond);

// The yardstick: one query on an embedded database, the cheapest round trip there is.
void BM_OneDatabaseRoundTrip(benchmark::State& state)
{
    PrepareEmbeddedEngine();
    // Declared before the database, so the folder is removed after the database object is gone.
    QTemporaryDir folder;
    TDatabase db;
    db.Create(folder.filePath(QStringLiteral("bench.fdb")));
    {
        // The transaction starts and commits outside the loop, leaving only the query in the
        // timing; its scope closes before Drop.
        TTransaction tr(db);
        for (auto _ : state) {
            TQuery q(tr, QStringLiteral("SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE"));
            benchmark::DoNotOptimize(q.OpenFirst());
        }
        tr.Commit();
    }
    db.Drop();
}
BENCHMARK(BM_OneDatabaseRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
