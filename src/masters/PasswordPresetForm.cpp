/*
 * Builds three like blocks of password fields in one loop and ties each button to its level. A
 * click hands the block's three texts to ChangePassword, which decides and stores; ChangeClicked
 * only turns the outcome into cleared fields, focus and a warning. The blocks share nothing but
 * the database, so text in one does not affect a change in another.
 */
#include "masters/PasswordPresetForm.h"

#include "app/CommonProcedures.h"
#include "app/forms/FormScaling.h"
#include "masters/AuthorityRules.h"
#include "platform/db/Database.h"
#include "schema/ColumnLimit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TPasswordPresetForm::TPasswordPresetForm(TDatabase& db, QWidget* parent)
    : TBaseForm(u"PasswordPresetForm"_s, parent), FDb(db)
{
    setWindowTitle(u"パスワード設定"_s);
    resize(1000, 420);
    const QStringList titles{u"レベル１（低）のパスワード"_s, u"レベル２（中）のパスワード"_s, u"レベル３（高）のパスワード"_s};
    auto* blocks = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* box = new QGroupBox(titles[i], this);
        auto* form = new QFormLayout(box);
        // Captures by reference are fine here because the helper is used only within its own turn
        // of the loop. Object names carry the level, so the first block holds OldPasswordEdit1.
        auto field = [&](const char* name) {
            auto* edit = new QLineEdit(box);
            edit->setObjectName(QLatin1String(name) + QString::number(i + 1));
            edit->setEchoMode(QLineEdit::Password);
            LimitToColumn(edit, u"PasswordList"_s, u"PasswordStr"_s);
            edit->setAttribute(Qt::WA_InputMethodEnabled, false);
            return edit;
        };
        TBlock& b = FBlocks[i];
        b.Old = field("OldPasswordEdit");
        b.New = field("NewPasswordEdit");
        b.Confirmation = field("ConfirmPasswordEdit");
        b.Change = new QPushButton(u"変更"_s, box);
        b.Change->setObjectName(u"ChangeButton%1"_s.arg(i + 1));
        b.Change->setAutoDefault(false);
        b.Change->setMinimumSize(120, 44);
        form->addRow(u"古いパスワード"_s, b.Old);
        form->addRow(u"新しいパスワード"_s, b.New);
        form->addRow(u"新しいパスワードの確認"_s, b.Confirmation);
        form->addRow(QString(), b.Change);
        // i is captured by value since the click comes after the loop has ended. Levels count from
        // 1 and FBlocks from 0: the block at index 2 sends level 3, and ChangeClicked takes the 1
        // off again.
        connect(b.Change, &QPushButton::clicked, this, [this, i] { ChangeClicked(i + 1); });
        blocks->addWidget(box);
    }
    CloseButton()->setMinimumSize(120, 48);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseButton());
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(16, 16, 16, 16);
    main->addLayout(blocks);
    main->addStretch();
    main->addLayout(buttons);
}

void TPasswordPresetForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }

void TPasswordPresetForm::ChangeClicked(int level)
{
    TBlock& b = FBlocks[level - 1];
    // The button stays off until the outcome has been handled, so a second click cannot start the
    // same change again.
    b.Change->setEnabled(false);
    try {
        switch (ChangePassword(FDb, level, b.Old->text(), b.New->text(), b.Confirmation->text())) {
        case TPasswordChange::OldWrong:
            // Only the old password is emptied; the two new ones stay, so the user need not type
            // them again.
            b.Old->clear();
            b.Old->setFocus();
            WarningMessage(OldPasswordWrongText);
            break;
        case TPasswordChange::NewMismatch:
            // Nothing tells which of the two new texts was mistyped, so both go, while the old
            // password stays.
            b.New->clear();
            b.Confirmation->clear();
            b.New->setFocus();
            WarningMessage(NewPasswordMismatchText);
            break;
        case TPasswordChange::Changed:
            for (QLineEdit* e : {b.Old, b.New, b.Confirmation}) e->clear();
            break;
        }
    } catch (const EDatabaseError& e) {
        // The fields keep their texts after a database error, so the change can be tried again
        // with another click.
        ErrorMessage(e.FailureText(u"パスワードの変更"_s));
    }
    b.Change->setEnabled(true);
}
