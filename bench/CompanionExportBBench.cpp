// A month of nights of 100 casts (60 visits a night): the whole-store cast performance export B
// (the ranking of the period, every cast's days of pay and her figures: sets, discounts, order
// lines, split rows, corrections), against the bare work: the SQL sums of the same figures by
// cast and business day, in the same run. Reported: the export's time and its ratio to the sums
// ("ratio", "goal").
#include "BenchDatabase.h"
#include "BenchHarness.h"
#include "MonthOfCasts.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "model/ChargePresetDataModule.h"
#include "model/GeppouDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "platform/ProcessSetup.h"
#include "reports/cast/CompanionExportB.h"
#include "startup/DataModuleSteps.h"
#include "support/MonthOfNights.h"

using namespace Qt::StringLiterals;

namespace {

void BM_CompanionExportBOfAMonth(benchmark::State& state)
{
    TBenchDatabase bench(state);
    const TMonthOfNightsSize size{.Days = 30, .Casts = 100, .Staff = 2, .VisitsPerNight = 60};
    BuildMonthOfNights(bench.Db, size);
    bench.AsTheStartLeavesIt(state);
    TDataModules modules(bench.Db, bench.ModulesSettings());
    CreateAllModules(modules);
    SystemPreset.UpdateTime = QTime(6, 0);
    TGeppouDataModule geppou(bench.Db, modules.Settings(), modules.RoomPresets(), modules.Charges(), modules.Stock());
    const QDate last = size.FirstDay.addDays(size.Days - 1);
    const TReportPeriod month(size.FirstDay, last, SystemPreset.UpdateTime);
    ExportB::TCompanionExportB exportB(bench.Db, geppou);
    exportB.LoadCasts();

    double bare = 0;
    const TTimesAgainstBare times = TimeAgainstBare(state, [&] {
        exportB.CalcWholeStore(size.FirstDay, last, {.ShareTableCharge = true, .SumDiscount = true});
        benchmark::DoNotOptimize(exportB.CompanionList().Count());
    }, [&] {
        TSqlSums sums(bench.Db);
        // Days and minutes worked and away, sales shares, set shares.
        sums.Add(month,
                 u"SELECT \"CompanionCode\", COUNT(*), SUM(DATEDIFF(MINUTE FROM \"StartTime\" TO \"EndTime\")), "
                 u"SUM(DATEDIFF(MINUTE FROM \"OutTime\" TO \"InTime\")), SUM(\"MinusAdjust\") FROM \"Kintai\" "
                 u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T GROUP BY 1"_s);
        SalesShareSums(sums, month);
        SetShareSums(sums, month);
        // The export's own: order backs by day and class, split rows, discounts, corrections,
        // sundries, advances and manual amounts, each by cast and day.
        sums.Add(month,
                 u"SELECT O.\"Tanto\", "_s + BusinessDay(u"O.\"DateTime\""_s)
                     + u", M.\"UriageCode\", M.\"CompanionSummaryClass\", SUM(B.\"BackPoint\" * O.\"Quantity\"), "
                       u"SUM(B.\"BackCharge\" * O.\"Quantity\"), SUM(B.\"Sales\" * O.\"Quantity\"), "
                       u"SUM(B.\"FreePoint\" * O.\"Quantity\") FROM \"UriageOrder\" O JOIN \"MenuItem\" M "
                       u"ON M.\"Code\" = O.\"MenuCode\" JOIN \"BackPoint\" B ON B.\"MenuCode\" = O.\"MenuCode\" "
                       u"AND B.\"RankNo\" = O.\"TantoRank\" WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E "
                       u"AND O.\"Tanto\" <> 0 GROUP BY 1, 2, 3, 4"_s);
        sums.Add(month,
                 u"SELECT OB.\"CompanionCode\", "_s + BusinessDay(u"UO.\"DateTime\""_s)
                     + u", SUM(OB.\"BackPoint\"), SUM(OB.\"BackCharge\"), SUM(OB.\"Sales\"), SUM(OB.\"FreePoint\") "
                       u"FROM \"UriageOrderBack\" OB JOIN \"UriageOrder\" UO ON UO.\"KeyNo\" = OB.\"KeyNo\" "
                       u"WHERE UO.\"DateTime\" >= :S AND UO.\"DateTime\" < :E GROUP BY 1, 2"_s);
        // The discounts of each nominated cast's receipts, by cast and day.
        sums.Add(month,
                 u"SELECT N.\"CompanionCode\", "_s + BusinessDay(u"U.\"CheckOutTime\""_s)
                     + u", SUM(C.\"Price\") FROM \"Uriage\" U JOIN \"UriageCharge\" C ON C.\"ReceiptNo\" = U.\"ReceiptNo\" "
                       u"JOIN (SELECT DISTINCT I.\"ReceiptNo\", I.\"CompanionCode\" FROM \"UriageNominateItem\" I "
                       u"JOIN \"Uriage\" V ON V.\"ReceiptNo\" = I.\"ReceiptNo\" "
                       u"WHERE V.\"CheckOutTime\" >= :S AND V.\"CheckOutTime\" < :E) N ON N.\"ReceiptNo\" = U.\"ReceiptNo\" "
                       u"WHERE C.\"UriageCode\" >= 60 AND C.\"UriageCode\" <= 199 "
                       u"AND U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E GROUP BY 1, 2"_s);
        for (const QString& sql : {u"SELECT \"CompanionCode\", \"DataDate\", SUM(\"BackPoint\"), SUM(\"BackCharge\"), SUM(\"Sales\"), SUM(\"FreePoint\") FROM \"OrderBackAdjust\""_s,
                                    u"SELECT \"CompanionCode\", \"DataDate\", SUM(\"Sales\"), SUM(\"SalesB\") FROM \"CastSalesAdjust\""_s,
                                    u"SELECT \"CompanionCode\", \"DataDate\", SUM(\"Amount\") FROM \"Shoji\""_s,
                                    u"SELECT \"CompanionCode\", \"DataDate\", SUM(\"Amount\") FROM \"Hibarai\""_s,
                                    u"SELECT \"CompanionCode\", \"DataDate\", SUM(\"Adjust1\"), SUM(\"Adjust2\") FROM \"SalaryAdjust\""_s})
            sums.Add(month, sql + u" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T GROUP BY 1, 2"_s);
        bare += sums.Total();
    });
    benchmark::DoNotOptimize(bare);
    ReportRatio(state, times, ReportGoal);
}
BENCHMARK(BM_CompanionExportBOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
