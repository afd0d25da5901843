// The schema check of every start (the data version, the upgrade chain with nothing to do and
// its closing checks) on a year of sales (30,000 receipts with 300,000 order lines) and the
// audit logs of six years (180,000 audit records, 30,000 attendance exceptions)
// against the same check on a new database, in the same run: what a start pays for the data a
// club has kept. Reported: the check's time on the year and its ratio to the new database's
// ("ratio").
#include "BenchDatabase.h"
#include "BenchHarness.h"
#include "platform/ProcessSetup.h"
#include "YearOfSales.h"

namespace {

// Six years of audit records, one a receipt each year, all within the years they are kept, and
// a year of attendance exceptions.
void FillAuditLogs(TDatabase& db)
{
    TTransaction tr(db);
    for (int year = 0; year < 6; ++year)
        Exec(tr, QStringLiteral("INSERT INTO \"Reigai\" (\"DateTime\", \"Code\", \"Tanto\", \"Memo\") "
                                "SELECT DATEADD(%1 YEAR TO \"CheckOutTime\"), 1, 0, 'x' FROM \"Uriage\"")
                     .arg(-year));
    Exec(tr, QStringLiteral("INSERT INTO \"KintaiReigai\" (\"DateTime\", \"CompanionCode\", \"StaffCode\", "
                            "\"TantoCode\", \"AuthenticationType\", \"ReigaiCode\", \"Memo\") "
                            "SELECT \"CheckInTime\", 1, 0, 0, 0, 1, 'x' FROM \"Uriage\""));
    tr.Commit();
}

void BM_StartCheckOnAYearOfSales(benchmark::State& state)
{
    TBenchDatabase year(state);
    FillYear(year.Db);
    FillAuditLogs(year.Db);
    TBenchDatabase fresh(state);
    const auto check = [&](TDatabase& db) {
        TMasterInitializeModule(db, [&](const QString& message) { state.SkipWithError(message.toStdString().c_str()); })
            .ExecUpdate([](const QString&) {});
    };
    // The first check on the year sets the sequences its rows were written past.
    check(year.Db);
    check(fresh.Db);
    const TTimesAgainstBare times = TimeAgainstBare(state, [&] { check(year.Db); }, [&] { check(fresh.Db); });
    state.counters["ratio"] = times.Ratio();
}
BENCHMARK(BM_StartCheckOnAYearOfSales)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
