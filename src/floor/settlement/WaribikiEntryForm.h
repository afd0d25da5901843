#pragma once
// "割引入力": the hand discount of a table's bill on the settlement screen ("割引", F8), on
// the seat charge ("１：テーブル料", F1) or on food and drink ("２：飲食料金", F2); a surcharge
// is a negative amount ("－"). Enter in the amount writes it (EnterHandDiscount).
//
//     THandDiscounts d = CurrentHandDiscounts(uriage, rptr);
//     if (TWaribikiEntryForm(modules, this).ExecWaribikiEntry(rptr, d.Room, d.Order) == mrOk) … recalculate …

#include "app/forms/BaseForm.h"
#include "platform/Currency.h"

class TDataModules;
class TEditCurrency;

class TWaribikiEntryForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TWaribikiEntryForm(TDataModules& modules, QWidget* parent = nullptr);

    // The present discounts in; the amount entered out in the one chosen. mrOk when the line
    // was written, mrCancel when unchanged or closed.
    int ExecWaribikiEntry(int rptr, Currency& roomDiscount, Currency& orderDiscount);

protected:
    void FitToScreen() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Choose(bool room);
    void MinusClick();
    void AmountEnter();

    TDataModules& FModules;
    int FRptr = 0;
    Currency FRoomDiscount;
    Currency FOrderDiscount;

    QPushButton* RoomButton;
    QPushButton* OrderButton;
    QPushButton* MinusButton;
    TEditCurrency* AmountEdit;
};
