/*
 * Asks for a table number in a modal dialog and moves the party there. ExecRoomChange sets the
 * table to move from and blocks in exec; Enter in the number field goes through eventFilter to
 * NumberEntered, which looks up, confirms and moves through FMove.
 */
#include "floor/RoomChangeForm.h"

#include "app/PromptService.h"
#include "app/controls/EditNumX.h"
#include "devices/DataModules.h"
#include "floor/ScreenAction.h"
#include "model/RoomPresetDataModule.h"
#include "platform/JapaneseText.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TRoomChangeForm::TRoomChangeForm(TDataModules& modules, QWidget* parent)
    : TTableChangeDialog(u"RoomChangeForm"_s, parent), FModules(modules), FMove(modules)
{
    setWindowTitle(u"席替え処理"_s);
    resize(420, 220);
    TitleLabel = new QLabel(this);
    TitleLabel->setObjectName(u"TitleLabel"_s);
    TitleLabel->setGeometry(20, 12, 380, 36);
    QFont big = TitleLabel->font();
    big.setPointSize(16);
    TitleLabel->setFont(big);
    auto* label = new QLabel(u"移動先のテーブル"_s, this);
    label->setGeometry(20, 70, 200, 40);
    NumberEdit = new TEditNumX(this);
    NumberEdit->setObjectName(u"NumberEdit"_s);
    NumberEdit->SetFig(3);
    NumberEdit->setGeometry(230, 70, 100, 40);
    CloseButton()->setGeometry(145, 140, 130, 56);
    // With no default role and no focus, the button does not answer Enter and a click does not
    // take the focus from the number field.
    CloseButton()->setAutoDefault(false);
    CloseButton()->setFocusPolicy(Qt::NoFocus);
}

int TRoomChangeForm::ExecRoomChange(int rptr)
{
    OldRptr = rptr;
    TitleLabel->setText(u"テーブル"_s + ToZenkaku(QString::number(FModules.RoomPresets().GetRoomNumber(rptr))) +
                        u"から移動"_s);
    NumberEdit->Setnum(0);
    NumberEdit->setFocus();
    return exec();
}

bool TRoomChangeForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == NumberEdit && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            NumberEntered();
            // Consumed, so that Enter does not travel on to the dialog's own key handling.
            return true;
        }
    }
    return TTableChangeDialog::eventFilter(watched, e);
}

void TRoomChangeForm::NumberEntered()
{
    const int number = int(NumberEdit->num());
    // Zero is what ExecRoomChange puts in the field, so Enter with nothing typed leaves without a
    // move.
    if (number == 0) {
        done(0);
        return;
    }
    const TRoomChangeTarget target = FMove.Target(number);
    // An unknown number is cleared silently, an occupied table with a warning; both leave the
    // dialog open for another number.
    if (target.Rptr < 0 || !target.Refusal.isEmpty()) {
        if (!target.Refusal.isEmpty()) Prompt().Warning(target.Refusal);
        NumberEdit->Setnum(0);
        return;
    }
    if (Prompt().Confirm(FMove.Question(OldRptr, target.Rptr), mbYesNo) != idYes) {
        done(0);
        return;
    }
    // When the action reports false the dialog stays open with the number still in the field.
    if (RunScreenAction(u"席替え"_s, [&] { FMove.Move(OldRptr, target.Rptr); })) done(1);
}
