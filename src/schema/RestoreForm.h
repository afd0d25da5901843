#pragma once
// The screen that restores the database from one of the backup files.

#include "schema/Backup.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

class TRestoreForm : public QDialog {
    Q_OBJECT
public:
    // The locations default to those of the database module.
    explicit TRestoreForm(QWidget* parent, TBackupLocations locations = TRestoreForm::CurrentLocations());

    // Shows the screen modally; QDialog::Accepted after a successful restore.
    int Execute();

private:
    static TBackupLocations CurrentLocations();
    void ExecButtonClick();
    void ResizeColumns();
    void resizeEvent(QResizeEvent* event) override;

    TBackupLocations FLocations;
    QTreeWidget* ListView1;
    QPushButton* ExecButton;
    QPushButton* CloseButton;
    QLabel* ExecLabel;
};
