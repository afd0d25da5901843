#pragma once
// "eMail エラー会員リスト": the members whose mail came back ("送信エラーリスト") and the other
// mails of the mailbox ("受信メールリスト"). "受信" reads the store's POP3 mailbox: each mail is
// handled and committed before it is deleted on the server (TMailErrorList). The listed members
// can all be marked not to be mailed; a received mail can be read decoded, answered, deleted,
// or its sender marked not to be mailed.
//
//     TMailErrorCheckForm(db, settings, this).ShowModalAfterCheck();   // the check at once

#include "app/forms/BaseForm.h"

#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTabWidget;
class QTableView;
class TDatabase;
class TGridModel;
class TMailErrorList;
class TSystemPresetDataModule;

class TMailErrorCheckForm : public TBaseForm {
    Q_OBJECT
public:
    TMailErrorCheckForm(TDatabase& db, TSystemPresetDataModule& settings, QWidget* parent);
    ~TMailErrorCheckForm() override;

    int Execute();
    // Shows the form and runs "受信" a second later.
    int ShowModalAfterCheck();

protected:
    // Keeps its size, scaled from the design screen and centred.
    void FitToScreen() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void OpenLists();
    void ShowBody();
    void ReceiveButtonClick();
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
    QPushButton *ReceiveButton, *AllStopButton, *StopButton, *ReplyButton, *DeleteButton;
};
