#pragma once
// "eMail送信": one subject and text to every member of the search's result (all at once, a
// range of its rows, or the range in batches with a wait of some minutes between), or one reply
// to a received mail. The text is kept in the sent-mail log before the run, as not sent, and
// marked sent once the server has taken a message. Each batch goes out on the screen's transfer
// worker over one SMTP connection, and the screen follows it through what the worker hands
// back: the progress, the member numbers reached in the text field, the members to list as
// errors (an unusable address, or one the server refused: the run goes on). A failure of the
// server stops the run, blames nobody, and says why and how many went out; the operation log
// keeps the technical cause. The batch wait is a timer; nothing waits in a nested loop.
// "送信中止" (or Esc) stops the run, during the wait or while a batch is on its way: the message
// on its way ends within a second and counts as not sent, and the run ends at the row before it.
// Nothing the worker hands back runs once the screen is being destroyed.
//
//     TSendMailForm form(db, settings, &searchRows, this);
//     form.Execute();

#include "app/MailAccount.h"
#include "app/forms/BaseForm.h"
#include "members/MailSendRun.h"

#include <QDateTime>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QSpinBox;
class QTimer;
class TDatabase;
class TMailErrorList;
class TQueryRows;
class TSystemPresetDataModule;
class TTransferJob;
class TTransferWorker;

class TSendMailForm : public TBaseForm {
    Q_OBJECT
public:
    // members: the search's rows in its order (none in reply mode).
    TSendMailForm(TDatabase& db, TSystemPresetDataModule& settings, const TQueryRows* members, QWidget* parent);
    ~TSendMailForm() override;

    int Execute();
    // Reply mode: "Re:" + subject to the one address.
    int SendResponce(const QString& subject, const QString& mailAddr);

    // The run in progress (a batch out, or the wait between batches).
    bool Sending() const { return bool(FRun); }

    void reject() override;

protected:
    // Keeps its size, scaled from the design screen and centred.
    void FitToScreen() override;

private:
    void ApplyMethod();
    void ShowCharCount();
    void LoadButtonClick();
    void SendButtonClick();
    bool CheckTexts();
    // What a batch on the worker came to: a failure before the messages (POP before SMTP, the
    // connection) or the run's state.
    enum TBatchStage { bsPopBeforeSmtp, bsConnect, bsSend };
    struct TBatchResult {
        TBatchStage Stage = bsSend;
        int State = TMailSendRun::rsInterrupted;
        std::optional<EMailTransportError> Failure;
    };

    void KeepLogRow();
    void StartBatch();
    void Listed(const TMailRecipient& row, const QString& cause);
    void BatchDone(const TBatchResult& result);
    void MarkLogSent();
    void WaitForNextBatch();
    void StopSending();
    // The run stopped by the staff: where it came to, how for the log ("待機中に中止" …).
    void EndStopped(const QString& how, const QString& cause = {});
    void EndRun(bool finished);
    void SetIdle(bool idle);
    void SaveSettings();

    TDatabase& FDb;
    TSystemPresetDataModule& FSettings;
    const TQueryRows* FMembers;
    std::unique_ptr<TMailErrorList> FErrors;
    QDateTime LoadDateTime;
    bool IsResponce = false;
    QString SendAddress;

    // The run: its rows and position, handed to the worker for each batch.
    std::unique_ptr<TMailSendRun> FRun;
    TMailAccount FAccount;
    QString FBodyAside;
    QDateTime FLogKey;       // the run's row of the sent-mail log
    bool FLogSent = false;   // marked sent
    bool FStopAsked = false; // "送信中止" while a batch was on its way
    bool FEnding = false;    // the screen is being destroyed
    std::unique_ptr<TTransferWorker> FWorker;

    QLineEdit* Edit1;
    QPlainTextEdit* Memo1;
    QLabel *Label1, *Label3;
    QProgressBar* ProgressBar;
    QRadioButton *AllSendRadioButton, *DivideRadioButton, *AutoSendRadioButton;
    QSpinBox *StartCntEdit, *EndCntEdit, *DivideCntEdit, *IntervalTimeEdit;
    QPushButton *SendButton, *LoadButton, *CancelSendButton;
    QTimer* WaitTimer;
};
