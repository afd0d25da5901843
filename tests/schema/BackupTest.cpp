// Backup file names, the purge of old backups, backup and restore through the services.
#include "app/BackupRecord.h"
#include "schema/Backup.h"
#include "support/FirebirdServer.h"
#include "support/SchemaFixture.h"
#include "support/SmallFileSystem.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(BackupNames, EveryKindHasItsFileAndLog)
{
    // The data folder ends in a slash and the backup folder does not. The expected names show
    // exactly one slash in both cases.
    const TBackupService service({u"/data/Orvan4.FDB"_s, u"/backup"_s, u"/home/u/Orvan4/"_s});
    // The 41 seconds are there to be dropped: 23:59:41 becomes 2359 in the name and is not rounded
    // up to the next day.
    const QDateTime at(QDate(2025, 3, 7), QTime(23, 59, 41));
    struct TCase {
        TBackupType Type;
        QString File;
        QString Log;
    };
    // btSend is the exception among the kinds: its file goes to the data folder and carries no
    // time, so each run overwrites the last one. Its log keeps the time like the others.
    const TCase cases[] = {
        {btNormal, u"/backup/Backup202503072359.fbk"_s, u"/home/u/Orvan4/Backup202503072359.log"_s},
        {btRestore, u"/backup/BeforeRestoreBackup202503072359.fbk"_s, u"/home/u/Orvan4/BeforeRestoreBackup202503072359.log"_s},
        {btClear, u"/backup/BeforeClearBackup202503072359.fbk"_s, u"/home/u/Orvan4/BeforeClearBackup202503072359.log"_s},
        {btSend, u"/home/u/Orvan4/SendData.fbk"_s, u"/home/u/Orvan4/SendData202503072359.log"_s},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(service.BackupFileName(c.Type, at), c.File);
        EXPECT_EQ(service.LogFileName(c.Type, at), c.Log);
    }
    // A folder written with its trailing delimiter gives the same names.
    EXPECT_EQ(TBackupService({u"x"_s, u"/backup/"_s, u"/d/"_s}).BackupFileName(btNormal, at),
              u"/backup/Backup202503072359.fbk"_s);
}

// One terminal's situation and the database name a restore has to use there. Broadcast stands for
// the network: an empty list means there is none. NetworkLost is expected to be true just where a
// server has to fall back to its own file.
struct TTargetCase {
    const char* Name;
    bool Server;
    QString DatabaseName;
    QStringList Broadcast;
    QString Expected;
    bool NetworkLost;
};

class RestoreTargetTest : public ::testing::TestWithParam<TTargetCase> {};

TEST_P(RestoreTargetTest, ServerWithoutNetworkRestoresItsOwnFileStandAlone)
{
    const TTargetCase& c = GetParam();
    // The network state is passed in as a list, so the cases do not depend on the network of the
    // machine that runs the test.
    const TRestoreTarget target = RestoreTarget(c.Server, c.DatabaseName, c.Broadcast);
    EXPECT_EQ(target.DatabaseName, c.Expected);
    EXPECT_EQ(target.NetworkLost, c.NetworkLost);
}

// One broadcast address is enough to count as being on a network.
const QStringList Lan{u"192.168.1.255"_s};

INSTANTIATE_TEST_SUITE_P(
    Terminals, RestoreTargetTest,
    ::testing::Values(
        // a server on its network goes through the server, by the name it works with
        TTargetCase{"ServerOnItsNetwork", true, u"192.168.1.10:/var/lib/orvan4/Orvan4.FDB"_s, Lan,
                    u"192.168.1.10:/var/lib/orvan4/Orvan4.FDB"_s, false},
        // without a network the host is out of reach: the path on this machine, stand-alone
        TTargetCase{"ServerWithoutNetwork", true, u"192.168.1.10:/var/lib/orvan4/Orvan4.FDB"_s, {},
                    u"/var/lib/orvan4/Orvan4.FDB"_s, true},
        TTargetCase{"ServerWithPortWithoutNetwork", true, u"127.0.0.1/3051:/srv/Orvan4.FDB"_s, {},
                    u"/srv/Orvan4.FDB"_s, true},
        TTargetCase{"ServerOnALocalFileWithoutNetwork", true, u"/home/u/Orvan4.FDB"_s, {}, u"/home/u/Orvan4.FDB"_s, true},
        // only a server switches: a client has no file of its own to fall back on
        TTargetCase{"ClientWithoutNetwork", false, u"192.168.1.10:/var/lib/orvan4/Orvan4.FDB"_s, {},
                    u"192.168.1.10:/var/lib/orvan4/Orvan4.FDB"_s, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// The backup window's lines: the steps and each table's data in Japanese, the detail of single
// objects left to the log file, a line of an unknown form (an error) shown as it came.
TEST(BackupLines, StepsInJapaneseDetailHiddenUnknownAsItCame)
{
    // Lines arrive with gbak's prefix, indentation and trailing blank, and the shown text has none
    // of these. An empty shown text means the line is hidden. Indentation does not decide that:
    // the indented "writing data for table Uriage" is shown, while "writing constraint INTEG_12"
    // is hidden without any indent. Values such as table names, record counts and byte counts are
    // carried over into the Japanese text.
    const struct {
        const char* line;
        const char* shown;
    } cases[] = {
        {"gbak:readied database /d/Orvan4.FDB for backup ", "データベース /d/Orvan4.FDB のバックアップを始めます"},
        {"gbak:creating file /b/Backup202612160100.fbk ", "ファイル /b/Backup202612160100.fbk を作成しています"},
        {"gbak:starting transaction ", "トランザクションを開始しました"},
        {"gbak:database /d/Orvan4.FDB has a page size of 8192 bytes. ", "ページサイズ 8192 バイト"},
        {"gbak:writing domains ", "ドメインを書き出しています"},
        {"gbak:    writing domain RDB$1 ", ""},
        {"gbak:writing tables ", "テーブルを書き出しています"},
        {"gbak:    writing table Uriage ", ""},
        {"gbak:         writing column ReceiptNo ", ""},
        {"gbak:    writing data for table Uriage ", "テーブル Uriage のデータを書き出しています"},
        {"gbak:120 records written ", "120 件書き出しました"},
        {"gbak:writing parameter Price for stored procedure P ", ""},
        {"gbak:    writing privilege for user SYSDBA ", ""},
        {"gbak:writing constraint INTEG_12 ", ""},
        {"gbak:writing trigger messages ", "トリガーのメッセージを書き出しています"},
        {"gbak:writing SQL roles ", "ロールを書き出しています"},
        {"gbak:closing file, committing, and finishing. 1067520 bytes written ",
         "ファイルを閉じました（1067520 バイト）"},
        {"gbak: ERROR:cannot open backup file /b/x.fbk", "gbak: ERROR:cannot open backup file /b/x.fbk"},
        {"バックアップ先 /b/Backup202612160100.fbk", "バックアップ先 /b/Backup202612160100.fbk"},
    };
    // The texts are UTF-8 bytes in plain char strings, so both sides go through fromUtf8. The
    // original line is printed on failure, because a hidden line would otherwise show up only as
    // an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(BackupLineOnScreen(QString::fromUtf8(c.line)), QString::fromUtf8(c.shown)) << c.line;
}

TEST(BackupPurge, DeletesBackupsOlderThanMidnightFifteenDaysAgo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct TCase {
        const char* Name;
        QDateTime Written;
        bool Deleted;
    };
    // Today is 20 March 2025 in this test, so the limit is 5 March at 00:00. A file from 4 March
    // 23:59:59 goes, one from exactly 5 March 00:00 stays. The suffix is matched without regard to
    // case (.FBK goes too), and the log stays although it is the oldest of all.
    const TCase cases[] = {
        {"Backup202503042300.fbk", QDateTime(QDate(2025, 3, 4), QTime(23, 0)), true},
        {"Backup202503042359.FBK", QDateTime(QDate(2025, 3, 4), QTime(23, 59, 59)), true},
        {"Backup202503050000.fbk", QDateTime(QDate(2025, 3, 5), QTime(0, 0)), false},
        {"Backup202503051000.fbk", QDateTime(QDate(2025, 3, 5), QTime(10, 0)), false},
        {"Backup202503191000.fbk", QDateTime(QDate(2025, 3, 19), QTime(10, 0)), false},
        {"Backup202501010000.log", QDateTime(QDate(2025, 1, 1), QTime(0, 0)), false},
    };
    // The age is set as the file's modification time, since a freshly created file would otherwise
    // count as written now and nothing would be old enough to delete.
    for (const TCase& c : cases) {
        QFile file(folder.filePath(QString::fromLatin1(c.Name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.flush();  // a later flush would stamp the file again
        ASSERT_TRUE(file.setFileTime(c.Written, QFileDevice::FileModificationTime));
    }
    // The current date is a parameter, which keeps the limit fixed no matter when the test runs.
    const QStringList deleted = DeleteOldBackups(folder.path(), QDate(2025, 3, 20));
    for (const TCase& c : cases) {
        // The returned list holds bare file names without the folder. Both the list and the disk
        // are checked, so a file reported but not removed, or removed but not reported, fails
        // here.
        EXPECT_EQ(deleted.contains(QString::fromLatin1(c.Name)), c.Deleted) << c.Name;
        EXPECT_NE(QFile::exists(folder.filePath(QString::fromLatin1(c.Name))), c.Deleted) << c.Name;
    }
}

// Runs real backups and restores on the fixture's database. The name stored under DataID 43 serves
// as a marker that tells which state of the data the file holds. Each test detaches the database
// before a service works on it and attaches again to read the marker.
class BackupRestoreTest : public TSchemaFixture {
protected:
    // The base class comes first, because the folders are made below its temporary folder. The
    // backup and data folders are kept apart so that a test can tell which of them a file went to.
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        QDir(TempFolder()).mkpath(u"backup"_s);
        QDir(TempFolder()).mkpath(u"data"_s);
        FLocations = {DatabasePath(), TempFolder() + u"/backup"_s, TempFolder() + u"/data/"_s};
    }

    // The change has to be committed before Detach(), otherwise the backup would not contain it.
    void SetTenpoName(const QString& name)
    {
        TTransaction tr(Db());
        TQuery q(tr, uR"(UPDATE "SharePresetData" SET "StringData"=:N WHERE "DataID"=43)"_s);
        q.Param(u"N"_s).SetString(name);
        q.Execute();
        tr.Commit();
    }

    QString TenpoName()
    {
        TTransaction tr(Db());
        TQuery q(tr, uR"(SELECT "StringData" FROM "SharePresetData" WHERE "DataID"=43)"_s);
        q.OpenFirst();
        return q.Field(0).AsString();
    }

    // QDir sorts by name unless told otherwise, so callers can compare the result with a list in
    // name order.
    QStringList DataFiles(const QString& pattern) const
    {
        return QDir(FLocations.DataFolder).entryList({pattern}, QDir::Files);
    }

    // The data folder is stored with its trailing slash and the backup folder without. That is why
    // the tests append a file name directly to the one and put a slash before it for the other.
    TBackupLocations FLocations;
};

// Follows the marker through three states: Ａ is backed up, Ｂ is written over it, and restoring the
// backup brings Ａ back. The safety backup taken during that restore then brings back Ｂ.
TEST_F(BackupRestoreTest, RestoreBringsBackTheBackedUpData)
{
    SetTenpoName(u"店舗Ａ"_s);
    Db().Detach();
    TBackupService backup(FLocations);
    QStringList lines;
    // Fixed times make the file names predictable, here Backup202503072359.fbk and the log of the
    // same name.
    const QDateTime at(QDate(2025, 3, 7), QTime(23, 59));
    ASSERT_TRUE(backup.Backup(btNormal, [&](const QString& line) { lines << line; }, at)) << backup.ErrorText().toStdString();
    EXPECT_EQ(backup.LastBackupFileName(), FLocations.BackupFolder + u"/Backup202503072359.fbk"_s);
    EXPECT_TRUE(QFileInfo(backup.LastBackupFileName()).size() > 0);
    EXPECT_FALSE(lines.isEmpty());
    EXPECT_TRUE(QFile::exists(FLocations.DataFolder + u"Backup202503072359.log"_s));

    // The name is changed after the backup, so that a restore which did nothing would leave Ｂ and
    // be noticed.
    Db().Attach(DatabasePath());
    SetTenpoName(u"店舗Ｂ"_s);
    Db().Detach();

    TRestoreService restore(FLocations);
    // The backup is named without its folder, since the service looks in the backup folder. The
    // given time, 09:30, names the safety backup.
    const TRestoreResult result = restore.Restore(u"Backup202503072359.fbk"_s, {}, QDateTime(QDate(2025, 3, 8), QTime(9, 30)));
    ASSERT_EQ(result, rrDone) << restore.ErrorText().toStdString();
    // The safety backup holds the state before the restore; the live file stayed aside as .bak.
    EXPECT_EQ(restore.SafetyBackupFileName(), FLocations.BackupFolder + u"/BeforeRestoreBackup202503080930.fbk"_s);
    EXPECT_TRUE(QFile::exists(restore.SafetyBackupFileName()));
    EXPECT_TRUE(QFile::exists(DatabasePath() + u".bak"_s));
    EXPECT_EQ(DataFiles(u"Restore*.log"_s).size(), 1);

    Db().Attach(DatabasePath());
    EXPECT_EQ(TenpoName(), u"店舗Ａ"_s);

    // The safety backup restores the state the restore replaced; the old .bak is replaced.
    Db().Detach();
    // Ten minutes later, so the new safety backup is named with 0940. At 09:30 it would take the
    // name of the very file being restored, because names are exact only to the minute.
    TRestoreService back(FLocations);
    ASSERT_EQ(back.Restore(u"BeforeRestoreBackup202503080930.fbk"_s, {}, QDateTime(QDate(2025, 3, 8), QTime(9, 40))), rrDone)
        << back.ErrorText().toStdString();
    Db().Attach(DatabasePath());
    EXPECT_EQ(TenpoName(), u"店舗Ｂ"_s);
}

// The sales-data mail takes the same file every time; each run keeps its own log.
TEST_F(BackupRestoreTest, SendBackupsOverwriteOneFileAndLogEachRun)
{
    Db().Detach();
    TBackupService backup(FLocations);
    // The runs are one minute apart because the log name ends in the minute; two runs within the
    // same minute would share one log name.
    for (const QTime time : {QTime(8, 0), QTime(8, 1)})
        ASSERT_TRUE(backup.Backup(btSend, {}, QDateTime(QDate(2025, 3, 7), time))) << backup.ErrorText().toStdString();
    EXPECT_EQ(backup.LastBackupFileName(), FLocations.DataFolder + u"SendData.fbk"_s);
    EXPECT_EQ(DataFiles(u"*.fbk"_s), QStringList{u"SendData.fbk"_s});
    EXPECT_EQ(DataFiles(u"SendData*.log"_s), (QStringList{u"SendData202503070800.log"_s, u"SendData202503070801.log"_s}));
    Db().Attach(DatabasePath());
}

// A restore that breaks off after moving the live file aside must move it back: no .bak remains,
// and the database opens with its old marker.
TEST_F(BackupRestoreTest, FailedRestorePutsTheDatabaseBack)
{
    SetTenpoName(u"店舗Ｃ"_s);
    Db().Detach();
    // The file exists and has a valid backup name but unusable contents, so the failure comes from
    // the restore step itself. The safety backup succeeds first, hence rrFailed and not
    // rrBackupFailed.
    QFile broken(FLocations.BackupFolder + u"/Backup202503010000.fbk"_s);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("this is no backup");
    broken.close();

    TRestoreService restore(FLocations);
    EXPECT_EQ(restore.Restore(u"Backup202503010000.fbk"_s), rrFailed);
    EXPECT_FALSE(restore.ErrorText().isEmpty());
    EXPECT_FALSE(QFile::exists(DatabasePath() + u".bak"_s));
    Db().Attach(DatabasePath());
    EXPECT_EQ(TenpoName(), u"店舗Ｃ"_s);
}

TEST_F(BackupRestoreTest, BackupFailureIsReported)
{
    Db().Detach();
    // A backup folder below a plain file cannot be written, not even by the administrator.
    QFile plain(TempFolder() + u"/plain"_s);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Just the backup folder is bad. The data folder stays writable, which is what lets the log
    // check below succeed.
    TBackupLocations unwritable = FLocations;
    unwritable.BackupFolder = TempFolder() + u"/plain/backup"_s;
    const QDateTime at(QDate(2025, 3, 7), QTime(8, 0));

    TBackupService backup(unwritable);
    EXPECT_FALSE(backup.Backup(btNormal, {}, at));
    EXPECT_FALSE(backup.ErrorText().isEmpty());
    // The service log is written all the same.
    EXPECT_TRUE(QFile::exists(FLocations.DataFolder + u"Backup202503070800.log"_s));

    // A restore whose safety backup fails leaves the live database alone.
    TRestoreService restore(unwritable);
    // No file of this name was ever written, yet the result is rrBackupFailed: the safety backup
    // runs first, and its failure ends the restore before the live file is renamed.
    EXPECT_EQ(restore.Restore(u"Backup202503070800.fbk"_s), rrBackupFailed);
    EXPECT_TRUE(QFile::exists(DatabasePath()));
    EXPECT_FALSE(QFile::exists(DatabasePath() + u".bak"_s));
    Db().Attach(DatabasePath());
}

TEST_F(BackupRestoreTest, ListShowsBackupFilesByName)
{
    // Created newest first and with a foreign file among them, so the test notices both a missing
    // sort and a missing filter on the suffix.
    for (const char* name : {"Backup202503020000.fbk", "Backup202503010000.fbk", "note.txt"}) {
        QFile file(FLocations.BackupFolder + u"/"_s + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::vector<TBackupFileInfo> files = ListBackupFiles(FLocations.BackupFolder);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].FileName, u"Backup202503010000.fbk"_s);
    EXPECT_EQ(files[1].FileName, u"Backup202503020000.fbk"_s);
    // A folder that does not exist gives an empty list and not an error.
    EXPECT_TRUE(ListBackupFiles(TempFolder() + u"/none"_s).empty());
}

// ---- A backup that fails

enum class TBadFolder { Full, ReadOnly, Missing };

// One way for a backup to fail, with the exact message expected. Name becomes part of the test's
// name, so it must be unique and consist of letters, digits or underscores.
struct TBackupFailureCase {
    const char* Name;
    TBadFolder Folder;
    bool OnServer;   // the database on a server (which writes the backup), else stand-alone
    QString Words;
};

// TSchemaFixture already brings the test base class, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second one.
class BackupFailureTest : public TSchemaFixture, public ::testing::WithParamInterface<TBackupFailureCase> {
protected:
    // One server is started for the whole suite and shared by its cases, instead of one for each
    // case. TearDownTestSuite ends it after the last case.
    static void SetUpTestSuite() { Server = std::make_unique<TFirebirdServer>(); }
    static void TearDownTestSuite() { Server.reset(); }

    static std::unique_ptr<TFirebirdServer> Server;
};

std::unique_ptr<TFirebirdServer> BackupFailureTest::Server;

// A full disk, a folder that cannot be written and one that is not there: each said in the
// system's words, and recorded with the last backup that succeeded until one succeeds again.
TEST_P(BackupFailureTest, SaysWhyAndIsRecordedUntilABackupSucceeds)
{
    const TBackupFailureCase& c = GetParam();
    // Without a running server the server cases are skipped, not failed. The stand-alone cases run
    // regardless.
    if (c.OnServer && !Server->Running()) GTEST_SKIP() << Server->Error().toStdString();
    // Declared at the level of the test so that the small file system lives until the end, beyond
    // the block that creates it. For Missing it stays null, and badFolder keeps a path that is
    // never created.
    std::unique_ptr<TSmallFileSystem> small;
    QString badFolder = TempFolder() + u"/gone"_s;
    if (c.Folder != TBadFolder::Missing) {
        // 64 KB hold a small part of the database's backup.
        small = std::make_unique<TSmallFileSystem>(64, c.Folder == TBadFolder::Full ? TSmallFileSystem::TMode::Writable
                                                                                 : TSmallFileSystem::TMode::ReadOnly);
        if (!small->Ready()) GTEST_SKIP() << small->Error().toStdString();
        badFolder = small->Path();
    }
    Db().Detach();
    QDir(TempFolder()).mkpath(u"backup"_s);
    // This file holds the record of the last good and the last failed backup. It lies in the
    // temporary folder, outside the bad one, so a failure can still be recorded.
    const QString settings = TempFolder() + u"/Orvan4Local.ini"_s;
    // Both forms lead to the same database file. With the connection string the server process
    // does the work, and so it is the server that meets the bad folder.
    const QString database = c.OnServer ? Server->ConnectionString(DatabasePath()) : DatabasePath();
    const TBackupLocations good{database, TempFolder() + u"/backup"_s, TempFolder() + u"/"_s, settings};
    // Differs from good in the backup folder alone and shares its settings file, so both services
    // write to one record.
    TBackupLocations bad = good;
    bad.BackupFolder = badFolder;
    // Day 1 succeeds, day 2 fails, day 3 succeeds again. Distinct days show which run each
    // recorded time came from.
    const QDateTime day1(QDate(2025, 3, 7), QTime(6, 0)), day2(QDate(2025, 3, 8), QTime(6, 0)),
        day3(QDate(2025, 3, 9), QTime(6, 0));

    TBackupService first(good);
    ASSERT_TRUE(first.Backup(btNormal, {}, day1)) << first.ErrorText().toStdString();
    TBackupService failing(bad);
    EXPECT_FALSE(failing.Backup(btNormal, {}, day2));
    EXPECT_EQ(failing.ErrorText(), c.Words);
    // A failure adds its own time and leaves the last success standing: LastGood is still day 1
    // while FailedAt is day 2.
    const TBackupRecord record = ReadBackupRecord(settings);
    EXPECT_EQ(record.LastGood, day1);
    EXPECT_EQ(record.FailedAt, day2);
    // The notice has three parts separated by carriage returns: when the backup failed, why, and
    // when one last succeeded.
    EXPECT_EQ(FailedBackupNotice(record), u"前回のバックアップができませんでした（2025/03/08 06:00）\r"_s + c.Words
                                              + u"\r最後に成功したバックアップ：2025/03/07 06:00"_s);
    // The sales data's copy is no backup: it changes nothing of the record.
    TBackupService send(good);
    ASSERT_TRUE(send.Backup(btSend, {}, day3)) << send.ErrorText().toStdString();
    EXPECT_EQ(ReadBackupRecord(settings).FailedAt, day2);

    // A successful normal backup moves LastGood to day 3 and ends the notice, although the same
    // day's btSend run did not.
    TBackupService again(good);
    ASSERT_TRUE(again.Backup(btNormal, {}, day3)) << again.ErrorText().toStdString();
    EXPECT_EQ(ReadBackupRecord(settings).LastGood, day3);
    EXPECT_TRUE(FailedBackupNotice(ReadBackupRecord(settings)).isEmpty());
    Db().Attach(DatabasePath());
}

// The expected messages are shared by the stand-alone and the server cases: the user reads the
// same words whichever side failed to write.
const QString FullDisk = u"ディスクの空き容量が足りません"_s;
const QString Unwritable = u"バックアップ先のフォルダに書き込めません"_s;
const QString NotThere = u"バックアップ先のフォルダが見つかりません"_s;

// Each of the three bad folders is tried stand-alone and through the server, six cases in all.
INSTANTIATE_TEST_SUITE_P(
    Folders, BackupFailureTest,
    ::testing::Values(TBackupFailureCase{"FullStandAlone", TBadFolder::Full, false, FullDisk},
                      TBackupFailureCase{"ReadOnlyStandAlone", TBadFolder::ReadOnly, false, Unwritable},
                      TBackupFailureCase{"MissingStandAlone", TBadFolder::Missing, false, NotThere},
                      TBackupFailureCase{"FullOnServer", TBadFolder::Full, true, FullDisk},
                      TBackupFailureCase{"ReadOnlyOnServer", TBadFolder::ReadOnly, true, Unwritable},
                      TBackupFailureCase{"MissingOnServer", TBadFolder::Missing, true, NotThere}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
