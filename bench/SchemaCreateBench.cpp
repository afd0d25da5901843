// Creating a new database: every table, key, trigger and procedure, the initial rows and the
// data version. The start-up does this once per installation while the user waits.
#include "BenchHarness.h"
#include "platform/ProcessSetup.h"
#include "platform/db/Database.h"
#include "platform/db/EmbeddedEngine.h"
#include "schema/MasterInitializeModule.h"

#include <QTemporaryDir>

namespace {

void BM_CreateNewDatabase(benchmark::State& state)
{
    PrepareEmbeddedEngine();
    QTemporaryDir folder;
    int n = 0;
    for (auto _ : state) {
        const QString path = folder.filePath(QStringLiteral("bench%1.fdb").arg(++n));
        TDatabase db;
        db.Create(path);
        TMasterInitializeModule(db, [&](const QString& message) {
            state.SkipWithError(message.toStdString().c_str());
        }).ExecInitialize();
        db.Drop();
    }
}
BENCHMARK(BM_CreateNewDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();   // as orvan4 does: the time zone is read once
    return RunBenchmarks(argc, argv);
}
