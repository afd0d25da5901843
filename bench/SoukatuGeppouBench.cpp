// The monthly sales summary of each month of a year of sales (30,000 receipts over twenty
// tables and the front), against the bare work: the SQL sums of the same figures for each month
// (by payment and sales class, table, hour of arrival, set, cash-book code, day of attendance;
// the guests, nominations, members, business days, audit records and receivables) in the same
// run. Reported: the summary's time and its ratio to the sums ("ratio", "goal").
#include "BenchDatabase.h"
#include "BenchHarness.h"
#include "SqlSums.h"
#include "YearOfSales.h"
#include "app/SystemPreset.h"
#include "platform/ProcessSetup.h"
#include "reports/monthly/SoukatuGeppou.h"
#include "reports/ReportForm.h"

using namespace Qt::StringLiterals;

namespace {

// The month's figures: by payment class, by sales class and hour of settlement, the parties
// and persons, the stays, the cast sales (the bills on which a cast was in charge of a
// table-charge item), the arrivals by hour, the sets, the cash book by code and kind, the orders
// of a table charge, the guests and nominations, the attendance, the members, the business days,
// the audit records and the receivables collected.
const QStringList MonthSums{
    u"SELECT B.\"SeisanCode\", SUM(B.\"Price\"), COUNT(*) FROM \"Uriage\" U JOIN \"UriageSeisan\" B "
    u"ON B.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E GROUP BY 1"_s,
    u"SELECT \"Rptr\", COUNT(*), SUM(\"Person\"), SUM(DATEDIFF(SECOND FROM \"CheckInTime\" TO \"CheckOutTime\")) "
    u"FROM \"Uriage\" WHERE \"CheckOutTime\" >= :S AND \"CheckOutTime\" < :E AND \"ReStartCount\" = 0 GROUP BY 1"_s,
    u"SELECT EXTRACT(HOUR FROM U.\"CheckOutTime\"), B.\"UriageCode\", SUM(B.\"Price\"), SUM(B.\"Quantity\") "
    u"FROM \"Uriage\" U JOIN \"UriageCharge\" B ON B.\"ReceiptNo\" = U.\"ReceiptNo\" "
    u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E AND U.\"Rptr\" <= 128 GROUP BY 1, 2"_s,
    u"SELECT SUM(B.\"Price\"), COUNT(*) FROM \"Uriage\" U JOIN \"UriageCharge\" B ON B.\"ReceiptNo\" = U.\"ReceiptNo\" "
    u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E AND EXISTS (SELECT 1 FROM \"UriageOrder\" O "
    u"JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" WHERE O.\"ReceiptNo\" = U.\"ReceiptNo\" AND O.\"Tanto\" > 0 "
    u"AND M.\"TableChargeWhenSelectFlag\" <> 0)"_s,
    u"SELECT EXTRACT(HOUR FROM \"CheckInTime\"), COUNT(*), SUM(\"Person\") FROM \"Uriage\" "
    u"WHERE \"CheckOutTime\" >= :S AND \"CheckOutTime\" < :E GROUP BY 1"_s,
    u"SELECT R.\"SetNo\", COUNT(*), SUM(R.\"Charge\") FROM \"Uriage\" U JOIN \"UriageSetChargeRank\" R "
    u"ON R.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E GROUP BY 1"_s,
    u"SELECT \"InOutCode\", \"Kind\", SUM(\"Kingaku\") FROM \"Suitou\" WHERE \"DateTime\" >= :S AND \"DateTime\" < :E "
    u"GROUP BY 1, 2"_s,
    u"SELECT M.\"TableChargeWhenSelectFlag\", COUNT(DISTINCT O.\"ReceiptNo\"), SUM(O.\"Quantity\") FROM \"UriageOrder\" O "
    u"JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E GROUP BY 1"_s,
    u"SELECT COUNT(*), COUNT(*), COUNT(NULLIF(P.\"Nominations\", 0)) FROM (SELECT G.\"ReceiptNo\", G.\"IndexNo\", "
    u"COUNT(N.\"ReceiptNo\") AS \"Nominations\" FROM \"Uriage\" U JOIN \"UriageLateInEarlyOut\" G "
    u"ON G.\"ReceiptNo\" = U.\"ReceiptNo\" LEFT JOIN \"UriageNominateItem\" N ON N.\"ReceiptNo\" = G.\"ReceiptNo\" "
    u"AND N.\"IndexNo\" = G.\"IndexNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E GROUP BY 1, 2) P"_s,
    u"SELECT \"DataDate\", COUNT(*) FROM \"StaffKintai\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T "
    u"AND \"StartTime\" IS NOT NULL GROUP BY 1"_s,
    u"SELECT \"DataDate\", COUNT(*) FROM \"Kintai\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T "
    u"AND \"StartTime\" IS NOT NULL GROUP BY 1"_s,
    u"SELECT COUNT(*), COUNT(*) FROM \"Member\" WHERE \"Touroku\" <= :T"_s,
    u"SELECT COUNT(*), COUNT(*) FROM \"Eigyoubi\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s,
    u"SELECT \"Code\", COUNT(*) FROM \"Reigai\" WHERE \"DateTime\" >= :S AND \"DateTime\" < :E GROUP BY 1"_s,
    u"SELECT \"ClassCode\", COUNT(*), SUM(-\"Bill\") FROM \"BillLog\" WHERE \"DateTime\" >= :S AND \"DateTime\" < :E "
    u"AND \"Bill\" < 0 GROUP BY 1"_s,
};


void BM_SoukatuGeppouOfEveryMonth(benchmark::State& state)
{
    TBenchDatabase bench(state);
    FillYear(bench.Db);
    bench.AsTheStartLeavesIt(state);
    SystemPreset.UpdateTime = QTime(6, 0);
    SystemPreset.FillRateBase = 40;

    double bare = 0;
    const TTimesAgainstBare times = TimeAgainstBare(state, [&] {
        for (int m = 0; m < 12; ++m) {
            const QDate first = FirstDay.addMonths(m);
            benchmark::DoNotOptimize(TSoukatuGeppou(bench.Db, false).MakeNewReport(first, first.addMonths(1).addDays(-1)));
        }
    }, [&] {
        TSqlSums sums(bench.Db);
        for (int m = 0; m < 12; ++m) {
            const QDate first = FirstDay.addMonths(m);
            const TReportPeriod month(first, first.addMonths(1).addDays(-1), SystemPreset.UpdateTime);
            sums.Add(month, MonthSums);
        }
        bare += sums.Total();
    });
    benchmark::DoNotOptimize(bare);
    ReportRatio(state, times, ReportGoal);
}
BENCHMARK(BM_SoukatuGeppouOfEveryMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
