// Building a new database: marked current only when every part of it was made.
#include "app/Version.h"
#include "schema/MasterInitializeModule.h"
#include "schema/SchemaDefinition.h"
#include "support/SchemaFixture.h"
#include "support/TempDatabase.h"

#include <gmock/gmock.h>

using namespace Qt::StringLiterals;
using ::testing::StartsWith;

namespace {

TSchemaFailureHandler Collect(QStringList& failures)
{
    return [&failures](const QString& m) { failures << m; };
}

QString DataVersion(TDatabase& db)
{
    TTransaction tr(db);
    TQuery q(tr, uR"(SELECT "StringData" FROM "SharePresetData" WHERE "DataID" = 0)"_s);
    return q.OpenFirst() ? q.Field(0).AsString() : u"<no row>"_s;
}

using MasterInitializeModuleTest = TSchemaFixture;

// The program's own version makes every upgrade step unnecessary.
TEST_F(MasterInitializeModuleTest, NewDatabaseIsMarkedWithTheProgramVersion)
{
    EXPECT_EQ(DataVersion(Db()), ProgramVersion());
    EXPECT_EQ(RowCount(Db(), u"SharePresetData"_s), 159);
    EXPECT_GT(RowCount(Db(), u"Authority"_s), 0);
}

// A new database is current: the next start runs only the closing work, without a failure.
TEST_F(MasterInitializeModuleTest, NewDatabaseNeedsNoUpgradeStep)
{
    QStringList failures, log;
    EXPECT_TRUE(TMasterInitializeModule(Db(), Collect(failures)).ExecUpdate([&](const QString& line) { log << line; }));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_TRUE(log.filter(u"テータベース構造更新"_s).isEmpty()) << log.join(u'\n').toStdString();
    EXPECT_EQ(DataVersion(Db()), ProgramVersion());
}

// Every object that exists is reported once (table, update-time trigger, sequence with insert
// trigger), the initial rows fail as a whole, and the data stays as it was.
TEST_F(MasterInitializeModuleTest, InitializingAnExistingDatabaseReportsEveryObjectAndKeepsTheData)
{
    const qint64 stepCharges = RowCount(Db(), u"StepChargePreset"_s);
    {
        TTransaction tr(Db());
        tr.ExecuteImmediate(uR"(UPDATE "SharePresetData" SET "StringData" = '4.0.0.90' WHERE "DataID" = 0)"_s);
        tr.Commit();
    }
    QStringList failures;
    TMasterInitializeModule module(Db(), Collect(failures));
    EXPECT_THROW(module.ExecInitialize(), ESchemaInitializeError);

    int renewTables = 0, autoKeys = 0;
    for (const TTableDef& table : SchemaTables()) {
        renewTables += HasRenewColumn(table);
        autoKeys += table.AutoKey != nullptr;
    }
    ASSERT_EQ(failures.size(), 119 + renewTables + autoKeys + 1);
    EXPECT_THAT(failures.front().toStdString(), StartsWith("共通設定データ定義に失敗しました Code:"));
    EXPECT_THAT(failures.back().toStdString(), StartsWith("初期データの作成に失敗しました\rTableName:"));
    EXPECT_EQ(RowCount(Db(), u"StepChargePreset"_s), stepCharges);
    EXPECT_EQ(DataVersion(Db()), u"4.0.0.90"_s);
}

// A database whose initial rows could not be written must not look current: the next start
// would otherwise run no upgrade step on it and work with empty masters.
TEST(MasterInitializeModuleFailureTest, FailedInitialRowsLeaveTheDatabaseUnmarked)
{
    TTempDatabase temp;
    {
        // a table of an unexpected layout makes both its creation and its initial rows fail
        TTransaction tr(temp.Db());
        tr.ExecuteImmediate(uR"(CREATE TABLE "WeekMode" ("Week" INTEGER NOT NULL PRIMARY KEY))"_s);
        tr.Commit();
    }
    QStringList failures;
    TMasterInitializeModule module(temp.Db(), Collect(failures));
    try {
        module.ExecInitialize();
        FAIL() << "no exception";
    } catch (const ESchemaInitializeError& e) {
        EXPECT_EQ(e.FailureCount(), failures.size());
    }
    EXPECT_THAT(failures.join(u'\n').toStdString(), ::testing::HasSubstr("TableName:WeekMode"));
    EXPECT_EQ(DataVersion(temp.Db()), u"<no row>"_s);
    EXPECT_EQ(RowCount(temp.Db(), u"SharePresetData"_s), 0);
}

} // namespace
