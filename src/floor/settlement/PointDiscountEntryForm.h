#pragma once
// "ポイント割引": points of the bill's member used as a discount, from the settlement screen
// ("ポイント", F11). The points used ("使用ポイント") on the pad or the keyboard show their
// discount ("割引金額"); "入力" writes it (TPointDiscountEntry) or says why not and stays.
//
//     TPointDiscountEntryForm(modules, this).ExecPointDiscount(rptr, seisanPoint, memberClass, billBeforeTax);

#include "app/forms/BaseForm.h"
#include "floor/settlement/PointDiscountEntry.h"

#include <memory>

class TDataModules;
class TEditCurrency;
class TEditNumX;

class TPointDiscountEntryForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TPointDiscountEntryForm(TDataModules& modules, QWidget* parent = nullptr);
    ~TPointDiscountEntryForm() override;

    // limitPoint: the member's balance; limitAmount: the bill before tax without the point
    // discount.
    void ExecPointDiscount(int rptr, int limitPoint, int memberClass, Currency limitAmount);

protected:
    void FitToScreen() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ExecButtonClick();

    TDataModules& FModules;
    std::unique_ptr<TPointDiscountEntry> FEntry;

    TEditNumX* PointEdit;
    TEditCurrency* AmountEdit;
    QPushButton* ExecButton;
};
