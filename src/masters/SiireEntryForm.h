#pragma once
// A new purchase slip ("仕入伝票新規入力"): the date, the vendor (by code or by name), and the
// lines: a material by its barcode, its code or its name, with purchase and loose quantities.
// "明細追加" stores a line (TSiireEntry), "明細削除" takes one off, "登録" writes the slip and
// closes; "取消" closes without a slip. Wrong input gets a message and keeps every line; a date
// out of range beeps and takes the focus back.
//
// A slip is entered by the keys alone: Enter on an empty barcode goes to the material code,
// Enter moves on through the quantities to "明細追加", which Enter presses (the line stored, back
// to the barcode); Enter on an empty code with lines goes to "登録".

#include "app/forms/BaseForm.h"
#include "masters/SiireEntry.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class TEditNumX;
class TGridModel;
class TMasterGrid;

class TSiireEntryForm : public TBaseForm {
    Q_OBJECT
public:
    TSiireEntryForm(TDatabase& db, TStockControlDataModule& stock, int clientNo, QWidget* parent = nullptr);
    ~TSiireEntryForm() override;

    // mrOk when a slip was registered; a failure to start is shown (mrCancel).
    int Execute();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool DateOk();
    void VendorCodeEntered();
    void BarcodeEntered();
    void MaterialCodeEntered();
    void ShowMaterial(int code);
    bool AddLine();
    void DeleteLine();
    void Regist();
    void Warn(const QString& message, QWidget* field);

    TSiireEntry FEntry;
    std::unique_ptr<TGridModel> FLines;
    TEditNumX* YearEdit;
    TEditNumX* MonthEdit;
    TEditNumX* DayEdit;
    TEditNumX* VendorCodeEdit;
    QComboBox* VendorList;
    QLineEdit* BarcodeEdit;
    QLineEdit* MaterialCodeEdit;
    QComboBox* MaterialList;
    QLineEdit* UnitQuantityEdit;
    QLineEdit* LooseQuantityEdit;
    QLabel* UnitNameLabel;
    QLabel* LooseNameLabel;
    TMasterGrid* LineGrid;
    QPushButton* AddLineButton;
    QPushButton* DeleteLineButton;
    QPushButton* ExecButton;
    QPushButton* CancelButton;
};
