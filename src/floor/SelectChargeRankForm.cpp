/*
 * Offers ranks 1 to RankCount as a grid of buttons; a click keeps its rank in a member and ends
 * the dialog, and Execute hands that rank to the caller only on mrOk.
 */
#include "floor/SelectChargeRankForm.h"

#include "app/forms/FormScaling.h"
#include "model/ChargePresetDataModule.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
constexpr int RankDesignWidth = 560, RankDesignHeight = 330;
constexpr int RankColumns = 4, RankButtonWidth = 128, RankButtonHeight = 48;
} // namespace

TSelectChargeRankForm::TSelectChargeRankForm(const TChargePresetDataModule& charges, QWidget* parent)
    : TBaseForm(u"SelectChargeRankForm"_s, parent)
{
    setWindowTitle(u"料金ランク選択"_s);
    resize(RankDesignWidth, RankDesignHeight);
    auto* label = new QLabel(u"料金ランクを選択してください"_s, this);
    label->setGeometry(12, 8, RankDesignWidth - 24, 32);
    for (int rank = 1; rank <= RankCount; ++rank) {
        auto* b = new QToolButton(this);
        b->setObjectName(u"SpeedButton%1"_s.arg(rank));
        b->setText(charges.GetChargeRankName(rank));
        b->setProperty("Tag", rank);
        b->setFocusPolicy(Qt::NoFocus);
        const int i = rank - 1;
        // Ranks run left to right, four to a row. Rank 6 has i = 5, so column 1 and row 1: x = 12
        // + 136 = 148, y = 48 + 56 = 104.
        b->setGeometry(12 + (i % RankColumns) * (RankButtonWidth + 8), 48 + (i / RankColumns) * (RankButtonHeight + 8), RankButtonWidth,
                       RankButtonHeight);
        connect(b, &QToolButton::clicked, this, [this, rank] {
            Rank = rank;
            done(mrOk);
        });
        FButtons[size_t(i)] = b;
    }
    CloseButton()->hide();
}

void TSelectChargeRankForm::FitToScreen()
{
    // Only the screen height counts, measured against 768: a height of 1080 scales by about 1.41.
    ScaleCentred(ScreenRect().height() / 768.0);
}

int TSelectChargeRankForm::Execute(int& chargeRank)
{
    Rank = chargeRank;
    const int result = exec();
    if (result == mrOk) chargeRank = Rank;
    return result;
}
