#pragma once
// The card step of a counter screen (check-in, lounge check-in, front sale, settlement and its
// cancel, receivable collection): the reader armed for the screen, a member's card put in read
// and handed to the screen, which answers what becomes of the card; and the writes after a
// settlement. Everything runs from the event loop: the screen stays usable while the reader
// waits, and a click that arms, ejects or resets while a card operation runs gets its turn
// after it.
//
//     FCardStep.Taken = [this](const TCardRead& card) -> TCardAnswer {
//         if (card.MemberNumber < 0) return {TCardAnswer::Again, u"カードが無効です。"_s};
//         MemberNoEdit->setText(QString::number(card.MemberNumber));
//         return {TCardAnswer::Eject, {}, [this] { MemberNoEntered(); }};
//     };
//     FCardStep.Arm();                        // entering the member field
//     FCardStep.Reset(u".MemberNoEditExit:"_s);   // leaving it, closing the screen
//
// A card that cannot be read comes out, its error is shown as a warning and the reader waits
// for the next card (ReadFailed replaces the warning and the waiting). With the reader
// switched off every call does nothing.

#include <QObject>
#include <QString>
#include <functional>

class QWidget;
class TMemberDataModule;
class TPointCardModule;
struct TCardRead;

// What becomes of a card the screen has taken: it stays inside (to be written later), it comes
// out, or it comes out and the reader waits for the next card. Warning is shown once the card
// is on its way out; Then runs last.
struct TCardAnswer {
    enum TAfter { Keep, Eject, Again };
    TAfter After = Keep;
    QString Warning;
    std::function<void()> Then;
};

class TMemberCardStep : public QObject {
    Q_OBJECT
public:
    // Screen shows the dialogs of the step and names it in the log; the step is its child.
    TMemberCardStep(TPointCardModule& Cards, QWidget* Screen);

    bool Enabled() const;

    // The screen's answer to a card read without error.
    std::function<TCardAnswer(const TCardRead& Card)> Taken;
    // Set, a card that cannot be read comes out and this gets the error text instead of the
    // warning, and the reader is not armed again.
    std::function<void(const QString& Error)> ReadFailed;

    // The reader waits for a card for this screen.
    void Arm();
    // A card already inside (left by the front sale) calls Then(true); otherwise the reader is
    // armed and Then(false) follows.
    void ArmUnlessInside(std::function<void(bool Inside)> Then);
    // The card comes out and the reader waits until it is taken.
    void Eject();
    // A pending wait is cancelled, a card left inside comes out; a failure is logged as the
    // screen's class name + LogContext + the error text and shown, also when the screen has
    // closed meanwhile.
    void Reset(const QString& LogContext);

    // After a settlement or its cancel has committed: the face gets this visit's points and the
    // points used, then the member's card is rewritten: the card inside (CardInside) at once and
    // waited for until taken, otherwise through the update dialog, which asks for the member's
    // card. A failure is logged and shown, also when the screen has closed meanwhile. Nothing
    // without a member or the reader.
    void WriteAfterCommit(int MemberNumber, int ThisPoint, int UsedPoint, bool CardInside);
    // A card for a member typed in: the reader reset, no per-visit points on the face, the issue
    // dialog.
    void IssueCard(TMemberDataModule& Members, int MemberNumber);
    // The card inside becomes the new member's card, written under the wait dialog
    // "会員仮登録"; Then runs once the card has been taken.
    void IssueInsertedCard(int MemberNumber, std::function<void()> Then);

private:
    void CardReadEnd();
    void CardRead(const TCardRead& Card);
    // Writes Where + Error to the day's log and shows Error.
    static void LogAndShow(const QString& Where, const QString& Error);

    TPointCardModule& FCards;
    QWidget* FScreen;
    QString FScreenName;
};
