/*
 * Puts item buttons beside the shared order screen: a tapped code goes through ItemClick into the
 * entry fields, and a successful commit accepts the dialog.
 */
#include "floor/OrderEntryForm.h"

#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "devices/DataModules.h"
#include "floor/MenuButtonPad.h"

using namespace Qt::StringLiterals;

TOrderEntryForm::TOrderEntryForm(TDataModules& modules, TOrderEntryDialogs dialogs,
                                 TOrderSlipPrint printSlips, QWidget* parent)
    : TOrderEntryScreen(u"OrderEntryForm"_s, modules, oeTouch, std::move(dialogs), std::move(printSlips),
                        QSize(794, 568), 396, parent)
{
    FPad = new TMenuButtonPad(modules.Database(), ItemPage, true, 6, QRect(396, 0, 398, 568), this);
    connect(FPad, &TMenuButtonPad::ItemClicked, this, [this](int code) { ItemClick(code); });
    connect(FPad, &TMenuButtonPad::ClassShown, this, [this] { CodeEdit->setFocus(); });
}

void TOrderEntryForm::ItemClick(int code)
{
    if (code <= 0) return;
    // Tapping the item already in the code field counts up: from quantity 1, two more taps give 3.
    if (code == CodeEdit->num()) {
        QuantityEdit->Setnum(QuantityEdit->num() + 1);
        QuantityEdit->setFocus();
        return;
    }
    // With the option on, a filled entry becomes a pending line before TakeCode overwrites it; a
    // zero quantity is simply replaced.
    if (SystemOption(spAutoOrderEntry) && CodeEdit->num() > 0 && QuantityEdit->num() != 0) AddOrderLine();
    TakeCode(int(code));
}

void TOrderEntryForm::Committed()
{
    accept();
}
