// The monthly sales summary of each month of a year of sales (30,000 receipts over twenty
// tables and the front), against the bare work: plain SQL reading the same rows for each month
// (payment lines, charge lines, the visits with their stays and check-in hours, charge sets,
// cash book, orders, guests, attendance, members, audit records and receivables) in the same
// run. Reported: the summary's time and its ratio to the plain reads ("ratio").
#include "BenchDatabase.h"
#include "BenchHarness.h"
#include "PlainRead.h"
#include "YearOfSales.h"
#include "app/SystemPreset.h"
#include "platform/ProcessSetup.h"
#include "reports/monthly/SoukatuGeppou.h"

using namespace Qt::StringLiterals;

namespace {

const QStringList PlainReads{
    u"SELECT B.\"SeisanCode\", B.\"Price\" FROM \"Uriage\" U JOIN \"UriageSeisan\" B "
    u"ON B.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s,
    u"SELECT B.\"UriageCode\", B.\"Price\", B.\"Quantity\" FROM \"Uriage\" U JOIN \"UriageCharge\" B "
    u"ON B.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s,
    u"SELECT \"Rptr\", \"Person\", \"ReStartCount\", \"CheckInTime\", \"CheckOutTime\" FROM \"Uriage\" "
    u"WHERE \"CheckOutTime\" >= :S AND \"CheckOutTime\" < :E"_s,
    u"SELECT R.\"SetNo\", R.\"Charge\" FROM \"Uriage\" U JOIN \"UriageSetChargeRank\" R "
    u"ON R.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s,
    u"SELECT \"Kind\", \"Kingaku\" FROM \"Suitou\" WHERE \"DateTime\" >= :S AND \"DateTime\" < :E"_s,
    u"SELECT O.\"ReceiptNo\", O.\"Quantity\", M.\"TableChargeWhenSelectFlag\" FROM \"UriageOrder\" O "
    u"JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E"_s,
    u"SELECT N.\"ReceiptNo\", N.\"IndexNo\" FROM \"Uriage\" U JOIN \"UriageNominateItem\" N "
    u"ON N.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s,
    u"SELECT G.\"ReceiptNo\", G.\"IndexNo\" FROM \"Uriage\" U JOIN \"UriageLateInEarlyOut\" G "
    u"ON G.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s,
    u"SELECT \"StaffCode\", \"StartTime\" FROM \"StaffKintai\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s,
    u"SELECT \"CompanionCode\", \"StartTime\" FROM \"Kintai\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s,
    u"SELECT \"MemberNo\", \"Touroku\" FROM \"Member\" WHERE \"Touroku\" <= :T"_s,
    u"SELECT \"DataDate\", 1 FROM \"Eigyoubi\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s,
    u"SELECT \"Code\", \"SerialNo\" FROM \"Reigai\" WHERE \"DateTime\" >= :S AND \"DateTime\" < :E"_s,
    u"SELECT \"ClassCode\", \"Bill\" FROM \"BillLog\" WHERE \"DateTime\" >= :S AND \"DateTime\" < :E"_s,
};

void BM_SoukatuGeppouOfEveryMonth(benchmark::State& state)
{
    TBenchDatabase bench(state);
    FillYear(bench.Db);
    SystemPreset.UpdateTime = QTime(6, 0);
    SystemPreset.FillRateBase = 40;

    double bare = 0;
    const TTimesAgainstBare times = TimeAgainstBare(state, [&] {
        for (int m = 0; m < 12; ++m) {
            const QDate first = FirstDay.addMonths(m);
            benchmark::DoNotOptimize(TSoukatuGeppou(bench.Db, false).MakeNewReport(first, first.addMonths(1).addDays(-1)));
        }
    }, [&] {
        for (int m = 0; m < 12; ++m) {
            const QDate first = FirstDay.addMonths(m);
            const TReportPeriod month(first, first.addMonths(1).addDays(-1), SystemPreset.UpdateTime);
            for (const QString& sql : PlainReads) bare += PlainRead(bench.Db, month, sql);
        }
    });
    benchmark::DoNotOptimize(bare);
    state.counters["ratio"] = times.Ratio();
}
BENCHMARK(BM_SoukatuGeppouOfEveryMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
