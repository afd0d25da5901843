// The summary sales report of each business day of a month of receipts (60 visits a night,
// 100 casts), against the bare work: the SQL sums of the same figures for each day (by class of
// the month to date and of the day: payments, charges, parties, cash book, sets; and the day's
// stays, guests by hour, nominated parties, cast sales per receipt, attendance, audit records,
// receivables and the casts' pay) in the same run. Reported: the report's time and its ratio to
// the sums ("ratio", "goal").
#include "BenchDatabase.h"
#include "BenchHarness.h"
#include "MonthOfCasts.h"
#include "SqlSums.h"
#include "model/ReportPeriod.h"
#include "platform/ProcessSetup.h"
#include "reports/daily/SoukatuNippouDataModule.h"
#include "support/MonthOfNights.h"

using namespace Qt::StringLiterals;

namespace {

// The figures of the month to date (the payments, the charges, the parties, the cash book and
// the sets) by class.
const QStringList MonthSums{
    u"SELECT B.\"SeisanCode\", SUM(B.\"Price\"), COUNT(*) FROM \"Uriage\" U JOIN \"UriageSeisan\" B "
    u"ON B.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E GROUP BY 1"_s,
    u"SELECT B.\"UriageCode\", SUM(B.\"Price\"), SUM(B.\"Quantity\") FROM \"Uriage\" U JOIN \"UriageCharge\" B "
    u"ON B.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E "
    u"AND U.\"Rptr\" <= 128 GROUP BY 1"_s,
    u"SELECT COUNT(*), COUNT(*), SUM(\"Person\") FROM \"Uriage\" WHERE \"CheckOutTime\" >= :S AND \"CheckOutTime\" < :E "
    u"AND \"Rptr\" < 128 AND \"ReStartCount\" = 0"_s,
    u"SELECT \"InOutCode\", \"Kind\", SUM(\"Kingaku\") FROM \"Suitou\" WHERE \"DateTime\" >= :S AND \"DateTime\" < :E "
    u"AND \"InOutCode\" IN (0, 1, 2) GROUP BY 1, 2"_s,
    u"SELECT R.\"SetNo\", COUNT(*) FROM \"Uriage\" U JOIN \"UriageSetChargeRank\" R ON R.\"ReceiptNo\" = U.\"ReceiptNo\" "
    u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E GROUP BY 1"_s,
    u"SELECT COUNT(*), COUNT(*) FROM \"Eigyoubi\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s,
};

// The same figures of the day, and the day's own: the stays, the guests by hour of arrival, the
// nominated and all parties, the cast sales per receipt, the attendance, the audit records and
// the receivables collected.
const QStringList DaySums = MonthSums + QStringList{
    u"SELECT COUNT(*), SUM(DATEDIFF(SECOND FROM \"CheckInTime\" TO \"CheckOutTime\")) FROM \"Uriage\" "
    u"WHERE \"CheckOutTime\" >= :S AND \"CheckOutTime\" < :E"_s,
    u"SELECT EXTRACT(HOUR FROM \"CheckInTime\"), COUNT(*), SUM(\"Person\") FROM \"Uriage\" "
    u"WHERE \"CheckInTime\" < :E AND \"CheckOutTime\" >= :S GROUP BY 1"_s,
    u"SELECT COUNT(*), COUNT(*), COUNT(NULLIF(P.\"Nominations\", 0)) FROM (SELECT G.\"ReceiptNo\", G.\"IndexNo\", "
    u"COUNT(N.\"ReceiptNo\") AS \"Nominations\" FROM \"Uriage\" U JOIN \"UriageLateInEarlyOut\" G "
    u"ON G.\"ReceiptNo\" = U.\"ReceiptNo\" LEFT JOIN \"UriageNominateItem\" N ON N.\"ReceiptNo\" = G.\"ReceiptNo\" "
    u"AND N.\"IndexNo\" = G.\"IndexNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E GROUP BY 1, 2) P"_s,
    u"SELECT U.\"ReceiptNo\", SUM(C.\"Price\") FROM \"Uriage\" U JOIN \"UriageCharge\" C ON C.\"ReceiptNo\" = U.\"ReceiptNo\" "
    u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E GROUP BY 1"_s,
    u"SELECT O.\"ReceiptNo\", COUNT(DISTINCT O.\"Tanto\") FROM \"Uriage\" U JOIN \"UriageOrder\" O "
    u"ON O.\"ReceiptNo\" = U.\"ReceiptNo\" JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
    u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E AND O.\"Tanto\" > 0 "
    u"AND M.\"TableChargeWhenSelectFlag\" <> 0 GROUP BY 1"_s,
    u"SELECT \"StaffCode\", DATEDIFF(MINUTE FROM \"StartTime\" TO \"EndTime\") FROM \"StaffKintai\" WHERE \"DataDate\" = :F"_s,
    u"SELECT COUNT(*), COUNT(*) FROM \"Kintai\" WHERE \"DataDate\" = :F AND \"StartTime\" IS NOT NULL"_s,
    u"SELECT \"Code\", COUNT(*) FROM \"Reigai\" WHERE \"DateTime\" >= :S AND \"DateTime\" < :E GROUP BY 1"_s,
    u"SELECT \"ClassCode\", COUNT(*), SUM(-\"Bill\") FROM \"BillLog\" WHERE \"DateTime\" >= :S AND \"DateTime\" < :E "
    u"AND \"Bill\" < 0 GROUP BY 1"_s,
    u"SELECT COUNT(*), COUNT(*) FROM \"Member\" WHERE \"Touroku\" <= :T"_s,
};

void BM_SoukatuNippouOfEveryDay(benchmark::State& state)
{
    TBenchDatabase bench(state);
    const TMonthOfNightsSize size{.Days = 30, .Casts = 100, .Staff = 2, .VisitsPerNight = 60};
    BuildMonthOfNights(bench.Db, size);
    bench.AsTheStartLeavesIt(state);
    const QTime change(6, 0);

    double bare = 0;
    const TTimesAgainstBare times = TimeAgainstBare(state, [&] {
        for (int d = 0; d < size.Days; ++d)
            benchmark::DoNotOptimize(TSoukatuNippouDataModule(bench.Db, false).MakeNewReport(size.FirstDay.addDays(d)));
    }, [&] {
        TSqlSums sums(bench.Db);
        for (int d = 0; d < size.Days; ++d) {
            const QDate day = size.FirstDay.addDays(d);
            const TReportPeriod month(QDate(day.year(), day.month(), 1), day, change);
            sums.Add(month, MonthSums);
            const TReportPeriod night = TReportPeriod::Day(day, change);
            sums.Add(night, DaySums);
            CastPaySums(sums, night);   // the report's cast pay of the day
        }
        bare += sums.Total();
    });
    benchmark::DoNotOptimize(bare);
    ReportRatio(state, times, ReportGoal);
}
BENCHMARK(BM_SoukatuNippouOfEveryDay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
