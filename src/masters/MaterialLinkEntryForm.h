#pragma once
// The materials one menu item uses per unit sold ("使用素材数量入力"), with what they cost: a
// material's loose cost times the quantity, or its purchase cost shared over its loose units
// (MaterialUseCost). Opened by the menu item master's "素材設定" for the current item. A
// material used twice by one item is refused with the database's word; an unknown material
// or a quantity not above 0 is refused with a message.

#include "masters/MasterForm.h"
#include "platform/Currency.h"

class TMaterialLinkEntryForm : public TMasterForm {
    Q_OBJECT
public:
    TMaterialLinkEntryForm(TDatabase& db, int menuCode, const QString& menuName, QWidget* parent = nullptr);

protected:
    void OpenLists() override;
    bool CheckRow() override;
    bool ConfirmDelete() override;
    void DeleteClicked() override;
    void NewRow() override;
    void RowChanged() override;

private:
    struct TMaterial {
        QString Name, LooseName;
        Currency UnitCost, LooseCost, UnitLoose;
    };
    const TMaterial* Material(int code) const;

    int FMenuCode;
    std::map<int, TMaterial> FMaterials;
    QComboBox* MaterialList;
    TEditNumX* MaterialCodeEdit;
    TEditCurrency* QuantityEdit;
    QLabel* QuantityUnit;
    QLabel* CostLabel;
    QLineEdit* CostEdit;
};
