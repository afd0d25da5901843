/*
 * Compares the cash counted in the register at closing with the day's booked sums. Execute opens
 * the closing, keeps its sums in FSums and fills in the count it was given. From then on a change
 * to the count or to the next day's reserve runs CountChanged, which derives the counted total and
 * the difference afresh. Check and Exec hand the same snapshot from Figures to the closing object
 * and then leave through done, which stores the count once.
 */
#include "devices/cash/SimeShukkinForm.h"

#include "app/PracticeMode.h"

#include "app/PromptService.h"
#include "app/controls/EditCurrency.h"
#include "devices/cash/CashScreenParts.h"
#include "devices/cash/KinshuCountPanel.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// A read-only amount takes no focus, so typing and tabbing pass over the calculated figures; only
// Junbikin is made editable.
TEditCurrency* Amount(QWidget* parent, const QString& name, bool readOnly = true)
{
    auto* field = new TEditCurrency(parent);
    field->setObjectName(name);
    field->SetFig(PlacesForDigits(10, true));
    field->SetZenkaku(true);
    field->setReadOnly(readOnly);
    if (readOnly) field->setFocusPolicy(Qt::NoFocus);
    return field;
}
}

TSimeShukkinForm::TSimeShukkinForm(TClosingCount& closing, QWidget* parent)
    : TBaseForm(u"SimeShukkinForm"_s, parent), FClosing(closing)
{
    const auto [panel, column] = CenteredCashColumn(this, u"締め出金金種入力"_s, 1100, 15);

    auto* sides = new QHBoxLayout;
    FCounts = new TKinshuCountPanel(panel);
    sides->addWidget(FCounts, 1);
    sides->addSpacing(40);
    auto* totals = new QFormLayout;
    totals->setVerticalSpacing(14);
    Turisen = Amount(panel, u"Turisen"_s);
    InCashTotal = Amount(panel, u"InCashTotal"_s);
    OutCashTotal = Amount(panel, u"OutCashTotal"_s);
    UriageTotal = Amount(panel, u"UriageTotal"_s);
    CashUriageTotal = Amount(panel, u"CashUriageTotal"_s);
    RegiCashTotal = Amount(panel, u"RegiCashTotal"_s);
    CashDifference = Amount(panel, u"CashDifference"_s);
    Junbikin = Amount(panel, u"Junbikin"_s, false);
    Junbikin->SetMinus(false);
    // The filter sees the focus leave the field, which is when the reserve is compared with the
    // count.
    Junbikin->installEventFilter(this);
    totals->addRow(u"釣り銭入金"_s, Turisen);
    totals->addRow(u"入金合計"_s, InCashTotal);
    totals->addRow(u"出金合計"_s, OutCashTotal);
    totals->addRow(u"当日売上"_s, UriageTotal);
    totals->addRow(u"現金売上"_s, CashUriageTotal);
    totals->addRow(u"レジ内現金"_s, RegiCashTotal);
    totals->addRow(u"現金過不足"_s, CashDifference);
    totals->addRow(u"翌日釣銭準備金"_s, Junbikin);
    DoneLabel = new QLabel(u"※本日は既に締め出金済みです"_s, panel);
    DoneLabel->setObjectName(u"DoneLabel"_s);
    DoneLabel->setStyleSheet(u"color: red;"_s);
    DoneLabel->hide();
    totals->addRow(DoneLabel);
    sides->addLayout(totals, 1);
    column->addLayout(sides);

    ExecButton = new QPushButton(u"精算"_s, panel);
    ExecButton->setObjectName(u"ExecButton"_s);
    CheckButton = new QPushButton(u"点検"_s, panel);
    CheckButton->setObjectName(u"CheckButton"_s);
    CancelButton = new QPushButton(u"取消"_s, panel);
    CancelButton->setObjectName(u"CancelButton"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {ExecButton, CheckButton, CancelButton}) {
        // In a dialog an auto-default button answers Return, so a Return pressed in an entry field
        // could otherwise start the closing.
        b->setAutoDefault(false);
        b->setMinimumSize(180, 64);
        buttons->addWidget(b);
    }
    column->addSpacing(16);
    column->addLayout(buttons);
    column->addStretch();
    CloseButton()->hide();

    connect(FCounts, &TKinshuCountPanel::Changed, this, &TSimeShukkinForm::CountChanged);
    connect(Junbikin, &TEditCurrency::Change, this, &TSimeShukkinForm::CountChanged);
    connect(CheckButton, &QPushButton::clicked, this, &TSimeShukkinForm::Check);
    connect(ExecButton, &QPushButton::clicked, this, &TSimeShukkinForm::Exec);
    connect(CancelButton, &QPushButton::clicked, this, &TSimeShukkinForm::reject);
}

// Open has to succeed before FOpened is set: if it throws, done finds the flag false and stores no
// count over the existing one.
int TSimeShukkinForm::Execute()
{
    const TClosingFigures figures = FClosing.Open();
    FOpened = true;
    FSums = figures.Sums;
    Turisen->SetValue(FSums.Turisen);
    InCashTotal->SetValue(FSums.InCash);
    OutCashTotal->SetValue(FSums.OutCash);
    UriageTotal->SetValue(FSums.UriageTotal);
    CashUriageTotal->SetValue(FSums.UriageCash);
    DoneLabel->setVisible(FSums.Done);
    // Practice closes nothing: the count can only be checked.
    ExecButton->setEnabled(!FSums.Done && !PracticeMode());
    FCounts->SetCounts(figures.Kinshu);
    // Called directly so that the counted total and the difference are right at the start, even if
    // filling in the counts signals no change.
    CountChanged();
    FCounts->CountField(0)->setFocus();
    return exec();
}

// Pairs the sums read when the screen opened with what the fields hold now. The sums are not read
// again, so bookings made while the screen is open do not show up here.
TClosingFigures TSimeShukkinForm::Figures() const
{
    TClosingFigures figures;
    figures.Sums = FSums;
    figures.Kinshu = FCounts->Counts();
    figures.Junbikin = Junbikin->Value();
    return figures;
}

QString TSimeShukkinForm::GetSimeShukkinDocument() const { return FClosing.Document(Figures()); }

// A difference of 0 takes the text colour of RegiCashTotal, +500 turns magenta and -500 red. The
// normal colour is read from the neighbouring field because this field's own palette may still
// hold the colour of the last difference.
void TSimeShukkinForm::CountChanged()
{
    const TClosingFigures figures = Figures();
    RegiCashTotal->SetValue(figures.Counted());
    const Currency difference = figures.Difference();
    CashDifference->SetValue(difference);
    // Through the palette: a style sheet set on the field would fix its font before the
    // screen is scaled, leaving it smaller than the figures beside it.
    QPalette palette = CashDifference->palette();
    palette.setColor(QPalette::Text, difference == Currency() ? RegiCashTotal->palette().color(QPalette::Text)
                                     : difference > Currency() ? QColor(0xFF, 0x00, 0xFF)
                                                               : QColor(Qt::red));
    CashDifference->setPalette(palette);
}

// The reserve may equal the counted cash but not exceed it: with 50,000 counted, 50,000 passes and
// 50,001 is refused, set back to zero and given the focus again. Returns false only after that
// warning.
bool TSimeShukkinForm::JunbikinChecked()
{
    if (Junbikin->Value() <= RegiCashTotal->Value()) return true;
    Prompt().Warning(u"翌日釣銭準備金がレジ内現金を超えています"_s);
    Junbikin->SetValue(Currency());
    Junbikin->setFocus();
    return false;
}

// Only watches: the event always goes on to the base class, so the field still handles its own
// loss of focus.
bool TSimeShukkinForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Junbikin && e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // A warning box taking the focus is not leaving the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) JunbikinChecked();
    }
    return TBaseForm::eventFilter(watched, e);
}

// Prints from the fields as they stand and closes nothing in the books, which is why it stays
// available in practice mode. accept ends in done, so the count is stored here too.
void TSimeShukkinForm::Check()
{
    CheckButton->setEnabled(false);
    FClosing.PrintCheck(Figures());
    CheckButton->setEnabled(true);
    accept();
}

void TSimeShukkinForm::Exec()
{
    // Tested again although leaving the field tested it: lowering a count afterwards can put an
    // accepted reserve above the cash.
    if (!JunbikinChecked()) return;
    // Disabled while Close runs, so a second click cannot start another closing.
    ExecButton->setEnabled(false);
    const TClosingResult result = FClosing.Close(Figures());
    ExecButton->setEnabled(!PracticeMode());
    // Any result other than Closed is reported as mrCancel; the screen shuts and the count is
    // stored in both cases.
    done(result == TClosingResult::Closed ? mrOk : mrCancel);
}

// accept and reject of a dialog both arrive here, so this one place covers check, closing and
// cancel. The flag is cleared before the save, so a repeated call does not store the count twice.
void TSimeShukkinForm::done(int result)
{
    if (FOpened) {
        FOpened = false;
        FClosing.SaveCount(FCounts->Counts());
    }
    TBaseForm::done(result);
}
