// The provisional profit and loss of a month of nights of 100 casts (sales, nominated sales,
// business days, advances, casts on duty, expenses, and the casts' pay of one model A tally of
// every cast), against the bare work: plain SQL reading the same rows in the same run (the pay's
// sources as the salary period report reads them). Reported: the time and its ratio to the plain
// reads ("ratio").
#include "BenchDatabase.h"
#include "BenchHarness.h"
#include "PlainRead.h"
#include "app/SystemPreset.h"
#include "model/ReportPeriod.h"
#include "payroll/CastDayPays.h"
#include "platform/ProcessSetup.h"
#include "reports/monthly/ZanteiSonneki.h"
#include "support/MonthOfNights.h"

using namespace Qt::StringLiterals;

namespace {

const QStringList PlainReads{
    u"SELECT A.\"ReceiptNo\", A.\"Person\", B.\"Price\" FROM \"Uriage\" A JOIN \"UriageSeisan\" B "
    u"ON A.\"ReceiptNo\" = B.\"ReceiptNo\" WHERE A.\"CheckOutTime\" >= :S AND A.\"CheckOutTime\" < :E"_s,
    u"SELECT O.\"ReceiptNo\", O.\"Tanto\", M.\"OrderChargeWhenSelectFlag\" FROM \"UriageOrder\" O "
    u"JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E"_s,
    u"SELECT \"DataDate\", 1 FROM \"Eigyoubi\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s,
    u"SELECT S.\"Kind\", S.\"Kingaku\", K.\"CostKind\" FROM \"Suitou\" S LEFT JOIN \"SuitouOutKind\" K ON K.\"Code\" = S.\"Kind\" "
    u"WHERE S.\"DateTime\" >= :S AND S.\"DateTime\" < :E"_s,
    u"SELECT \"Code\", \"PaymentPerHour\" FROM \"Companion\""_s,
    u"SELECT O.\"Tanto\", O.\"DateTime\", O.\"MenuCode\", B.\"BackPoint\" * O.\"Quantity\", "
    u"B.\"BackCharge\" * O.\"Quantity\" FROM \"UriageOrder\" O JOIN \"BackPoint\" B "
    u"ON B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = O.\"TantoRank\" "
    u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E AND O.\"Tanto\" <> 0 "
    u"AND NOT EXISTS (SELECT 1 FROM \"Aiban\" A WHERE A.\"ReceiptNo\" = O.\"ReceiptNo\")"_s,
    u"SELECT OB.\"CompanionCode\", UO.\"DateTime\", UO.\"MenuCode\", OB.\"BackPoint\", OB.\"BackCharge\" "
    u"FROM \"UriageOrderBack\" OB JOIN \"UriageOrder\" UO ON UO.\"KeyNo\" = OB.\"KeyNo\" "
    u"WHERE UO.\"DateTime\" >= :S AND UO.\"DateTime\" < :E"_s,
    u"SELECT \"CompanionCode\", \"DataDate\", \"BackCharge\" FROM \"OrderBackAdjust\" "
    u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s,
    u"SELECT A.\"CompanionCode\", U.\"CheckOutTime\" FROM \"Uriage\" U JOIN \"Aiban\" A "
    u"ON A.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s,
    u"SELECT \"CompanionCode\", \"ShojiCode\", \"Amount\" FROM \"Shoji\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s,
    u"SELECT \"CompanionCode\", DATEDIFF(MINUTE FROM \"StartTime\" TO \"EndTime\"), "
    u"DATEDIFF(MINUTE FROM \"OutTime\" TO \"InTime\"), \"MinusAdjust\" FROM \"Kintai\" "
    u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s,
};

void BM_ZanteiSonnekiOfAMonth(benchmark::State& state)
{
    TBenchDatabase bench(state);
    const TMonthOfNightsSize size{.Days = 30, .Casts = 100, .Staff = 2, .VisitsPerNight = 60};
    BuildMonthOfNights(bench.Db, size);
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

    double bare = 0;
    const TTimesAgainstBare times = TimeAgainstBare(state, [&] {
        benchmark::DoNotOptimize(CalcZanteiSonneki(bench.Db, size.FirstDay, last, pays).List.Count());
    }, [&] {
        for (const QString& sql : PlainReads) bare += PlainRead(bench.Db, month, sql);
    });
    benchmark::DoNotOptimize(bare);
    state.counters["ratio"] = times.Ratio();
}
BENCHMARK(BM_ZanteiSonnekiOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
