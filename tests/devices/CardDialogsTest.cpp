// The card issue and update dialogs on the simulated reader/writer, driven as staff would:
// the dialog opens, a card goes in, the dialog answers and closes (or is cancelled).
#include "CardFixture.h"

#include "devices/CardIssueForm.h"
#include "devices/CardUpdateForm.h"
#include "platform/Clock.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Each test runs a modal card dialog through DriveModal against the simulated device, then
// compares what is left behind: track, face, slot, command log and recorded prompts. A step runs
// inside the dialog's event loop, so whatever has to wait for the device is handed to When, which
// polls from a timer instead of blocking. Answers to questions are set before the dialog that asks
// them opens. The form lives only inside one helper call or test, while Cards and Sim last for the
// whole test, so the checks made afterwards read them and not the dialog.
class CardDialogsTest : public TCardFixture {
protected:
    void SetUp() override
    {
        TCardFixture::SetUp();
        MembersOfClassOne(u"$2%-14s様\n"_s);
        CreateCards();
        ASSERT_TRUE(Cards->PointCardEnabled());
    }

    // Runs Action once Condition holds (checked every few milliseconds); a condition that does
    // not come true within what a loaded machine may need fails the test and closes the open
    // dialog.
    static void When(std::function<bool()> Condition, std::function<void()> Action)
    {
        // Owned by the application, not the dialog, so the poll outlives the step that started it
        // and still reports if the dialog has gone.
        auto* poll = new QTimer(qApp);
        poll->setInterval(5);
        // Condition and Action are copied into the slot because When returns before the first
        // tick. The 60 seconds count from this call.
        QObject::connect(poll, &QTimer::timeout,
                         [poll, Condition, Action, deadline = QDeadlineTimer(60000)] {
                             if (Condition()) {
                                 // Stopped before Action runs, since Action may spin the event
                                 // loop and a live timer would then fire it again. Deletion is
                                 // deferred because this slot belongs to the timer.
                                 poll->stop();
                                 poll->deleteLater();
                                 Action();
                             } else if (deadline.hasExpired()) {
                                 poll->stop();
                                 poll->deleteLater();
                                 ADD_FAILURE() << "the dialog never got there";
                                 if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
                             }
                         });
        poll->start();
    }
    static QString Prompt(QWidget* dialog) { return Child<QLabel>(dialog, u"Label1"_s)->text(); }
    static void Cancel(QWidget* dialog) { QTest::mouseClick(Child<QPushButton>(dialog, u"CloseButton"_s), Qt::LeftButton); }
    bool Warned(const QString& text) const
    {
        for (const TRecordedPrompt& p : Prompts->Prompts)
            if (p.Text == text) return true;
        return false;
    }
    // Nothing of the dialog's card work is left: no wait, no operation, the lamp off.
    void ExpectNothingPending()
    {
        // The dialog may close while a card operation is still finishing, so the state is read
        // only once the module is idle.
        WaitIdle();
        EXPECT_EQ(Cards->CommandStatus(), csFinished);
        EXPECT_EQ(Sim->Running(), 0);
        EXPECT_EQ(Sim->Led(), (std::pair{0, 0}));
    }
    int Update(int mno, TModalStep step)
    {
        TCardUpdateForm form(*Cards);
        return DriveModal([&] { return form.ExecuteCardUpdate(mno); }, {std::move(step)});
    }
    void Issue(int mno, const QByteArray& track)
    {
        TCardIssueForm form(*Cards, *Members);
        DriveModal([&] { return form.ExecuteCardIssue(mno); }, {[&](QWidget*) { Sim->InsertCard(track); }});
        ExpectNothingPending();
    }

    // Pinned so that the time written to a track equals the TClock::Now() a test compares it with
    // later.
    TPinnedClock Clock{QDateTime(QDate(2026, 8, 5), QTime(23, 40))};
};

TEST_F(CardDialogsTest, UpdateWritesTheMembersOwnCard)
{
    Update(1234, [&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), u"カード書込処理中"_s);
        EXPECT_EQ(Prompt(dialog), u"カードを入れてください。"_s);
        Sim->InsertCard(MemberTrack(1234));
    });
    // 120 and 10 are the points in the member's row. The card went in with 0, 0 and 1 August
    // 22:15, so an unwritten card cannot pass here.
    EXPECT_EQ(Sim->Track(), MemberTrack(1234, 120, 10, TClock::Now()));
    // The template pads the name to 14: five characters, nine spaces, then 様.
    EXPECT_EQ(Sim->Face().value(0), u"山田　太郎"_s.leftJustified(14) + u"様"_s);
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
    EXPECT_TRUE(Prompts->Prompts.empty());
    ExpectNothingPending();
}

TEST_F(CardDialogsTest, AnotherMembersCardComesOutUnwritten)
{
    Update(1234, [&](QWidget* dialog) {
        Sim->InsertCard(MemberTrack(5678));
        // The warning alone is not enough: the slot and status checked next are settled only when
        // no operation runs. The dialog pointer is captured by value because the step's parameter
        // is gone when the poll fires.
        When([&, dialog] { return Warned(u"カードの会員番号が違います。"_s) && !Cards->Busy(); }, [&, dialog] {
            // Out it came, and the dialog asks for the right card.
            EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
            EXPECT_EQ(Prompt(dialog), u"カードを入れてください。"_s);
            EXPECT_EQ(Cards->CommandStatus(), csWaitInsert);
            Cancel(dialog);
        });
    });
    EXPECT_EQ(Sim->Track(), MemberTrack(5678));
    // An unchanged track could also come from rewriting the same bytes; the log shows that no
    // write was begun.
    EXPECT_FALSE(Sim->Log().contains(u"SetMagnetic"_s));
    ExpectNothingPending();
}

TEST_F(CardDialogsTest, AnErasedCardIsNotTheMembers)
{
    Update(1234, [&](QWidget* dialog) {
        // An erased card holds 69 zeros and is refused with a warning, unlike a blank one, whose
        // empty track leads to a question.
        Sim->InsertCard(ErasedTrack());
        When([&] { return Warned(u"カードの会員番号が違います。"_s) && !Cards->Busy(); }, [dialog] { Cancel(dialog); });
    });
    EXPECT_EQ(Sim->Track(), ErasedTrack());
    ExpectNothingPending();
}

TEST_F(CardDialogsTest, ABlankCardIsWrittenOnlyWhenStaffSaySo)
{
    // "いいえ": the card comes out as it was and the dialog waits for another.
    Prompts->Answers = {idNo};
    Update(1234, [&](QWidget* dialog) {
        Sim->InsertCard();
        When([&] { return !Prompts->Prompts.empty() && !Cards->Busy(); }, [dialog] { Cancel(dialog); });
    });
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"無効なカードです。このまま書き込みますか？"_s);
    EXPECT_EQ(Sim->Track(), QByteArray());
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
    // "はい": the member's data goes onto it.
    Prompts->Prompts.clear();
    Prompts->Answers = {idYes};
    // No Cancel here: a completed write closes the dialog by itself.
    Update(1234, [&](QWidget*) { Sim->InsertCard(); });
    EXPECT_EQ(Sim->Track(), MemberTrack(1234, 120, 10, TClock::Now()));
    ExpectNothingPending();
}

TEST_F(CardDialogsTest, ATestPrintAsksBeforeOverwritingAMembersCard)
{
    // A test print takes its class and name from here, not from a member's row. Class 1 is the one
    // SetUp stored a template for.
    Cards->CardPrintData().MemberClass = 1;
    Cards->CardPrintData().MemberName = u"テスト"_s;
    Prompts->Answers = {idNo};
    // Number 0 asks for the test print.
    Update(0, [&](QWidget* dialog) {
        Sim->InsertCard(MemberTrack(1234));
        When([&] { return !Prompts->Prompts.empty() && !Cards->Busy(); }, [dialog] { Cancel(dialog); });
    });
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"会員番号00001234のカードです。このまま書き込みますか？"_s);
    EXPECT_EQ(Sim->Track(), MemberTrack(1234));
    // On an erased card the test print goes ahead: no magnetic data, the face as set.
    Prompts->Prompts.clear();
    Update(0, [&](QWidget*) { Sim->InsertCard(ErasedTrack()); });
    EXPECT_TRUE(Prompts->Prompts.empty());
    EXPECT_EQ(Sim->Track(), ErasedTrack());
    EXPECT_EQ(Sim->Face().value(0), u"テスト"_s.leftJustified(14) + u"様"_s);
}

TEST_F(CardDialogsTest, CancelWhileWaitingLeavesNothingPending)
{
    Update(1234, [&](QWidget* dialog) {
        // Cancelling only once the wait for a card is armed makes sure there is a wait to
        // withdraw.
        When([&] { return Cards->CommandStatus() == csWaitInsert && !Cards->Busy(); }, [dialog] { Cancel(dialog); });
    });
    ExpectNothingPending();
    EXPECT_TRUE(Sim->Log().contains(u"CardCancel"_s));
    // A card put in afterwards is nobody's business.
    Sim->InsertCard(MemberTrack(1234));
    ExpectNoInsertWait();
    EXPECT_EQ(Sim->Track(), MemberTrack(1234));
}

TEST_F(CardDialogsTest, ClicksAndTimersDuringTheWriteWaitForIt)
{
    // The device stalls from this command until HoldCommands(false); otherwise the write could be
    // over before the clicks arrive.
    Sim->HoldFrom(TCardCommandKind::SetMagnetic);
    // Declared outside the step because the reset's callback may run after the dialog has closed.
    QStringList order;
    Update(1234, [&](QWidget* dialog) {
        Sim->InsertCard(MemberTrack(1234));
        // The label can change before the device has the command, so Running() is checked too.
        When([&, dialog] { return Prompt(dialog) == u"データ書き込み中"_s && Sim->Running() > 0; }, [&, dialog] {
            // The write waits for the device: cancel is off, Esc does nothing, a timer's reset queues.
            Cancel(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
            Cards->PointCardReset(nullptr, [&](const QString&) { order << u"reset"_s; });
            // The 50 ms let the event loop deliver anything that would wrongly close the dialog or
            // run the reset. Releasing the device comes last, as the write cannot end before it.
            QTimer::singleShot(50, [&, dialog] {
                EXPECT_TRUE(dialog->isVisible());
                EXPECT_TRUE(order.isEmpty());
                Sim->HoldCommands(false);
            });
        });
    });
    WaitIdle();
    EXPECT_EQ(order, QStringList{u"reset"_s});
    // The queued reset never overlapped the write.
    EXPECT_EQ(Sim->MostRunning(), 1);
    EXPECT_EQ(Sim->Track(), MemberTrack(1234, 120, 10, TClock::Now()));
    ExpectNothingPending();
}

TEST_F(CardDialogsTest, IssueStampsTheFirstIssueOrTheLastVisit)
{
    Issue(5678, QByteArray());
    // A member with no visit yet gets zero points and this fixed date.
    EXPECT_EQ(Sim->Track(), MemberTrack(5678, 0, 0, QDateTime(QDate(1999, 12, 31), QTime(23, 59))));
    const QDateTime lastVisit(QDate(2026, 7, 30), QTime(23, 5));
    Data.Execute(u"UPDATE \"Member\" SET \"LastCome\" = :P1 WHERE \"MemberNo\" = 1234"_s, {lastVisit});
    // Whatever the card held, it becomes the member's.
    Issue(1234, MemberTrack(5678));
    // Issuing stamps the last visit, 30 July 23:05, where an update stamps the current time.
    EXPECT_EQ(Sim->Track(), MemberTrack(1234, 120, 10, lastVisit));
    EXPECT_TRUE(Prompts->Prompts.empty());
}

TEST_F(CardDialogsTest, EraseLeavesZerosAndABlankFace)
{
    TCardIssueForm form(*Cards, *Members);
    // The number -1 asks for erasing. The card goes in with a printed face, so the blank face
    // below proves it was cleared.
    DriveModal([&] { return form.ExecuteCardIssue(-1); }, {[&](QWidget* dialog) {
                   EXPECT_EQ(dialog->windowTitle(), u"カード初期化処理"_s);
                   Sim->InsertCard(MemberTrack(1234), {u"山田様"_s});
               }});
    EXPECT_EQ(Sim->Track(), ErasedTrack());
    EXPECT_EQ(Sim->Face(), QStringList{QString()});
    ExpectNothingPending();
}

TEST_F(CardDialogsTest, AWriteErrorIsWarnedAndTheDialogCloses)
{
    // The injected code 42 must come back in the warning's text.
    Sim->InjectResult(TCardCommandKind::WriteMagnetic, 42);
    Update(1234, [&](QWidget*) { Sim->InsertCard(MemberTrack(1234)); });
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Kind, TPromptKind::Warning);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"磁気データ書き込み関数実行エラー:42"_s);
    EXPECT_EQ(Sim->Track(), MemberTrack(1234));
    ExpectNothingPending();
}

} // namespace
