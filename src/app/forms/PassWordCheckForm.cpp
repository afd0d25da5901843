/*
 * Asks for a password in a modal form and hands back the typed text with the result of the button
 * pressed. It compares the text with nothing.
 */
#include "app/forms/PassWordCheckForm.h"

#include "app/forms/FormScaling.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TPassWordCheckForm::TPassWordCheckForm(QWidget* parent)
    : TBaseForm(QStringLiteral("PassWordCheckForm"), parent, TAccessCheck::Skip)
{
    setWindowTitle(QStringLiteral("パスワードの入力"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("パスワードを入力してください"), this), 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("パスワード"), this), 1, 0);
    PassWordEdit = new QLineEdit(this);
    PassWordEdit->setObjectName(QStringLiteral("PassWordEdit"));
    PassWordEdit->setMaxLength(20);
    PassWordEdit->setEchoMode(QLineEdit::Password);
    PassWordEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));   // "*"
    PassWordEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    grid->addWidget(PassWordEdit, 1, 1, 1, 2);
    auto* exec = new QPushButton(QStringLiteral("決定"), this);
    exec->setObjectName(QStringLiteral("ExecButton"));
    exec->setDefault(true);
    connect(exec, &QPushButton::clicked, this, [this] { done(mrOk); });
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    // An auto-default button becomes the default while it has the focus; without that, 決定 stays
    // the default.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    grid->addWidget(exec, 2, 1);
    grid->addWidget(cancel, 2, 2);
    CloseButton()->hide();
    resize(360, 150);
}

int TPassWordCheckForm::EnterPassWord(QString& PassWord)
{
    // The same form can be run again; the text of the run before is removed first.
    PassWordEdit->clear();
    PassWordEdit->setFocus();
    const int result = exec();
    // Copied out whatever the result, so PassWord is overwritten after a cancel too; the caller
    // has to look at the result.
    PassWord = PassWordEdit->text();
    return result;
}

void TPassWordCheckForm::FitToScreen()
{
    // For a form of 360 × 150 on a screen of 1366 × 768 the shares are 379 by width and 512 by
    // height, so the width decides and the factor is 1.
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}
