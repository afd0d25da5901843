/*
 * Ties the life of a dialog to the card reader. Showing it arms the reader, an inserted card leads
 * to the derived class's CardReadEnd, and closing it resets the reader. The derived class marks
 * its work with SetWorking and finishes by closing or by going back to WaitForCard. The reader
 * module is held by reference and must outlive the dialog.
 */
#include "devices/CardDialogForm.h"

#include "app/OperationLog.h"
#include "app/forms/FormScaling.h"
#include "devices/PointCardModule.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TCardDialogForm::TCardDialogForm(const QString& Name, TPointCardModule& Cards, QWidget* Parent)
    : TBaseForm(Name, Parent), FCards(Cards)
{
    resize(420, 170);
    Label1 = new QLabel(this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setAlignment(Qt::AlignCenter);
    QFont big = Label1->font();
    big.setPixelSize(20);
    Label1->setFont(big);
    Label1->setGeometry(10, 24, 400, 40);
    CancelButton = CloseButton();
    CancelButton->setText(u"ｷｬﾝｾﾙ"_s);
    CancelButton->setGeometry(150, 100, 120, 44);
}

void TCardDialogForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

void TCardDialogForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    // Without the authority the reader is never armed.
    if (AuthorityOK()) WaitForCard();
}

void TCardDialogForm::reject()
{
    // The card is being worked on: it must come out before the dialog goes.
    if (FWorking) return;
    TBaseForm::reject();
}

void TCardDialogForm::done(int r)
{
    // Tested before the base hides the dialog, so a call on one already hidden does not reset the
    // reader. The callback holds a copy of the class name and no pointer to the dialog, so it can
    // still log an error after the dialog is destroyed.
    if (isVisible())
        FCards.PointCardReset(nullptr, [name = QString::fromLatin1(metaObject()->className())](const QString& error) {
            if (!error.isEmpty()) OperationLog().WriteLogFile(name + u".OnClose:"_s + error);
        });
    TBaseForm::done(r);
}

void TCardDialogForm::SetWorking(bool Working)
{
    FWorking = Working;
    CancelButton->setEnabled(!Working);
}

void TCardDialogForm::WaitForCard()
{
    Label1->setText(u"カードを入れてください。"_s);
    // Done before arming, so that a CardReadEnd that sets the working state is not undone here.
    SetWorking(false);
    FCards.PointCardWaitInsert(this, [this] {
        // A card may be reported after the dialog has closed; it is then ignored.
        if (isVisible()) CardReadEnd();
    });
}

void TCardDialogForm::EjectAndWaitForCard()
{
    FCards.CardEject();
    WaitForCard();
}

void TCardDialogForm::LogLine(const QString& Text)
{
    OperationLog().WriteLogFile(QString::fromLatin1(metaObject()->className()) + Text);
}
