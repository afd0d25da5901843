// The card step the counter screens share, on the simulated reader/writer: a screen arms the
// reader, a card goes in, the screen's answer decides what becomes of it; the writes after a
// settlement and the card issues.
#include "CardFixture.h"

#include "devices/MemberCardStep.h"
#include "platform/Clock.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

class MemberCardStepTest : public TCardFixture {
protected:
    void SetUp() override
    {
        TCardFixture::SetUp();
        MembersOfClassOne(u"$2%-14s様\n今回$4%6d\nPT$5%6d\n"_s);
        Reopen();
    }
    void TearDown() override
    {
        Screen.reset();
        TCardFixture::TearDown();
    }
    // A counter screen with the card step, on a fresh card module.
    void Reopen()
    {
        Screen.reset();
        CreateCards();
        Screen = std::make_unique<QDialog>();
        Step = new TMemberCardStep(*Cards, Screen.get());
        Step->Taken = [this](const TCardRead& card) {
            Read.push_back(card.MemberNumber);
            return Answer;
        };
    }
    bool Armed() const { return Cards->CommandStatus() == csWaitInsert; }
    // Arms the step, puts Track in and lets the step and the screen answer.
    void Swipe(const QByteArray& track)
    {
        Step->Arm();
        WaitIdle();
        ASSERT_TRUE(Armed());
        // The read ends with the status; what the step does next is asked for before it ends.
        const qsizetype before = Sim->Log().count(u"ReadStatus"_s);
        Sim->InsertCard(track);
        ASSERT_TRUE(WaitUntil([&] { return Sim->Log().count(u"ReadStatus"_s) > before && !Cards->Busy(); }));
        WaitIdle();
    }
    QStringList Warnings() const
    {
        QStringList texts;
        for (const TRecordedPrompt& p : Prompts->Prompts)
            if (p.Kind == TPromptKind::Warning) texts << p.Text;
        return texts;
    }

    TPinnedClock Clock{QDateTime(QDate(2026, 8, 5), QTime(23, 40))};
    std::unique_ptr<QDialog> Screen;
    TMemberCardStep* Step = nullptr;
    TCardAnswer Answer;
    std::vector<int> Read;
};

// ---- What becomes of a card, by the screen's answer

struct TAnswerCase {
    const char* Name;
    QByteArray Track;
    TCardAnswer::TAfter After;
    const char16_t* Warning;
    std::vector<int> Read;               // what the screen was handed
    TCardSimulator::TSlot Slot;          // where the card is afterwards
    bool ArmedAgain;
    const char16_t* Shown;               // the warning staff see, or empty
};

class CardAnswerTest : public MemberCardStepTest, public ::testing::WithParamInterface<TAnswerCase> {};

TEST_P(CardAnswerTest, TheScreensAnswerDecidesWhatBecomesOfTheCard)
{
    const TAnswerCase& c = GetParam();
    bool then = false;
    Answer = {c.After, QString::fromUtf16(c.Warning), [&] { then = true; }};
    Swipe(c.Track);
    EXPECT_EQ(Read, c.Read);
    EXPECT_EQ(Sim->Slot(), c.Slot);
    EXPECT_EQ(Armed(), c.ArmedAgain);
    EXPECT_EQ(Warnings(), c.Shown[0] ? QStringList{QString::fromUtf16(c.Shown)} : QStringList());
    EXPECT_EQ(then, !c.Read.empty());
    // Nothing was written to the card.
    EXPECT_EQ(Sim->Track(), c.Track);
    EXPECT_FALSE(Sim->Log().contains(u"SetMagnetic"_s));
}

const QByteArray Card1234 = TPointCardModule::MagneticText(1234, 120, 10, QDateTime(QDate(2026, 8, 1), QTime(22, 15))).toLatin1();

INSTANTIATE_TEST_SUITE_P(
    Cases, CardAnswerTest,
    ::testing::Values(
        // The front sale keeps the member's card for the settlement.
        TAnswerCase{"Keep", Card1234, TCardAnswer::Keep, u"", {1234}, TCardSimulator::slInside, false, u""},
        // Check-in takes the number; the card comes out.
        TAnswerCase{"Eject", Card1234, TCardAnswer::Eject, u"", {1234}, TCardSimulator::slEjected, false, u""},
        // The settlement with another member's card: out, said, the next card awaited.
        TAnswerCase{"Refused", Card1234, TCardAnswer::Again, u"カードの会員番号が違います。", {1234},
                    TCardSimulator::slEjected, true, u"カードの会員番号が違います。"},
        // An erased card cannot be read: out, its error said, the next card awaited; the screen
        // is not asked.
        TAnswerCase{"Erased", QByteArray(69, '0'), TCardAnswer::Keep, u"", {}, TCardSimulator::slEjected, true,
                    u"カードの磁気データに異常があります。"},
        TAnswerCase{"Blank", QByteArray(), TCardAnswer::Keep, u"", {}, TCardSimulator::slEjected, true,
                    u"カードの磁気データに異常があります。"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MemberCardStepTest, AScreenThatHandlesReadErrorsItselfGetsTheErrorAndTheCardOut)
{
    QStringList failures;
    Step->ReadFailed = [&](const QString& error) { failures << error; };
    Swipe(QByteArray(69, '0'));
    EXPECT_EQ(failures, QStringList{u"カードの磁気データに異常があります。"_s});
    EXPECT_TRUE(Prompts->Prompts.empty());
    EXPECT_TRUE(Read.empty());
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
    EXPECT_FALSE(Armed());
}

// ---- The screen stays usable while the reader waits and works

TEST_F(MemberCardStepTest, CardCommandsNeverBlockTheFloor)
{
    QPushButton button(u"会員番号"_s, Screen.get());
    int clicks = 0;
    // Each click re-enters the member field: the reader is armed again.
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        Step->Arm();
    });
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(2);
    Screen->show();

    Step->Arm();
    WaitIdle();
    ASSERT_TRUE(Armed());
    // While the reader waits for a card: every click is handled at once, the timer runs.
    for (int i = 1; i <= 3; ++i) {
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(clicks, i);
    }
    const int ticksBefore = ticks;
    EXPECT_TRUE(WaitUntil([&] { return ticks > ticksBefore; }));
    WaitIdle();
    EXPECT_EQ(Sim->Log().count(u"WaitForCard"_s), 1);

    // A card goes in and its read waits for the device: clicks and the timer still go on, and
    // the re-arming they ask for waits for the read.
    Sim->HoldFrom(TCardCommandKind::GetMagnetic);
    Sim->InsertCard(Card1234);
    ASSERT_TRUE(WaitUntil([&] { return Sim->Log().contains(u"GetMagnetic"_s); }));
    for (int i = 4; i <= 6; ++i) {
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(clicks, i);
    }
    const int ticksDuringRead = ticks;
    EXPECT_TRUE(WaitUntil([&] { return ticks > ticksDuringRead; }));
    EXPECT_TRUE(Read.empty());
    Sim->HoldCommands(false);
    WaitIdle();
    // One read, one command at a time, and no second wait while the card is inside.
    EXPECT_EQ(Read, std::vector<int>{1234});
    EXPECT_EQ(Sim->MostRunning(), 1);
    EXPECT_EQ(Sim->Log().count(u"WaitForCard"_s), 1);
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slInside);
}

// ---- The settlement

TEST_F(MemberCardStepTest, TheSettlementTakesACardLeftInsideOrWaitsForOne)
{
    std::optional<bool> inside;
    Step->ArmUnlessInside([&](bool i) { inside = i; });
    WaitIdle();
    EXPECT_EQ(inside, false);
    EXPECT_TRUE(Armed());

    // The front sale kept the card: the settlement finds it ready and does not wait.
    Reopen();
    Answer = {TCardAnswer::Keep};
    Swipe(Card1234);
    inside.reset();
    Step->ArmUnlessInside([&](bool i) { inside = i; });
    WaitIdle();
    EXPECT_EQ(inside, true);
    EXPECT_FALSE(Armed());
}

// Check a member in by the member's card; after the settlement the card holds the new points
// and the class's face.
TEST_F(MemberCardStepTest, CheckInBySwipeThenTheSettlementRewritesTheCard)
{
    int checkedIn = -1;
    Step->Taken = [&](const TCardRead& card) -> TCardAnswer {
        return {TCardAnswer::Eject, {}, [&checkedIn, card] { checkedIn = card.MemberNumber; }};
    };
    Swipe(Card1234);
    EXPECT_EQ(checkedIn, 1234);
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
    Sim->TakeCard();

    // The settlement of member 1234's bill: a card of another member is refused first.
    const int billMember = 1234;
    Step->Taken = [&](const TCardRead& card) -> TCardAnswer {
        if (card.MemberNumber != billMember) return {TCardAnswer::Again, u"カードの会員番号が違います。"_s};
        return {TCardAnswer::Keep};
    };
    std::optional<bool> inside;
    Step->ArmUnlessInside([&](bool i) { inside = i; });
    WaitIdle();
    ASSERT_EQ(inside, false);
    Sim->InsertCard(TPointCardModule::MagneticText(5678, 0, 0, TClock::Now()).toLatin1());
    ASSERT_TRUE(WaitUntil([&] { return Sim->Slot() == TCardSimulator::slEjected && Armed(); }));
    EXPECT_EQ(Warnings(), QStringList{u"カードの会員番号が違います。"_s});
    Sim->TakeCard();
    Sim->InsertCard(Card1234);
    ASSERT_TRUE(WaitUntil([&] { return Cards->CardStatus() == csInside && !Cards->Busy(); }));

    // The commit adds this visit's points; then the card inside is written and comes out.
    const QDateTime checkOut = TClock::Now();
    Members->AddRaitenPoint(1234, 1, 35, 5, 1, 90, 2, checkOut, Currency(12000), Currency());
    Step->WriteAfterCommit(1234, 35, 0, true);
    WaitIdle();
    EXPECT_EQ(Sim->Track(), TPointCardModule::MagneticText(1234, 155, 15, checkOut).toLatin1());
    EXPECT_EQ(Sim->Face().mid(0, 3), (QStringList{u"山田　太郎"_s.leftJustified(14) + u"様"_s, u"今回    35"_s,
                                                  u"PT   155"_s}));
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
    EXPECT_EQ(Warnings().size(), 1);
}

// Without the card inside (and for a cancel) the update dialog asks for the member's card.
TEST_F(MemberCardStepTest, WithoutTheCardTheUpdateDialogAsksForIt)
{
    DriveModal([&] { Step->WriteAfterCommit(1234, 0, 0, false); }, {[&](QWidget* dialog) {
                   EXPECT_EQ(dialog->windowTitle(), u"カード書込処理中"_s);
                   Sim->InsertCard(Card1234);
               }});
    WaitIdle();
    EXPECT_EQ(Sim->Track(), TPointCardModule::MagneticText(1234, 120, 10, TClock::Now()).toLatin1());
    EXPECT_EQ(Sim->Face().value(1), u"今回     0"_s);
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
}

TEST_F(MemberCardStepTest, AFailedWriteAfterTheCommitIsSaidAndTheCardComesOut)
{
    Answer = {TCardAnswer::Keep};
    Swipe(Card1234);
    Sim->InjectResult(TCardCommandKind::WriteMagnetic, 42);
    Step->WriteAfterCommit(1234, 35, 0, true);
    // The settlement closes at once; the card is written afterwards, and its failure still said.
    Screen.reset();
    WaitIdle();
    EXPECT_EQ(Warnings(), QStringList{u"磁気データ書き込み関数実行エラー:42"_s});
    EXPECT_EQ(Sim->Track(), Card1234);
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
}

// ---- Check-in's card issues

TEST_F(MemberCardStepTest, ACardLeftInsideBecomesTheNewMembersCardUnderTheWaitDialog)
{
    Answer = {TCardAnswer::Keep};
    Swipe(Card1234);
    Sim->HoldFrom(TCardCommandKind::SetMagnetic);
    bool then = false;
    DriveModal([&] { Step->IssueInsertedCard(5678, [&] { then = true; }); }, {[&](QWidget* wait) {
                   EXPECT_EQ(wait->windowTitle(), u"会員仮登録"_s);
                   EXPECT_EQ(Child<QLabel>(wait, u"Label1"_s)->text(), u"カード処理中"_s);
                   EXPECT_FALSE(Child<QPushButton>(wait, u"BitBtn1"_s)->isEnabled());
                   // Esc does not take the dialog away while the card is written.
                   QTest::keyClick(wait, Qt::Key_Escape);
                   EXPECT_TRUE(wait->isVisible());
                   EXPECT_FALSE(then);
                   Sim->HoldCommands(false);
               }});
    EXPECT_TRUE(then);
    EXPECT_EQ(Sim->Track(),
              TPointCardModule::MagneticText(5678, 0, 0, QDateTime(QDate(1999, 12, 31), QTime(23, 59))).toLatin1());
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
    EXPECT_FALSE(Cards->Busy());
}

TEST_F(MemberCardStepTest, IssuingForATypedMemberStopsTheWaitAndPrintsNoVisitPoints)
{
    Step->Arm();
    WaitIdle();
    Cards->CardPrintData().ThisPoint = 35;
    DriveModal([&] { Step->IssueCard(*Members, 1234); }, {[&](QWidget* dialog) {
                   EXPECT_EQ(dialog->windowTitle(), u"カード発行処理"_s);
                   Sim->InsertCard(QByteArray());
               }});
    WaitIdle();
    EXPECT_TRUE(Sim->Log().contains(u"CardCancel"_s));
    EXPECT_EQ(Sim->Track().left(20), QByteArray("00001234000120000010"));
    EXPECT_EQ(Sim->Face().value(1), u"今回     0"_s);
    // The screen's own wait was stopped: the issue is not read as a swipe.
    EXPECT_TRUE(Read.empty());
}

// ---- A terminal without the reader

TEST_F(MemberCardStepTest, WithoutTheReaderEveryStepIsSilent)
{
    SetLocal(0, u"COM3"_s);
    Reopen();
    ASSERT_FALSE(Step->Enabled());
    bool then = false;
    std::optional<bool> inside;
    Step->Arm();
    Step->ArmUnlessInside([&](bool i) { inside = i; });
    Step->Eject();
    Step->Reset(u".OnClose:"_s);
    Step->WriteAfterCommit(1234, 35, 0, false);   // no dialog
    Step->IssueCard(*Members, 1234);              // no dialog
    Step->IssueInsertedCard(1234, [&] { then = true; });
    WaitIdle();
    EXPECT_TRUE(then);
    EXPECT_FALSE(inside.has_value());
    EXPECT_TRUE(Sim->Log().isEmpty());
    EXPECT_TRUE(Prompts->Prompts.empty());
}

} // namespace
