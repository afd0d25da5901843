/*
 * Lets the user pick a backup file and puts the database back to it. The constructor fills the
 * list once; ExecButtonClick then confirms, works out the target, detaches the database, runs the
 * restore service and attaches again before it tells the outcome. That order matters, because the
 * file must not be open while it is replaced. Only a completed restore accepts the dialog; after a
 * failure it stays open for another try.
 */
#include "schema/RestoreForm.h"

#include "app/CommonProcedures.h"
#include "app/DataBaseModule.h"
#include "schema/BackupForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TRestoreForm::TRestoreForm(QWidget* parent, TBackupLocations locations)
    : QDialog(parent), FLocations(std::move(locations))
{
    setWindowTitle(u"データリストア"_s);

    auto* instruction = new QLabel(u"リストアしたいファイルを選択してリストア開始をクリックしてください"_s, this);
    instruction->setStyleSheet(u"color: blue; font-weight: bold;"_s);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(u"ListView1"_s);
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({u"ファイル名"_s, u"バックアップ日時"_s});
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const TBackupFileInfo& file : ListBackupFiles(FLocations.BackupFolder))
        new QTreeWidgetItem(ListView1, {file.FileName, file.LastWritten.toString(u"yyyy/MM/dd HH:mm:ss"_s)});

    ExecButton = new QPushButton(u"リストア開始"_s, this);
    ExecButton->setObjectName(u"ExecButton"_s);
    ExecButton->setStyleSheet(u"color: red; font-weight: bold;"_s);
    CloseButton = new QPushButton(u"閉じる"_s, this);
    ExecLabel = new QLabel(u"リストア実行中"_s, this);
    ExecLabel->setObjectName(u"ExecLabel"_s);
    ExecLabel->setStyleSheet(u"color: red; font-weight: bold;"_s);
    ExecLabel->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ExecLabel);
    buttons->addStretch();
    buttons->addWidget(ExecButton);
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instruction);
    layout->addWidget(ListView1);
    layout->addLayout(buttons);

    // With no backup file there is nothing to start, so the button stays off. Otherwise the last
    // row is preselected, in the order ListBackupFiles returned.
    if (ListView1->topLevelItemCount() == 0)
        ExecButton->setEnabled(false);
    else
        ListView1->setCurrentItem(ListView1->topLevelItem(ListView1->topLevelItemCount() - 1));

    connect(ExecButton, &QPushButton::clicked, this, &TRestoreForm::ExecButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 480);
}

TBackupLocations TRestoreForm::CurrentLocations() { return TBackupForm::CurrentBackupLocations(); }

int TRestoreForm::Execute() { return exec(); }

// Qt also sends a resize event before the first show, so the columns get their widths without a
// call from the constructor.
void TRestoreForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ResizeColumns();
}

void TRestoreForm::ResizeColumns()
{
    // Room for the vertical scroll bar is set aside whether or not it shows. The second column
    // takes the remainder, so integer division loses no pixel: 583 gives 349 and 234.
    const int width = ListView1->width() - ListView1->verticalScrollBar()->sizeHint().width() - 2 - 3;
    ListView1->setColumnWidth(0, width * 6 / 10);
    ListView1->setColumnWidth(1, width - width * 6 / 10);
}

void TRestoreForm::ExecButtonClick()
{
    // Off for the whole attempt; each early return below must switch it on again.
    ExecButton->setEnabled(false);
    QTreeWidgetItem* selected = ListView1->currentItem();
    // Without a current row the question is skipped and the click ends here.
    if (!selected
        || WarningMessage(u"リストアを行うと予約データや会員データなどが\rバックアップを行った時点に戻ります。\r"
                          "リストアを行いますか？"_s,
                          mbOKCancel)
               != idOK) {
        ExecButton->setEnabled(true);
        return;
    }
    TDataBaseModule& module = DataBaseModule();
    const bool server = module.SystemType() == stServer;
    if (server)
        InfoMessage(u"リストアを実行する前に他の端末を全て終了させてください"_s);
    // A copy, so that the target name chosen below holds for this attempt only and a retry starts
    // from the form's own locations.
    TBackupLocations locations = FLocations;
    const TRestoreTarget target = RestoreTarget(server, locations.DatabaseName, module.BroadcastAddresses());
    if (target.NetworkLost) {
        WarningMessage(u"サーバーモードですがネットワークが有効でないようです\r単独運用モードに切り替えます"_s);
        // This method does not switch the mode back, even when the restore then fails.
        module.SetSystemType(stStandAlone);
    }
    locations.DatabaseName = target.DatabaseName;

    try {
        module.Database().Detach();
    } catch (const EDatabaseError& e) {
        // Still attached: restoring over the open file would break it.
        ErrorMessage(e.FailureText(u"データベースの切断"_s));
        ExecButton->setEnabled(true);
        return;
    }
    ExecLabel->show();
    TRestoreService service(locations);
    TRestoreResult result = rrFailed;
    {
        const TWaitCursor busy;
        // Restore runs in this thread and holds up the event loop, so the label just shown must be
        // painted now.
        repaint();
        result = service.Restore(selected->text(0));

        // Whatever happened, the program works on again with the database in place.
        try {
            // Attaches under the module's own name, not under locations.DatabaseName, which serves
            // the restore service.
            module.Database().Attach(module.DatabaseName());
        } catch (const EDatabaseError& e) {
            ErrorMessage(e.FailureText(u"データベースの接続"_s));
        }
    }
    ExecLabel->hide();
    ExecButton->setEnabled(true);

    switch (result) {
    case rrDone:
        InfoMessage(u"リストアが完了しました\r業務を一時終了します"_s);
        accept();
        break;
    case rrBackupFailed:
        ErrorMessage(u"リストア前のバックアップに失敗しました\r"_s + service.ErrorText());
        break;
    case rrFileInUse:
        WarningMessage(service.ErrorText());
        break;
    case rrFailed:
    case rrFailedNotBack:
        ErrorMessage(u"リストアの実行に失敗しました\r"_s + service.ErrorText());
        break;
    }
}
