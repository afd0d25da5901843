/*
 * Carries a card through a chain of callbacks: inserted, read, written, closed. The member number
 * and record are set before exec, because the base arms the reader on showing and CardReadEnd uses
 * both. A failed read does not stop the write, and a failed write still closes the dialog.
 */
#include "devices/CardIssueForm.h"

#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "devices/PointCardModule.h"
#include "platform/db/Database.h"

#include <QLabel>

using namespace Qt::StringLiterals;

TCardIssueForm::TCardIssueForm(TPointCardModule& Cards, TMemberDataModule& Members, QWidget* Parent)
    : TCardDialogForm(u"CardIssueForm"_s, Cards, Parent), FMembers(Members)
{
    setWindowTitle(u"カード発行処理"_s);
}

int TCardIssueForm::ExecuteCardIssue(int mno)
{
    if (mno < 0) setWindowTitle(u"カード初期化処理"_s);
    FMemberNumber = mno;
    FMembers.GetMemberRecord(mno, FMember);
    return exec();
}

void TCardIssueForm::CardReadEnd()
{
    SetWorking(true);
    Label1->setText(u"カード処理中"_s);
    // Paints the new text at once, without waiting for the event loop.
    Label1->repaint();
    OperationLog().WriteLogFile(FMemberNumber < 1 ? u"カード消去"_s : u"カード発行 No."_s + QString::number(FMemberNumber));
    Cards().PointCardRead(this, [this](const TCardRead& card) {
        // The card is written whatever it held.
        if (!card.Error.isEmpty()) LogLine(u".CardIssue Read:"_s + card.Error);
        // The tests run in order, so the last visit does not matter for a negative number: -1
        // erases, 12 with a last visit is issued again, and 12 without one is issued as new.
        const TCardWriteMode mode = FMemberNumber < 0 ? cwmErase : !IsZeroDateTime(FMember.LastCome) ? cwmReIssue : cwmIssue;
        Cards().WriteMemberCard(FMemberNumber, mode, this, [this](const QString& error) {
            if (!error.isEmpty()) {
                LogLine(u".CardIssue Write:"_s + error);
                Prompt().Warning(error);
            }
            SetWorking(false);
            accept();
        });
    });
}
