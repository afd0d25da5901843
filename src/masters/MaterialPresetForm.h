#pragma once
// The materials of the stock ("素材マスター設定"): codes 1 to 999 with class, barcode, the
// purchase and loose costs and unit names, the loose units a purchase unit holds, and the
// present stock (read only: the stock calculation keeps it). Beside them the vendors that
// supply the current material: "追加" picks one (TVendorLinkPresetForm), "削除" takes one off.
// Deleting a material that has counts, purchases, losses or recipes says how many go with it
// and asks once more.

#include "masters/MasterForm.h"

class TMaterialPresetForm : public TMasterForm {
    Q_OBJECT
public:
    TMaterialPresetForm(TDatabase& db, QWidget* parent = nullptr);
    ~TMaterialPresetForm() override;

protected:
    void OpenLists() override;
    bool CheckRow() override;
    bool ConfirmDelete() override;
    void NewRow() override;
    void RowChanged() override;

private:
    void ApplyVendorButtons();
    void AddVendor();
    void RemoveVendor();

    std::unique_ptr<TGridModel> FVendors;
    QComboBox* ClassList;
    QWidget* UnitLooseEdit;
    QLabel* UnitLooseLabel = nullptr;
    QLabel* LooseNameLabel;
    QLabel* UnitStockName;
    QLabel* LooseStockName;
    TMasterGrid* VendorGrid;
    QPushButton* VendorInsertButton;
    QPushButton* VendorDeleteButton;
};
