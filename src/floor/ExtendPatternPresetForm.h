#pragma once
// "延長パターン設定": the two scenarios of patterns A and B (minutes and rank) stored in the
// shared settings by "登録".
//
//     TExtendPatternPresetForm(modules, this).exec();

#include "app/forms/BaseForm.h"

#include <array>

class QComboBox;
class TDataModules;
class TEditNumX;

class TExtendPatternPresetForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TExtendPatternPresetForm(TDataModules& modules, QWidget* parent = nullptr);

    // Time and rank fields: pattern A's scenarios 1 and 2, then pattern B's.
    TEditNumX* TimeEdit(int i) const { return FTimes.at(size_t(i)); }
    QComboBox* RankComboBox(int i) const { return FRanks.at(size_t(i)); }

protected:
    void FitToScreen() override;

private:
    void RegistClick();

    TDataModules& FModules;
    std::array<TEditNumX*, 4> FTimes{};
    std::array<QComboBox*, 4> FRanks{};
    QPushButton* RegistButton;
};
