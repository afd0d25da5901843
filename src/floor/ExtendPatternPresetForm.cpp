/*
 * Builds two panels of two scenario lines from the stored patterns and writes all four lines back
 * together. The fields sit in flat arrays in which pattern p's line n has index p × 2 + n, and
 * both the constructor and the save rely on that order. The rank travels as the combo box's item
 * data, so list positions are not stored.
 */
#include "floor/ExtendPatternPresetForm.h"

#include "app/controls/EditNumX.h"
#include "devices/DataModules.h"
#include "floor/ExtendPattern.h"
#include "floor/ScreenAction.h"
#include "model/ChargePresetDataModule.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TExtendPatternPresetForm::TExtendPatternPresetForm(TDataModules& modules, QWidget* parent)
    : TBaseForm(u"ExtendPatternPresetForm"_s, parent), FModules(modules)
{
    setWindowTitle(u"延長パターン設定"_s);
    resize(620, 420);
    QFont big = font();
    big.setPointSize(14);
    setFont(big);
    TExtendPattern stored[2];
    RunScreenAction(windowTitle(), [&] {
        stored[0] = LoadExtendPattern(FModules.Settings(), 0);
        stored[1] = LoadExtendPattern(FModules.Settings(), 1);
    });
    for (int p = 0; p < 2; ++p) {
        auto* panel = new QFrame(this);
        panel->setObjectName(p == 0 ? u"Panel1"_s : u"Panel2"_s);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setGeometry(20, 20 + p * 140, 580, 130);
        (new QLabel(p == 0 ? u"パターンＡ"_s : u"パターンＢ"_s, panel))->setGeometry(10, 4, 200, 30);
        const int values[2][2] = {{stored[p].Time1, stored[p].Rank1}, {stored[p].Time2, stored[p].Rank2}};
        for (int line = 0; line < 2; ++line) {
            // Flat index of the line: pattern B's second line has p = 1 and line = 1, which gives
            // 3, so its fields are FTimes[3] and FRanks[3] and are named TimeEdit4 and
            // RankComboBox4.
            const int i = p * 2 + line;
            const int top = 40 + line * 44;
            (new QLabel(u"延長時間"_s, panel))->setGeometry(20, top, 90, 36);
            auto* time = new TEditNumX(panel);
            time->setObjectName(u"TimeEdit"_s + QString::number(i + 1));
            time->SetFig(3);
            time->setGeometry(110, top, 80, 36);
            time->Setnum(values[line][0]);
            (new QLabel(u"分"_s, panel))->setGeometry(196, top, 30, 36);
            auto* rank = new QComboBox(panel);
            rank->setObjectName(u"RankComboBox"_s + QString::number(i + 1));
            rank->setGeometry(250, top, 300, 36);
            // The item data is the rank itself. Positions differ from it: 0 holds rank 0, 1 holds
            // −1, and rank r stands at r + 1, so rank 20 is at position 21. The 22 entries match
            // the visible item limit below.
            rank->addItem(u"指定なし"_s, 0);
            rank->addItem(u"現在のランク"_s, -1);
            for (int r = 1; r <= 20; ++r) rank->addItem(FModules.Charges().GetChargeRankName(r), r);
            rank->setMaxVisibleItems(22);
            // findData gives −1 for a stored rank that is not in the list, and the box then falls
            // back to its first entry, "指定なし".
            const int found = rank->findData(values[line][1]);
            rank->setCurrentIndex(found < 0 ? 0 : found);
            FTimes[size_t(i)] = time;
            FRanks[size_t(i)] = rank;
        }
    }
    auto* note = new QLabel(u"※延長時間を０、または料金ランクを\"指定なし\"にした場合は印字されません"_s, this);
    QFont small = big;
    small.setPointSize(10);
    note->setFont(small);
    note->setGeometry(20, 302, 580, 28);
    RegistButton = new QPushButton(u"登録"_s, this);
    RegistButton->setObjectName(u"RegistButton"_s);
    RegistButton->setGeometry(160, 350, 160, 50);
    CloseButton()->setGeometry(340, 350, 160, 50);
    // Without focus or auto-default, a click leaves the cursor in the field being edited and Enter
    // there does not press a button.
    for (QPushButton* b : {RegistButton, CloseButton()}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(RegistButton, &QPushButton::clicked, this, &TExtendPatternPresetForm::RegistClick);
}

void TExtendPatternPresetForm::FitToScreen()
{
    // The scale is relative to a screen height of 768: a height of 1080 gives a factor of about
    // 1.41.
    ScaleCentred(ScreenRect().height() / 768.0);
}

void TExtendPatternPresetForm::RegistClick()
{
    // Disabled for the length of the save, so a second click cannot start another one. It is
    // enabled again whatever the outcome, because the dialog stays open after a failed save.
    RegistButton->setEnabled(false);
    // Reads pattern p back from entries p × 2 and p × 2 + 1, so pattern(1) takes fields 2 and 3.
    const auto pattern = [this](int p) {
        return TExtendPattern{int(FTimes[size_t(p * 2)]->num()), FRanks[size_t(p * 2)]->currentData().toInt(),
                              int(FTimes[size_t(p * 2 + 1)]->num()), FRanks[size_t(p * 2 + 1)]->currentData().toInt()};
    };
    const bool saved =
        RunScreenAction(windowTitle(), [&] { SaveExtendPatterns(FModules.Settings(), pattern(0), pattern(1)); });
    RegistButton->setEnabled(true);
    if (saved) done(mrOk);
}
