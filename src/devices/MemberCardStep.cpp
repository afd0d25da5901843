/*
 * Carries a counter screen's card through the reader and back. Arm leads to CardReadEnd, that to
 * PointCardRead and that to CardRead, which asks Taken for an answer and may arm the reader again,
 * so a rejected card loops back to the wait. The reader calls are queued in TPointCardModule and
 * run in the order they are made. The writes after a settlement pass the points through the
 * module's shared print data.
 */
#include "devices/MemberCardStep.h"

#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "app/forms/WaitDialogForm.h"
#include "devices/CardIssueForm.h"
#include "devices/CardUpdateForm.h"
#include "devices/PointCardModule.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// The wait dialog of a card written for a new member: it goes when the card has been taken,
// not before (neither its button nor Esc closes it).
class TCardWaitDialog : public TWaitDialog2Form {
public:
    explicit TCardWaitDialog(QWidget* parent) : TWaitDialog2Form(parent)
    {
        setWindowTitle(u"会員仮登録"_s);
        Label1->setText(u"カード処理中"_s);
        BitBtn1->setEnabled(false);
    }
    // Esc and the window's close button both end in reject(), so accept() from the write's
    // callback is what closes this dialog.
    void reject() override {}
};

} // namespace

TMemberCardStep::TMemberCardStep(TPointCardModule& Cards, QWidget* Screen)
    : QObject(Screen)
    , FCards(Cards)
    , FScreen(Screen)
    , FScreenName(Screen ? QString::fromLatin1(Screen->metaObject()->className()) : QString())
{
}

bool TMemberCardStep::Enabled() const
{
    return FCards.PointCardEnabled();
}

void TMemberCardStep::Arm()
{
    if (!Enabled()) return;
    FCards.PointCardWaitInsert(this, [this] { CardReadEnd(); });
}

void TMemberCardStep::ArmUnlessInside(std::function<void(bool Inside)> Then)
{
    if (!Enabled()) return;
    FCards.GetCardStatus(this, [this, Then](TCardStatus status, const QString& error) {
        if (!error.isEmpty()) LogAndShow(FScreenName + u".GetCardStatus:"_s, error);
        // A failed status query counts as no card inside, so the reader is still armed.
        const bool inside = error.isEmpty() && status == csInside;
        if (!inside) Arm();
        if (Then) Then(inside);
    });
}

void TMemberCardStep::Eject()
{
    FCards.CardEject();
}

void TMemberCardStep::Reset(const QString& LogContext)
{
    // A screen that resets as it closes is gone before the reset ends: its failure is still told.
    FCards.PointCardReset(nullptr, [name = FScreenName, LogContext](const QString& error) {
        if (!error.isEmpty()) LogAndShow(name + LogContext, error);
    });
}

void TMemberCardStep::CardReadEnd()
{
    FCards.PointCardRead(this, [this](const TCardRead& card) { CardRead(card); });
}

void TMemberCardStep::CardRead(const TCardRead& Card)
{
    if (!Card.Error.isEmpty()) {
        FCards.CardEject();
        if (ReadFailed) {
            ReadFailed(Card.Error);
            return;
        }
        Prompt().Warning(Card.Error);
        Arm();
        return;
    }
    // Without a handler the default answer is Keep: the card stays inside and no warning appears.
    const TCardAnswer answer = Taken ? Taken(Card) : TCardAnswer{};
    // The eject must be queued before Arm: WaitInsert does nothing while a card is known to be
    // inside, and the eject ends once the card is taken.
    if (answer.After != TCardAnswer::Keep) FCards.CardEject();
    if (!answer.Warning.isEmpty()) Prompt().Warning(answer.Warning);
    if (answer.After == TCardAnswer::Again) Arm();
    if (answer.Then) answer.Then();
}

void TMemberCardStep::WriteAfterCommit(int MemberNumber, int ThisPoint, int UsedPoint, bool CardInside)
{
    if (MemberNumber <= 0 || !Enabled()) return;
    // Set before the write is queued, because Write fills in the member's data but leaves these
    // two values to its caller.
    FCards.CardPrintData().ThisPoint = ThisPoint;
    FCards.CardPrintData().UsedPoint = UsedPoint;
    if (CardInside) {
        // The settlement may close before the card is written and taken.
        FCards.WriteMemberCard(MemberNumber, cwmUpdate, nullptr, [name = FScreenName](const QString& error) {
            if (!error.isEmpty()) LogAndShow(name, error);
        });
        return;
    }
    TCardUpdateForm update(FCards, FScreen);
    update.ExecuteCardUpdate(MemberNumber);
}

void TMemberCardStep::IssueCard(TMemberDataModule& Members, int MemberNumber)
{
    if (!Enabled()) return;
    FCards.PointCardReset();
    // The print data is shared, so the last settlement's points would otherwise appear on the new
    // card.
    FCards.CardPrintData().ThisPoint = 0;
    FCards.CardPrintData().UsedPoint = 0;
    TCardIssueForm issue(FCards, Members, FScreen);
    issue.ExecuteCardIssue(MemberNumber);
}

void TMemberCardStep::IssueInsertedCard(int MemberNumber, std::function<void()> Then)
{
    if (!Enabled()) {
        if (Then) Then();
        return;
    }
    TCardWaitDialog wait(FScreen);
    QString failure;
    // Capturing the locals by reference holds because exec() keeps them alive until accept() runs
    // here.
    FCards.WriteMemberCard(MemberNumber, cwmIssue, &wait, [&wait, &failure](const QString& error) {
        failure = error;
        wait.accept();
    });
    wait.exec();
    if (!failure.isEmpty()) LogAndShow(FScreenName + u".カード仮発行:"_s, failure);
    // Reached after a failed write too, so the screen goes on either way.
    if (Then) Then();
}

void TMemberCardStep::LogAndShow(const QString& Where, const QString& Error)
{
    OperationLog().WriteLogFile(Where + Error);
    Prompt().Warning(Error);
}
