/*
 * Takes the addressee, the wording and the amount of a formal receipt and prints it, if wanted
 * split among several persons. FIssue holds the state that counts, and the fields show it: a typed
 * quantity goes to Split, a typed amount to SetAmount, and each handler then rewrites the other
 * field. FUpdating is set around such rewrites so that they are not taken for input. Execute has
 * to create FIssue first, since ShowAmount and the printing use it without a check.
 */
#include "floor/settlement/ReceiptReprintSubForm.h"

#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "floor/ScreenAction.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QLabel* Caption(QWidget* parent, const QString& text, int x, int y, int w)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, w, 40);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

TReceiptReprintSubForm::TReceiptReprintSubForm(TDataModules& modules, QWidget* parent)
    : TBaseForm(u"ReceiptReprintSubForm"_s, parent), FModules(modules)
{
    setWindowTitle(u"領収証再発行"_s);
    resize(640, 480);
    QFont big = font();
    big.setPointSize(16);
    setFont(big);

    Caption(this, u"レシートNo."_s, 20, 20, 150);
    ReceiptNoEdit = new TEditNumX(this);
    ReceiptNoEdit->setObjectName(u"ReceiptNoEdit"_s);
    ReceiptNoEdit->SetFig(8);
    ReceiptNoEdit->setReadOnly(true);
    ReceiptNoEdit->setGeometry(180, 20, 200, 40);
    Caption(this, u"精算金額"_s, 20, 75, 150);
    TotalAmountEdit = new TEditNumX(this);
    TotalAmountEdit->setObjectName(u"TotalAmountEdit"_s);
    TotalAmountEdit->SetFig(9);
    TotalAmountEdit->SetCommaDsp(true);
    TotalAmountEdit->setReadOnly(true);
    TotalAmountEdit->setGeometry(180, 75, 200, 40);
    Caption(this, u"宛名"_s, 20, 130, 150);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setMaxLength(32);
    Edit1->setGeometry(180, 130, 430, 40);
    Caption(this, u"但し書き"_s, 20, 185, 150);
    Edit2 = new QLineEdit(u"ご飲食代金として"_s, this);
    Edit2->setObjectName(u"Edit2"_s);
    Edit2->setMaxLength(30);
    Edit2->setGeometry(180, 185, 430, 40);
    Caption(this, u"発行金額"_s, 20, 240, 150);
    EditCurrency2 = new TEditCurrency(this);
    EditCurrency2->setObjectName(u"EditCurrency2"_s);
    EditCurrency2->SetFig(9);
    EditCurrency2->SetCommaDsp(true);
    EditCurrency2->SetMinus(true);
    EditCurrency2->setGeometry(180, 240, 200, 40);
    AmariLabel = new QLabel(this);
    AmariLabel->setObjectName(u"AmariLabel"_s);
    AmariLabel->setGeometry(390, 240, 220, 40);
    Caption(this, u"割り勘発行"_s, 20, 295, 150);
    QuantityEdit = new TEditNumX(this);
    QuantityEdit->setObjectName(u"QuantityEdit"_s);
    QuantityEdit->SetFig(3);
    QuantityEdit->setGeometry(180, 295, 100, 40);
    // The filter catches the moment this field is left, when a 0 in it is replaced.
    QuantityEdit->installEventFilter(this);
    auto* persons = new QLabel(u"名"_s, this);
    persons->setGeometry(290, 295, 40, 40);

    PrintButton = new QPushButton(u"印刷"_s, this);
    PrintButton->setObjectName(u"PrintButton"_s);
    PrintButton->setGeometry(300, 380, 150, 70);
    PrintButton->setAutoDefault(false);
    CloseButton()->setGeometry(470, 380, 150, 70);
    CloseButton()->setAutoDefault(false);
    BindFieldKeys({Edit1, Edit2, EditCurrency2, QuantityEdit});

    connect(QuantityEdit, &TEditNumX::Change, this, &TReceiptReprintSubForm::QuantityChange);
    connect(EditCurrency2, &TEditCurrency::Change, this, &TReceiptReprintSubForm::AmountChange);
    connect(PrintButton, &QPushButton::clicked, this, &TReceiptReprintSubForm::PrintButtonClick);
}

TReceiptReprintSubForm::~TReceiptReprintSubForm() = default;

// Starts a fresh issue from the sale's amounts, replacing an earlier one, and fills the fields
// from it before the window opens.
int TReceiptReprintSubForm::Execute(const TFormalReceiptAmounts& amounts)
{
    FIssue.emplace(FModules, amounts);
    // FIssue exists from here on, so without the flag setting the quantity could already run
    // Split.
    FUpdating = true;
    ReceiptNoEdit->Setnum(amounts.ReceiptNo);
    TotalAmountEdit->Setnum(amounts.Total);
    QuantityEdit->Setnum(1);
    FUpdating = false;
    ShowAmount();
    Edit1->setFocus();
    return exec();
}

// The scale is worked out from the form's own size, so it builds on the 640 x 480 set in the
// constructor.
void TReceiptReprintSubForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

// Copies the issue's state into the fields. FUpdating is a plain flag and not a counter: it is
// false after this call, so a caller that still needs the guard has to set it again.
void TReceiptReprintSubForm::ShowAmount()
{
    FUpdating = true;
    EditCurrency2->SetValue(FIssue->Amount());
    QuantityEdit->Setnum(FIssue->Copies());
    FUpdating = false;
    AmariLabel->setText(FIssue->RemainderText());
}

// Passes the typed number of persons to the issue and shows the amount and remainder text that
// result. ShowAmount is not used here, since it would also overwrite the quantity being typed.
void TReceiptReprintSubForm::QuantityChange()
{
    if (FUpdating || !FIssue) return;
    FIssue->Split(int(QuantityEdit->num()));
    // The field keeps what was typed (0 too, until it is left); the amount follows.
    FUpdating = true;
    EditCurrency2->SetValue(FIssue->Amount());
    FUpdating = false;
    AmariLabel->setText(FIssue->RemainderText());
}

// An amount typed by hand ends a split: with 3 persons entered, typing 5000 hands 5000 to the
// issue, puts the quantity back to 1 and empties the remainder text.
void TReceiptReprintSubForm::AmountChange()
{
    if (FUpdating || !FIssue) return;
    FIssue->SetAmount(EditCurrency2->Value());
    // Without the guard, the 1 would run QuantityChange, whose Split would then rewrite the amount
    // just typed.
    FUpdating = true;
    QuantityEdit->Setnum(1);
    FUpdating = false;
    AmariLabel->clear();
}

bool TReceiptReprintSubForm::eventFilter(QObject* watched, QEvent* e)
{
    // Only leaving the field replaces a 0; doing it on each change would get in the way of someone
    // clearing the field to type a new number.
    if (watched == QuantityEdit && e->type() == QEvent::FocusOut && QuantityEdit->num() == 0) {
        FUpdating = true;
        QuantityEdit->Setnum(1);
        FUpdating = false;
        AmariLabel->clear();
    }
    // The event is passed on and not consumed, so the field still handles its own loss of focus.
    return TBaseForm::eventFilter(watched, e);
}

void TReceiptReprintSubForm::PrintButtonClick()
{
    PrintButton->setEnabled(false);
    // Only the two texts are read from the fields here; amount and number of copies are already in
    // FIssue, kept current by the change handlers.
    RunScreenAction(u"領収証発行"_s, [this] { FIssue->Print(Edit1->text(), Edit2->text()); });
    PrintButton->setEnabled(true);
    accept();
}
