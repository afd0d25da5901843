#pragma once
// How this terminal's last backups went, kept in its local settings file (section "SYSTEM"):
// when the last one that succeeded was made, and, until one succeeds again, when the last one
// failed and why. A backup at the end of business fails with nobody left to read its message:
// the next start tells staff.

#include <QDateTime>
#include <QString>

struct TBackupRecord {
    QDateTime LastGood;   // null: none succeeded yet
    QDateTime FailedAt;   // null: the last backup succeeded
    QString Failure;      // why it failed, in the system's words
};

TBackupRecord ReadBackupRecord(const QString& settingsFile);
// Records a backup made at `at`: a success (failure empty) or a failure with its reason.
void RecordBackup(const QString& settingsFile, const QDateTime& at, const QString& failure);
// What the start tells staff when the last backup failed; empty when it succeeded.
QString FailedBackupNotice(const TBackupRecord& record);
