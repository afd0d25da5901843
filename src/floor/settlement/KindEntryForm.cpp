/*
 * Lets the user pick a kind, shows what the bill holds of it, and hands the entered quantity and
 * amount to the TKindEntry given to Run. The combo box holds the one record of the chosen kind:
 * the buttons set it through ChooseKind, and ShowState and ExecButtonClick read it back through
 * ChosenCode. FEntry is null until Run sets it, so nothing may call ShowState before that.
 */
#include "floor/settlement/KindEntryForm.h"

#include "app/PromptService.h"
#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "floor/ScreenAction.h"
#include "floor/settlement/PresetButtons.h"
#include "floor/settlement/TenKeyPad.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace {
// Sizes the button panel and also sets how many function keys are bound.
constexpr int KindButtonCount = 8;
}

TKindEntryForm::TKindEntryForm(const TKindEntryTexts& texts, QWidget* parent)
    : TBaseForm(texts.FormName, parent), FTexts(texts)
{
    setWindowTitle(texts.Caption);
    resize(860, 470);

    KindButtons = new TPresetButtons(KindButtonCount, 2, {180, 60}, this);
    KindButtons->move(16, 16);
    KindLabel = new QLabel(texts.KindLabel, this);
    KindLabel->setObjectName(u"KindLabel"_s);
    KindLabel->setGeometry(16, 300, 120, 44);
    KindComboBox = new QComboBox(this);
    KindComboBox->setObjectName(u"KindComboBox"_s);
    KindComboBox->setGeometry(136, 300, 300, 44);
    (new QLabel(u"枚数"_s, this))->setGeometry(16, 352, 120, 44);
    QuantityEdit = new TEditNumX(this);
    QuantityEdit->setObjectName(u"QuantityEdit"_s);
    QuantityEdit->SetFig(3);
    QuantityEdit->setGeometry(136, 352, 120, 44);
    AmountLabel = new QLabel(u"金額"_s, this);
    AmountLabel->setObjectName(u"AmountLabel"_s);
    AmountLabel->setGeometry(16, 404, 120, 44);
    AmountEdit = new TEditCurrency(this);
    AmountEdit->setObjectName(u"AmountEdit"_s);
    AmountEdit->SetFig(9);
    AmountEdit->SetMinus(false);
    AmountEdit->setGeometry(136, 404, 300, 44);

    auto* pad = new TTenKeyPad(TTenKeyPad::StandardKeys(QString()), 4, {88, 64}, this);
    pad->move(470, 16);
    ExecButton = new QPushButton(u"入力"_s, this);
    ExecButton->setObjectName(u"ExecButton"_s);
    ExecButton->setGeometry(470, 390, 182, 60);
    CloseButton()->setText(u"ｷｬﾝｾﾙ"_s);
    CloseButton()->setGeometry(658, 390, 182, 60);
    // Without auto-default, Return in a field does not click one of these buttons; the event
    // filter decides where it leads.
    for (QPushButton* b : {ExecButton, CloseButton()}) b->setAutoDefault(false);
    pad->SetTargets({QuantityEdit, AmountEdit}, ExecButton);

    connect(KindButtons, &TPresetButtons::Chosen, this, [this](const QVariant& code) { ChooseKind(code.toInt()); });
    // currentIndexChanged also fires when code changes the index, while activated fires only for a
    // choice by the user. The signal blockers in Run and ChooseKind are there for the first case.
    if (texts.RefreshAtOnce)
        connect(KindComboBox, &QComboBox::currentIndexChanged, this, &TKindEntryForm::ShowState);
    else
        connect(KindComboBox, &QComboBox::activated, this, &TKindEntryForm::ShowState);
    connect(ExecButton, &QPushButton::clicked, this, &TKindEntryForm::ExecButtonClick);
    if (texts.FunctionKeys) {
        for (int n = 1; n <= KindButtonCount; ++n) {
            // n counts from 1 like the buttons: n = 3 gives F3 and presses button 3.
            auto* key = new QShortcut(QKeySequence(Qt::Key_F1 + (n - 1)), this);
            connect(key, &QShortcut::activated, this, [this, n] { KindButtons->Press(n); });
        }
        // The caption is watched only here, so without function keys a click on it does nothing
        // special.
        KindLabel->installEventFilter(this);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{KindComboBox, QuantityEdit, AmountEdit, ExecButton})
        w->installEventFilter(this);
}

TKindEntryForm::~TKindEntryForm() = default;

// Takes ownership of the entry. The kinds are added to the list without clearing it, so a form is
// meant to be run once.
int TKindEntryForm::Run(std::unique_ptr<TKindEntry> entry)
{
    FEntry = std::move(entry);
    std::vector<TKind> kinds;
    if (!RunScreenAction(FTexts.Caption, [&] { kinds = FEntry->Kinds(); })) return mrCancel;
    if (kinds.empty()) {
        Prompt().Warning(FTexts.NoKinds);
        return mrCancel;
    }
    std::vector<TPresetRow> rows;
    {
        // Adding the first item to an empty combo box already selects it; the blocker keeps that
        // from calling ShowState while the list is half filled.
        const QSignalBlocker quiet(KindComboBox);
        for (const TKind& k : kinds) {
            // The code travels as item data, so neither gaps in the codes nor equal names matter.
            KindComboBox->addItem(k.Name, k.Code);
            rows.push_back({k.Code, k.Name});
        }
        KindComboBox->setCurrentIndex(0);
    }
    KindButtons->Fill(rows);
    ShowState();
    return exec();
}

// These two keep their design size, centred.
void TKindEntryForm::FitToScreen()
{
    ScaleCentred(1.0);
}

void TKindEntryForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    QuantityEdit->setFocus();
}

int TKindEntryForm::ChosenCode() const
{
    return KindComboBox->currentData().toInt();
}

// The buttons are filled from the same kinds as the list, so findData finds the code.
void TKindEntryForm::ChooseKind(int code)
{
    {
        // Blocked so that ShowState runs once, from the call below, in both refresh modes.
        const QSignalBlocker quiet(KindComboBox);
        KindComboBox->setCurrentIndex(KindComboBox->findData(code));
    }
    ShowState();
    QuantityEdit->setFocus();
}

void TKindEntryForm::ShowState()
{
    // If the read fails, these defaults are shown: quantity 0, no amount, and the amount field
    // disabled.
    TKindState state;
    RunScreenAction(FTexts.Caption, [&] { state = FEntry->State(ChosenCode()); });
    QuantityEdit->Setnum(state.Quantity);
    AmountEdit->SetValue(state.Amount);
    // This also steers the Return key, which skips the amount field while it is disabled.
    AmountEdit->setEnabled(state.AmountEntered);
    AmountLabel->setEnabled(state.AmountEntered);
}

// Only a written line closes the dialog. A failed action or a refusal leaves it open with the
// input kept.
void TKindEntryForm::ExecButtonClick()
{
    QString refused;
    if (!RunScreenAction(FTexts.Caption, [&] {
            // The amount is passed even when its field is disabled; it is up to the entry whether
            // to use it.
            refused = FEntry->Enter(ChosenCode(), int(QuantityEdit->num()), AmountEdit->Value());
        }))
        return;
    if (!refused.isEmpty()) {
        Prompt().Warning(refused);
        QuantityEdit->setFocus();
        return;
    }
    done(mrOk);
}

bool TKindEntryForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == KindLabel && e->type() == QEvent::MouseButtonPress) {
        KindComboBox->showPopup();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Return leads from the kind to the quantity, then to the amount if it can be typed,
            // then to the button. The kind's state is loaded first, so the quantity field shows
            // the kind now selected.
            if (watched == KindComboBox) {
                ShowState();
                QuantityEdit->setFocus();
            } else if (watched == QuantityEdit) {
                if (AmountEdit->isEnabled()) AmountEdit->setFocus();
                else ExecButton->setFocus();
            } else if (watched == AmountEdit) {
                ExecButton->setFocus();
            } else if (watched == ExecButton) {
                // With auto-default off the button would not react to Return by itself.
                ExecButton->click();
            } else {
                return TBaseForm::eventFilter(watched, e);
            }
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}
