/*
 * Backs up a small database through the service functions, restores it into other files and
 * compares the rows, then provokes failures in both directions. One suite builds the source once,
 * keeps its rows as the expected value and detaches before a backup runs, so its tests share that
 * source and differ only in the files they write. A second, parameterised suite gives
 * BackupDatabase names it cannot open and compares the error code.
 */
#include "platform/db/Services.h"

#include "platform/db/Database.h"
#include "support/TempDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Flattens each row to "Id|Name|Memo", so two databases compare as two string lists. The ORDER BY
// is needed because SQL promises no row order without it. The database must be attached.
QStringList Rows(TDatabase& db)
{
    TTransaction tr(db);
    TQuery q(tr, uR"(SELECT "Id", "Name", "Memo" FROM "Data" ORDER BY "Id")"_s);
    QStringList rows;
    q.Open();
    while (q.Next())
        rows << q.Field(0).AsString() + u'|' + q.Field(1).AsString() + u'|' + q.Field(2).AsString();
    return rows;
}

// One source database for the suite; every test writes its own backup and target files.
class BackupRestore : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Temp = std::make_unique<TTempDatabase>();
        TTransaction tr(Temp->Db());
        tr.ExecuteImmediate(uR"(CREATE TABLE "Data" ("Id" INTEGER, "Name" VARCHAR(20), "Memo" BLOB SUB_TYPE TEXT))"_s);
        // Firebird lets statements use a new table only once its creation is committed, hence the
        // commit and restart before the insert.
        tr.Commit();
        tr.Start();
        TQuery insert(tr, uR"(INSERT INTO "Data" VALUES (:Id, :Name, :Memo))"_s);
        for (int id = 1; id <= 3; ++id) {
            insert.Param(u"Id"_s).SetInteger(id);
            insert.Param(u"Name"_s).SetString(u"名前%1"_s.arg(id));
            // Memos of 2000, 4000 and 6000 characters; at two bytes per character the longer ones
            // do not fit one 4096-byte page.
            insert.Param(u"Memo"_s).SetString(QString(2000 * id, u'メ'));
            insert.Execute();
        }
        tr.Commit();
        // Has to come before the detach, since Rows reads through the connection.
        Expected = Rows(Temp->Db());
        Temp->Db().Detach();   // the program closes its connection before either service runs
    }
    static void TearDownTestSuite() { Temp.reset(); }
    static inline std::unique_ptr<TTempDatabase> Temp;
    static inline QStringList Expected;
};

} // namespace

TEST_F(BackupRestore, RoundTripKeepsTheDataAndReportsProgress)
{
    const QString backup = Temp->FilePath(u"Backup202503072359.fbk"_s);
    QStringList backupLines;
    // The lines are counted as soon as the call returns, so the callback must have received them
    // by then.
    BackupDatabase(Temp->DatabaseName(), backup, [&](const QString& line) { backupLines << line; });
    EXPECT_TRUE(QFile::exists(backup));
    EXPECT_GT(backupLines.size(), 5);   // verbose: one line per step and table

    const QString restored = Temp->FilePath(u"restored.fdb"_s);
    QStringList restoreLines;
    RestoreDatabase(backup, restored, false, [&](const QString& line) { restoreLines << line; });
    EXPECT_GT(restoreLines.size(), 5);

    TDatabase db;
    db.Attach(restored);
    EXPECT_EQ(Rows(db), Expected);
    TTransaction tr(db);
    // Page size and default character set are not part of the rows and need their own check. TRIM
    // removes the padding of the fixed-width system column.
    TQuery q(tr, u"SELECT MON$PAGE_SIZE, (SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE) FROM MON$DATABASE"_s);
    ASSERT_TRUE(q.OpenFirst());
    EXPECT_EQ(q.Field(0).AsInteger(), 4096);
    EXPECT_EQ(q.Field(1).AsString(), u"CP943C"_s);
}

TEST_F(BackupRestore, RestoreReplacesOnlyWhenAsked)
{
    const QString backup = Temp->FilePath(u"replace.fbk"_s);
    const QString target = Temp->FilePath(u"replace.fdb"_s);
    BackupDatabase(Temp->DatabaseName(), backup, nullptr);
    RestoreDatabase(backup, target, false, nullptr);
    {
        // Emptying the table makes the later comparison meaningful: the three rows can then come
        // only from the backup.
        TDatabase db;
        db.Attach(target);
        TTransaction tr(db);
        tr.ExecuteImmediate(uR"(DELETE FROM "Data")"_s);
        tr.Commit();
    }
    // create mode refuses to overwrite an existing database file
    EXPECT_THROW(RestoreDatabase(backup, target, false, nullptr), EDatabaseError);
    RestoreDatabase(backup, target, true, nullptr);
    TDatabase db;
    db.Attach(target);
    EXPECT_EQ(Rows(db), Expected);
}

struct TServiceFailure {
    const char* Name;
    QString Database;   // %1 is the test folder
    int Code;
};

class ServiceFailures : public ::testing::TestWithParam<TServiceFailure> {};

TEST_P(ServiceFailures, RaiseEDatabaseError)
{
    const TServiceFailure& c = GetParam();
    QTemporaryDir dir;
    const QString name = c.Database.arg(dir.path());
    // A plain EXPECT_THROW would not give access to the error code, so the exception is caught by
    // hand.
    try {
        BackupDatabase(name, dir.filePath(u"x.fbk"_s), nullptr);
        FAIL() << "backup of " << name.toStdString() << " succeeded";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.ErrorCode(), c.Code) << e.Message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Db, ServiceFailures,
    ::testing::Values(
        TServiceFailure{"MissingDatabase", u"%1/missing.fdb"_s, FbCode::IoError},
        // "host:path" goes to the service manager of that host (port 1: surely no server there)
        TServiceFailure{"HostWithoutServer", u"localhost/1:%1/x.fdb"_s, FbCode::NetworkError}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BackupRestore, RestoreOfAMissingBackupFails)
{
    EXPECT_THROW(RestoreDatabase(Temp->FilePath(u"none.fbk"_s), Temp->FilePath(u"new.fdb"_s), false, nullptr),
                 EDatabaseError);
    // A failed restore must not leave a target file behind.
    EXPECT_FALSE(QFile::exists(Temp->FilePath(u"new.fdb"_s)));
}
