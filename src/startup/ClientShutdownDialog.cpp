/*
 * Runs the messaging's shutdown request while the wait dialog is up, lending it a function that
 * reads CancelFlag, and hides the dialog before a warning lists the remaining terminals one per
 * line.
 */
#include "startup/ClientShutdownDialog.h"

#include "app/PromptService.h"
#include "app/SocketDataModule.h"

#include <QLabel>

using namespace Qt::StringLiterals;

TClientShutdownDialog::TClientShutdownDialog(QWidget* parent)
    : TWaitDialog2Form(parent)
{
    setWindowTitle(u"終了要求送信中"_s);
    Label1->setText(u"クライアントを終了しています"_s);
}

QStringList TClientShutdownDialog::Execute(TSocketDataModule& sockets)
{
    show();
    const QStringList remaining = sockets.RequestShotDown([this] { return CancelFlag; });
    hide();
    if (!remaining.isEmpty())
        Prompt().Warning(u"次の端末が終了要求に応答しませんでした。\r"_s + remaining.join(u'\r'));
    return remaining;
}
