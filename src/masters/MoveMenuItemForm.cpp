/*
 * Takes a new code for a menu item, checks it and has the menu data module do the renumbering; the
 * same window also serves as the progress display of a delete. Both paths go through Run, which
 * replaces the controls with a heading while the work runs and turns a failure into a message and
 * false. MoveClicked reads OriginalCode and OriginalName, so both must be set before Execute.
 * FNewCode is written only when the work succeeded, which is why it counts only after mrOk.
 */
#include "masters/MoveMenuItemForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "masters/MenuItemRules.h"
#include "model/MenuItemDataModule.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TMoveMenuItemForm::TMoveMenuItemForm(TMenuItemDataModule& menu, QWidget* parent)
    : TBaseForm(u"MoveMenuItemForm"_s, parent), FMenu(menu)
{
    setWindowTitle(u"商品メニュー移動"_s);
    resize(520, 260);
    Heading = new QLabel(u"移動先の商品コードを入力してください"_s, this);
    Heading->setObjectName(u"Heading"_s);
    CodeLabel = new QLabel(u"移動先商品コード"_s, this);
    NewCodeEdit = new TEditNumX(this);
    NewCodeEdit->setObjectName(u"NewCodeEdit"_s);
    NewCodeEdit->SetFig(3);
    NewCodeEdit->setFixedWidth(80);
    NewCodeEdit->Setnum(1);
    MoveButton = new QPushButton(u"移動"_s, this);
    MoveButton->setObjectName(u"MoveButton"_s);
    CloseButton()->setText(u"ｷｬﾝｾﾙ"_s);
    // Qt lets Enter press an auto-default button of a dialog; with this off, Enter in the code
    // field cannot start a move or cancel.
    for (QPushButton* b : {MoveButton, CloseButton()}) {
        b->setAutoDefault(false);
        b->setMinimumSize(120, 48);
    }
    connect(MoveButton, &QPushButton::clicked, this, &TMoveMenuItemForm::MoveClicked);

    auto* code = new QHBoxLayout;
    code->addWidget(CodeLabel);
    code->addWidget(NewCodeEdit);
    code->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(MoveButton);
    buttons->addWidget(CloseButton());
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(24, 24, 24, 24);
    main->addWidget(Heading);
    main->addLayout(code);
    main->addStretch();
    main->addLayout(buttons);
}

void TMoveMenuItemForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }

int TMoveMenuItemForm::Execute()
{
    NewCodeEdit->setFocus();
    return exec();
}

void TMoveMenuItemForm::MoveClicked()
{
    const int code = int(NewCodeEdit->num());
    if (!MenuItemCodes.Contains(code)) {
        NewCodeEdit->setFocus();
        WarningMessage(u"コードが１から９９９までの範囲を超えています。"_s);
        return;
    }
    // The lookup comes before the question, so the user is not asked to confirm a move to a code
    // in use. If the lookup itself fails, the window stays open for another try, unlike a failed
    // move, which closes it.
    bool taken = false;
    try {
        taken = FMenu.CodeExists(code);
    } catch (const EDatabaseError& e) {
        ErrorMessage(u"商品メニューの移動で問題が発生しました\r"_s + e.Message());
        return;
    }
    if (taken) {
        NewCodeEdit->setFocus();
        WarningMessage(u"そのコードすでに使用しています。"_s);
        return;
    }
    if (ConfirmMessage(u"「"_s + OriginalName + u"」を\r"_s + ToZenkaku(QString::number(OriginalCode)) + u"から"_s
                           + ToZenkaku(QString::number(code)) + u"へ移動します"_s,
                       mbYesNo)
        != idYes)
        return;
    // Run has already shown any failure, so only the result is left to set here. FNewCode keeps
    // its old value when the move failed.
    const bool moved = Run(u"移動中"_s, u"移動"_s, [&] { FMenu.MoveMenuCode(OriginalCode, code); });
    if (moved) FNewCode = code;
    done(moved ? mrOk : mrCancel);
}

// This path uses show and hide instead of exec, so the call returns as soon as the work is done
// and the result is set by hand with setResult.
int TMoveMenuItemForm::DeleteMenu(int menuCode)
{
    show();
    const bool deleted = Run(u"削除中"_s, u"削除"_s, [&] { FNewCode = FMenu.DeleteMenuCode(menuCode); });
    hide();
    setResult(deleted ? mrOk : mrCancel);
    return result();
}

bool TMoveMenuItemForm::Run(const QString& heading, const QString& operation, const std::function<void()>& work)
{
    for (QWidget* w : std::initializer_list<QWidget*>{MoveButton, CloseButton(), CodeLabel, NewCodeEdit})
        w->hide();
    Heading->setText(heading);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The work blocks this thread, so the heading must be painted first. User input is held back,
    // otherwise a waiting click could start a second move inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QString failure;
    try {
        work();
    } catch (const EDatabaseError& e) {
        failure = e.Message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // The cursor and the controls come back before the error message, so the message does not
    // appear under a wait cursor.
    QApplication::restoreOverrideCursor();
    for (QWidget* w : std::initializer_list<QWidget*>{MoveButton, CloseButton(), CodeLabel, NewCodeEdit})
        w->show();
    if (failure.isEmpty()) return true;
    ErrorMessage(u"商品メニューの"_s + operation + u"で問題が発生しました\r"_s + failure);
    return false;
}
