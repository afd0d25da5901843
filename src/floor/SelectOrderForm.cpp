/*
 * Shows the menu item pad in a modal dialog; a touched item stores its code and closes with mrOk,
 * and Execute passes the code on.
 */
#include "floor/SelectOrderForm.h"

#include "floor/MenuButtonPad.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

TSelectOrderForm::TSelectOrderForm(TDatabase& db, QWidget* parent)
    : TBaseForm(u"SelectOrderForm"_s, parent)
{
    setWindowTitle(u"商品選択"_s);
    resize(1024, 700);
    FPad = new TMenuButtonPad(db, ItemPage, false, 8, QRect(8, 8, 1008, 620), this);
    CloseButton()->setGeometry(880, 636, 136, 56);
    connect(FPad, &TMenuButtonPad::ItemClicked, this, [this](int code) {
        ItemCode = code;
        done(mrOk);
    });
}

int TSelectOrderForm::Execute(int& code)
{
    const int result = exec();
    // Written on every result: cancelling a fresh form sets the caller's code to 0.
    code = ItemCode;
    return result;
}
