// Recording one settled sale of ten order lines (with its class and payment lines, tax and
// two guests), against the bare work: the same rows written by prepared inserts in one
// transaction. Reported: the time of a recording and its ratio to the bare rows ("ratio", goal
// at most 1.5).
#include "BenchDatabase.h"
#include "BenchHarness.h"
#include "app/SystemPreset.h"
#include "model/RoomInfoDataModule.h"
#include "model/SalesRecordDataModule.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"


using namespace Qt::StringLiterals;

namespace {

constexpr int OrderLines = 10;

void Exec(TTransaction& tr, const QString& sql, const QVariantList& params = {})
{
    TQuery q(tr, sql);
    for (int i = 0; i < params.size(); ++i)
        q.Param(u"P%1"_s.arg(i + 1)).SetValue(params[i]);
    q.Execute();
}

// The open bill of table 0: ten orders, four class lines, two payment lines, two guests.
void OpenBill(TDatabase& db, TRoomInfoDataModule& rooms, const QDateTime& in)
{
    TTransaction tr(db);
    for (int i = 0; i < OrderLines; ++i)
        Exec(tr, u"INSERT INTO \"MeisaiOrder\" (\"KeyNo\", \"Rptr\", \"DateTime\", \"MenuCode\", \"Quantity\", "
                 "\"Price\", \"Tanto\", \"TantoRank\") VALUES (0, 0, :P1, :P2, 1, 1000, 10, 0)"_s,
             {in.addSecs(60 * i), 100 + i});
    for (int code : {0, 10, 20, 52})
        Exec(tr, u"INSERT INTO \"MeisaiCharge\" (\"Rptr\", \"UriageCode\", \"Quantity\", \"Price\") "
                 "VALUES (0, :P1, 1, 5000)"_s, {code});
    for (int code : {0, 200})
        Exec(tr, u"INSERT INTO \"MeisaiSeisan\" (\"Rptr\", \"SeisanCode\", \"Quantity\", \"Price\") "
                 "VALUES (0, :P1, 1, 10000)"_s, {code});
    tr.Commit();
    TRoomInfo info;
    rooms.GetRoomInfo(0, info);
    info.Condition = rcStaying;
    info.CheckInTime = in;
    info.CheckOutTime = in.addSecs(5400);
    info.Person = 2;
    rooms.SetRoomInfo(0, info);
    // SetRoomInfo leaves the stored state alone: the row stays as a check-in leaves it.
    TTransaction staying(db);
    Exec(staying, u"UPDATE \"RoomInfo\" SET \"Condition\" = 1 WHERE \"Rptr\" = 0"_s);
    staying.Commit();
    TLateInEarlyOutList& guests = rooms.GetLateInEarlyOutList(0);
    for (int g = 0; g < 2; ++g)
        guests.Get(guests.AddItem(in, QDateTime(), 0))->SetChargeRankList.AddItem(1, 1, 1, 1, in, 3000);
}

// The same rows as a recording writes, by plain prepared inserts.
void BareRows(TDatabase& db, const QDateTime& in)
{
    TTransaction tr(db);
    TQuery head(tr, u"INSERT INTO \"Uriage\" (\"ReceiptNo\", \"CheckInTime\", \"CheckOutTime\", \"Rptr\", \"Person\", "
                    "\"Azukari\") VALUES (0, :In, :Out, 0, 2, 20000) RETURNING \"ReceiptNo\""_s);
    head.Param(u"In"_s).SetDateTime(in);
    head.Param(u"Out"_s).SetDateTime(in.addSecs(5400));
    head.Execute();
    const qint64 receipt = head.Field(0).AsInteger();
    TQuery order(tr, u"INSERT INTO \"UriageOrder\" (\"KeyNo\", \"ReceiptNo\", \"DateTime\", \"MenuCode\", \"Quantity\", "
                     "\"Price\", \"Tanto\", \"TantoRank\") VALUES (0, :R, :T, :M, 1, 1000, 10, 0)"_s);
    order.Param(u"R"_s).SetInteger(receipt);
    for (int i = 0; i < OrderLines; ++i) {
        order.Param(u"T"_s).SetDateTime(in.addSecs(60 * i));
        order.Param(u"M"_s).SetInteger(100 + i);
        order.Execute();
    }
    TQuery charge(tr, u"INSERT INTO \"UriageCharge\" (\"ReceiptNo\", \"UriageCode\", \"Quantity\", \"Price\") "
                      "VALUES (:R, :C, 1, 5000)"_s);
    charge.Param(u"R"_s).SetInteger(receipt);
    for (int code : {0, 10, 20, 52}) {
        charge.Param(u"C"_s).SetInteger(code);
        charge.Execute();
    }
    TQuery seisan(tr, u"INSERT INTO \"UriageSeisan\" (\"ReceiptNo\", \"SeisanCode\", \"Quantity\", \"Price\") "
                      "VALUES (:R, :C, 1, 10000)"_s);
    seisan.Param(u"R"_s).SetInteger(receipt);
    for (int code : {0, 200}) {
        seisan.Param(u"C"_s).SetInteger(code);
        seisan.Execute();
    }
    Exec(tr, u"INSERT INTO \"UriageTax\" (\"ReceiptNo\", \"Tax1Object\", \"Tax1Exclude\", \"Tax1Include\", "
             "\"Tax1Rate\") VALUES (:P1, 20000, 2000, 0, 10)"_s, {receipt});
    TQuery guest(tr, u"INSERT INTO \"UriageLateInEarlyOut\" (\"ReceiptNo\", \"IndexNo\", \"InTime\", \"MemberNo\") "
                     "VALUES (:R, :I, :T, 0)"_s);
    TQuery set(tr, u"INSERT INTO \"UriageSetChargeRank\" (\"ReceiptNo\", \"IndexNo\", \"SetNo\", \"ModeNo\", "
                   "\"ZoneNo\", \"ChargeRank\", \"StartTime\", \"Charge\") VALUES (:R, :I, 1, 1, 1, 1, :T, 3000)"_s);
    for (int g = 0; g < 2; ++g)
        for (TQuery* q : {&guest, &set}) {
            q->Param(u"R"_s).SetInteger(receipt);
            q->Param(u"I"_s).SetInteger(g);
            q->Param(u"T"_s).SetDateTime(in);
            q->Execute();
        }
    tr.Commit();
}

void BM_SaveUriageData(benchmark::State& state)
{
    TBenchDatabase bench(state);
    TDatabase& db = bench.Db;
    TDataModules modules(db, bench.ModulesSettings());
    CreateAllModules(modules);
    TSalesRecordDataModule& sales = modules.Sales();
    TRoomInfoDataModule& rooms = modules.Rooms();
    OpenBill(db, rooms, QDateTime(QDate(2026, 3, 12), QTime(20, 0)));
    const TTaxAmount tax{.Tax1Exclude = 2000, .Tax1Object = 20000, .Tax1ObjectExc = 20000};

    // Each round records the next night's visit of the table with the same bill, and the bare
    // rows carry that visit's times; the sales stay, as a club's do. (Deleting them instead
    // left their pages to be collected and freed, and the next recording paid for taking them
    // again: twice the page writes of the bare rows, none of them the recording's own.)
    const TTimesAgainstBare times = TimeAgainstBare(
        state, [&] { benchmark::DoNotOptimize(sales.SaveUriageData(0, tax, false, 20000)); },
        [&] {
            TRoomInfo info;
            rooms.GetRoomInfo(0, info);
            BareRows(db, info.CheckInTime);
        },
        [&] {
            TRoomInfo info;
            rooms.GetRoomInfo(0, info);
            info.CheckInTime = info.CheckInTime.addDays(1);
            info.CheckOutTime = info.CheckOutTime.addDays(1);
            rooms.SetRoomInfo(0, info);
        });
    ReportRatio(state, times, 1.5);
}
BENCHMARK(BM_SaveUriageData)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
