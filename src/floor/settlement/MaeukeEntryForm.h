#pragma once
// "前受金入力": an advance during the stay, from the settlement screen ("前受金", F10) or from
// the extension, which proposes what one more extension costs. The payment class ("支払種別":
// "現金" or a card company), an amount from the advance items' buttons, the pad or the
// keyboard; Enter adds it to the table's advance (TMaeukeEntry); "完全クリア" removes every
// advance after asking.
//
//     TMaeukeEntryForm(modules, this).ExecMaeukeEntry(rptr);                          // settlement
//     TMaeukeEntryForm(modules, this).ExecMaeukeEntry(rptr, pattern, extendCharge);   // extension

#include "app/forms/BaseForm.h"
#include "floor/settlement/MaeukeEntry.h"

#include <memory>

class QComboBox;
class TDataModules;
class TEditCurrency;

class TMaeukeEntryForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TMaeukeEntryForm(TDataModules& modules, QWidget* parent = nullptr);
    ~TMaeukeEntryForm() override;

    // mrOk once Enter or "完全クリア" ended it (also for an amount of 0), mrCancel when closed.
    int ExecMaeukeEntry(int rptr);
    int ExecMaeukeEntry(int rptr, int servicePattern, Currency extendCharge);

protected:
    void FitToScreen() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int Run(std::unique_ptr<TMaeukeEntry> entry, bool propose);
    void Propose();
    void AmountEnter();
    void ClearAllClick();

    TDataModules& FModules;
    std::unique_ptr<TMaeukeEntry> FEntry;
    Currency FCardFee;

    QComboBox* ClassComboBox;
    TEditCurrency* AmountEdit;
    TPresetButtons* AmountButtons;
};
