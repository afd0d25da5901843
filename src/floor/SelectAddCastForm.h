#pragma once
// The nomination list editor ("追加キャスト選択"): the nominations of one guest's set as rows
// of kind and cast; a kind and a cast on duty for it are chosen below and added as a row,
// the current row is deleted, "登録" returns the rows as the new list.
//
//     TSelectAddCastForm editor(modules.Menu(), this);
//     if (editor.Execute(set->NominateItemList, menuCode) == mrOk) ... the list is the rows ...

#include "app/forms/BaseForm.h"
#include "floor/AddCastRows.h"

class QComboBox;
class QTableWidget;
class TMenuItemDataModule;
class TNominateItemList;

class TSelectAddCastForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TSelectAddCastForm(TMenuItemDataModule& menu, QWidget* parent = nullptr);

    // Edits nominateList, starting on the kind defaultMenuCode when it is a nomination kind;
    // on mrOk the list is rebuilt from the rows, otherwise it stays.
    int Execute(TNominateItemList& nominateList, int defaultMenuCode);

protected:
    void FitToScreen() override;

private:
    void MenuComboBox1Change();
    void AddCastButtonClick();
    void DeleteCastButtonClick();
    // The rows onto the grid, current selected.
    void ShowRows(int current);
    int CurrentRow() const;

    TMenuItemDataModule& FMenu;
    TAddCastRows FRows;
    QTableWidget* StringGrid1;
    QComboBox* MenuComboBox1;
    QComboBox* CastComboBox1;
    QPushButton* AddCastButton;
    QPushButton* DeleteCastButton;
    QPushButton* RegistButton;
};
