#pragma once
// The menu item picker ("商品選択"): class buttons and 30 item buttons a page; touching an
// item closes the picker with mrOk and its code.
//
//     TSelectOrderForm picker(modules.Database(), this);
//     int code = 0;
//     if (picker.Execute(code) == mrOk) … code …

#include "app/forms/BaseForm.h"

class TDatabase;
class TMenuButtonPad;

class TSelectOrderForm : public TBaseForm {
    Q_OBJECT
public:
    static constexpr int ItemPage = 30;

    explicit TSelectOrderForm(TDatabase& db, QWidget* parent = nullptr);

    // The modal result; code is the item picked (meaningful with mrOk).
    int Execute(int& code);
    TMenuButtonPad* ButtonPad() const { return FPad; }

private:
    TMenuButtonPad* FPad;
    int ItemCode = 0;
};
