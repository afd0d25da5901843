/*
 * Offers three touch panels, two showing a stored extension pattern and one for no comparison, and
 * returns the scenarios of the chosen one. The panels are plain frames, so eventFilter turns a
 * press and release on them or their labels into a choice; Choose keeps it in FChosen and closes
 * with mrOk, and Execute copies it to the caller. ShowPatterns loads the patterns at construction
 * and again after the preset dialog is confirmed.
 */
#include "floor/SelectExtendPatternForm.h"

#include "devices/DataModules.h"
#include "floor/ExtendPatternPresetForm.h"
#include "floor/ScreenAction.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
// Index of the panel without a pattern. It must stay 2: panels 0 and 1 index FPatterns and
// FLabels, which have two entries each.
constexpr int NoComparison = 2;
} // namespace

TSelectExtendPatternForm::TSelectExtendPatternForm(TDataModules& modules, QWidget* parent)
    : TBaseForm(u"SelectExtendPatternForm"_s, parent), FModules(modules)
{
    setWindowTitle(u"延長パターン選択"_s);
    resize(560, 520);
    QFont big = font();
    big.setPointSize(14);
    setFont(big);
    (new QLabel(u"比較する延長のパターンを選択してください"_s, this))->setGeometry(20, 10, 520, 36);
    const QString letters[2] = {u"A"_s, u"B"_s};
    for (int p = 0; p < 3; ++p) {
        auto* panel = new QFrame(this);
        panel->setObjectName(u"Panel"_s + QString::number(p + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(3);
        panel->setCursor(Qt::PointingHandCursor);
        // The labels cover much of the panel and receive the touches made on them, so they get the
        // same filter as the panel itself.
        panel->installEventFilter(this);
        FPanels[size_t(p)] = panel;
        if (p == NoComparison) {
            panel->setGeometry(20, 360, 520, 70);
            auto* label = new QLabel(u"比較なし"_s, panel);
            label->setAlignment(Qt::AlignCenter);
            label->setGeometry(10, 10, 500, 50);
            label->installEventFilter(this);
            continue;
        }
        panel->setGeometry(20, 56 + p * 150, 520, 140);
        for (int i = 0; i < 4; ++i) {
            // An even i is a time, an odd one a rank, and i / 2 is the scenario: for p = 1, i = 3
            // gives ExtendRankLabelB2 at x 200, y 16 + 60 = 76.
            const bool time = i % 2 == 0;
            auto* label = new QLabel(panel);
            label->setObjectName((time ? u"ExtendTimeLabel"_s : u"ExtendRankLabel"_s) + letters[p]
                                 + QString::number(i / 2 + 1));
            label->setGeometry(time ? 16 : 200, 16 + (i / 2) * 60, time ? 180 : 300, 48);
            label->installEventFilter(this);
            FLabels[size_t(p)][size_t(i)] = label;
        }
    }
    auto* config = new QPushButton(u"設定"_s, this);
    config->setObjectName(u"ConfigButton"_s);
    config->setGeometry(20, 450, 160, 50);
    CloseButton()->setText(u"キャンセル"_s);
    CloseButton()->setGeometry(380, 450, 160, 50);
    for (QPushButton* b : {config, CloseButton()}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(config, &QPushButton::clicked, this, [this] {
        if (TExtendPatternPresetForm(FModules, this).exec() == mrOk) ShowPatterns();
    });
    ShowPatterns();
}

void TSelectExtendPatternForm::FitToScreen()
{
    ScaleCentred(ScreenRect().height() / 768.0);
}

void TSelectExtendPatternForm::ShowPatterns()
{
    RunScreenAction(windowTitle(), [&] {
        // Choose hands out these same copies, so the scenarios returned are the ones on display.
        for (int p = 0; p < 2; ++p) FPatterns[size_t(p)] = LoadExtendPattern(FModules.Settings(), p);
    });
    for (int p = 0; p < 2; ++p) {
        const TExtendPattern& e = FPatterns[size_t(p)];
        const auto& l = FLabels[size_t(p)];
        l[0]->setText(ExtendPatternTimeText(e.Time1));
        l[1]->setText(ExtendPatternRankText(e.Rank1, FModules.Charges()));
        l[2]->setText(ExtendPatternTimeText(e.Time2));
        l[3]->setText(ExtendPatternRankText(e.Rank2, FModules.Charges()));
    }
}

// Both times come before both ranks here, unlike the labels' order; all four are int, so the
// compiler does not notice swapped arguments.
int TSelectExtendPatternForm::Execute(int& Time1, int& Time2, int& Rank1, int& Rank2)
{
    const int result = exec();
    if (result == mrOk) {
        Time1 = FChosen.Time1;
        Rank1 = FChosen.Rank1;
        Time2 = FChosen.Time2;
        Rank2 = FChosen.Rank2;
    }
    return result;
}

void TSelectExtendPatternForm::Choose(int panel)
{
    FChosen = panel == NoComparison ? TExtendPattern{} : FPatterns[size_t(panel)];
    done(mrOk);
}

bool TSelectExtendPatternForm::eventFilter(QObject* watched, QEvent* e)
{
    const bool press = e->type() == QEvent::MouseButtonPress;
    const bool release = e->type() == QEvent::MouseButtonRelease;
    if ((press || release) && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        for (int p = 0; p < 3; ++p) {
            QFrame* panel = FPanels[size_t(p)];
            // Only the panel and its direct children match; a label nested deeper would no longer
            // react.
            if (watched != panel && watched->parent() != panel) continue;
            panel->setFrameShadow(press ? QFrame::Sunken : QFrame::Raised);
            // Qt sends the release to the widget that took the press, even when the finger has
            // slid away, so the position decides: a release outside raises the panel without
            // choosing. It is mapped from global coordinates because the event may belong to a
            // label with its own origin.
            if (release && panel->rect().contains(panel->mapFromGlobal(static_cast<QMouseEvent*>(e)->globalPosition().toPoint())))
                Choose(p);
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}
