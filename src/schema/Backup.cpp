/*
 * Runs backups and restores through the database service and looks after the files around them:
 * names, logs, the purge and the list. A restore first makes a backup of its own through
 * TBackupService and goes on only when that succeeded. Both classes pass the service's lines
 * through RunCollecting, which turns exceptions and error lines into one text, and an empty text
 * means success. The wording for the screen is made apart from this, so the logs keep the lines as
 * the service wrote them.
 */
#include "schema/Backup.h"

#include "app/BackupRecord.h"
#include "app/OperationLog.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// The word goes into both the backup's file name and its log's name, so the two of one run match;
// only the data file of btSend has a fixed name instead.
QString KindWord(TBackupType type)
{
    switch (type) {
    case btNormal: return u"Backup"_s;
    case btRestore: return u"BeforeRestoreBackup"_s;
    case btClear: return u"BeforeClearBackup"_s;
    case btSend: return u"SendData"_s;
    }
    return u"Backup"_s;
}

// Fixed width with the year first, so names of one kind sort by name in time order. Seconds are
// dropped.
QString Stamp(const QDateTime& at) { return at.toString(u"yyyyMMddHHmm"_s); }

// A name in a server form lives on a server: its file is not reachable from here.
bool IsOnServer(const QString& databaseName) { return ParseDatabaseLocation(databaseName).OnServer(); }

// The service reports some failures only as output lines.
QString ServiceErrorOf(const QStringList& lines)
{
    // Only the first such line is answered; the callers save the full list to their log.
    for (const QString& line : lines)
        if (line.contains(u"ERROR:"_s))
            return line;
    return {};
}

void SaveLines(const QString& fileName, const QStringList& lines)
{
    // QSaveFile replaces the target only on commit, so a half-written log never takes the place of
    // a whole one. A file that cannot be opened just leaves no log; the result of the backup does
    // not depend on it.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    for (const QString& line : lines)
        file.write(line.toUtf8() + '\n');
    file.commit();
}

// Runs one service action, collecting its lines; answers the failure text, empty on success.
template <typename Action>
QString RunCollecting(QStringList& lines, const TServiceLineHandler& onLine, Action&& action)
{
    // The line is stored before it is passed on, so it reaches the log even when the handler
    // throws.
    auto collect = [&](const QString& line) {
        lines << line;
        if (onLine)
            onLine(line);
    };
    // EDatabaseError is caught ahead of std::exception so that its own Message() is used, without
    // the local 8-bit decoding that what() needs.
    try {
        action(collect);
    } catch (const EDatabaseError& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
    return ServiceErrorOf(lines);
}

} // namespace

TBackupService::TBackupService(TBackupLocations locations) : FLocations(std::move(locations)) {}

QString TBackupService::BackupFileName(TBackupType type, const QDateTime& at) const
{
    // This kind has one name without a time, so `at` matters only for its log.
    if (type == btSend)
        return QDir(FLocations.DataFolder).filePath(u"SendData.fbk"_s);
    return QDir(FLocations.BackupFolder).filePath(KindWord(type) + Stamp(at) + u".fbk"_s);
}

QString TBackupService::LogFileName(TBackupType type, const QDateTime& at) const
{
    return QDir(FLocations.DataFolder).filePath(KindWord(type) + Stamp(at) + u".log"_s);
}

bool TBackupService::Backup(TBackupType type, const TServiceLineHandler& onLine, const QDateTime& at)
{
    // Set before anything can fail, so LastBackupFileName() names the intended file after a failed
    // run too, and error messages can show it.
    FLastBackupFileName = BackupFileName(type, at);
    FErrorText.clear();
    QStringList lines;
    FErrorText = RunCollecting(lines, onLine, [&](const TServiceLineHandler& collect) {
        BackupDatabase(FLocations.DatabaseName, FLastBackupFileName, collect);
    });
    // The service says no more than that it cannot open the file. The backups go to a folder of
    // the machine the service runs on, which is this one for every terminal that backs up (the
    // server's own, or a stand-alone one): a folder that is not there is the reason.
    if (!FErrorText.isEmpty() && !QFileInfo(QFileInfo(FLastBackupFileName).absolutePath()).isDir())
        FErrorText = u"バックアップ先のフォルダが見つかりません"_s;
    // A backup written here must exist afterwards, whatever the service said.
    if (FErrorText.isEmpty() && !IsOnServer(FLocations.DatabaseName) && !QFileInfo(FLastBackupFileName).isFile())
        FErrorText = u"バックアップファイルが作成されませんでした "_s + FLastBackupFileName;
    // FErrorText is final here. The folder test above only replaces an error that is already
    // there, and the file test only adds one where there was none, so neither hides a more exact
    // reason.
    if (!FErrorText.isEmpty()) {
        lines << FErrorText;
    } else {
        // Where the backup went: on the screen's lines, in its own log and in the day's log.
        const QString where = u"バックアップ先 "_s + FLastBackupFileName;
        if (onLine) onLine(where);
        lines << where;
        OperationLog().WriteLogFile(where);
    }
    SaveLines(LogFileName(type, at), lines);
    // A success is recorded too, with an empty error text.
    if (type != btSend && !FLocations.SettingsFile.isEmpty())
        RecordBackup(FLocations.SettingsFile, at, FErrorText);
    return FErrorText.isEmpty();
}

// Tries the forms from exact to general: whole-line steps, then lines with a value to carry over,
// then single objects, which answer empty. The order matters, because "writing security classes"
// and "writing data for table X" also fit the pattern for single objects and would vanish if that
// were tried first.
QString BackupLineOnScreen(const QString& serviceLine)
{
    // The service's line without its tool's name and indentation: "gbak:    writing table X ".
    static const QRegularExpression prefix(uR"(^\s*gbak:\s*)"_s);
    // remove() changes a string in place, so it works on a copy; the untouched serviceLine is
    // still needed for the last return.
    const QString line = QString(serviceLine).remove(prefix).trimmed();
    // Each step of the backup, as the service words it.
    static const std::pair<const char16_t*, const char16_t*> steps[] = {
        {u"starting transaction", u"トランザクションを開始しました"},
        {u"writing domains", u"ドメインを書き出しています"},
        {u"writing shadow files", u"シャドウファイルを書き出しています"},
        {u"writing tables", u"テーブルを書き出しています"},
        {u"writing functions", u"関数を書き出しています"},
        {u"writing types", u"型を書き出しています"},
        {u"writing filters", u"フィルタを書き出しています"},
        {u"writing id generators", u"ジェネレータを書き出しています"},
        {u"writing stored procedures", u"ストアドプロシージャを書き出しています"},
        {u"writing exceptions", u"例外を書き出しています"},
        {u"writing Character Sets", u"文字セットを書き出しています"},
        {u"writing character sets", u"文字セットを書き出しています"},
        {u"writing Collations", u"照合順序を書き出しています"},
        {u"writing collations", u"照合順序を書き出しています"},
        {u"writing triggers", u"トリガーを書き出しています"},
        {u"writing trigger messages", u"トリガーのメッセージを書き出しています"},
        {u"writing check constraints", u"チェック制約を書き出しています"},
        {u"writing referential constraints", u"参照制約を書き出しています"},
        {u"writing SQL roles", u"ロールを書き出しています"},
        {u"writing security classes", u"セキュリティクラスを書き出しています"},
        {u"writing names mapping", u"名前の対応付けを書き出しています"},
        {u"writing packages", u"パッケージを書き出しています"},
    };
    for (const auto& [english, japanese] : steps)
        if (line == QStringView(english))
            return QString::fromUtf16(japanese);
    // The steps that name a file, a table or a figure.
    static const std::pair<QRegularExpression, const char16_t*> named[] = {
        {QRegularExpression(uR"(^readied database (.+) for backup$)"_s), u"データベース %1 のバックアップを始めます"},
        {QRegularExpression(uR"(^creating file (.+)$)"_s), u"ファイル %1 を作成しています"},
        {QRegularExpression(uR"(^database .+ has a page size of (\d+) bytes\.?$)"_s), u"ページサイズ %1 バイト"},
        {QRegularExpression(uR"(^writing data for table (.+)$)"_s), u"テーブル %1 のデータを書き出しています"},
        {QRegularExpression(uR"(^(\d+) records written$)"_s), u"%1 件書き出しました"},
        {QRegularExpression(uR"(^closing file, committing, and finishing\. (\d+) bytes written$)"_s),
         u"ファイルを閉じました（%1 バイト）"},
    };
    // Each pattern has exactly one capture, which fills %1: "120 records written" becomes "120
    // 件書き出しました".
    for (const auto& [pattern, japanese] : named)
        if (const QRegularExpressionMatch match = pattern.match(line); match.hasMatch())
            return QString::fromUtf16(japanese).arg(match.captured(1));
    // The detail of every single object.
    static const QRegularExpression detail(uR"(^writing (\S+ )*\S+ \S+$|^writing (privilege|parameter|argument) )"_s);
    // The pattern wants two words or more after "writing", so "writing domain X" is dropped, while
    // an unknown step of one word falls through and is shown.
    if (detail.match(line).hasMatch())
        return {};
    return serviceLine;
}

QStringList DeleteOldBackups(const QString& backupFolder, const QDate& today)
{
    // With 15 days kept and today the 20th, the limit is 00:00 on the 5th: a file written at 23:59
    // on the 4th goes, one written at 00:00 on the 5th stays.
    const QDateTime limit(today.addDays(-BackupRetentionDays), QTime(0, 0));
    QStringList deleted;
    const QDir folder(backupFolder);
    // Hidden and system files are included. A file that cannot be deleted is left out of the
    // answer and the loop goes on.
    for (const QFileInfo& info :
         folder.entryInfoList({u"*.fbk"_s}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (info.lastModified() < limit && QFile::remove(info.filePath()))
            deleted << info.fileName();
    return deleted;
}

std::vector<TBackupFileInfo> ListBackupFiles(const QString& backupFolder)
{
    // Uses the same filter as DeleteOldBackups. A folder that does not exist gives an empty list.
    std::vector<TBackupFileInfo> files;
    for (const QFileInfo& info :
         QDir(backupFolder).entryInfoList({u"*.fbk"_s}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        files.push_back({info.fileName(), info.lastModified()});
    return files;
}

TRestoreTarget RestoreTarget(bool serverTerminal, const QString& databaseName, const QStringList& broadcastAddresses)
{
    if (!serverTerminal || !broadcastAddresses.isEmpty())
        return {databaseName, false};
    return {ParseDatabaseLocation(databaseName).Path, true};
}

TRestoreService::TRestoreService(TBackupLocations locations) : FLocations(std::move(locations)) {}

TRestoreResult TRestoreService::Restore(const QString& backupFileName, const TServiceLineHandler& onLine,
                                        const QDateTime& at)
{
    FErrorText.clear();
    // The same locations are used, so the safety copy lands in the backup folder, with its own log
    // and its entry in the settings file.
    TBackupService safety(FLocations);
    const bool saved = safety.Backup(btRestore, onLine, at);
    FSafetyBackupFileName = safety.LastBackupFileName();
    if (!saved) {
        FErrorText = safety.ErrorText();
        return rrBackupFailed;
    }

    const QString database = FLocations.DatabaseName;
    const QString moved = database + u".bak"_s;
    const bool local = !IsOnServer(database);
    if (local) {
        // An older .bak has to go first because QFile::rename does not overwrite. The chain stops
        // at the first failure, so the live file is not touched when the old copy cannot be
        // deleted.
        if ((QFile::exists(moved) && !QFile::remove(moved)) || !QFile::rename(database, moved)) {
            FErrorText = u"データベースファイルにアクセスできません\r他の端末を使用していないか確認してください"_s;
            return rrFileInUse;
        }
    }

    QStringList lines;
    const QString source = QDir(FLocations.BackupFolder).filePath(backupFileName);
    // A local database has just been moved away, so its path is free for a new file. Only a
    // database on a server is replaced in place, hence !local.
    FErrorText = RunCollecting(lines, onLine, [&](const TServiceLineHandler& collect) {
        RestoreDatabase(source, database, !local, collect);
    });
    if (!FErrorText.isEmpty())
        lines << FErrorText;
    // Takes the time at which the restore ended, not `at`, which belongs to the safety backup.
    SaveLines(QDir(FLocations.DataFolder).filePath(u"Restore"_s + Stamp(TClock::Now()) + u".log"_s),
              lines);
    // The .bak file stays after a success, until the next local restore deletes it.
    if (FErrorText.isEmpty())
        return rrDone;
    if (!local)
        return rrFailed;
    // The partial file must be out of the way before the rename back, which would not overwrite
    // it. When the restore never created one, that counts as removed.
    const bool removed = !QFileInfo::exists(database) || QFile::remove(database);
    if (removed && QFile::rename(moved, database))
        return rrFailed;
    // The live data must not be lost from sight: say where it is now.
    FErrorText += u"\r元のデータベースを戻せませんでした"_s;
    if (!removed)
        FErrorText += u"\r作成途中のファイル: "_s + database;
    FErrorText += u"\r元のデータ: "_s + moved + u"\rリストア前のバックアップ: "_s + FSafetyBackupFileName;
    return rrFailedNotBack;
}
