#pragma once
// The touch order entry ("オーダー入力"): the shared order screen with the class and item
// buttons; "入力" with nothing pending commits the lines and closes with OK.
//
//     TOrderEntryForm form(modules, StandardOrderEntryDialogs(modules, owner), printSlips, owner);
//     if (form.ExecOrderEntry(rptr) == mrOk) … settlement …

#include "floor/OrderEntryScreen.h"

class TMenuButtonPad;

class TOrderEntryForm : public TOrderEntryScreen {
    Q_OBJECT
public:
    static constexpr int ItemPage = 34;

    TOrderEntryForm(TDataModules& modules, TOrderEntryDialogs dialogs, TOrderSlipPrint printSlips,
                    QWidget* parent = nullptr);

    TMenuButtonPad* ButtonPad() const { return FPad; }

protected:
    void Committed() override;

private:
    void ItemClick(int code);

    TMenuButtonPad* FPad;
};
