#pragma once
// The member-class discounts of one charge mode ("会員区分割引設定"): the hundred member classes
// in a list, and for the class chosen its discount method with the fields that method uses.
// Opened from the charge settings grid for the mode of its current row; it writes nothing to
// the database (the grid's 登録 stores the mode). TMClassDiscountModel holds the rules.

#include "app/forms/BaseForm.h"
#include "masters/MClassDiscountModel.h"

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class TEditCurrency;
class TEditNumX;

class TMClassDiscountPresetForm : public TBaseForm {
    Q_OBJECT
public:
    // memberClassName: the name of a member class 0..99.
    TMClassDiscountPresetForm(std::function<QString(int)> memberClassName, QWidget* parent = nullptr);
    ~TMClassDiscountPresetForm() override;

    // Edits the discounts of mode; true when a discount was stored, preset then holding it.
    bool ExecPresetEntry(int mode, TChargePreset& preset);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int CurrentClass() const;
    void ShowClass();
    void EnableFields();
    void SetEditButtons(bool on);
    void Store();

    std::function<QString(int)> FMemberClassName;
    std::unique_ptr<TMClassDiscountModel> FModel;
    QLabel* ModeNameLabel;
    QTableWidget* ClassList = nullptr;
    QLineEdit* CodeEdit;
    QLineEdit* NameEdit;
    QComboBox* MethodList;
    TEditCurrency* AmountEdit;
    TEditNumX* RateEdit;
    TEditNumX* TimeEdit;
    QComboBox* FractionUnitList;
    QComboBox* FractionOmitList;
    std::vector<QWidget*> FAmountControls, FRateControls, FRoundingControls, FTimeControls;
    QPushButton* CancelButton;
    QPushButton* ExecButton;
};
