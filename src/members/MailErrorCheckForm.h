#pragma once
// "eMail エラー会員リスト": the members whose mail came back ("送信エラーリスト") and the other
// mails of the mailbox ("受信メールリスト"). "受信" reads the store's POP3 mailbox off the
// screen's thread (TMailboxCheck), with its progress and "受信中止": each mail is handled and
// committed before it is deleted on the server (TMailErrorList). A failure is told in the
// staff's words, its technical cause goes to the operation log. The listed members
// can all be marked not to be mailed; a received mail can be read decoded, answered, deleted,
// or its sender marked not to be mailed.
//
//     TMailErrorCheckForm(db, settings, this).ShowModalAfterCheck();   // the check at once

#include "app/forms/BaseForm.h"
#include "platform/MailTransport.h"

#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTabWidget;
class QTableView;
class TDatabase;
class TGridModel;
class TMailErrorList;
class TMailboxCheck;
class TSystemPresetDataModule;

class TMailErrorCheckForm : public TBaseForm {
    Q_OBJECT
public:
    TMailErrorCheckForm(TDatabase& db, TSystemPresetDataModule& settings, QWidget* parent);
    ~TMailErrorCheckForm() override;

    int Execute();
    // Shows the form and runs "受信" a second later.
    int ShowModalAfterCheck();
    // The mailbox check under way.
    bool Checking() const;

    // Closing during a check ends it (within about a second).
    void reject() override;

protected:
    // Keeps its size, scaled from the design screen and centred.
    void FitToScreen() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void OpenLists();
    void ShowBody();
    void ReceiveButtonClick();
    bool KeepReceivedMail(const QByteArray& mail);
    void CheckDone(const std::optional<EMailTransportError>& failure);
    void AllStopButtonClick();
    void StopButtonClick();
    void ReplyButtonClick();
    void DeleteButtonClick();
    // The shown sender's bare address.
    QString SenderAddress() const;

    TDatabase& FDb;
    TSystemPresetDataModule& FSettings;
    std::unique_ptr<TMailErrorList> FErrors;
    std::unique_ptr<TGridModel> FErrorRows, FReceived;
    QTabWidget* Tabs;
    QTableView *ErrorGrid, *ReceiveGrid;
    QPlainTextEdit* BodyMemo;
    QLabel* StatusLabel;
    QProgressBar* ProgressBar;
    QPushButton *ReceiveButton, *CancelReceiveButton, *AllStopButton, *StopButton, *ReplyButton, *DeleteButton;
    bool FNormalMail = false, FCancelled = false;
    QString FStoreFailure;
    std::unique_ptr<TMailboxCheck> FCheck;   // last: it ends before what its handlers use
};
