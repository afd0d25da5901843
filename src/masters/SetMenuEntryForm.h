#pragma once
// "セットメニュー内容設定": the components of a set menu item (include pattern 5), each with its
// own name, sales class, price, tax flag, point flag and print flags, shown under the parent's
// code, name, price and tax. A new component takes the parent's point and print flags as they
// are at that moment. The screen closes only when there are no components or their prices add
// up to the parent's price exactly.

#include "masters/MasterForm.h"

class TMenuItemDataModule;

class TSetMenuEntryForm : public TMasterForm {
    Q_OBJECT
public:
    // parent: the menu master's rows, its current row being the set menu item (stored).
    TSetMenuEntryForm(TMenuItemDataModule& menu, const TGridModel& parent, QWidget* parentWidget = nullptr);

    void reject() override;

protected:
    void OpenLists() override;
    bool CheckRow() override;
    bool ConfirmDelete() override;
    void NewRow() override;

private:
    const TGridModel& FParent;
    int FParentCode;
    QComboBox* UriageClassList;
};
