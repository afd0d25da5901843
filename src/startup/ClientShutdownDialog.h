#pragma once
// The server's end of business tells every client to close and waits for them under the wait
// dialog "終了要求送信中": until the last client has gone, the staff press "ｷｬﾝｾﾙ", or the
// messaging's shutdown wait has passed. The terminals that did not close are named, so that
// the staff can see to them before the backup.

#include "app/forms/WaitDialogForm.h"

#include <QStringList>

class TSocketDataModule;

class TClientShutdownDialog : public TWaitDialog2Form {
public:
    explicit TClientShutdownDialog(QWidget* parent = nullptr);

    // Sends the request, waits with the dialog shown, closes it, and warns with the addresses
    // of the terminals still connected; returns those addresses.
    QStringList Execute(TSocketDataModule& sockets);
};
