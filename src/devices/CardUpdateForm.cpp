/*
 * Takes one card through reading, checking and writing while a modal dialog is up. CardReadEnd
 * asks the card module for the card's data, CardChecked compares the number read with
 * FMemberNumber and writes, asks or refuses, and WriteCard writes and closes the dialog.
 * ExecuteCardUpdate has to set FMemberNumber before exec, because both later steps depend on it.
 */
#include "devices/CardUpdateForm.h"

#include "app/PromptService.h"
#include "devices/PointCardModule.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TCardUpdateForm::TCardUpdateForm(TPointCardModule& Cards, QWidget* Parent)
    : TCardDialogForm(u"CardUpdateForm"_s, Cards, Parent)
{
    setWindowTitle(u"カード書込処理中"_s);
    connect(CancelButton, &QPushButton::clicked, this, [this] { LogLine(u" キャンセルをクリック"_s); });
}

int TCardUpdateForm::ExecuteCardUpdate(int mno)
{
    FMemberNumber = mno;
    return exec();
}

void TCardUpdateForm::CardReadEnd()
{
    SetWorking(true);
    Label1->setText(u"カード確認中"_s);
    Cards().PointCardRead(this, [this](const TCardRead& card) { CardChecked(card); });
}

void TCardUpdateForm::CardChecked(const TCardRead& Card)
{
    // A card whose data cannot be decoded goes on with the number decoded so far.
    if (!Card.Error.isEmpty() && !Card.Error.contains(u"カードの磁気データに異常があります"_s)) {
        LogLine(u".CardWrite Read:"_s + Card.Error);
        Prompt().Warning(Card.Error);
        EjectAndWaitForCard();
        return;
    }
    // This test comes before the ones on FMemberNumber, so a card with a negative number is asked
    // about in a member's update and in a test print alike.
    if (Card.MemberNumber < 0) {
        if (Prompt().Confirm(u"無効なカードです。このまま書き込みますか？"_s, mbYesNo) == idYes) WriteCard();
        else EjectAndWaitForCard();
        return;
    }
    if (FMemberNumber < 1 && Card.MemberNumber > 0) {
        // A test print erases the card's data: a member's card is not given up unasked.
        const QString question = u"会員番号"_s + QString::number(Card.MemberNumber).rightJustified(8, u'0')
            + u"のカードです。このまま書き込みますか？"_s;
        if (Prompt().Confirm(question, mbYesNo | mbDefButton2) == idYes) WriteCard();
        else EjectAndWaitForCard();
        return;
    }
    // A test print reaches this point only with card number 0, which is overwritten without a
    // question.
    if (FMemberNumber < 1 || FMemberNumber == Card.MemberNumber) {
        WriteCard();
        return;
    }
    Cards().CardEject();
    Prompt().Warning(u"カードの会員番号が違います。"_s);
    WaitForCard();
}

void TCardUpdateForm::WriteCard()
{
    Label1->setText(u"データ書き込み中"_s);
    Cards().WriteMemberCard(FMemberNumber, cwmUpdate, this, [this](const QString& error) {
        if (!error.isEmpty()) {
            LogLine(u".CardWrite Write:"_s + error);
            Prompt().Warning(error);
        }
        // A failed write, once logged and shown, ends the dialog with accept just as a successful
        // one does.
        SetWorking(false);
        accept();
    });
}
