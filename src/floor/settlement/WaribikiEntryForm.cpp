/*
 * Lets the user set one of two hand discounts, seat charge or food and drink, and writes it on
 * Enter. The present amounts come in through ExecWaribikiEntry and are kept, both to fill the
 * field when the side changes and to tell whether anything was altered. Enter from the keyboard or
 * the pad reaches the amount field, where the event filter turns it into AmountEnter. That writes
 * through EnterHandDiscount and closes the dialog.
 */
#include "floor/settlement/WaribikiEntryForm.h"

#include "app/controls/EditCurrency.h"
#include "app/forms/FormScaling.h"
#include "devices/DataModules.h"
#include "floor/ScreenAction.h"
#include "floor/settlement/TenKeyPad.h"
#include "floor/settlement/WaribikiEntry.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

using namespace Qt::StringLiterals;

TWaribikiEntryForm::TWaribikiEntryForm(TDataModules& modules, QWidget* parent)
    : TBaseForm(u"WaribikiEntryForm"_s, parent), FModules(modules)
{
    setWindowTitle(u"割引入力"_s);
    resize(760, 400);

    RoomButton = new QPushButton(u"１：テーブル料"_s, this);
    RoomButton->setObjectName(u"RoomButton"_s);
    RoomButton->setGeometry(16, 16, 170, 64);
    OrderButton = new QPushButton(u"２：飲食料金"_s, this);
    OrderButton->setObjectName(u"OrderButton"_s);
    OrderButton->setGeometry(196, 16, 170, 64);
    // QButtonGroup is exclusive by default, so checking one side releases the other, and the
    // checked button alone records which discount is meant.
    auto* group = new QButtonGroup(this);
    for (QPushButton* b : {RoomButton, OrderButton}) {
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        group->addButton(b);
    }
    RoomButton->setChecked(true);
    (new QLabel(u"金額"_s, this))->setGeometry(16, 100, 80, 52);
    AmountEdit = new TEditCurrency(this);
    AmountEdit->setObjectName(u"AmountEdit"_s);
    AmountEdit->SetFig(9);
    AmountEdit->setGeometry(96, 100, 270, 52);
    MinusButton = new QPushButton(u"－"_s, this);
    MinusButton->setObjectName(u"MinusButton"_s);
    MinusButton->setCheckable(true);
    MinusButton->setFocusPolicy(Qt::NoFocus);
    MinusButton->setAutoDefault(false);
    MinusButton->setGeometry(96, 162, 88, 52);
    (new QLabel(u"割増の時はマイナス入力"_s, this))->setGeometry(194, 162, 200, 52);

    auto* pad = new TTenKeyPad(TTenKeyPad::StandardKeys(QString()), 4, {80, 64}, this);
    pad->move(400, 16);
    // No confirm button is given. The pad's Enter goes to the amount field as Return while that
    // has the focus, and the event filter picks it up there.
    pad->SetTargets({AmountEdit}, nullptr);
    CloseButton()->setText(u"ｷｬﾝｾﾙ"_s);
    CloseButton()->setGeometry(16, 320, 170, 60);
    CloseButton()->setAutoDefault(false);

    connect(RoomButton, &QPushButton::clicked, this, [this] { Choose(true); });
    connect(OrderButton, &QPushButton::clicked, this, [this] { Choose(false); });
    connect(MinusButton, &QPushButton::clicked, this, &TWaribikiEntryForm::MinusClick);
    // A minus pressed on a zero amount follows the next digit.
    connect(pad, &TTenKeyPad::DigitsSent, this, [this](TNumberEdit* field) {
        // The button is released before the minus is sent, so the sign is applied once and further
        // digits do not turn it again. Pressing "－" on 0 and then "５" gives -5.
        if (!MinusButton->isChecked()) return;
        MinusButton->setChecked(false);
        SendKey(field, Qt::Key_Minus, u"-"_s);
    });
    for (const auto& [key, room] : {std::pair{Qt::Key_F1, true}, std::pair{Qt::Key_F2, false}}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, [this, room] { Choose(room); });
    }
    AmountEdit->installEventFilter(this);
}

void TWaribikiEntryForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

int TWaribikiEntryForm::ExecWaribikiEntry(int rptr, Currency& roomDiscount, Currency& orderDiscount)
{
    FRptr = rptr;
    FRoomDiscount = roomDiscount;
    FOrderDiscount = orderDiscount;
    // The constructor leaves the seat charge checked, so its amount is the one to start with.
    AmountEdit->SetValue(roomDiscount);
    // Once the dialog closes, the variable of the chosen side takes the field's value whatever the
    // result was; the result tells whether a change was written.
    const int result = exec();
    (RoomButton->isChecked() ? roomDiscount : orderDiscount) = AmountEdit->Value();
    return result;
}

void TWaribikiEntryForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    AmountEdit->setFocus();
}

void TWaribikiEntryForm::Choose(bool room)
{
    (room ? RoomButton : OrderButton)->setChecked(true);
    // Loads the amount the bill held on opening. Anything typed for the other side without Enter
    // is dropped.
    AmountEdit->SetValue(room ? FRoomDiscount : FOrderDiscount);
    AmountEdit->setFocus();
}

void TWaribikiEntryForm::MinusClick()
{
    // Qt has already toggled the button when clicked arrives, so returning here leaves it down, or
    // up again after a second press.
    if (AmountEdit->Value() == Currency()) return;   // stays down for the next digit
    MinusButton->setChecked(false);
    SendKey(AmountEdit, Qt::Key_Minus, u"-"_s);
}

// Closes with mrOk only if a line was written. Enter on an unchanged amount, say 500 over a
// present 500, gives mrCancel, so the caller can skip recalculating. If the action fails the
// dialog stays open with the amount as typed.
void TWaribikiEntryForm::AmountEnter()
{
    const bool room = RoomButton->isChecked();
    bool written = false;
    if (!RunScreenAction(u"割引入力"_s, [&] {
            written = EnterHandDiscount(FModules.Uriage(), FRptr, room, AmountEdit->Value(),
                                        room ? FRoomDiscount : FOrderDiscount);
        }))
        return;
    done(written ? mrOk : mrCancel);
}

bool TWaribikiEntryForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == AmountEdit && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Qt reports the main Enter key as Key_Return and the numeric pad's as Key_Enter.
        // Returning true stops the event here, so neither the field nor the dialog acts on it as
        // well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AmountEnter();
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}
