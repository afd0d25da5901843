#include "schema/MasterInitializeModule.h"

#include "app/Version.h"
#include "platform/db/Database.h"
#include "schema/InitialData.h"
#include "schema/UpgradeChain.h"

using namespace Qt::StringLiterals;

ESchemaInitializeError::ESchemaInitializeError(int failureCount)
    : std::runtime_error("new database incomplete: " + std::to_string(failureCount) + " failure(s)"),
      FFailureCount(failureCount)
{
}

TMasterInitializeModule::TMasterInitializeModule(TDatabase& db, TSchemaFailureHandler onFailure)
    : FDb(db), FOnFailure(std::move(onFailure))
{
}

void TMasterInitializeModule::ExecInitialize()
{
    int failures = 0;
    auto report = [&](const QString& message) {
        ++failures;
        FOnFailure(message);
    };

    TSchemaBuilder builder(FDb, report);
    builder.CreateAll();

    // The initial rows are attempted even after a failed object, so that every problem is shown once.
    try {
        TTransaction tr(FDb);
        WriteInitialData(tr);
    } catch (const EDatabaseError& e) {
        report(e.Message());
    }
    if (failures > 0)
        throw ESchemaInitializeError(failures);

    {
        TTransaction tr(FDb);
        AppendMissingAuthority(tr);
    }
    bool stored = false;
    try {
        stored = StoreDataVersion(FDb, QString(), ProgramVersion());
    } catch (const EDatabaseError& e) {
        report(TSchemaBuilder::FailureText(u"データバージョンの更新に失敗しました Code:"_s, e));
    }
    // Not stored without an error: row 0 of the initial rows is missing or already holds a later version.
    if (!stored)
        throw ESchemaInitializeError(failures);
    FDb.SetForcedWrites(true);
    StopAutomaticSweep();
}

void TMasterInitializeModule::StopAutomaticSweep()
{
    // A terminal killed in the middle of its work is a crashed engine on an embedded database,
    // and the engine's own sweep after such a crash can make the killed work's uncommitted rows
    // visible; even after the engine's validation found the pages consistent (the kill probe).
    // The program runs no sweep.
    if (FDb.SweepInterval() != 0)
        FDb.SetSweepInterval(0);
}

bool TMasterInitializeModule::ExecUpdate(const std::function<void(const QString& line)>& onLog,
                                         const std::optional<QString>& storedVersion)
{
    // The chain's closing work also switches the engine's automatic sweep off.
    return RunUpgradeChain(FDb, {FOnFailure, onLog}, ProgramVersion(), TClock::Now(), storedVersion);
}
