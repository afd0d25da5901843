#pragma once
// The window that shows the progress lines of one backup.

#include "schema/Backup.h"

#include <QDialog>

class QPlainTextEdit;

class TBackupForm : public QDialog {
    Q_OBJECT
public:
    // The locations default to those of the database module.
    explicit TBackupForm(QWidget* parent, TBackupLocations locations = CurrentBackupLocations());

    // Runs one backup of the closed database, showing its lines (not for btSend), and closes.
    // A failure is shown and logged; answers whether the backup succeeded.
    bool Backup(TBackupType backupType);

    QString TargetDirectory() const { return FLocations.BackupFolder; }
    // The file of the last Backup.
    QString BackupFileName() const { return FBackupFileName; }

    // The database, backup folder and data folder of the running program.
    static TBackupLocations CurrentBackupLocations();

private:
    TBackupLocations FLocations;
    QString FBackupFileName;
    QPlainTextEdit* Memo1;
};
