#pragma once
// "料金ランク別自動延長商品コード設定": for each of the 20 charge ranks, the nomination item added
// automatically when a stay with this menu item is extended ("指定なし": none). Opening gives the
// item a row for every rank it lacks (none added); "設定" stores the item chosen for the chosen
// rank, "一括設定" for every rank, each at once.

#include "app/forms/BaseForm.h"

#include <memory>

class QComboBox;
class TGridModel;
class TMasterGrid;
class TMenuItemDataModule;

class TExtendMenuCodePresetForm : public TBaseForm {
    Q_OBJECT
public:
    TExtendMenuCodePresetForm(TMenuItemDataModule& menu, QWidget* parent = nullptr);
    ~TExtendMenuCodePresetForm() override;

    // Shows the automatic extension items of menuCode; the modal result.
    int Execute(int menuCode);

protected:
    void FitToScreen() override;

private:
    // Sets the item of one rank, or of every rank (rank 0).
    void SetItem(int rank);
    void ShowRow();

    TMenuItemDataModule& FMenu;
    int FMenuCode = 0;
    std::unique_ptr<TGridModel> FRows;
    TMasterGrid* DBGrid1;
    QComboBox* RankList;
    QComboBox* ItemList;
    QPushButton* SetButton;
    QPushButton* SetAllButton;
};
