#pragma once
// "クレジット支払額入力": the card payment of a table on the settlement screen. Card company
// by its button (F1 to F12) or the "カード種別" list, the amount on the pad or the keyboard,
// "全額" (Insert) for all the card may pay. "入力" writes the card line and the fee line in
// one unit of work (TCreditEntry); nothing is held while the dialog waits.
//
//     TCreditEntryForm card(modules, this);
//     if (card.ExecCreditEntry(rptr, zengaku, withCardFee, cardFeeOff) == mrOk) … recalculate …

#include "app/forms/BaseForm.h"
#include "floor/settlement/CreditEntry.h"

class QComboBox;
class QLabel;
class TDataModules;
class TEditCurrency;
class TPresetButtons;

class TCreditEntryForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TCreditEntryForm(TDataModules& modules, QWidget* parent = nullptr);

    // mrOk when the card lines changed, mrCancel otherwise.
    int ExecCreditEntry(int rptr, Currency zengaku, Currency withCardFee, bool cardFeeOff);
    // The card line and its fee again after the fee switch, without showing the dialog.
    void ReCalcCardFee(int rptr, Currency withCardFee, bool cardFeeOff);

protected:
    void FitToScreen() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int ChosenCode() const;
    void ChooseCompany(int code);
    void ShowFee();
    void AllAmountClick();
    void ExecButtonClick();

    TDataModules& FModules;
    TCreditEntry FEntry;

    TPresetButtons* CompanyButtons;
    QLabel* KindLabel;
    QComboBox* KindComboBox;
    TEditCurrency* AmountEdit;
    QLabel* FeeLabel;
    QPushButton* AllAmountButton;
    QLabel* AllAmountHint;
    QPushButton* ExecButton;
};
