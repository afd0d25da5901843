#pragma once
// Backup and restore of the database through the Firebird services, without any window:
// the backup and restore screens show, collect and call; the start-up purges old backups.

#include "platform/Clock.h"
#include "platform/db/Services.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

enum TBackupType { btNormal, btRestore, btClear, btSend };

// Where the database lives and where its backups and service logs go.
struct TBackupLocations {
    QString DatabaseName;  // a local path, or "host:path" on a server
    QString BackupFolder;  // the configured backup folder
    QString DataFolder;    // the per-user data folder, which receives the service logs
    QString SettingsFile;  // the local settings file that records how the backups went (empty: none)
};

// Backups are kept this many days; older ones are deleted at start.
constexpr int BackupRetentionDays = 15;

class TBackupService {
public:
    explicit TBackupService(TBackupLocations locations);

    // The backup file of a kind started at `at`: "Backup"/"BeforeRestoreBackup"/"BeforeClearBackup"
    // + "yyyymmddhhnn" + ".fbk" in the backup folder; "SendData.fbk" in the data folder.
    QString BackupFileName(TBackupType type, const QDateTime& at) const;
    // The service log of a backup: the kind's word + "yyyymmddhhnn" + ".log" in the data folder.
    QString LogFileName(TBackupType type, const QDateTime& at) const;

    // Runs one backup of the (closed) database. Every progress line goes to onLine; the lines
    // and, on failure, the error are saved to the kind's log file. Answers false on failure,
    // with the reason in the system's words in ErrorText() (a full disk, a backup folder that
    // cannot be written or is not there, a server away); never true unless the service
    // finished. Every kind but btSend is recorded in the settings file (BackupRecord.h).
    bool Backup(TBackupType type, const TServiceLineHandler& onLine = {},
                const QDateTime& at = TClock::Now());
    // The file of the last Backup.
    QString LastBackupFileName() const { return FLastBackupFileName; }
    QString ErrorText() const { return FErrorText; }

private:
    TBackupLocations FLocations;
    QString FLastBackupFileName;
    QString FErrorText;
};

// What the backup window shows for one progress line of the backup service: the service's steps,
// each table's data and its count in Japanese; the lines on single domains, columns, privileges
// and the like are too many to read and answer empty (the log file keeps every line as the
// service wrote it). A line the service writes in no known form is shown as it came.
QString BackupLineOnScreen(const QString& serviceLine);

// Deletes every "*.fbk" of the backup folder last written before midnight of the date
// BackupRetentionDays before `today`. Answers the names of the deleted files.
QStringList DeleteOldBackups(const QString& backupFolder, const QDate& today = TClock::Today());

struct TBackupFileInfo {
    QString FileName;       // name only
    QDateTime LastWritten;
};

// The "*.fbk" files of the backup folder, sorted by name.
std::vector<TBackupFileInfo> ListBackupFiles(const QString& backupFolder);

enum TRestoreResult {
    rrDone,          // the chosen backup is the database now
    rrBackupFailed,  // the safety backup failed; nothing was touched
    rrFileInUse,     // the live file could not be moved aside; nothing was touched
    rrFailed,        // the restore failed; the previous database is back in place
    rrFailedNotBack, // the restore failed and the previous database could not be put back:
                     // ErrorText says where it is
};

// The database a restore addresses. A server terminal without a network (no broadcast
// address) restores over the local protocol, the file's path on this machine, and works
// stand-alone from then on (NetworkLost); every other terminal restores the database by its name.
struct TRestoreTarget {
    QString DatabaseName;
    bool NetworkLost = false;
};
TRestoreTarget RestoreTarget(bool serverTerminal, const QString& databaseName, const QStringList& broadcastAddresses);

// Restores a backup over the live database. The caller closes its connection before Restore
// and reopens it afterwards, whatever the result.
class TRestoreService {
public:
    explicit TRestoreService(TBackupLocations locations);

    // 1. a safety backup of kind btRestore (a failure stops here: the live data must stay
    //    recoverable); 2. the live file is moved to its name + ".bak" (an older one is deleted
    //    first); 3. the restore of backupFileName (a name in the backup folder), its lines saved to
    //    "Restore" + timestamp + ".log" in the data folder; on failure the partly restored file is
    //    deleted and the ".bak" file renamed back (when either fails, rrFailedNotBack).
    // A database on another machine is restored in place over its file (the safety backup is the
    // way back).
    TRestoreResult Restore(const QString& backupFileName, const TServiceLineHandler& onLine = {},
                           const QDateTime& at = TClock::Now());
    QString ErrorText() const { return FErrorText; }
    QString SafetyBackupFileName() const { return FSafetyBackupFileName; }

private:
    TBackupLocations FLocations;
    QString FErrorText;
    QString FSafetyBackupFileName;
};
