#pragma once
// The consumption tax ("税金設定"): the rate and how the tax is rounded. "登録" stores the three
// shared settings in one unit of work and, once that has committed, tells the other terminals
// (scTaxPreset) and closes; a rate above 100 percent is refused, a failure is shown and keeps
// the screen with the rate this terminal taxes by unchanged. "閉じる" stores nothing.

#include "app/forms/BaseForm.h"

class QComboBox;
class TDatabase;
class TEditNumX;
class TSocketDataModule;
class TTaxDataModule;

// "消費税率は0～100％の範囲で入力してください。"
extern const QString TaxRateRangeText;

class TTaxPresetForm : public TBaseForm {
    Q_OBJECT
public:
    TTaxPresetForm(TDatabase& db, TTaxDataModule& tax, TSocketDataModule* sockets, QWidget* parent = nullptr);

    // mrOk once stored, mrCancel when closed without.
    int Execute();

protected:
    void FitToScreen() override;

private:
    void Register();

    TDatabase& FDb;
    TTaxDataModule& FTax;
    TSocketDataModule* FSockets;
    TEditNumX* Tax1RateEdit;
    QComboBox* FractionUnitList;
    QComboBox* FractionOmitList;
    QPushButton* ExecButton;
};
