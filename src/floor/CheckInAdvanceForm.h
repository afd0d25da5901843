#pragma once
// The advance at check-in ("前受金"): the proposal for what the party's sets will cost (see
// ProposeAdvance), changeable; the money received on a ten-key pad with the change; cash or a
// card company. Showing it opens the drawer. It records nothing: on OK the caller writes the
// payment line and the card-fee line with its commit.
//
//     TCheckInAdvanceForm advance(modules, this);
//     if (advance.Execute(rptr, 0, amount, cardFee, seisanClass) == mrOk) … amount, cardFee, seisanClass …

#include "app/forms/BaseForm.h"
#include "platform/Currency.h"

class QComboBox;
class TDataModules;
class TEditCurrency;

class TCheckInAdvanceForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TCheckInAdvanceForm(TDataModules& modules, QWidget* parent = nullptr);

    // totalCharge: the base in, the advance out; cardFee: the card fee of the proposal (0 for
    // cash); advanceSeisanClass: 800 for cash or the card company's code. Outputs only on mrOk.
    int Execute(int rptr, int servicePattern, Currency& totalCharge, Currency& cardFee, int& advanceSeisanClass);

protected:
    void FitToScreen() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Propose();
    void ShowChange();
    void PadKey(const QString& key);
    void ReceivedEnter();

    TDataModules& FModules;
    int FServicePattern = 0;
    Currency FTotalCharge;
    Currency FCardFee;

    TEditCurrency* EditCurrency1;
    TEditCurrency* EditCurrency2;
    TEditCurrency* EditCurrency3;
    QComboBox* SeisanClassComboBox;
    QPushButton* OKButton;
};
