#pragma once
// "立替金入力": money advanced for a table's guests, from the settlement screen ("立替金").
// The item ("品名") and the amount, "追　加" adds a row and "削　除" takes the chosen one away
// after asking, each written at once (TTatekaekinEntry); the list shows the table's rows.
// The pad always types into the amount.
//
//     TTatekaekinEntryForm(modules, this).Execute(rptr);

#include "app/forms/BaseForm.h"
#include "floor/settlement/TatekaekinEntry.h"

#include <memory>

class QComboBox;
class QTableWidget;
class TDataModules;
class TEditCurrency;

class TTatekaekinEntryForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TTatekaekinEntryForm(TDataModules& modules, QWidget* parent = nullptr);
    ~TTatekaekinEntryForm() override;

    int Execute(int rptr);

protected:
    void FitToScreen() override;

private:
    void ShowRows();
    void AddClick();
    void DeleteClick();

    TDataModules& FModules;
    std::unique_ptr<TTatekaekinEntry> FEntry;
    std::vector<TTatekaeRow> FRows;

    QComboBox* KindComboBox;
    TEditCurrency* AmountEdit;
    QTableWidget* RowGrid;
};
