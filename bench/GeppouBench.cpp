// Aggregating a year of sales (30,000 receipts with 300,000 order lines, five class lines and
// two payment lines each, over twenty tables and the front): the by-table report of the year
// and the by-day and tax reports of each month, against the bare work: the plain SQL sums that
// give the same figures, fetched in the same run. Reported: the time of the reports and their
// ratio to the plain sums ("ratio").
#include "BenchDatabase.h"
#include "BenchHarness.h"
#include "SqlSums.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "model/ChargePresetDataModule.h"
#include "model/GeppouDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "platform/ProcessSetup.h"
#include "platform/db/Database.h"
#include "YearOfSales.h"

using namespace Qt::StringLiterals;

namespace {

// The plain sums behind the reports' figures, every row fetched.
void PlainSums(TDatabase& db, const QDateTime& start, const QDateTime& end, bool byTable)
{
    const QString day = u"CAST(DATEADD(MILLISECOND, -21600000, U.\"CheckOutTime\") AS DATE)"_s;
    const QString key = byTable ? u"U.\"Rptr\""_s : day;
    const QString period = u" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E GROUP BY 1"_s;
    QStringList sums = {
        u"SELECT "_s + key + u", COUNT(*), SUM(U.\"Person\"), SUM(U.\"CheckOutTime\" - U.\"CheckInTime\") FROM \"Uriage\" U"_s + period,
        u"SELECT "_s + key + u", C.\"UriageCode\", SUM(C.\"Price\") FROM \"Uriage\" U JOIN \"UriageCharge\" C "
                             "ON C.\"ReceiptNo\" = U.\"ReceiptNo\""_s + period + u", 2"_s};
    if (!byTable)
        sums << u"SELECT "_s + day + u", S.\"SeisanCode\", SUM(S.\"Price\") FROM \"Uriage\" U JOIN \"UriageSeisan\" S "
                                     "ON S.\"ReceiptNo\" = U.\"ReceiptNo\""_s + period + u", 2"_s
             << u"SELECT "_s + day + u", COUNT(*), SUM(U.\"Person\"), SUM(T.\"Tax1Object\"), SUM(T.\"Tax1Exclude\"), "
                                     "SUM(T.\"Tax1Include\"), MIN(U.\"ReceiptNo\"), MAX(U.\"ReceiptNo\") FROM \"Uriage\" U "
                                     "JOIN \"UriageTax\" T ON T.\"ReceiptNo\" = U.\"ReceiptNo\""_s + period;
    TTransaction tr(db);
    for (const QString& sql : sums) {
        TQuery q(tr, sql);
        q.Param(u"S"_s).SetDateTime(start);
        q.Param(u"E"_s).SetDateTime(end);
        q.Open();
        while (q.Next())
            benchmark::DoNotOptimize(q.Field(1).AsDouble());
    }
    tr.Commit();
}

void BM_AggregateYear(benchmark::State& state)
{
    TBenchDatabase bench(state);
    TDatabase& db = bench.Db;
    FillYear(db);
    TDataModules modules(db, bench.ModulesSettings());
    CreateAllModules(modules);
    SystemPreset.UpdateTime = QTime(6, 0);
    TRoomChargeContext context = modules.Charges().CalcContext();
    context.ChargeMode = [](const QDateTime&) { return 1; };   // no calendar: one mode every day
    modules.Charges().SetCalcContext(context);
    TGeppouDataModule geppou(db, modules.Settings(), modules.RoomPresets(), modules.Charges(), modules.Stock());
    const QDate lastDay = FirstDay.addYears(1).addDays(-1);

    const TTimesAgainstBare times = TimeAgainstBare(state, [&] {
        geppou.CalcHeyabetuGeppou(FirstDay, lastDay);
        for (int m = 0; m < 12; ++m) {
            const QDate first = FirstDay.addMonths(m);
            const QDate last = first.addMonths(1).addDays(-1);
            geppou.CalcHibetuGeppou(first, last);
            geppou.CalcTaxGeppou(first, last);
        }
    }, [&] {
        const TReportPeriod year(FirstDay, lastDay, SystemPreset.UpdateTime);
        PlainSums(db, year.Start, year.End, true);
        for (int m = 0; m < 12; ++m) {
            const TReportPeriod month(FirstDay.addMonths(m), FirstDay.addMonths(m + 1).addDays(-1), SystemPreset.UpdateTime);
            PlainSums(db, month.Start, month.End, false);
        }
    });
    ReportRatio(state, times, ReportGoal);
}
BENCHMARK(BM_AggregateYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
