#pragma once
// "時間課金設定": whether a menu item is billed by time like a set charge, with its base time and
// extension unit ("hh:nn"). It edits the menu master's current row, which the master stores
// with its other fields.

#include "app/forms/BaseForm.h"

class QCheckBox;
class QLineEdit;
class TGridModel;

class THourlyBillingPresetForm : public TBaseForm {
    Q_OBJECT
public:
    THourlyBillingPresetForm(TGridModel& master, QWidget* parent = nullptr);
    int Execute() { return exec(); }

protected:
    void FitToScreen() override;

private:
    TGridModel& FMaster;
    QCheckBox* HourlyBillingCheck;
    QLineEdit* BaseTimeEdit;
    QLineEdit* ExtendTimeEdit;
};
