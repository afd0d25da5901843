#pragma once
// The wait dialogs shown while long work runs.
//
// TWaitDialogForm, with a progress bar: the caller sets the message and the bar, shows it
// without waiting, advances the bar as the work proceeds and destroys it at the end.
//
//     TWaitDialogForm wait(this);
//     wait.Label1->setText(u"現金出納データ集計中"_s);
//     wait.ProgressBar1->setMaximum(days);
//     wait.show();
//     for (...) { ...; wait.Advance(); }
//
// TWaitDialog2Form, with "ｷｬﾝｾﾙ": the caller sets the caption and the message, shows it
// without waiting and polls CancelFlag while it works, letting events run.

#include "app/forms/BaseForm.h"

class QLabel;
class QProgressBar;

class TWaitDialogForm : public QDialog {
    Q_OBJECT
public:
    explicit TWaitDialogForm(QWidget* parent = nullptr);

    // Moves the bar one step on and lets it repaint.
    void Advance();

    QLabel* Label1;
    QProgressBar* ProgressBar1;

protected:
    void showEvent(QShowEvent* e) override;
};

class TWaitDialog2Form : public TBaseForm {
    Q_OBJECT
public:
    explicit TWaitDialog2Form(QWidget* parent = nullptr);

    bool CancelFlag = false;   // "ｷｬﾝｾﾙ" (or Esc) was pressed
    QLabel* Label1;
    QPushButton* BitBtn1;

    // "ｷｬﾝｾﾙ" and Esc set CancelFlag and close the dialog.
    void reject() override;

protected:
    void FitToScreen() override;
    void showEvent(QShowEvent* e) override;
};
