#pragma once
// Ticks several casts at once: for an item ordered in quantity ("一括選択" with the item's
// name and quantity) or for the bulk clock-in (the list alone). A touch anywhere on a row
// toggles its tick; "確定" writes the ticks into the list's Selected.
//
//     TMultiSelectCompanionForm form(this);
//     if (form.Execute(itemName, quantity, casts) == mrOk) ... casts.Get(i)->Selected ...

#include "app/forms/BaseForm.h"

class QLabel;
class QListWidget;
class TCompanionList;

class TMultiSelectCompanionForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TMultiSelectCompanionForm(QWidget* parent = nullptr);

    // Lists the casts of list unticked (every Selected cleared); on mrOk each Selected follows
    // its row. Returns the modal result.
    int Execute(const QString& itemName, int quantity, TCompanionList& list);
    // The same without item and quantity, the list taking their place.
    int AttendWorkExecute(TCompanionList& list);

protected:
    void FitToScreen() override;

private:
    int Run(TCompanionList& list);

    QLabel* MenuItemNameLabel;
    QLabel* QuantityLabel;
    std::vector<QLabel*> FItemLabels;
    QListWidget* CheckListBox1;
    QPushButton* ConfirmButton;
};
