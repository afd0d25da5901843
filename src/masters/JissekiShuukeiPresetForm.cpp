/*
 * Edits the thresholds that grade results into six ranks, in one block for each of two nomination
 * kinds. The constructor builds both blocks, which fill the tables of edits, then binds the keys,
 * reloads the stored levels and shows them. Save goes the other way: it copies the levels,
 * overwrites the copy from the edits, checks it and passes it on only if no problem is found. The
 * edits are indexed by kind and then level, the stored levels by level and then kind.
 */
#include "masters/JissekiShuukeiPresetForm.h"

#include "app/CommonProcedures.h"
#include "app/SystemPresetDataModule.h"
#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "app/forms/RegisterRow.h"
#include "masters/SettingsRules.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The words around the edits of one level: before the lower bound, between the bounds and
// after the last edit (an empty "between" means the level has no upper bound).
struct TLevelWords {
    QString Before, Between, After;
};

// The fifth and sixth rows have a single edit and read as "or less", yet their number is kept as
// the lower bound like that of the other rows.
const std::array<TLevelWords, 6> AWords{{{u"１日平均が"_s, {}, u"本以上"_s},
                                         {{}, u"本以上"_s, u"本未満"_s},
                                         {{}, u"本以上"_s, u"本未満"_s},
                                         {{}, u"本を超え"_s, u"本未満"_s},
                                         {{}, {}, u"本以下"_s},
                                         {u"出勤日数が"_s, {}, u"日以下"_s}}};
const std::array<TLevelWords, 6> BWords{{{u"B指名率が"_s, {}, u"％以上"_s},
                                         {{}, u"％以上"_s, u"％未満"_s},
                                         {{}, u"％以上"_s, u"％未満"_s},
                                         {{}, u"％以上"_s, u"％未満"_s},
                                         {{}, {}, u"％未満"_s},
                                         {u"出勤日数が"_s, {}, u"日以下"_s}}};
// In the order of the levels, so index 0 is AA and index 5 is E; the word tables above follow the
// same order.
const QString RankNames[6] = {u"AA"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s};

} // namespace

TJissekiShuukeiPresetForm::TJissekiShuukeiPresetForm(TSystemPresetDataModule& settings, QWidget* parent)
    : TBaseForm(u"JissekiShuukeiPresetForm"_s, parent), FSettings(settings)
{
    setWindowTitle(u"実績集計設定"_s);
    auto* blocks = new QHBoxLayout;
    // Both blocks have to exist before the key binding and ShowLevels below, which use the edits
    // created here.
    blocks->addWidget(Block(nkANominate));
    blocks->addWidget(Block(nkBNominate));

    const TRegisterRow buttons = RegisterRow(*this);
    connect(buttons.Exec, &QPushButton::clicked, this, &TJissekiShuukeiPresetForm::Save);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(blocks);
    layout->addLayout(buttons.Layout);

    for (int kind = 0; kind < 2; ++kind)
        for (int level = 0; level < 6; ++level) {
            BindFieldKeys({FLower[size_t(kind)][size_t(level)]});
            // Levels without an upper bound have a null entry here, and every user of the table
            // has to test for it.
            if (QWidget* upper = FUpper[size_t(kind)][size_t(level)]) BindFieldKeys({upper});
        }
    resize(720, 400);

    // Refreshes the shared levels first, since ShowLevels reads them and not the database.
    FSettings.LoadResultLevel();
    ShowLevels();
}

// Builds the grid of one kind: rank name, leading words, lower edit, then either the closing words
// or the middle words, upper edit and closing words. As it goes it records the edits, leaving the
// upper entry null where there is none.
QWidget* TJissekiShuukeiPresetForm::Block(TNominateKind kind)
{
    auto* block = new QWidget(this);
    auto* grid = new QGridLayout(block);
    auto* title = new QLabel(kind == nkANominate ? u"A指名基準"_s : u"B指名基準"_s, block);
    title->setObjectName(kind == nkANominate ? u"ATitle"_s : u"BTitle"_s);
    title->setAlignment(Qt::AlignCenter);
    title->setAutoFillBackground(true);
    title->setBackgroundRole(QPalette::Button);
    title->setForegroundRole(QPalette::ButtonText);
    grid->addWidget(title, 0, 0, 1, 6);
    const std::array<TLevelWords, 6>& words = kind == nkANominate ? AWords : BWords;
    auto edit = [&](int level, bool upper) {
        auto* e = new TEditNumX(block);
        // Save looks up the faulty edit by this name, so it has to come from the same function
        // that names the fields of a problem.
        e->setObjectName(ResultLevelField(kind, level, upper));
        e->SetFig(2);
        e->SetZeroDsp(true);
        e->setFixedWidth(48);
        return e;
    };
    for (int level = 0; level < 6; ++level) {
        const int row = level + 1;
        const TLevelWords& w = words[size_t(level)];
        grid->addWidget(new QLabel(RankNames[level], block), row, 0);
        grid->addWidget(new QLabel(w.Before, block), row, 1, Qt::AlignRight);
        TEditNumX* lower = edit(level, false);
        FLower[kind][size_t(level)] = lower;
        grid->addWidget(lower, row, 2);
        if (w.Between.isEmpty()) {
            grid->addWidget(new QLabel(w.After, block), row, 3);
            continue;
        }
        grid->addWidget(new QLabel(w.Between, block), row, 3);
        TEditNumX* upper = edit(level, true);
        FUpper[kind][size_t(level)] = upper;
        grid->addWidget(upper, row, 4);
        grid->addWidget(new QLabel(w.After, block), row, 5);
    }
    // No widget sits in column 6, so it takes the spare width and keeps the edits next to their
    // words.
    grid->setColumnStretch(6, 1);
    return block;
}

void TJissekiShuukeiPresetForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

void TJissekiShuukeiPresetForm::ShowLevels()
{
    for (TNominateKind kind : {nkANominate, nkBNominate})
        for (int level = 0; level < 6; ++level) {
            const TResultLevel& bounds = ResultLevels[size_t(level)][kind];
            // Only the whole part is shown: a stored 4.5 appears as 4, and saving then stores 4.
            FLower[kind][size_t(level)]->Setnum(bounds.LowerLevel.Trunc());
            if (TEditNumX* upper = FUpper[kind][size_t(level)]) upper->Setnum(bounds.UpperLevel.Trunc());
        }
}

void TJissekiShuukeiPresetForm::Save()
{
    // Working on a copy keeps the upper bounds that have no edit, and leaves the shared levels
    // untouched when the check refuses the input.
    TResultLevels levels = ResultLevels;
    for (TNominateKind kind : {nkANominate, nkBNominate})
        for (int level = 0; level < 6; ++level) {
            TResultLevel& bounds = levels[size_t(level)][kind];
            bounds.LowerLevel = Currency(int64_t(FLower[kind][size_t(level)]->num()));
            if (TEditNumX* upper = FUpper[kind][size_t(level)]) bounds.UpperLevel = Currency(int64_t(upper->num()));
        }
    if (const std::optional<TInputProblem> problem = ResultLevelProblem(levels)) {
        WarningMessage(problem->Message);
        // The message comes first, then the focus moves to the edit at fault, if one of that name
        // exists; nothing has been stored.
        if (auto* field = findChild<QWidget*>(problem->Field)) field->setFocus();
        return;
    }
    FSettings.SaveResultLevel(levels);
}
