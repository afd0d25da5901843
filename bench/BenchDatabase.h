#pragma once
// A new database with its schema and initial rows in a temporary folder, for the benchmarks of
// the data modules; a failure to create it skips the benchmark with its message.

#include "platform/db/Database.h"
#include "platform/db/EmbeddedEngine.h"
#include "schema/MasterInitializeModule.h"
#include "startup/DataModuleSteps.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

struct TBenchDatabase {
    QTemporaryDir Folder;
    TDatabase Db;

    explicit TBenchDatabase(benchmark::State& state)
    {
        PrepareEmbeddedEngine();
        Db.Create(Folder.filePath(QStringLiteral("bench.fdb")));
        TMasterInitializeModule(Db, [&](const QString& message) { state.SkipWithError(message.toStdString().c_str()); })
            .ExecInitialize();
    }
    // The database as the program's start leaves it once its rows are in: the indexes'
    // statistics made for them, by which the engine picks how to read a period's sales (without
    // them it reads every sale of the year for a month's join of sales and their lines).
    void AsTheStartLeavesIt(benchmark::State& state)
    {
        TMasterInitializeModule(Db, [&](const QString& message) { state.SkipWithError(message.toStdString().c_str()); })
            .ExecUpdate([](const QString&) {});
    }
    // The local settings file beside the database.
    QString LocalSettings() const { return Folder.filePath(QStringLiteral("Orvan4Local.ini")); }
    // The program's data modules as a stand-alone terminal without devices builds them here.
    TDataModulesSettings ModulesSettings() const { return BenchModulesSettings(Folder); }

    static TDataModulesSettings BenchModulesSettings(const QTemporaryDir& folder)
    {
        TDataModulesSettings settings;
        settings.LocalSettingsFileName = folder.filePath(QStringLiteral("Orvan4Local.ini"));
        settings.DataFolder = folder.path() + QStringLiteral("/");
        settings.Devices = false;
        settings.Messaging = false;
        return settings;
    }
};
