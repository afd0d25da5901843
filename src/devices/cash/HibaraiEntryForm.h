#pragma once
// "日払い入力" / "男子スタッフ日払い入力": the persons clocked in on the business day with their
// wage advance; an advance is entered, changed (登録, 取消) or deleted (削除) through
// TWageAdvances, and its receipt with the signature line printed (印刷).

#include "app/forms/BaseForm.h"
#include "devices/cash/WageAdvances.h"
#include "model/GridModel.h"

class QLineEdit;
class QPushButton;
class TCashList;
class TEditCurrency;

class THibaraiEntryForm : public TBaseForm {
    Q_OBJECT
public:
    THibaraiEntryForm(TWageAdvances& advances, QWidget* parent = nullptr);
    // The casts' advances; the advances must be those of casts.
    int Execute();
    // The staff's advances; the advances must be those of staff.
    int StaffHibarai();

private:
    int Show();
    // The persons of the day, kept in FRows beside the list's rows. A reading keeps the person
    // shown current while listed, else the one now at that place; the fields follow the list's
    // current row (RowReached).
    std::vector<TGridRecord> ReadRows();
    void RowReached();
    void SetEditing(bool editing);
    void Register();
    void Delete();
    void Print();
    const TWageRow* Current() const;

    TWageAdvances& FAdvances;
    std::vector<TWageRow> FRows;
    TGridModel* FList;
    Currency PreAmount;
    bool FEditing = false;
    bool FShowing = false;   // the amount field is being filled, not edited
    TCashList* DBGrid1;
    QLineEdit* CodeEdit;
    QLineEdit* NameEdit;
    TEditCurrency* AmountEdit;
    QPushButton* DeleteButton;
    QPushButton* CancelButton;
    QPushButton* ExecButton;
    QPushButton* PrintButton;
};
