#pragma once
// "eMail送信": one subject and text to every member of the search's result (all at once, a
// range of its rows, or the range in batches with a wait of some minutes between), or one reply
// to a received mail. The text is kept in the sent-mail log before the run; the run itself goes
// out on a worker thread over one SMTP connection per batch, and the screen follows it through
// queued calls: the progress, the member numbers reached in the text field, the members to list
// as errors. The batch wait is a timer, "送信中止" ends it; nothing waits in a nested loop.
//
//     TSendMailForm form(db, settings, &searchRows, this);
//     form.Execute();

#include "app/MailAccount.h"
#include "app/forms/BaseForm.h"
#include "members/MailSendRun.h"

#include <QDateTime>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QSpinBox;
class QThread;
class QTimer;
class TDatabase;
class TMailErrorList;
class TQueryRows;
class TSystemPresetDataModule;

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
    void KeepLogRow();
    void StartBatch();
    void BatchDone(int state, const QString& failure, bool connectFailed);
    void WaitForNextBatch();
    void CancelWait();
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
    QThread* FWorker = nullptr;
    QString FBodyAside;

    QLineEdit* Edit1;
    QPlainTextEdit* Memo1;
    QLabel *Label1, *Label3;
    QProgressBar* ProgressBar;
    QRadioButton *AllSendRadioButton, *DivideRadioButton, *AutoSendRadioButton;
    QSpinBox *StartCntEdit, *EndCntEdit, *DivideCntEdit, *IntervalTimeEdit;
    QPushButton *SendButton, *LoadButton, *CancelSendButton;
    QTimer* WaitTimer;
};
