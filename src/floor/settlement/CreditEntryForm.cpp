/*
 * Runs the dialog around TCreditEntry: it loads the bill, lets staff pick a company and an amount,
 * and passes both on to be written. The list holds the chosen company; buttons, function keys and
 * the list itself all go through ChooseCompany, which refreshes the fee shown. ExecCreditEntry
 * must be the way in, since it loads the bill before the dialog opens. The dialog closes with mrOk
 * only when Enter has written or removed lines, and stays open when the amount is refused or
 * booking fails.
 */
#include "floor/settlement/CreditEntryForm.h"

#include "app/PromptService.h"
#include "app/controls/EditCurrency.h"
#include "app/forms/FormScaling.h"
#include "devices/DataModules.h"
#include "floor/ScreenAction.h"
#include "floor/settlement/PresetButtons.h"
#include "floor/settlement/TenKeyPad.h"
#include "model/UriageDataModule.h"
#include "platform/JapaneseText.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace {
// The function keys stop at F12, so buttons 13 and 14 have no key of their own.
constexpr int CompanyButtonCount = 14;
}

TCreditEntryForm::TCreditEntryForm(TDataModules& modules, QWidget* parent)
    : TBaseForm(u"CreditEntryForm"_s, parent), FModules(modules),
      FEntry(modules.Database(), modules.Uriage(), modules.Tax())
{
    setWindowTitle(u"クレジット支払額入力"_s);
    resize(900, 580);

    CompanyButtons = new TPresetButtons(CompanyButtonCount, 2, {180, 52}, this);
    CompanyButtons->move(16, 16);

    KindLabel = new QLabel(u"カード種別"_s, this);
    KindLabel->setObjectName(u"KindLabel"_s);
    KindLabel->setGeometry(470, 16, 110, 44);
    KindComboBox = new QComboBox(this);
    KindComboBox->setObjectName(u"KindComboBox"_s);
    KindComboBox->setGeometry(580, 16, 300, 44);
    (new QLabel(u"金額"_s, this))->setGeometry(470, 70, 110, 48);
    AmountEdit = new TEditCurrency(this);
    AmountEdit->setObjectName(u"AmountEdit"_s);
    AmountEdit->SetFig(10);
    AmountEdit->SetMinus(false);
    AmountEdit->setGeometry(580, 70, 300, 48);
    FeeLabel = new QLabel(this);
    FeeLabel->setObjectName(u"FeeLabel"_s);
    FeeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FeeLabel->setGeometry(580, 122, 300, 28);

    auto* pad = new TTenKeyPad(TTenKeyPad::StandardKeys(u"全"_s), 4, {88, 64}, this);
    pad->move(500, 160);

    AllAmountButton = new QPushButton(u"全額"_s, this);
    AllAmountButton->setObjectName(u"AllAmountButton"_s);
    AllAmountButton->setGeometry(16, 430, 200, 56);
    AllAmountHint = new QLabel(u"Insertを押すと全額"_s, this);
    AllAmountHint->setGeometry(226, 430, 230, 56);
    ExecButton = new QPushButton(u"入力"_s, this);
    ExecButton->setObjectName(u"ExecButton"_s);
    ExecButton->setGeometry(500, 500, 182, 60);
    CloseButton()->setText(u"ｷｬﾝｾﾙ"_s);
    CloseButton()->setGeometry(688, 500, 182, 60);
    // Qt makes a dialog's buttons react to Enter by default. That is switched off so that Enter in
    // the amount does not press a button; eventFilter decides what Enter does.
    for (QPushButton* b : {AllAmountButton, ExecButton, CloseButton()}) b->setAutoDefault(false);
    pad->SetTargets({AmountEdit}, ExecButton);

    // Each item carries its company code as data. The buttons are filled from these same items, so
    // both ways of choosing deliver codes the list can find.
    for (const TCardCompany& c : CardCompanies(modules.Database())) KindComboBox->addItem(c.Name, c.Code);
    std::vector<TPresetRow> rows;
    for (int i = 0; i < KindComboBox->count(); ++i)
        rows.push_back({KindComboBox->itemData(i), KindComboBox->itemText(i)});
    CompanyButtons->Fill(rows);

    connect(CompanyButtons, &TPresetButtons::Chosen, this, [this](const QVariant& code) { ChooseCompany(code.toInt()); });
    // activated comes only from a choice by the user, so the setCurrentIndex calls in
    // ChooseCompany and ExecCreditEntry do not start another round.
    connect(KindComboBox, &QComboBox::activated, this, [this] { ChooseCompany(ChosenCode()); });
    connect(AmountEdit, &TEditCurrency::Change, this, &TCreditEntryForm::ShowFee);
    connect(AllAmountButton, &QPushButton::clicked, this, &TCreditEntryForm::AllAmountClick);
    // The pad reports its extra key by its caption, so this text must match the one given to
    // StandardKeys.
    connect(pad, &TTenKeyPad::Extra, this, [this](const QString& key) {
        if (key == u"全"_s) AllAmountClick();
    });
    connect(ExecButton, &QPushButton::clicked, this, &TCreditEntryForm::ExecButtonClick);
    // Qt numbers the function keys in sequence: n = 1 gives F1 and n = 12 gives F12.
    for (int n = 1; n <= 12; ++n) {
        auto* key = new QShortcut(QKeySequence(Qt::Key_F1 + (n - 1)), this);
        connect(key, &QShortcut::activated, this, [this, n] { CompanyButtons->Press(n); });
    }
    auto* insert = new QShortcut(QKeySequence(Qt::Key_Insert), this);
    connect(insert, &QShortcut::activated, this, [this] {
        // The shortcut belongs to the dialog, not to the button, so it has to check for itself
        // that the button is on offer.
        if (AllAmountButton->isVisible()) AllAmountClick();
    });
    // A QLabel has no click signal, and Enter needs its own handling in the two other controls;
    // eventFilter serves all three.
    KindLabel->installEventFilter(this);
    AmountEdit->installEventFilter(this);
    ExecButton->installEventFilter(this);
}

void TCreditEntryForm::FitToScreen()
{
    // The size set in the constructor is the design size from which the scale is taken.
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

int TCreditEntryForm::ExecCreditEntry(int rptr, Currency zengaku, Currency withCardFee, bool cardFeeOff)
{
    // When loading fails the dialog is not shown, and the caller sees the same result as after a
    // cancel.
    if (!RunScreenAction(u"クレジット支払額の読み込み"_s, [&] { FEntry.Load(rptr, zengaku, withCardFee, cardFeeOff); }))
        return mrCancel;
    const int index = KindComboBox->findData(FEntry.Preselected());
    // A preselected code missing from the list falls back to the first company.
    KindComboBox->setCurrentIndex(index >= 0 ? index : 0);
    AmountEdit->SetValue(FEntry.PreAmount());
    // Set after the amount, so the label opens with the fee stored on the bill, not with one
    // worked out anew.
    FeeLabel->setText(FEntry.PresentFee() != Currency()
                          ? u"（カード手数料 "_s + AnsiFormat(u"%.0m"_s, {FEntry.PresentFee()}) + u"）"_s
                          : QString());
    // With nothing left for the card to pay, the button and its hint are hidden, which also turns
    // off Insert.
    const bool all = FEntry.AllAmount() != Currency();
    AllAmountButton->setVisible(all);
    AllAmountHint->setVisible(all);
    return exec();
}

void TCreditEntryForm::ReCalcCardFee(int rptr, Currency withCardFee, bool cardFeeOff)
{
    // Goes straight to the bill's data module and leaves FEntry alone, so it needs no
    // ExecCreditEntry beforehand.
    FModules.Uriage().ReCalcCardFee(rptr, withCardFee, cardFeeOff);
}

void TCreditEntryForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    AmountEdit->setFocus();
}

int TCreditEntryForm::ChosenCode() const
{
    // Gives 0 when the list has no current item, as with no card companies set up.
    return KindComboBox->currentData().toInt();
}

void TCreditEntryForm::ChooseCompany(int code)
{
    const int index = KindComboBox->findData(code);
    // An unknown code leaves the choice as it was; the fee is still worked out again for the
    // current company.
    if (index >= 0) KindComboBox->setCurrentIndex(index);
    ShowFee();
    AmountEdit->setFocus();
}

void TCreditEntryForm::ShowFee()
{
    // Stays 0 if the calculation fails, which empties the label instead of leaving the fee of an
    // earlier amount. The fee is shown without its tax, though the card line will include both.
    Currency fee;
    RunScreenAction(u"カード手数料の計算"_s, [&] { fee = FEntry.Fee(ChosenCode(), AmountEdit->Value()); });
    FeeLabel->setText(fee != Currency() ? u"（カード手数料 "_s + AnsiFormat(u"%.0m"_s, {fee}) + u"）"_s : QString());
}

void TCreditEntryForm::AllAmountClick()
{
    AmountEdit->SetValue(FEntry.AllAmount());
    // With the focus here, the next Enter books the full amount.
    ExecButton->setFocus();
}

void TCreditEntryForm::ExecButtonClick()
{
    TCreditEntry::TOutcome outcome = TCreditEntry::ceUnchanged;
    // On failure the dialog stays open with the input intact, so staff can try again.
    if (!RunScreenAction(u"クレジット支払額の登録"_s, [&] { outcome = FEntry.Enter(ChosenCode(), AmountEdit->Value()); }))
        return;
    switch (outcome) {
    case TCreditEntry::ceUnchanged:
        // Nothing was written, so the caller is told mrCancel and need not recalculate.
        done(mrCancel);
        break;
    case TCreditEntry::ceOverBill:
        Prompt().Warning(u"金額が請求額を超えています"_s);
        AmountEdit->setFocus();
        break;
    case TCreditEntry::ceWritten:
    case TCreditEntry::ceRemoved:
        done(mrOk);
        break;
    }
}

bool TCreditEntryForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == KindLabel && e->type() == QEvent::MouseButtonPress) {
        KindComboBox->showPopup();
        return true;
    }
    // Booking from the keyboard takes two steps: Enter in the amount only moves to the button, and
    // a second Enter presses it. Returning true keeps the key from being handled further.
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && watched == AmountEdit) {
            ExecButton->setFocus();
            return true;
        }
        if (enter && watched == ExecButton) {
            ExecButton->click();
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}
