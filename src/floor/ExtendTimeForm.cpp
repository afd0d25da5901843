/*
 * Asks for a number of minutes and a direction and hands both to the stay change, which decides
 * the outcome. ExecExtend opens the change for the table before the dialog appears, and the button
 * or Enter then applies it to the same table. A refused or failed attempt leaves the dialog open
 * for another entry. An event filter on the minutes field lets the whole dialog be worked from the
 * keypad.
 */
#include "floor/ExtendTimeForm.h"

#include "app/controls/EditNumX.h"
#include "floor/ScreenAction.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TExtendTimeForm::TExtendTimeForm(TRoomInfoDataModule& rooms, TReserveDataModule& reserve, QWidget* parent)
    : TBaseForm(u"ExtendTimeForm"_s, parent), FChange(rooms, reserve)
{
    setWindowTitle(u"延長処理"_s);
    resize(420, 200);
    QFont big = font();
    big.setPointSize(16);
    auto* caption = new QLabel(u"延長時間"_s, this);
    caption->setGeometry(20, 20, 110, 44);
    caption->setFont(big);
    ExtendTimeEdit = new TEditNumX(this);
    ExtendTimeEdit->setObjectName(u"ExtendTimeEdit"_s);
    ExtendTimeEdit->SetFig(3);
    ExtendTimeEdit->setGeometry(130, 20, 100, 44);
    ExtendTimeEdit->setFont(big);
    auto* unit = new QLabel(u"分"_s, this);
    unit->setGeometry(236, 20, 30, 44);
    unit->setFont(big);

    ExtendButton = new QPushButton(u"＋延長"_s, this);
    ExtendButton->setObjectName(u"ExtendButton"_s);
    ExtendButton->setGeometry(20, 80, 180, 44);
    ReduceButton = new QPushButton(u"－短縮"_s, this);
    ReduceButton->setObjectName(u"ReduceButton"_s);
    ReduceButton->setGeometry(220, 80, 180, 44);
    // The exclusive group keeps one of the two directions checked once the first is set below, so
    // ApplyTimeChange needs to ask only ReduceButton.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (QPushButton* b : {ExtendButton, ReduceButton}) {
        b->setCheckable(true);
        group->addButton(b);
    }
    ExtendButton->setChecked(true);

    BitBtn1 = new QPushButton(u"実行"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setGeometry(100, 140, 140, 48);
    CloseButton()->setGeometry(260, 140, 140, 48);
    // Keeps the focus in ExtendTimeEdit after a click. The keypad handling depends on that, since
    // the event filter sees only the keys sent to this field.
    for (QPushButton* b : {ExtendButton, ReduceButton, BitBtn1, CloseButton()}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(BitBtn1, &QPushButton::clicked, this, &TExtendTimeForm::ApplyTimeChange);
    ExtendTimeEdit->installEventFilter(this);
}

void TExtendTimeForm::FitToScreen()
{
    // The scale is relative to a screen height of 600: a height of 900 gives a factor of 1.5.
    ScaleCentred(ScreenRect().height() / 600.0);
}

int TExtendTimeForm::ExecExtend(int Rptr)
{
    // Kept for ApplyTimeChange, which must act on the table opened here. When the opening fails,
    // the dialog is never shown and the caller gets mrCancel.
    this->Rptr = Rptr;
    if (!RunScreenAction(windowTitle(), [&] { FChange.Open(Rptr); })) return mrCancel;
    ExtendTimeEdit->setFocus();
    return exec();
}

void TExtendTimeForm::ApplyTimeChange()
{
    // When the action fails, result is not used: the method returns with the dialog and the
    // entered minutes as they were.
    TStayTimeResult result = stRefused;
    if (!RunScreenAction(windowTitle(), [&] {
            result = FChange.Apply(Rptr, int(ExtendTimeEdit->num()), ReduceButton->isChecked());
        }))
        return;
    if (result == stRefused) {
        ExtendTimeEdit->setFocus();
        return;
    }
    // Only a real change gives mrOk. An outcome that is neither a change nor a refusal closes the
    // dialog as well, but with mrCancel.
    done(result == stChanged ? mrOk : mrCancel);
}

bool TExtendTimeForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == ExtendTimeEdit && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        // Only the keypad's plus and minus choose the direction; the same signs on the main keys
        // go on to the field. Returning true keeps the handled key from being typed into the
        // minutes.
        const bool keypad = key->modifiers() & Qt::KeypadModifier;
        if (keypad && key->key() == Qt::Key_Minus) {
            ReduceButton->setChecked(true);
            return true;
        }
        if (keypad && key->key() == Qt::Key_Plus) {
            ExtendButton->setChecked(true);
            return true;
        }
        // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both are tested.
        // Consuming the key also keeps it from reaching the dialog's own Enter handling.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ApplyTimeChange();
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}
