/*
 * Shows the progress of a backup while it runs. Backup gives the service a handler that rewords
 * each line and appends it to the memo; lines reworded to nothing are skipped. The call returns
 * only when the backup is over.
 */
#include "schema/BackupForm.h"

#include "app/CommonProcedures.h"
#include "app/DataBaseModule.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TBackupForm::TBackupForm(QWidget* parent, TBackupLocations locations)
    : QDialog(parent), FLocations(std::move(locations)), Memo1(new QPlainTextEdit(this))
{
    setWindowTitle(u"データバックアップ"_s);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    resize(640, 400);
}

TBackupLocations TBackupForm::CurrentBackupLocations()
{
    TDataBaseModule& module = DataBaseModule();
    return {module.DatabaseName(), module.BackupPath(), module.MyPath(), module.LocalSettingsFileName()};
}

bool TBackupForm::Backup(TBackupType backupType)
{
    TBackupService service(FLocations);
    bool ok = false;
    {
        // Limited to the inner block, so the busy cursor is gone before an error message asks for
        // an answer.
        const TWaitCursor busy;
        if (backupType != btSend)
            show();
        ok = service.Backup(backupType, [this](const QString& line) {
            if (const QString shown = BackupLineOnScreen(line); !shown.isEmpty()) {
                Memo1->appendPlainText(shown);
                // The backup holds up this call, so waiting paint events are handled here;
                // otherwise the lines would appear only at the end.
                QApplication::processEvents();
            }
        });
    }
    FBackupFileName = service.LastBackupFileName();
    if (!ok)
        ErrorMessage(u"バックアップできませんでした："_s + service.ErrorText() + u"\rバックアップ先 "_s + FBackupFileName);
    close();
    return ok;
}
