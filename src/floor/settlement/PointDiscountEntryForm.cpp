/*
 * Asks how many points to use and writes them as a discount through TPointDiscountEntry.
 * ExecPointDiscount loads what the bill holds now and then shows the dialog; while it is open,
 * each change of the points recomputes the amount shown. The 入力 button does the writing: a refusal
 * keeps the dialog open for another number, a database error closes it.
 */
#include "floor/settlement/PointDiscountEntryForm.h"

#include "app/PromptService.h"
#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "devices/DataModules.h"
#include "floor/ScreenAction.h"
#include "floor/settlement/TenKeyPad.h"
#include "platform/db/Database.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TPointDiscountEntryForm::TPointDiscountEntryForm(TDataModules& modules, QWidget* parent)
    : TBaseForm(u"PointDiscountEntryForm"_s, parent), FModules(modules)
{
    setWindowTitle(u"ポイント割引"_s);
    resize(760, 340);
    (new QLabel(u"使用ポイント"_s, this))->setGeometry(16, 16, 130, 52);
    PointEdit = new TEditNumX(this);
    PointEdit->setObjectName(u"PointEdit"_s);
    PointEdit->SetFig(7);
    PointEdit->SetCommaDsp(true);
    PointEdit->setGeometry(146, 16, 220, 52);
    (new QLabel(u"割引金額"_s, this))->setGeometry(16, 80, 130, 52);
    AmountEdit = new TEditCurrency(this);
    AmountEdit->setObjectName(u"AmountEdit"_s);
    AmountEdit->SetFig(9);
    AmountEdit->setReadOnly(true);
    // The amount is derived from the points, so it takes neither typing nor focus, and the
    // keyboard moves between the points and the 入力 button.
    AmountEdit->setFocusPolicy(Qt::NoFocus);
    AmountEdit->setGeometry(146, 80, 220, 52);
    auto* pad = new TTenKeyPad(TTenKeyPad::StandardKeys(QString()), 4, {80, 64}, this);
    pad->move(400, 16);
    ExecButton = new QPushButton(u"入力"_s, this);
    ExecButton->setObjectName(u"ExecButton"_s);
    ExecButton->setGeometry(16, 262, 170, 60);
    CloseButton()->setText(u"ｷｬｾﾙ"_s);
    CloseButton()->setGeometry(196, 262, 170, 60);
    // Return is handled by eventFilter; an auto-default button would press itself and skip the
    // step from the points to 入力.
    for (QPushButton* b : {ExecButton, CloseButton()}) b->setAutoDefault(false);
    pad->SetTargets({PointEdit}, ExecButton);

    connect(PointEdit, &TEditNumX::Change, this, [this] {
        // FEntry is still empty while ExecPointDiscount fills in the starting values, so the
        // handler does nothing until then.
        if (FEntry) AmountEdit->SetValue(FEntry->Discount(int(PointEdit->num())));
    });
    connect(ExecButton, &QPushButton::clicked, this, &TPointDiscountEntryForm::ExecButtonClick);
    PointEdit->installEventFilter(this);
    ExecButton->installEventFilter(this);
}

TPointDiscountEntryForm::~TPointDiscountEntryForm() = default;

void TPointDiscountEntryForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

void TPointDiscountEntryForm::ExecPointDiscount(int rptr, int limitPoint, int memberClass, Currency limitAmount)
{
    auto entry = std::make_unique<TPointDiscountEntry>(FModules.Uriage(), FModules.Points(), rptr, limitPoint,
                                                       memberClass, limitAmount);
    int points = 0;
    Currency discount;
    // Both values are read before the form shows anything; if reading fails, the dialog does not
    // open and the bill is untouched.
    if (!RunScreenAction(u"ポイント割引"_s, [&] {
            points = entry->PresentPoints();
            discount = entry->PresentDiscount();
        }))
        return;
    PointEdit->Setnum(points);
    AmountEdit->SetValue(discount);
    // Handed over after the fields are set, so that a Change raised by Setnum cannot replace the
    // discount recorded on the bill with one computed at the present rate.
    FEntry = std::move(entry);
    exec();
}

void TPointDiscountEntryForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    PointEdit->setFocus();
}

void TPointDiscountEntryForm::ExecButtonClick()
{
    QString refused;
    try {
        // Enter recomputes the discount from the points; the amount field is display and is not
        // read back.
        refused = FEntry->Enter(int(PointEdit->num()));
    } catch (const EDatabaseError& e) {
        Prompt().Error(u"ポイント割引額の登録で問題が発生しました\r"_s + e.Message());
        done(mrCancel);
        return;
    }
    if (!refused.isEmpty()) {
        Prompt().Warning(refused);
        // Back to the points, since both refusals are cured by entering fewer of them.
        PointEdit->setFocus();
        return;
    }
    done(mrOk);
}

bool TPointDiscountEntryForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Return works in two steps: the first moves from the points to 入力, where the discount
            // can be checked, and the second presses it.
            if (watched == PointEdit) ExecButton->setFocus();
            else ExecButton->click();
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}
