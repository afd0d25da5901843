#pragma once
// "実績集計設定": the thresholds by which the cast results are graded into the ranks AA to E,
// for the A nominations (a day's average count) and the B-nomination rate (percent). The
// stored thresholds are read again when the screen is created and shown as whole numbers;
// "登録" stores them all (a lower bound above its upper one is refused) and the screen stays
// open.

#include "app/SystemPreset.h"
#include "app/forms/BaseForm.h"

#include <array>

class TEditNumX;
class TSystemPresetDataModule;

class TJissekiShuukeiPresetForm : public TBaseForm {
    Q_OBJECT
public:
    TJissekiShuukeiPresetForm(TSystemPresetDataModule& settings, QWidget* parent = nullptr);

    int Execute() { return exec(); }

protected:
    void FitToScreen() override;

private:
    QWidget* Block(TNominateKind kind);
    void ShowLevels();
    void Save();

    TSystemPresetDataModule& FSettings;
    // [kind][level]: the lower and upper bounds' edits (no upper edit for AA, D and E).
    std::array<std::array<TEditNumX*, 6>, 2> FLower{};
    std::array<std::array<TEditNumX*, 6>, 2> FUpper{};
};
