/*
 * Starts and ends TDataBaseModule on real folders, settings files and databases, and checks what
 * it asks, reports, stores and leaves behind. A test arranges the folder and the scripted Answers,
 * then builds the module from Services(), whose hooks it may replace. The constructor runs the
 * whole start-up and the destructor the backup and the power request, so modules often live in an
 * inner block with checks after it. Messages collect in Warnings and Errors and power requests in
 * PowerRequests, across all modules of one test. Later fixtures add a complete database, and then
 * a server with its own password.
 */
#include "app/DataBaseModule.h"
#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/Version.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "schema/Backup.h"
#include "support/FirebirdServer.h"
#include "support/ModalDriver.h"
#include "support/SchemaFixture.h"
#include "support/SmallFileSystem.h"
#include "support/StartupEnvironment.h"
#include "support/TempDatabase.h"

#include <QDirIterator>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Every file and folder below `root` but the backup folder and the log files.
QStringList Contents(const QString& root)
{
    // Hidden entries are included, so a stray temporary file with a leading dot would show up as
    // well.
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Cutting off the root leaves paths that begin with a slash, such as "/Orvan4.FDB", when
        // the root is given without one at its end.
        const QString path = it.next().mid(root.size());
        // The test is on the whole relative path, so what lies inside the backup folder is skipped
        // with it.
        if (!path.contains(u"/Backup"_s) && !path.endsWith(u".LOG"_s)) entries << path;
    }
    // The iterator promises no order; sorted lists can be compared directly and indexed.
    entries.sort();
    return entries;
}

// ---- Command line ----

struct TCommandLineCase {
    const char* Name;
    QStringList Arguments;
    quint8 TerminalMode;
    bool TestStart;
    // The words set aside, in the order and spelling they were given.
    QStringList Ignored;
};

class CommandLineTest : public ::testing::TestWithParam<TCommandLineCase> {};

TEST_P(CommandLineTest, WordsSelectModeAndTestStart)
{
    const TCommandLineCase& c = GetParam();
    const TCommandLine result = ParseCommandLine(c.Arguments);
    EXPECT_EQ(result.TerminalMode, c.TerminalMode);
    EXPECT_EQ(result.TestStart, c.TestStart);
    EXPECT_EQ(result.Ignored, c.Ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Words, CommandLineTest,
    ::testing::Values(
        TCommandLineCase{"None", {}, tmNormal, false, {}},
        // Case is ignored.
        TCommandLineCase{"LowerOrder", {u"order"_s}, tmOrder, false, {}},
        TCommandLineCase{"MixedBack", {u"Back"_s}, tmBack, false, {}},
        TCommandLineCase{"Front", {u"FRONT"_s}, tmFront, false, {}},
        // Both words name the lounge-table terminal.
        TCommandLineCase{"Lounge", {u"LOUNGE"_s}, tmLounge, false, {}},
        TCommandLineCase{"Table", {u"table"_s}, tmLounge, false, {}},
        // The last mode word wins.
        TCommandLineCase{"FrontThenOrder", {u"FRONT"_s, u"ORDER"_s}, tmOrder, false, {}},
        // TEST combines with any mode and does not reset it.
        TCommandLineCase{"OrderTestBack", {u"ORDER"_s, u"test"_s, u"BACK"_s}, tmBack, true, {}},
        // Words are compared whole; anything else is set aside unchanged.
        TCommandLineCase{"Unknown", {u"-x"_s, u"ORDERS"_s, u"FRONT"_s}, tmFront, false, {u"-x"_s, u"ORDERS"_s}}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Data folder, settings and the database ----

class DataBaseModuleTest : public TStartupEnvironment {
protected:
    static QString ReadLog()
    {
        // The log is written in Shift-JIS and must be decoded before Japanese text can be found in
        // it. A log that cannot be opened reads as empty, so a check that a text is absent also
        // passes when there is no log at all.
        QFile file(OperationLog().LogFileName());
        return file.open(QIODevice::ReadOnly) ? FromShiftJis(file.readAll()) : QString();
    }
};

TEST_F(DataBaseModuleTest, FreshUserGetsOrvan4FolderAndDefaultDatabaseName)
{
    // Answers are used up in order, one for each question; here there is only the offer to create
    // the database.
    Answers = {idNo};
    {
        TDataBaseModule module({}, Services());
        EXPECT_EQ(module.MyPath(), DataFolder());
        EXPECT_EQ(module.LocalSettingsFileName(), IniFile());
        EXPECT_EQ(module.DatabaseName(), DefaultDatabase());
        EXPECT_EQ(module.VersionCaption(), QStringLiteral("Ver") + ProgramVersion());
        // Refusing the creation ends the start-up after the message, leaving no file.
        EXPECT_EQ(Warnings, QStringList{u"データベースが存在しません。\r新規に作成しますか？"_s});
        EXPECT_EQ(Errors, QStringList{u"指定されたデータベースが存在しません"_s});
        EXPECT_EQ(module.ExitStatus(), esEndStartup);
        EXPECT_TRUE(module.DontStartup());
    }
    // The "Data" folder exists even after the refusal; only the database file is held back.
    EXPECT_TRUE(QFileInfo(DataFolder() + u"Data"_s).isDir());
    EXPECT_FALSE(QFileInfo::exists(DefaultDatabase()));
    // The default name is not written to the settings file.
    EXPECT_FALSE(ReadSetting(u"DatabaseName"_s).isValid());
    // Nothing happens at exit after a start that ended.
    EXPECT_TRUE(PowerRequests.isEmpty());
}

TEST_F(DataBaseModuleTest, OlderOrvan3FolderStaysInUse)
{
    // The folder alone, still empty, is enough to select the older names for the settings file and
    // the database. The new folder must then not appear beside it, or the next start would find
    // two.
    const QString older = Home.path() + u"/Orvan3/"_s;
    ASSERT_TRUE(QDir().mkpath(older));
    Answers = {idNo};
    TDataBaseModule module({}, Services());
    EXPECT_EQ(module.MyPath(), older);
    EXPECT_EQ(module.LocalSettingsFileName(), older + u"Orvan3Local.ini"_s);
    EXPECT_EQ(module.DatabaseName(), older + u"Data/Orvan3.FDB"_s);
    EXPECT_FALSE(QFileInfo::exists(DataFolder()));
}

TEST_F(DataBaseModuleTest, MissingDatabaseIsCreatedOnYes)
{
    Answers = {idYes};
    {
        TDataBaseModule module({u"TEST"_s}, Services());
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'|').toStdString();
        EXPECT_EQ(module.ExitStatus(), esNothing);
        EXPECT_FALSE(module.DontStartup());
        ASSERT_TRUE(module.Database().Connected());
        TTransaction tr(module.Database());
        // Counts the program's own tables: system relations have a flag other than 0, and views
        // are told apart by their stored definition.
        TQuery tables(tr, u"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL"_s);
        ASSERT_TRUE(tables.OpenFirst());
        // Changes with every table added to or dropped from the schema.
        EXPECT_EQ(tables.Field(0).AsInteger(), 119);
        // The row with DataID 0 holds the data version. A fresh database starts at the program's
        // own version.
        TQuery version(tr, u"SELECT \"StringData\" FROM \"SharePresetData\" WHERE \"DataID\" = 0"_s);
        ASSERT_TRUE(version.OpenFirst());
        EXPECT_EQ(version.Field(0).AsString(), ProgramVersion());
        tr.Commit();
    }
    // The next start opens it without asking.
    Warnings.clear();
    // The first module has ended with its block, so this one is a true second start on the file it
    // left.
    TDataBaseModule again({}, Services());
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_TRUE(again.Database().Connected());
    EXPECT_EQ(again.ExitStatus(), esNothing);
}

TEST_F(DataBaseModuleTest, FailedCreationLeavesNoHalfMadeFile)
{
    Answers = {idYes};
    TDataBaseModuleServices services = Services();
    // Fails in the middle of the creation, when there is already a database to fill but no tables
    // in it.
    services.InitializeSchema = [](TDatabase&) { throw std::runtime_error("disk full"); };
    {
        TDataBaseModule module({}, services);
        EXPECT_EQ(Errors, QStringList{u"指定されたデータベースを作成できませんでした"_s});
        EXPECT_EQ(module.ExitStatus(), esEndStartup);
        EXPECT_FALSE(module.Database().Connected());
        // The cause stays in the log.
        EXPECT_TRUE(ReadLog().contains(u"disk full"_s));
    }
    // Looked at after the module is gone, so its end must not leave the file behind either.
    EXPECT_FALSE(QFileInfo::exists(DefaultDatabase()));
}

// Every way the data folder or the database file can be unusable ends the start-up with a
// message, without a prompt to create anything and without touching what is there.
struct TBrokenCase {
    const char* Name;
    // Prepares the folder before the module starts. It gets the fixture as well, for cases that
    // need more than the path.
    std::function<void(TStartupEnvironment&, const QString& dataFolder)> Arrange;
    QString MessageStart;
};

// The fixture is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second test base.
class BrokenStart : public DataBaseModuleTest, public ::testing::WithParamInterface<TBrokenCase> {};

TEST_P(BrokenStart, EndsWithMessageAndLeavesFilesAlone)
{
    const TBrokenCase& c = GetParam();
    c.Arrange(*this, DataFolder());
    // Taken after the arrangement and before the start, so the comparison at the end shows any
    // entry the start added, removed or renamed. It compares names, not contents;
    // CorruptFileKeepsItsBytes looks at the bytes.
    const QStringList before = Contents(Home.path());
    {
        TDataBaseModule module({}, Services());
        EXPECT_EQ(module.ExitStatus(), esEndStartup);
        EXPECT_TRUE(module.DontStartup());
        EXPECT_FALSE(module.Database().Connected());
        // Stops here when there is no message, since front() on an empty list is not allowed.
        ASSERT_EQ(Errors.size(), 1);
        EXPECT_TRUE(Errors.front().startsWith(c.MessageStart)) << Errors.front().toStdString();
        EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join(u'|').toStdString();
    }
    EXPECT_EQ(Contents(Home.path()), before);
}

// Not a database by any reading. Used both for the broken start and for the check that the bytes
// survive it.
const QByteArray Garbage = QByteArray(8192, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenStart,
    ::testing::Values(
        TBrokenCase{"CorruptFile",
                    [](TStartupEnvironment&, const QString& folder) {
                        QDir().mkpath(folder + u"Data"_s);
                        QFile file(folder + u"Data/Orvan4.FDB"_s);
                        // A failed ASSERT leaves only this lambda; the test body still runs, with
                        // the failure recorded.
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                        file.write(Garbage);
                    },
                    QString()},
        TBrokenCase{"DirectoryInPlaceOfFile",
                    [](TStartupEnvironment&, const QString& folder) {
                        // The path exists, but as a folder, so a mere check for existence would
                        // take it for the database.
                        ASSERT_TRUE(QDir().mkpath(folder + u"Data/Orvan4.FDB"_s));
                    },
                    QString()},
        // A file where the data folder should be: the folder cannot be made.
        TBrokenCase{"DataFolderNotCreatable",
                    [](TStartupEnvironment&, const QString& folder) {
                        // The folder name ends in a slash. Without it the name is that of the
                        // folder itself, and a plain file now occupies it.
                        QFile file(folder.chopped(1));
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    },
                    u"データフォルダを作成できませんでした"_s}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DataBaseModuleTest, NewDatabaseAppearsUnderItsNameOnlyWhenComplete)
{
    // A start killed while the schema is made must not leave a file the next start would open.
    Answers = {idYes};
    TDataBaseModuleServices services = Services();
    // Starts as true so that the test also fails when the hook is never called.
    bool seenDuringCreation = true;
    // Copied before the hook is replaced, so that the replacement can still run the real schema
    // creation.
    const auto initialize = services.InitializeSchema;
    services.InitializeSchema = [&](TDatabase& db) {
        // At this point the database is being filled, but under another name.
        seenDuringCreation = QFileInfo::exists(DefaultDatabase());
        initialize(db);
    };
    {
        TDataBaseModule module({}, services);
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'|').toStdString();
        EXPECT_TRUE(module.Database().Connected());
        // The module must end up connected under the final name, not under the one used while the
        // schema was made.
        EXPECT_EQ(module.Database().DatabaseName(), DefaultDatabase());
    }
    EXPECT_FALSE(seenDuringCreation);
    // Just the finished file: the name used during creation must be gone too.
    EXPECT_EQ(Contents(DataFolder() + u"Data"_s), QStringList{u"/Orvan4.FDB"_s});
}

TEST_F(DataBaseModuleTest, LeftoverOfAStoppedCreationIsRemoved)
{
    QDir().mkpath(DataFolder() + u"Data"_s);
    {
        // The suffix has to match the name under which the module builds a new database; with
        // another one the test would not touch the clean-up at all.
        QFile file(DefaultDatabase() + u".creating"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, '\0'));
    }
    Answers = {idYes};
    {
        TDataBaseModule module({}, Services());
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'|').toStdString();
        // The leftover does not count as a database: the question is the same as when nothing is
        // there.
        EXPECT_EQ(Warnings, QStringList{u"データベースが存在しません。\r新規に作成しますか？"_s});
        EXPECT_TRUE(module.Database().Connected());
    }
    EXPECT_EQ(Contents(DataFolder() + u"Data"_s), QStringList{u"/Orvan4.FDB"_s});
}

TEST_F(DataBaseModuleTest, DatabaseWithoutDataVersionIsOfferedForCreation)
{
    // What a start killed by the earlier in-place creation left: tables, but no data version.
    QDir().mkpath(DataFolder() + u"Data"_s);
    {
        TDatabase unfinished;
        // Created directly under the final name, which is what makes this file look like a usable
        // database.
        unfinished.Create(DefaultDatabase());
        TTransaction tr(unfinished);
        // The table that holds the data version exists, but its row with DataID 0 does not. That
        // missing row is the sign of an unfinished creation.
        tr.ExecuteImmediate(u"CREATE TABLE \"SharePresetData\" (\"DataID\" INTEGER, \"StringData\" VARCHAR(40))"_s);
        tr.Commit();
        unfinished.Detach();
    }
    {
        TDataBaseModule refused({}, Services());   // the default answer is not Yes
        EXPECT_EQ(refused.ExitStatus(), esEndStartup);
        EXPECT_EQ(Warnings, QStringList{u"データベースの作成が完了していません。\r新規に作成しますか？"_s});
    }
    // A refusal leaves the unfinished file where it was, under its own name, and adds nothing.
    EXPECT_EQ(Contents(DataFolder() + u"Data"_s), QStringList{u"/Orvan4.FDB"_s});

    // The lists go on growing from one module to the next, so the second start needs them empty.
    Warnings.clear();
    Errors.clear();
    Answers = {idYes};
    {
        TDataBaseModule module({}, Services());
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'|').toStdString();
        ASSERT_TRUE(module.Database().Connected());
        TTransaction tr(module.Database());
        TQuery version(tr, u"SELECT \"StringData\" FROM \"SharePresetData\" WHERE \"DataID\" = 0"_s);
        ASSERT_TRUE(version.OpenFirst());
        EXPECT_EQ(version.Field(0).AsString(), ProgramVersion());
    }
    // The unfinished file is kept aside, not deleted.
    const QStringList files = Contents(DataFolder() + u"Data"_s);
    // The order is fixed by sorting: the plain name is a prefix of the other and comes first. The
    // part between prefix and suffix of the second name is left open.
    ASSERT_EQ(files.size(), 2) << files.join(u'|').toStdString();
    EXPECT_EQ(files[0], u"/Orvan4.FDB"_s);
    EXPECT_TRUE(files[1].startsWith(u"/Orvan4.FDB."_s) && files[1].endsWith(u".incomplete"_s));
}

struct TDamagedSettingsCase {
    const char* Name;
    // Written to the settings file as they are, and expected unchanged in the copy kept aside.
    QByteArray Bytes;
};

class DamagedSettings : public DataBaseModuleTest, public ::testing::WithParamInterface<TDamagedSettingsCase> {};

TEST_P(DamagedSettings, AreKeptAsideAndNothingIsChosenSilently)
{
    QDir().mkpath(DataFolder());
    {
        QFile file(IniFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().Bytes);
    }
    {
        // Not accepted: the start ends, no database is made in place of the lost one.
        TDataBaseModule module({}, Services());
        // No answer is scripted, so the question counts as not accepted, as with the refused
        // creation above.
        EXPECT_EQ(module.ExitStatus(), esEndStartup);
        ASSERT_EQ(Warnings.size(), 1);
        // The message names the file kept aside between these two parts, and that name is not
        // known beforehand; only beginning and end are compared.
        EXPECT_TRUE(Warnings[0].startsWith(u"ローカル設定ファイルが壊れています。\r"_s)) << Warnings[0].toStdString();
        EXPECT_TRUE(Warnings[0].endsWith(u"に退避しました。\r初期設定で起動しますか？"_s));
        EXPECT_EQ(Errors.size(), 1);
    }
    // Found by pattern for the same reason. Exactly one must exist: a second would mean that the
    // file was set aside twice.
    QStringList kept = QDir(DataFolder()).entryList({u"Orvan4Local.ini.*.damaged"_s}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    QFile keptFile(DataFolder() + kept[0]);
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    // Byte for byte, so that whatever can still be read from the damaged file is not lost.
    EXPECT_EQ(keptFile.readAll(), GetParam().Bytes);
    EXPECT_FALSE(QFileInfo::exists(DefaultDatabase()));
}

// The last row is readable text, broken only by the missing bracket after the section name. Damage
// must be noticed there too, or the server's database name in it would be passed over without a
// word.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSettings,
    ::testing::Values(
        // What a crash in the middle of a write leaves on some file systems.
        TDamagedSettingsCase{"NulBytes", QByteArray(512, '\0')},
        TDamagedSettingsCase{"RandomBytes", QByteArray::fromHex("8f3a00c1ffe2179b5d0aee7c")},
        TDamagedSettingsCase{"TornSection", QByteArray("[SYSTEM\nDatabaseName=server:/data/x.fdb\n")}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DataBaseModuleTest, DamagedSettingsGiveWayToTheInitialOnesWhenTheUserSaysSo)
{
    QDir().mkpath(DataFolder());
    {
        QFile file(IniFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(64, '\0'));
    }
    Answers = {idYes, idNo};   // start with the initial settings; no new database
    TDataBaseModule module({}, Services());
    // One question for each answer: the first about the damaged settings, the second about the
    // database that the initial settings name.
    ASSERT_EQ(Warnings.size(), 2);
    EXPECT_EQ(Warnings[1], u"データベースが存在しません。\r新規に作成しますか？"_s);
    EXPECT_EQ(module.DatabaseName(), DefaultDatabase());
}

TEST_F(DataBaseModuleTest, CorruptFileKeepsItsBytes)
{
    QDir().mkpath(DataFolder() + u"Data"_s);
    {
        QFile file(DefaultDatabase());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed at the end of this block, before the module opens it.
        file.write(Garbage);
    }
    {
        TDataBaseModule module({}, Services());
        ASSERT_EQ(Errors.size(), 1);
        // The database error with its codes.
        EXPECT_TRUE(Errors.front().contains(u" IBErrorCode="_s)) << Errors.front().toStdString();
    }
    QFile file(DefaultDatabase());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A failed attempt to open must neither write to the file nor put a new one in its place: it
    // may be the only copy of the data.
    EXPECT_EQ(file.readAll(), Garbage);
}

// ---- A client terminal ----

TEST_F(DataBaseModuleTest, ClientWithoutDatabaseAndNoServerEnds)
{
    // 1 is the client role, as the check of SystemType() below shows.
    WriteSetting(u"SystemType"_s, 1);
    TDataBaseModule module({}, Services());
    // Only the Shift key held while the box closes offers to become the server.
    EXPECT_EQ(Warnings, QStringList{u"データベースが見つかりません\rサーバーの起動を確認して、再度実行してください。"_s});
    EXPECT_EQ(module.ExitStatus(), esEndStartup);
    EXPECT_EQ(module.SystemType(), stClient);
    // A client makes no folder for a database of its own, unlike a fresh terminal, where the
    // folder exists even after a refusal.
    EXPECT_FALSE(QFileInfo::exists(DataFolder() + u"Data"_s));
}

TEST_F(DataBaseModuleTest, ClientBecomesServerWithShift)
{
    WriteSetting(u"SystemType"_s, 1);
    // Stands for the key held while the notice closes. Without it the start ends after the notice,
    // as in the test above.
    ShiftHeld = true;
    Answers = {idOK, idYes, idNo};   // the notice, "become the server?", "create it?"
    TDataBaseModule module({}, Services());
    // Ends the test on another count, as the lines below index the list.
    ASSERT_EQ(Warnings.size(), 3);
    EXPECT_EQ(Warnings[1], u"この端末をサーバーとして設定しますか？"_s);
    // The new role and name are stored and used at once: the missing file is offered.
    EXPECT_EQ(Warnings[2], u"データベースが存在しません。\r新規に作成しますか？"_s);
    EXPECT_EQ(module.SystemType(), stServer);
    // 2 is the server role. Role and database name are stored although the creation is refused
    // afterwards, so the next start is already that of a server.
    EXPECT_EQ(ReadSetting(u"SystemType"_s).toInt(), 2);
    EXPECT_EQ(ReadSetting(u"DatabaseName"_s).toString(), DefaultDatabase());
    EXPECT_TRUE(ReadLog().contains(u"データベースが見つからないためシステム運用形態をサーバーに変更"_s));
    // Becoming the server does not save this start: without a database it still ends.
    EXPECT_EQ(module.ExitStatus(), esEndStartup);
}

TEST_F(DataBaseModuleTest, ClientWithWrongPathOpensTheFoundServerDatabase)
{
    // Plays the part of the database on the server; it must outlive the module that attaches to
    // it.
    TTempDatabase server;
    WriteSetting(u"SystemType"_s, 1);
    // A path to nothing, so that the client has to search.
    WriteSetting(u"DatabaseName"_s, Home.path() + u"/gone/Orvan4.FDB"_s);
    TDataBaseModuleServices services = Services();
    services.SearchServer = [&server] { return server.DatabaseName(); };
    // A client never changes the schema: an empty database opens as it is.
    services.UpdateSchema = [](TDatabase&, const std::optional<QString>&) { FAIL() << "a client ran the upgrade"; };
    TDataBaseModule module({}, services);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'|').toStdString();
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_TRUE(module.Database().Connected());
    EXPECT_EQ(module.DatabaseName(), server.DatabaseName());
    // The name found is written back, so the next start goes straight to it instead of searching
    // again.
    EXPECT_EQ(ReadSetting(u"DatabaseName"_s).toString(), server.DatabaseName());
    EXPECT_EQ(module.ExitStatus(), esNothing);
}

// ---- An existing database ----

// The fully initialised database shared by the tests of this binary.
struct TTemplateDatabase : TSchemaFixture {
    using TSchemaFixture::TemplatePath;
};

class ExistingDatabaseTest : public DataBaseModuleTest {
protected:
    void SetUp() override
    {
        // The environment comes first, because the database is then placed inside it under the
        // default name. A start in these tests therefore finds a complete database and has nothing
        // to ask.
        DataBaseModuleTest::SetUp();
        PlaceDatabase(TTemplateDatabase::TemplatePath());
    }
};

TEST_F(ExistingDatabaseTest, UnusedAttendanceRowsBeforeYesterdayArePurged)
{
    {
        TDatabase db;
        db.Attach(DefaultDatabase());
        TTransaction tr(db);
        // The rows are dated from the program's own clock, the one the purge is measured against,
        // so the cases hold on any day.
        const QDate today = TClock::Today();
        // One list for both tables. They differ in name and in the column of the person's code, so
        // each row carries both.
        struct { const char* Table; const char* Code; QDate Date; bool Stamped; } rows[] = {
            {"Kintai", "CompanionCode", today.addDays(-2), false},   // purged
            {"Kintai", "CompanionCode", today.addDays(-3), true},    // kept: stamped
            {"Kintai", "CompanionCode", today.addDays(-1), false},   // kept: yesterday
            {"StaffKintai", "StaffCode", today.addDays(-5), false},  // purged
            {"StaffKintai", "StaffCode", today, false},              // kept: today
        };
        int code = 1;
        for (const auto& row : rows) {
            // Table and column names cannot be parameters in SQL, so they are put into the text;
            // the values go in as parameters.
            TQuery insert(tr, u"INSERT INTO \""_s + QString::fromLatin1(row.Table) + u"\" (\"DataDate\", \""_s
                                  + QString::fromLatin1(row.Code) + u"\", \"StartTime\") VALUES (:D, :C, :S)"_s);
            insert.Param(u"D"_s).SetDate(row.Date);
            // Runs on across all rows, so no two share a code.
            insert.Param(u"C"_s).SetInteger(code++);
            // Only a stamped row gets a start time. A row without one is what the purge regards as
            // unused.
            if (row.Stamped) insert.Param(u"S"_s).SetDateTime(QDateTime(row.Date, QTime(20, 0)));
            insert.Execute();
        }
        // The module works over its own connection and sees these rows only once they are
        // committed.
        tr.Commit();
    }
    TDataBaseModule module({}, Services());
    ASSERT_TRUE(module.Database().Connected());
    TTransaction tr(module.Database());
    TQuery kintai(tr, u"SELECT COUNT(*) FROM \"Kintai\""_s);
    ASSERT_TRUE(kintai.OpenFirst());
    // Of the three rows one goes: the unstamped one of two days ago. The row of three days ago is
    // older but stamped.
    EXPECT_EQ(kintai.Field(0).AsInteger(), 2);
    TQuery staff(tr, u"SELECT COUNT(*) FROM \"StaffKintai\""_s);
    ASSERT_TRUE(staff.OpenFirst());
    EXPECT_EQ(staff.Field(0).AsInteger(), 1);
    tr.Commit();
}

// The purge looks before it writes: an old row in the second table alone is found all the same.
TEST_F(ExistingDatabaseTest, AnUnusedStaffRowAloneIsPurgedToo)
{
    {
        TDatabase db;
        db.Attach(DefaultDatabase());
        TTransaction tr(db);
        TQuery insert(tr, u"INSERT INTO \"StaffKintai\" (\"DataDate\", \"StaffCode\") VALUES (:D, 1)"_s);
        // Two days back is the latest date that lies before yesterday, so this is the edge of the
        // purge.
        insert.Param(u"D"_s).SetDate(TClock::Today().addDays(-2));
        insert.Execute();
        tr.Commit();
    }
    TDataBaseModule module({}, Services());
    ASSERT_TRUE(module.Database().Connected());
    TTransaction tr(module.Database());
    TQuery staff(tr, u"SELECT COUNT(*) FROM \"StaffKintai\""_s);
    ASSERT_TRUE(staff.OpenFirst());
    EXPECT_EQ(staff.Field(0).AsInteger(), 0);
    tr.Commit();
}

// A killed terminal left a receipt of member 7 without the member's point log (what the
// engine's sweep over the killed work's traces did): the next start says so and finds it.
TEST_F(ExistingDatabaseTest, AStartAfterAnUncleanEndSaysSoAndChecksTheFigures)
{
    const QString marker = DataFolder() + u"Orvan4.run"_s;
    // Keeps the marker's contents from the running module, to put them back after it has ended.
    QByteArray left;
    qint64 receipt = 0;
    {
        TDataBaseModule module({}, Services());
        ASSERT_TRUE(QFileInfo::exists(marker));
        TTransaction tr(module.Database());
        TQuery member(tr, u"INSERT INTO \"Member\" (\"StoreNo\", \"MemberNo\", \"Name\", \"MemberClass\") "
                          "VALUES (0, 7, '山田', 1)"_s);
        member.Execute();
        // Written with ReceiptNo 0; RETURNING gives the number the row ended up with, and the log
        // line must name that one. The sale belongs to member 7, but no point record is written
        // with it, and this is the gap the check has to find.
        TQuery sale(tr, u"INSERT INTO \"Uriage\" (\"ReceiptNo\", \"CheckInTime\", \"CheckOutTime\", \"Rptr\", "
                        "\"Person\", \"MemberNo\", \"Azukari\") VALUES (0, :In, :Out, 0, 1, 7, 0) RETURNING \"ReceiptNo\""_s);
        sale.Param(u"In"_s).SetDateTime(TClock::Now().addSecs(-3600));
        sale.Param(u"Out"_s).SetDateTime(TClock::Now());
        sale.Execute();
        receipt = sale.Field(0).AsInteger();
        tr.Commit();
        QFile file(marker);
        // Read while the module still lives, because its orderly end removes the file.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        left = file.readAll();
    }
    EXPECT_FALSE(QFileInfo::exists(marker));   // an orderly end takes it away
    // The first run found no marker, so it must not report an unclean end.
    EXPECT_FALSE(ReadLog().contains(u"前回は正常に終了していません"_s));

    // The run was killed: its marker stayed behind.
    QFile file(marker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The same contents as a real run writes, so the next start sees what a killed one leaves.
    file.write(left);
    // Closed before the start below, which has to read the full contents.
    file.close();
    TDataBaseModule again({}, Services());
    const QString log = ReadLog();
    EXPECT_TRUE(log.contains(u"前回は正常に終了していません"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"伝票番号%1（会員番号7）のポイント記録がありません"_s.arg(receipt))) << log.toStdString();
    ASSERT_EQ(Warnings.size(), 1);
    // Only the beginning is compared; what the check found follows it.
    EXPECT_TRUE(Warnings[0].startsWith(u"前回は正常に終了していません。\r点検で不整合が"_s)) << Warnings[0].toStdString();
}

TEST_F(ExistingDatabaseTest, UpgradeRunsOnEveryRoleButClient)
{
    for (const int role : {stStandAlone, stServer, stPantry, stClient}) {
        WriteSetting(u"SystemType"_s, role);
        // Written in each round, so every role starts on the same existing database and differs
        // only in the role.
        WriteSetting(u"DatabaseName"_s, DefaultDatabase());
        int upgrades = 0;
        TDataBaseModuleServices services = Services();
        // Counts the calls instead of upgrading, so the database stays the same for the next role.
        services.UpdateSchema = [&upgrades](TDatabase&, const std::optional<QString>&) { ++upgrades; };
        TDataBaseModule module({}, services);
        EXPECT_EQ(upgrades, role == stClient ? 0 : 1) << "role " << role;
    }
}

struct TShutdownCase {
    const char* Name;
    QStringList Arguments;
    // Set by hand once the start has succeeded; the module acts on it when it is destroyed.
    quint8 ExitStatus;
    bool DoBackup;
    QStringList Power;
};

class ShutdownTest : public ExistingDatabaseTest, public ::testing::WithParamInterface<TShutdownCase> {};

TEST_P(ShutdownTest, BackupAndPowerByExitStatus)
{
    const TShutdownCase& c = GetParam();
    int backups = 0;
    bool closedBeforeBackup = false;
    TDataBaseModuleServices services = Services();
    services.Backup = [&] {
        ++backups;
        // Runs inside the module's destructor and still reaches the module through the global
        // accessor, so that must stay valid until the backup is done. The connection must be
        // closed by then.
        closedBeforeBackup = !DataBaseModule().Database().Connected();
    };
    {
        TDataBaseModule module(c.Arguments, services);
        // A start that ended would skip backup and power, and the rows expecting neither would
        // pass for the wrong reason.
        ASSERT_EQ(module.ExitStatus(), esNothing);
        module.SetExitStatus(c.ExitStatus);
        module.SetDoBackup(c.DoBackup);
    }
    EXPECT_EQ(backups, c.DoBackup ? 1 : 0);
    // The flag is set only in the hook, so without a backup it says nothing.
    if (c.DoBackup) {
        EXPECT_TRUE(closedBeforeBackup);
    }
    EXPECT_EQ(PowerRequests, c.Power);
}

// Backup and power are decided separately: a pause backs up without a power request, and the end
// of business does both.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShutdownTest,
    ::testing::Values(
        TShutdownCase{"Pause", {}, esNothing, true, {}},
        TShutdownCase{"EndOfBusiness", {}, esPowerOff, true, {u"poweroff"_s}},
        // A back-office terminal and a test start never power off.
        TShutdownCase{"BackOffice", {u"BACK"_s}, esPowerOff, false, {}},
        TShutdownCase{"TestStart", {u"TEST"_s}, esPowerOff, false, {}},
        // A server told to shut down restarts.
        TShutdownCase{"Restart", {}, esRestart, false, {u"reboot"_s}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ExistingDatabaseTest, SettingPropertiesStoreTheirOwnItems)
{
    TDataBaseModule module({}, Services());
    // Reads the item by its section and key instead of through the module's getter, so a getter
    // and setter that agree on a wrong key are still noticed.
    const auto stored = [this](const QString& sectionAndKey) {
        return QSettings(IniFile(), QSettings::IniFormat).value(sectionAndKey).toString();
    };
    // The report options, each under its own section and key ("WithSalseB" uses the item "WithSalesB").
    struct TOption {
        QString SectionAndKey;
        // Pointers to the getter and setter let one loop run the same check on every option.
        bool (TDataBaseModule::*Get)() const;
        void (TDataBaseModule::*Set)(bool);
    };
    const TOption options[] = {
        {u"女子ランク集計/B指名を売上から除外"_s, &TDataBaseModule::WithoutBNominate, &TDataBaseModule::SetWithoutBNominate},
        {u"キャスト成績CSV出力/B売上を含める"_s, &TDataBaseModule::WithSalseB, &TDataBaseModule::SetWithSalseB},
        {u"キャスト成績CSV出力/割引金額を集計する"_s, &TDataBaseModule::SumDiscount, &TDataBaseModule::SetSumDiscount},
        {u"キャスト成績CSV出力/諸事を表示する"_s, &TDataBaseModule::DisplayShoji, &TDataBaseModule::SetDisplayShoji},
        {u"キャスト成績CSV出力/時給を表示する"_s, &TDataBaseModule::DisplayHourlyWage, &TDataBaseModule::SetDisplayHourlyWage},
    };
    for (const TOption& option : options) {
        // Earlier options are already on at this point. If two shared one item, the later one
        // would not be off here.
        EXPECT_FALSE((module.*option.Get)()) << option.SectionAndKey.toStdString();   // default "False"
        (module.*option.Set)(true);
        EXPECT_TRUE((module.*option.Get)()) << option.SectionAndKey.toStdString();
        EXPECT_EQ(stored(option.SectionAndKey), u"1"_s) << option.SectionAndKey.toStdString();
    }
    // The count when the settings file has no such item.
    EXPECT_EQ(module.OrderPaperCount(), 5);
    module.SetOrderPaperCount(2);
    EXPECT_EQ(module.OrderPaperCount(), 2);
    EXPECT_EQ(stored(u"オーダー用紙/印刷枚数"_s), u"2"_s);

    // The connection settings keep the field and write the item of the same name.
    module.SetSystemType(stPantry);
    module.SetStyleName(u"Auric"_s);
    module.SetBackupPath(u"/srv/orvan/backup/"_s);
    EXPECT_EQ(module.SystemType(), stPantry);
    EXPECT_EQ(module.StyleName(), u"Auric"_s);
    EXPECT_EQ(module.BackupPath(), u"/srv/orvan/backup/"_s);
    // The role is stored as its number, 3 for the pantry.
    EXPECT_EQ(ReadSetting(u"SystemType"_s).toString(), u"3"_s);
    EXPECT_EQ(ReadSetting(u"StyleName"_s).toString(), u"Auric"_s);
    EXPECT_EQ(ReadSetting(u"BackupPath"_s).toString(), u"/srv/orvan/backup/"_s);
}

TEST_F(ExistingDatabaseTest, RefusedPowerOffLeavesTheReasonInTheLog)
{
    // Makes the power request fail with this reason.
    PowerRefusal = u"systemctl poweroff could not be started"_s;
    QString logFile;
    {
        TDataBaseModule module({}, Services());
        ASSERT_EQ(module.ExitStatus(), esNothing);
        module.SetExitStatus(esPowerOff);
        // Remembered while the module lives; the line looked for is written only when it ends.
        logFile = OperationLog().LogFileName();
    }
    // The request was made all the same; the refusal came as its answer.
    EXPECT_EQ(PowerRequests, QStringList{u"poweroff"_s});
    QFile file(logFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The space before and the line break after show that the reason closes its log line
    // unshortened.
    EXPECT_TRUE(FromShiftJis(file.readAll()).contains(u" systemctl poweroff could not be started\r\n"_s));
}

TEST_F(ExistingDatabaseTest, OldBackupsAndLogsArePurgedAtStart)
{
    // By default the backups go to "Backup/" in the data folder.
    const QString backups = DataFolder() + u"Backup/"_s;
    ASSERT_TRUE(QDir().mkpath(backups));
    const QDateTime now = TClock::Now();
    // Makes an empty file with a chosen age. The time can be set only while the file is open.
    const auto touch = [](const QString& path, const QDateTime& written) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    };
    // Both names carry dates from 2020, so only the file's modification time can tell them apart:
    // 20 days is too old, 3 days is not.
    touch(backups + u"Backup202001010000.fbk"_s, now.addDays(-20));
    touch(backups + u"Backup202001020000.fbk"_s, now.addDays(-3));
    // Logs are kept longer than backups: seven months is too old, five is not. Here too the age
    // comes from the file time.
    touch(DataFolder() + u"MSG_0101.LOG"_s, now.addMonths(-7));
    touch(DataFolder() + u"MSG_0102.LOG"_s, now.addMonths(-5));
    TDataBaseModule module({}, Services());
    EXPECT_EQ(module.BackupPath(), backups);
    EXPECT_EQ(QDir(backups).entryList({u"*.fbk"_s}), QStringList{u"Backup202001020000.fbk"_s});
    EXPECT_FALSE(QFileInfo::exists(DataFolder() + u"MSG_0101.LOG"_s));
    EXPECT_TRUE(QFileInfo::exists(DataFolder() + u"MSG_0102.LOG"_s));
}

TEST_F(ExistingDatabaseTest, UnusableBackupFolderIsReplacedAndTheLogSaysWhere)
{
    // A drive-letter folder of an older settings file is no folder here: the backups go to the
    // data folder's "Backup/", and the day's log names both.
    WriteSetting(u"BackupPath"_s, u"C:\\Orvan Backup\\"_s);
    QString logFile;
    {
        TDataBaseModule module({}, Services());
        ASSERT_EQ(module.ExitStatus(), esNothing);
        EXPECT_EQ(module.BackupPath(), DataFolder() + u"Backup/"_s);
        logFile = OperationLog().LogFileName();
    }
    // The replacement folder is not only named but made, so that the backup at exit has somewhere
    // to go.
    EXPECT_TRUE(QFileInfo(DataFolder() + u"Backup/"_s).isDir());
    QFile file(logFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(FromShiftJis(file.readAll()).contains(u"バックアップフォルダ C:\\Orvan Backup\\ は使えないため "_s + DataFolder()
                                                      + u"Backup/ に保存します"_s));
}

TEST_F(ExistingDatabaseTest, MarkedBackupIsWrittenAtExit)
{
    {
        TDataBaseModule module({u"TEST"_s}, Services());
        ASSERT_EQ(module.ExitStatus(), esNothing);
        // A backup happens only when marked. The Backup hook is left as Services() gives it, so a
        // file is really written.
        module.SetDoBackup(true);
    }
    const QStringList files = QDir(DataFolder() + u"Backup/"_s).entryList({u"Backup*.fbk"_s});
    ASSERT_EQ(files.size(), 1);
    // An empty file under the right name would not be a backup.
    EXPECT_GT(QFileInfo(DataFolder() + u"Backup/"_s + files.front()).size(), 0);
}

// The end of business with a backup folder that has no room left: the box says why, the PC
// powers off all the same, and the next start tells staff, with the last backup that succeeded,
// until one succeeds again.
TEST_F(ExistingDatabaseTest, ABackupThatFailsAtTheEndOfBusinessIsToldThenAndAtTheNextStart)
{
    // A file system of its own, too small for the backup, so the failure is a genuine lack of
    // space.
    TSmallFileSystem full(64);
    // Such a file system cannot be set up everywhere; the test is then skipped with the reason,
    // not failed.
    if (!full.Ready()) GTEST_SKIP() << full.Error().toStdString();
    // One whole run: start, mark the backup, power off. The module ends inside the inner lambda,
    // so a box shown by its destructor is caught too.
    const auto endOfBusiness = [&](const QDateTime& at) {
        // The fixed time appears in the backup's file name and in the messages, so both can be
        // compared exactly: 02:10 on 6 August gives Backup202608060210.fbk.
        TClock::Pin(at);
        QStringList boxes = CatchMessageBoxes([&] {
            TDataBaseModule module({}, Services());
            ASSERT_EQ(module.ExitStatus(), esNothing);
            module.SetDoBackup(true);
            module.SetExitStatus(esPowerOff);
        });
        // Reached even if the ASSERT above fails, since that leaves only the inner lambda. A clock
        // left pinned would carry over into later tests.
        TClock::Release();
        return boxes;
    };
    EXPECT_TRUE(endOfBusiness(QDateTime(QDate(2026, 8, 5), QTime(2, 30))).isEmpty());
    // Changed only after one good backup, so there is a last success for the later message to
    // name.
    WriteSetting(u"BackupPath"_s, full.Path());
    const QStringList boxes = endOfBusiness(QDateTime(QDate(2026, 8, 6), QTime(2, 10)));
    EXPECT_EQ(boxes, QStringList{u"バックアップできませんでした：ディスクの空き容量が足りません\nバックアップ先 "_s + full.Path()
                                 + u"/Backup202608060210.fbk"_s});
    // One request for each run so far: the failed backup did not hold back the second.
    EXPECT_EQ(PowerRequests, (QStringList{u"poweroff"_s, u"poweroff"_s}));
    // The failure at exit came as a message box; the list of the start-up's questions stays empty
    // until the next start.
    ASSERT_TRUE(Warnings.isEmpty()) << Warnings.join(u'|').toStdString();

    WriteSetting(u"BackupPath"_s, DataFolder() + u"Backup/"_s);
    EXPECT_TRUE(endOfBusiness(QDateTime(QDate(2026, 8, 6), QTime(20, 0))).isEmpty());
    // Shown at the start of the third run, before its own backup succeeds. It gives the time of
    // the failure, the reason and the time of the last good backup.
    EXPECT_EQ(Warnings, QStringList{u"前回のバックアップができませんでした（2026/08/06 02:10）\r"
                                    u"ディスクの空き容量が足りません\r最後に成功したバックアップ：2026/08/05 02:30"_s});
    Warnings.clear();
    // Quiet again, because the third run's backup succeeded.
    TDataBaseModule next({}, Services());
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join(u'|').toStdString();
}

TEST_F(ExistingDatabaseTest, NothingAtExitAfterDontStartup)
{
    int backups = 0;
    TDataBaseModuleServices services = Services();
    services.Backup = [&backups] { ++backups; };
    {
        TDataBaseModule module({}, services);
        module.SetDoBackup(true);
        module.SetExitStatus(esPowerOff);
        // Set last, and it outweighs the backup and the power-off asked for just before.
        module.SetDontStartup();   // the program is being replaced
    }
    EXPECT_EQ(backups, 0);
    EXPECT_TRUE(PowerRequests.isEmpty());
}

TEST_F(ExistingDatabaseTest, UnknownWordsAreLogged)
{
    TDataBaseModule module({u"ORDER"_s, u"--verbose"_s}, Services());
    // The unknown word does not disturb the mode chosen by the word before it.
    EXPECT_EQ(module.TerminalMode(), tmOrder);
    EXPECT_TRUE(ReadLog().contains(u"起動パラメータを無視しました --verbose"_s));
}

TEST_F(ExistingDatabaseTest, UpdateOfTheStartLogsItsRepairs)
{
    // A history row keyed past its sequence, as a restored older copy can leave it.
    {
        TDatabase db;
        db.Attach(DefaultDatabase());
        TTransaction tr(db);
        // The key is given outright, so the sequence does not move along with it and would later
        // hand out 40 a second time. The update at start has to bring it forward.
        tr.ExecuteImmediate(u"INSERT INTO \"Kadou\" (\"SerialNo\", \"DateTime\", \"Rptr\", \"ActionCode\") "
                            u"VALUES (40, CURRENT_TIMESTAMP, 0, 1)"_s);
        tr.Commit();
    }
    TDataBaseModule module({}, Services());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'|').toStdString();
    EXPECT_TRUE(ReadLog().contains(u"\"KadouSequence\"の値を修正"_s)) << ReadLog().toStdString();
}

// ---- A server with the club's own password ----

// The club's server as scripts/setup-server leaves it: SYSDBA has the site's own password and
// the wire is encrypted. Each terminal holds the password in its settings file.
class SitePasswordTest : public ExistingDatabaseTest {
protected:
    // One server object serves all tests of this class. It is only made here and started by the
    // first SetUp.
    static void SetUpTestSuite() { Server = std::make_unique<TFirebirdServer>(SitePassword); }
    static void TearDownTestSuite() { Server.reset(); }
    void SetUp() override
    {
        ExistingDatabaseTest::SetUp();
        // Starts the server once and uses it again afterwards. If it cannot start, the ASSERT
        // fails SetUp and the test body is not run.
        ASSERT_TRUE(Server->Running() || Server->Start()) << Server->Error().toStdString();
        // As a client the terminal leaves the schema alone, so these tests are about attaching
        // only.
        WriteSetting(u"SystemType"_s, int(stClient));
        // Reaches the file through this server, which checks the password, and not by its bare
        // path.
        WriteSetting(u"DatabaseName"_s, Server->ConnectionString(DefaultDatabase()));
    }

    static inline const QString SitePassword = u"Ks7-vR2.pQ9x"_s;
    static std::unique_ptr<TFirebirdServer> Server;
};

// A static member that is not inline needs this one definition outside the class.
std::unique_ptr<TFirebirdServer> SitePasswordTest::Server;

TEST_F(SitePasswordTest, ATerminalWithTheSitePasswordAttachesAndBacksUpAndRestoresWithIt)
{
    WriteSetting(u"SitePassword"_s, SitePassword);
    // Opened to group and others on purpose, so the check below shows that the start itself closes
    // it again.
    QFile::setPermissions(IniFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    TDataBaseModule module({u"TEST"_s}, Services());
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join(u'|').toStdString();
    ASSERT_TRUE(module.Database().Connected());
    EXPECT_EQ(module.SitePassword(), SitePassword);
    // The password opens every sale: its file is for this terminal's user alone, also after the
    // program wrote a setting into it.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // Masks out the owner's rights; nothing may remain for anyone else.
    EXPECT_EQ(QFile::permissions(IniFile()) & others, QFile::Permissions());
    // Writing a setting can put a new file in place of the old one, with rights of its own, so
    // they are checked again.
    module.SetStyleName(u"Auric"_s);
    EXPECT_EQ(QFile::permissions(IniFile()) & others, QFile::Permissions());

    // Backup and restore go through the server's services, with the same password.
    const TBackupLocations where{module.DatabaseName(), module.BackupPath(), module.MyPath()};
    // The restore replaces the database the module is attached to, so the module lets go of it
    // first. The paths were taken before this.
    module.Database().Detach();
    TBackupService backup(where);
    // The restore below needs the name of this backup, so the test ends here when there is none.
    ASSERT_TRUE(backup.Backup(btNormal)) << backup.ErrorText().toStdString();
    TRestoreService restore(where);
    // Takes the bare file name; the folder comes from the locations given to the service.
    EXPECT_EQ(restore.Restore(QFileInfo(backup.LastBackupFileName()).fileName()), rrDone) << restore.ErrorText().toStdString();
    // The restored database must open with the same password as before.
    module.Database().Attach(module.DatabaseName());
    EXPECT_TRUE(module.Database().Connected());
}

// The fixed password of the older set-up, or a wrong one: the server turns the terminal away
// and staff read why in the system's words, not the engine's.
TEST_F(SitePasswordTest, ATerminalWithAnotherPasswordIsRefusedInTheSystemsWords)
{
    for (const QString& password : {QString(), u"Ks7-vR2.pQ9y"_s}) {
        WriteSetting(u"SitePassword"_s, password);
        // Each round makes a module of its own and expects exactly one message.
        Errors.clear();
        TDataBaseModule module({u"TEST"_s}, Services());
        // The whole list is compared, so the engine's error may not appear beside the program's
        // own text.
        EXPECT_EQ(Errors, QStringList{WrongPasswordText}) << password.toStdString();
        EXPECT_EQ(module.ExitStatus(), esEndStartup);
        EXPECT_FALSE(module.Database().Connected());
    }
}

} // namespace
