#pragma once
// "ラウンジ設定": the lounge's name and the printers of its five order receipts. "登録" stores
// them at once and closes the screen; "閉じる" stores nothing.

#include "app/forms/BaseForm.h"

#include <array>

class QComboBox;
class QLineEdit;
class TRoomPresetDataModule;

class TLoungePresetForm : public TBaseForm {
    Q_OBJECT
public:
    TLoungePresetForm(TRoomPresetDataModule& presets, QWidget* parent = nullptr);

    // mrOk once stored.
    int Execute() { return exec(); }

protected:
    void FitToScreen() override;

private:
    bool Save();

    TRoomPresetDataModule& FPresets;
    QLineEdit* LoungeNameEdit;
    std::array<QComboBox*, 5> OrderPrinter{};
};
