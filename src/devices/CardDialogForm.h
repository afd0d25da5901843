#pragma once
// What the two card dialogs share: a prompt line and "ｷｬﾝｾﾙ"; on showing, the prompt
// "カードを入れてください。" and the reader armed for this dialog; a card put in runs
// CardReadEnd; while the card is being worked on, "ｷｬﾝｾﾙ" is disabled and neither it nor Esc
// closes the dialog; closing resets the reader (a pending wait is cancelled, a card left
// inside comes out).

#include "app/forms/BaseForm.h"

class QLabel;
class TPointCardModule;

class TCardDialogForm : public TBaseForm {
    Q_OBJECT
public:
    void reject() override;
    void done(int r) override;

protected:
    TCardDialogForm(const QString& Name, TPointCardModule& Cards, QWidget* Parent);

    // A card has been put in.
    virtual void CardReadEnd() = 0;

    TPointCardModule& Cards() { return FCards; }
    void SetWorking(bool Working);
    // Back to waiting: the prompt again and the reader armed.
    void WaitForCard();
    // The card comes out, then the dialog waits for the next one.
    void EjectAndWaitForCard();
    // A line of the day's log, after the dialog's class name.
    void LogLine(const QString& Text);

    void FitToScreen() override;
    void showEvent(QShowEvent* e) override;

    QLabel* Label1;
    QPushButton* CancelButton;

private:
    TPointCardModule& FCards;
    bool FWorking = false;
};
