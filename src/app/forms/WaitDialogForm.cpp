/*
 * Gives two dialogs meant for show() and not exec(), since the caller's own loop does the work
 * meanwhile. The first is driven by the caller through Advance, which also runs the waiting
 * events. The second runs no events itself: the caller must do so, or the click that raises
 * CancelFlag never arrives.
 */
#include "app/forms/WaitDialogForm.h"

#include "app/forms/FormScaling.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// The window flags leave a title bar without a close button, as the caller decides when this
// dialog goes.
TWaitDialogForm::TWaitDialogForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("WaitDialogForm"));
    setWindowTitle(QStringLiteral("処理中．．．"));
    setStyleSheet(QStringLiteral("TWaitDialogForm { background: rgb(0, 128, 128); } QLabel { color: white; }"));
    auto* column = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    auto* Panel1 = new QWidget(this);
    auto* panel = new QVBoxLayout(Panel1);
    ProgressBar1 = new QProgressBar(Panel1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    panel->addWidget(ProgressBar1);
    column->addWidget(Label1);
    column->addWidget(Panel1);
    setFixedSize(400, 120);
}

void TWaitDialogForm::Advance()
{
    // QProgressBar ignores a value above its maximum, so surplus calls leave the bar where it is.
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    // Painting and timers run here, but clicks and keys stay queued, so the user cannot start
    // another action in the middle of the caller's loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TWaitDialogForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // On a 1920 x 1080 screen at the origin the centre is (959, 539), so the 400 x 120 dialog goes
    // to (759, 479).
    if (QScreen* s = screen()) move(s->geometry().center() - QPoint(width() / 2, height() / 2));
}

TWaitDialog2Form::TWaitDialog2Form(QWidget* parent)
    // A wait dialog guards nothing: it asks no access level (and so shows no access failure
    // while the database is away).
    : TBaseForm(QStringLiteral("WaitDialog2Form"), parent, TAccessCheck::Skip)
{
    auto* column = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    BitBtn1 = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, &TWaitDialog2Form::reject);
    column->addWidget(Label1);
    column->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    CloseButton()->hide();
    resize(360, 130);
}

void TWaitDialog2Form::reject()
{
    // Raised before the dialog is hidden, so a caller that finds it gone also finds the flag set.
    CancelFlag = true;
    TBaseForm::reject();
}

void TWaitDialog2Form::showEvent(QShowEvent* e)
{
    // A dialog cancelled once can be shown again: the old answer is dropped here, so the flag is
    // worth polling only after show().
    CancelFlag = false;
    TBaseForm::showEvent(e);
}

void TWaitDialog2Form::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}
