#pragma once
// The charge-rank picker ("料金ランク選択"): twenty buttons captioned with the rank names;
// a touch picks that rank. Esc leaves the rank as it was.
//
//     TSelectChargeRankForm picker(modules.Charges(), this);
//     if (picker.Execute(rank) == mrOk) ... rank is 1..20 ...

#include "app/forms/BaseForm.h"

#include <array>

class QToolButton;
class TChargePresetDataModule;

class TSelectChargeRankForm : public TBaseForm {
    Q_OBJECT
public:
    static constexpr int RankCount = 20;

    explicit TSelectChargeRankForm(const TChargePresetDataModule& charges, QWidget* parent = nullptr);

    // On mrOk chargeRank is the touched rank; otherwise it stays.
    int Execute(int& chargeRank);

    QToolButton* SpeedButton(int rank) const { return FButtons.at(size_t(rank - 1)); }

protected:
    void FitToScreen() override;

private:
    std::array<QToolButton*, RankCount> FButtons{};
    int Rank = 0;
};
