#include "floor/SelectChargeRankForm.h"

#include "app/forms/FormScaling.h"
#include "model/ChargePresetDataModule.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
constexpr int DesignWidth = 560, DesignHeight = 330;
constexpr int Columns = 4, ButtonWidth = 128, ButtonHeight = 48;
} // namespace

TSelectChargeRankForm::TSelectChargeRankForm(const TChargePresetDataModule& charges, QWidget* parent)
    : TBaseForm(u"SelectChargeRankForm"_s, parent)
{
    setWindowTitle(u"料金ランク選択"_s);
    resize(DesignWidth, DesignHeight);
    auto* label = new QLabel(u"料金ランクを選択してください"_s, this);
    label->setGeometry(12, 8, DesignWidth - 24, 32);
    for (int rank = 1; rank <= RankCount; ++rank) {
        auto* b = new QToolButton(this);
        b->setObjectName(u"SpeedButton%1"_s.arg(rank));
        b->setText(charges.GetChargeRankName(rank));
        b->setProperty("Tag", rank);
        b->setFocusPolicy(Qt::NoFocus);
        const int i = rank - 1;
        b->setGeometry(12 + (i % Columns) * (ButtonWidth + 8), 48 + (i / Columns) * (ButtonHeight + 8), ButtonWidth,
                       ButtonHeight);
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
    ScaleCentred(ScreenRect().height() / 768.0);
}

int TSelectChargeRankForm::Execute(int& chargeRank)
{
    Rank = chargeRank;
    const int result = exec();
    if (result == mrOk) chargeRank = Rank;
    return result;
}
