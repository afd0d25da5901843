// A month of nights of 100 casts (60 visits a night): the whole-store cast performance export B
// (the ranking of the period, every cast's days of pay and her figures: sets, discounts, order
// lines, split rows, corrections), against the bare work: plain SQL reading the same rows, in
// the same run. Reported: the export's time and its ratio to the plain reads ("ratio").
#include "BenchDatabase.h"
#include "BenchHarness.h"
#include "PlainRead.h"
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
        // What the ranking reads: attendance, the table-charge lines and the receipts' sums, the
        // nominations and sets.
        bare += PlainRead(bench.Db, month,
                          u"SELECT \"DataDate\", \"CompanionCode\", \"MinusAdjust\" FROM \"Kintai\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s);
        bare += PlainRead(bench.Db, month,
                          u"SELECT O.\"ReceiptNo\", O.\"Tanto\", O.\"Quantity\" FROM \"UriageOrder\" O JOIN \"MenuItem\" M "
                          u"ON M.\"Code\" = O.\"MenuCode\" WHERE M.\"TableChargeWhenSelectFlag\" <> 0 "
                          u"AND O.\"DateTime\" >= :S AND O.\"DateTime\" < :E"_s);
        bare += PlainRead(bench.Db, month,
                          u"SELECT U.\"ReceiptNo\", SUM(C.\"Price\") FROM \"Uriage\" U JOIN \"UriageCharge\" C "
                          u"ON C.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E "
                          u"GROUP BY U.\"ReceiptNo\""_s);
        bare += PlainRead(bench.Db, month,
                          u"SELECT N.\"CompanionCode\", N.\"MenuCode\", R.\"Charge\" FROM \"UriageSetChargeRank\" R "
                          u"JOIN \"UriageNominateItem\" N ON N.\"ReceiptNo\" = R.\"ReceiptNo\" AND N.\"IndexNo\" = R.\"IndexNo\" "
                          u"AND N.\"SetNo\" = R.\"SetNo\" WHERE R.\"StartTime\" >= :S AND R.\"StartTime\" < :E"_s);
        // The export's own: the order lines and split rows, the discounts, corrections,
        // deductions, advances.
        {
            bare += PlainRead(bench.Db, month,
                              u"SELECT O.\"DateTime\", O.\"Tanto\", M.\"UriageCode\", M.\"CompanionSummaryClass\", B.\"BackPoint\" * O.\"Quantity\", "
                              u"B.\"BackCharge\" * O.\"Quantity\", B.\"Sales\" * O.\"Quantity\", B.\"FreePoint\" * O.\"Quantity\" "
                              u"FROM \"UriageOrder\" O JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
                              u"JOIN \"BackPoint\" B ON B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = O.\"TantoRank\" "
                              u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E AND O.\"Tanto\" <> 0"_s);
            bare += PlainRead(bench.Db, month,
                              u"SELECT UO.\"DateTime\", OB.\"CompanionCode\", OB.\"BackPoint\", OB.\"BackCharge\", OB.\"Sales\", "
                              u"OB.\"FreePoint\" FROM \"UriageOrderBack\" OB JOIN \"UriageOrder\" UO ON UO.\"KeyNo\" = OB.\"KeyNo\" "
                              u"WHERE UO.\"DateTime\" >= :S AND UO.\"DateTime\" < :E"_s);
        }
        bare += PlainRead(bench.Db, month,
                          u"SELECT C.\"ReceiptNo\", SUM(C.\"Price\") FROM \"UriageCharge\" C JOIN \"Uriage\" U "
                          u"ON U.\"ReceiptNo\" = C.\"ReceiptNo\" WHERE C.\"UriageCode\" >= 60 AND C.\"UriageCode\" <= 199 "
                          u"AND U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E GROUP BY C.\"ReceiptNo\""_s);
        for (const QString& sql : {u"SELECT \"DataDate\", \"CompanionCode\", \"BackPoint\", \"BackCharge\", \"Sales\", \"FreePoint\" FROM \"OrderBackAdjust\""_s,
                                   u"SELECT \"DataDate\", \"CompanionCode\", \"Sales\", \"SalesB\" FROM \"CastSalesAdjust\""_s,
                                   u"SELECT \"DataDate\", \"CompanionCode\", \"Amount\" FROM \"Shoji\""_s,
                                   u"SELECT \"DataDate\", \"CompanionCode\", \"Amount\" FROM \"Hibarai\""_s,
                                   u"SELECT \"DataDate\", \"CompanionCode\", \"Adjust1\", \"Adjust2\" FROM \"SalaryAdjust\""_s})
            bare += PlainRead(bench.Db, month, sql + u" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s);
    });
    benchmark::DoNotOptimize(bare);
    state.counters["ratio"] = times.Ratio();
}
BENCHMARK(BM_CompanionExportBOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
