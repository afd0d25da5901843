#pragma once
// "締め出金金種入力": the register counted at the end of business against what the day's
// cash book and cash sales say it should hold. 点検 prints the check receipt; 精算 runs the
// closing of TClosingCount; the count is stored whenever the screen closes.

#include "app/forms/BaseForm.h"
#include "devices/cash/ClosingCount.h"

class QLabel;
class QPushButton;
class TEditCurrency;
class TKinshuCountPanel;

class TSimeShukkinForm : public TBaseForm {
    Q_OBJECT
public:
    TSimeShukkinForm(TClosingCount& closing, QWidget* parent = nullptr);
    int Execute();
    // The closing-count text of the end-of-business report mail, CR LF lines.
    QString GetSimeShukkinDocument() const;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TClosingFigures Figures() const;
    void CountChanged();
    bool JunbikinChecked();
    void Check();
    void Exec();

    TClosingCount& FClosing;
    TClosingSums FSums;
    bool FOpened = false;
    TKinshuCountPanel* FCounts;
    TEditCurrency* Turisen;
    TEditCurrency* InCashTotal;
    TEditCurrency* OutCashTotal;
    TEditCurrency* UriageTotal;
    TEditCurrency* CashUriageTotal;
    TEditCurrency* RegiCashTotal;
    TEditCurrency* CashDifference;
    TEditCurrency* Junbikin = nullptr;
    QLabel* DoneLabel;
    QPushButton* ExecButton;
    QPushButton* CheckButton;
    QPushButton* CancelButton;
};
