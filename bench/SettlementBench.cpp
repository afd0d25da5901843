// The settlement: (1) the commit of a settlement of ten order lines (payment line, sale, table
// after the check, as one unit of work) against the same rows written by plain statements in
// one bare transaction ("ratio", goal at most 2); (2) the settlement screen opened offscreen on a
// bill of 50 order lines against the model's recalculation and the reads of the lines it shows,
// alone ("ratio", goal at most 1.5).
#include "BenchDatabase.h"
#include "BenchHarness.h"
#include "floor/settlement/CheckOut.h"
#include "floor/settlement/CheckOutForm.h"
#include "model/MenuItemDataModule.h"
#include "model/QueryRows.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/ProcessSetup.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QDateTime CheckIn(QDate(2026, 3, 12), QTime(20, 0));

void Exec(TDatabase& db, const QString& sql, const QVariantList& params = {})
{
    TTransaction tr(db);
    TQuery q(tr, sql);
    for (int i = 0; i < params.size(); ++i) q.Param(u"P%1"_s.arg(i + 1)).SetValue(params[i]);
    q.Execute();
    tr.Commit();
}

// Table 1 (pointer 0) with lines orders of items 100.. at 1000 each, staying since 20:00 with
// two guests; the modules made afresh over it.
std::unique_ptr<TDataModules> StayingTable(TBenchDatabase& bench, int lines)
{
    TDatabase& db = bench.Db;
    Exec(db, u"UPDATE OR INSERT INTO \"RoomPreset\" (\"RoomPointer\", \"RoomNumber\", \"RoomName\", \"Capacity\", "
             "\"ClassCode\", \"CommonChargeClass\", \"MemberChargeClass\", \"DIOPort\", \"OrderPrinter1\", "
             "\"DisplayPointer\") VALUES (0, 1, 'A1', 4, 0, 1, 1, 0, 0, 0) MATCHING (\"RoomPointer\")"_s);
    for (int i = 0; i < lines; ++i)
        Exec(db, u"UPDATE OR INSERT INTO \"MenuItem\" (\"Code\", \"UriageCode\", \"Name\", \"Price\", \"MenuClass\", "
                 "\"IncludePattern\") VALUES (:P1, 10, :P2, 1000, 0, 0) MATCHING (\"Code\")"_s,
             {100 + i, u"品目%1"_s.arg(i)});
    auto modules = std::make_unique<TDataModules>(db, bench.ModulesSettings());
    CreateAllModules(*modules);
    TRoomInfo info;
    info.CheckInTime = CheckIn;
    info.CheckOutTime = CheckIn;
    info.ReserveTime = 90;
    info.Person = 2;
    info.ChargeRank = 1;
    TLateInEarlyOutList guests;
    for (int g = 0; g < 2; ++g) guests.Get(guests.AddItem(CheckIn, QDateTime(), 0))->SetChargeRankList.AddItem(1, 1, 1, 1, CheckIn, 3000);
    modules->Rooms().SetRoomCheckIn(0, info, guests);
    for (int i = 0; i < lines; ++i) modules->Uriage().AddMeisaiOrder(0, 100 + i, 1, 0, QString());
    return modules;
}

// The rows a commit of that table writes, by plain statements in one transaction: the cash
// line, the sale with its orders, lines, tax and guests, a table's row and its history (on table
// 2, so that the settled one stays as the next round needs it).
void BareCommit(TDatabase& db, int lines)
{
    TTransaction tr(db);
    const auto exec = [&tr](const QString& sql) {
        TQuery q(tr, sql);
        q.Execute();
    };
    exec(u"UPDATE OR INSERT INTO \"MeisaiSeisan\" (\"Rptr\", \"SeisanCode\", \"Quantity\", \"Price\") "
         "VALUES (0, 0, 1, 11000) MATCHING (\"Rptr\", \"SeisanCode\")"_s);
    TQuery head(tr, u"INSERT INTO \"Uriage\" (\"ReceiptNo\", \"CheckInTime\", \"CheckOutTime\", \"Rptr\", \"Person\", "
                    "\"Azukari\") VALUES (0, :In, :Out, 0, 2, 20000) RETURNING \"ReceiptNo\""_s);
    head.Param(u"In"_s).SetDateTime(CheckIn);
    head.Param(u"Out"_s).SetDateTime(CheckIn.addSecs(5400));
    head.Execute();
    const qint64 receipt = head.Field(0).AsInteger();
    TQuery order(tr, u"INSERT INTO \"UriageOrder\" (\"KeyNo\", \"ReceiptNo\", \"DateTime\", \"MenuCode\", \"Quantity\", "
                     "\"Price\", \"Tanto\", \"TantoRank\") VALUES (0, :R, :T, :M, 1, 1000, 0, 0)"_s);
    order.Param(u"R"_s).SetInteger(receipt);
    for (int i = 0; i < lines; ++i) {
        order.Param(u"T"_s).SetDateTime(CheckIn.addSecs(60 * i));
        order.Param(u"M"_s).SetInteger(100 + i);
        order.Execute();
    }
    TQuery charge(tr, u"INSERT INTO \"UriageCharge\" (\"ReceiptNo\", \"UriageCode\", \"Quantity\", \"Price\") "
                      "VALUES (:R, :C, 1, 5000)"_s);
    charge.Param(u"R"_s).SetInteger(receipt);
    for (int code : {10, 9998}) {
        charge.Param(u"C"_s).SetInteger(code);
        charge.Execute();
    }
    TQuery seisan(tr, u"INSERT INTO \"UriageSeisan\" (\"ReceiptNo\", \"SeisanCode\", \"Quantity\", \"Price\") "
                      "VALUES (:R, 0, 1, 11000)"_s);
    seisan.Param(u"R"_s).SetInteger(receipt);
    seisan.Execute();
    TQuery tax(tr, u"INSERT INTO \"UriageTax\" (\"ReceiptNo\", \"Tax1Object\", \"Tax1Exclude\", \"Tax1Include\", "
                   "\"Tax1Rate\") VALUES (:R, 10000, 1000, 0, 10)"_s);
    tax.Param(u"R"_s).SetInteger(receipt);
    tax.Execute();
    TQuery guest(tr, u"INSERT INTO \"UriageLateInEarlyOut\" (\"ReceiptNo\", \"IndexNo\", \"InTime\", \"MemberNo\") "
                     "VALUES (:R, :I, :T, 0)"_s);
    TQuery set(tr, u"INSERT INTO \"UriageSetChargeRank\" (\"ReceiptNo\", \"IndexNo\", \"SetNo\", \"ModeNo\", "
                   "\"ZoneNo\", \"ChargeRank\", \"StartTime\", \"Charge\") VALUES (:R, :I, 1, 1, 1, 1, :T, 3000)"_s);
    for (int g = 0; g < 2; ++g)
        for (TQuery* q : {&guest, &set}) {
            q->Param(u"R"_s).SetInteger(receipt);
            q->Param(u"I"_s).SetInteger(g);
            q->Param(u"T"_s).SetDateTime(CheckIn);
            q->Execute();
        }
    TQuery room(tr, u"UPDATE \"RoomInfo\" SET \"Condition\" = \"Condition\", \"PreReceiptNo\" = :R WHERE \"Rptr\" = 1"_s);
    room.Param(u"R"_s).SetInteger(receipt);
    room.Execute();
    exec(u"INSERT INTO \"Kadou\" (\"Rptr\", \"DateTime\", \"ActionCode\") VALUES (1, CURRENT_TIMESTAMP, 3)"_s);
    tr.Commit();
}

void BM_SettlementCommit(benchmark::State& state)
{
    TBenchDatabase bench(state);
    TPinnedClock pin(CheckIn.addSecs(5400));
    auto modules = StayingTable(bench, 10);
    TDatabase& db = bench.Db;
    TCheckOut checkOut(*modules);
    const auto open = [&] {
        checkOut.Open(0);
        checkOut.SetCash(checkOut.Figures().Remaining() + Currency(5000));
    };
    open();
    const TTimesAgainstBare times = TimeAgainstBare(
        state, [&] { benchmark::DoNotOptimize(checkOut.Commit()); }, [&] { BareCommit(db, 10); },
        [&] {
            // The visit back to staying, unsettled, for the next round.
            Exec(db, u"DELETE FROM \"Uriage\""_s);
            Exec(db, u"DELETE FROM \"MeisaiSeisan\""_s);
            Exec(db, u"DELETE FROM \"Kadou\""_s);
            Exec(db, u"UPDATE \"RoomInfo\" SET \"Condition\" = 1, \"PreReceiptNo\" = 0 WHERE \"Rptr\" = 0"_s);
            modules->Rooms().LoadRoomInfo(0);
            open();
        });
    ReportRatio(state, times, 2.0);
}
BENCHMARK(BM_SettlementCommit)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SettlementScreenOpen(benchmark::State& state)
{
    TBenchDatabase bench(state);
    TPinnedClock pin(CheckIn.addSecs(5400));
    auto modules = StayingTable(bench, 50);
    TDatabase& db = bench.Db;
    const TTimesAgainstBare times = TimeAgainstBare(
        state,
        [&] {
            TCheckOutForm form(*modules);
            QTimer::singleShot(0, &form, [&form] { form.done(mrCancel); });
            benchmark::DoNotOptimize(form.ExecCheckOut(0));
        },
        [&] {
            TCheckOut checkOut(*modules);
            checkOut.Open(0);
            benchmark::DoNotOptimize(modules->Uriage().MeisaiChargeQuery(0).Count());
            benchmark::DoNotOptimize(modules->Uriage().MeisaiSeisanQuery(0).Count());
            benchmark::DoNotOptimize(
                TQueryRows::Read(db, TUriageDataModule::GetMeisaiOrderSQL(true, false), {{u"RPTR"_s, 0}}).Count());
        });
    state.counters["bare_ms"] = benchmark::Counter(times.Bare * 1000 / double(state.iterations()));
    ReportRatio(state, times, 1.5);
}
BENCHMARK(BM_SettlementScreenOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
