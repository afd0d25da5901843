#pragma once
// The member categories 1 to 20 and their details ("会員分類設定"): the categories are renamed
// in their list (never added or removed); the details of the chosen category are added,
// renumbered, renamed and deleted in the list beside it. Each 登録, and each move to another
// row with an edit pending, stores that edit in one unit of work; closing stores what is still
// pending, and an error there keeps the screen open.

#include "app/forms/BaseForm.h"
#include "masters/MasterForm.h"

class QLabel;
class TMasterGrid;

class TCategoryPresetForm : public TBaseForm {
    Q_OBJECT
public:
    TCategoryPresetForm(TDatabase& db, QWidget* parent = nullptr);
    ~TCategoryPresetForm() override;

    int Execute();
    void reject() override;

private:
    void ApplyState();
    void ShowDetails();
    void InsertDetail();
    void DeleteDetail();
    bool RegistClass();
    bool RegistDetail();

    TDatabase& FDb;
    TMasterTable FCategoryTable;
    TMasterTable FDetailTable;
    TGridModel FCategories;
    TGridModel FDetails;
    TMasterGrid* ClassGrid;
    TMasterGrid* DetailGrid;
    QLabel* CategoryLabel;
    QPushButton* RegistClassButton;
    QPushButton* CancelClassButton;
    QPushButton* InsertDetailButton;
    QPushButton* DeleteDetailButton;
    QPushButton* RegistDetailButton;
    QPushButton* CancelDetailButton;
};
