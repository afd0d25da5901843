// The provisional profit and loss of a month of nights of 100 casts (sales, nominated sales,
// business days, advances, casts on duty, expenses, and the casts' pay of one model A tally of
// every cast), against the bare work: the SQL sums of the same figures by business day (the pay
// by cast and day) in the same run. Reported: the time and its ratio to the sums ("ratio",
// "goal").
#include "BenchDatabase.h"
#include "BenchHarness.h"
#include "SqlSums.h"
#include "app/SystemPreset.h"
#include "model/ReportPeriod.h"
#include "payroll/CastDayPays.h"
#include "platform/ProcessSetup.h"
#include "reports/monthly/ZanteiSonneki.h"
#include "support/MonthOfNights.h"

using namespace Qt::StringLiterals;

namespace {

// The figures by business day: sales, parties and persons; nominated sales; business days;
// advances; casts on duty; expenses by cost kind; and the casts' pay by cast and day (minutes
// worked, backs per item, split rows, adjustments, co-serving receipts, sundries).
QStringList SqlFigures()
{
    const auto day = [](const char* column) { return BusinessDay(QString::fromLatin1(column)); };
    return {
        u"SELECT "_s + day("A.\"CheckOutTime\"") + u", COUNT(DISTINCT A.\"ReceiptNo\"), SUM(B.\"Price\") "
            u"FROM \"Uriage\" A JOIN \"UriageSeisan\" B ON A.\"ReceiptNo\" = B.\"ReceiptNo\" "
            u"WHERE A.\"CheckOutTime\" >= :S AND A.\"CheckOutTime\" < :E GROUP BY 1"_s,
        u"SELECT "_s + day("\"CheckOutTime\"") + u", SUM(\"Person\") FROM \"Uriage\" "
            u"WHERE \"CheckOutTime\" >= :S AND \"CheckOutTime\" < :E GROUP BY 1"_s,
        u"SELECT "_s + day("A.\"CheckOutTime\"") + u", SUM(B.\"Price\") FROM \"Uriage\" A JOIN \"UriageSeisan\" B "
            u"ON A.\"ReceiptNo\" = B.\"ReceiptNo\" WHERE A.\"CheckOutTime\" >= :S AND A.\"CheckOutTime\" < :E "
            u"AND EXISTS (SELECT 1 FROM \"UriageOrder\" O JOIN \"MenuItem\" M ON O.\"MenuCode\" = M.\"Code\" "
            u"WHERE O.\"ReceiptNo\" = A.\"ReceiptNo\" AND O.\"Tanto\" > 0 AND M.\"OrderChargeWhenSelectFlag\" = 1) GROUP BY 1"_s,
        u"SELECT COUNT(*), COUNT(*) FROM \"Eigyoubi\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s,
        u"SELECT "_s + day("\"DateTime\"") + u", SUM(-\"Kingaku\") FROM \"Suitou\" WHERE \"DateTime\" >= :S "
            u"AND \"DateTime\" < :E AND \"InOutCode\" = 1 AND \"Kind\" <> -1 AND \"Memo\" LIKE '%日払い%' GROUP BY 1"_s,
        u"SELECT \"DataDate\", COUNT(*) FROM \"Kintai\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T "
            u"AND (\"StartTime\" IS NOT NULL OR \"EndTime\" IS NOT NULL) GROUP BY 1"_s,
        u"SELECT "_s + day("S.\"DateTime\"") + u", K.\"CostKind\", SUM(-S.\"Kingaku\") FROM \"Suitou\" S "
            u"JOIN \"SuitouOutKind\" K ON S.\"Kind\" = K.\"Code\" WHERE S.\"DateTime\" >= :S AND S.\"DateTime\" < :E "
            u"AND S.\"InOutCode\" = 1 AND K.\"CostKind\" > 0 GROUP BY 1, 2"_s,
        u"SELECT \"CompanionCode\", \"DataDate\", SUM(DATEDIFF(MINUTE FROM \"StartTime\" TO \"EndTime\")), "
            u"SUM(DATEDIFF(MINUTE FROM \"OutTime\" TO \"InTime\")), SUM(\"MinusAdjust\") FROM \"Kintai\" "
            u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T GROUP BY 1, 2"_s,
        u"SELECT \"Code\", \"PaymentPerHour\" FROM \"Companion\""_s,
        u"SELECT O.\"Tanto\", "_s + day("O.\"DateTime\"") + u", O.\"MenuCode\", SUM(B.\"BackPoint\" * O.\"Quantity\"), "
            u"SUM(B.\"BackCharge\" * O.\"Quantity\") FROM \"UriageOrder\" O JOIN \"BackPoint\" B "
            u"ON B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = O.\"TantoRank\" "
            u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E AND O.\"Tanto\" <> 0 "
            u"AND NOT EXISTS (SELECT 1 FROM \"Aiban\" A WHERE A.\"ReceiptNo\" = O.\"ReceiptNo\") GROUP BY 1, 2, 3"_s,
        u"SELECT OB.\"CompanionCode\", "_s + day("UO.\"DateTime\"") + u", UO.\"MenuCode\", SUM(OB.\"BackPoint\"), "
            u"SUM(OB.\"BackCharge\") FROM \"UriageOrderBack\" OB JOIN \"UriageOrder\" UO ON UO.\"KeyNo\" = OB.\"KeyNo\" "
            u"WHERE UO.\"DateTime\" >= :S AND UO.\"DateTime\" < :E GROUP BY 1, 2, 3"_s,
        u"SELECT \"CompanionCode\", \"DataDate\", SUM(\"BackCharge\") FROM \"OrderBackAdjust\" "
            u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T GROUP BY 1, 2"_s,
        u"SELECT A.\"CompanionCode\", "_s + day("U.\"CheckOutTime\"") + u", COUNT(*) FROM \"Uriage\" U "
            u"JOIN \"Aiban\" A ON A.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S "
            u"AND U.\"CheckOutTime\" < :E GROUP BY 1, 2"_s,
        u"SELECT \"CompanionCode\", \"ShojiCode\", SUM(\"Amount\") FROM \"Shoji\" "
            u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T GROUP BY 1, 2"_s,
    };
}

void BM_ZanteiSonnekiOfAMonth(benchmark::State& state)
{
    TBenchDatabase bench(state);
    const TMonthOfNightsSize size{.Days = 30, .Casts = 100, .Staff = 2, .VisitsPerNight = 60};
    BuildMonthOfNights(bench.Db, size);
    bench.AsTheStartLeavesIt(state);
    SystemPreset.UpdateTime = QTime(6, 0);
    SystemPreset.StartTimeCast = QTime(20, 0);
    SystemPreset.EndTimeCast = QTime(5, 0);
    SystemPreset.PaymentBaseTimeCast = 15;
    SystemPreset.MonthlyCost = 3000000;
    const QDate last = size.FirstDay.addDays(size.Days - 1);
    const TReportPeriod month(size.FirstDay, last, QTime(6, 0));
    const TCastDayPays pays = [](TDatabase& db, const QDate& from, const QDate& to) {
        return CastDayPays(db, from, to, false);
    };

    const QStringList figures = SqlFigures();
    double bare = 0;
    const TTimesAgainstBare times = TimeAgainstBare(state, [&] {
        benchmark::DoNotOptimize(CalcZanteiSonneki(bench.Db, size.FirstDay, last, pays).List.Count());
    }, [&] {
        TSqlSums sums(bench.Db);
        sums.Add(month, figures);
        bare += sums.Total();
    });
    benchmark::DoNotOptimize(bare);
    ReportRatio(state, times, ReportGoal);
}
BENCHMARK(BM_ZanteiSonnekiOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
