// The card steps of the check-in and lounge check-in screens on the simulated card
// reader/writer: the member's card puts the member in, a typed member is offered a card, a
// card read while the check-in commits does not reach into it, the lounge screen waits for
// cards while it is shown.

#include "CardReaderFixture.h"

#include "app/controls/EditNumX.h"
#include "devices/PointCardModule.h"
#include "floor/CheckInForm.h"
#include "floor/LoungeInForm.h"
#include "model/PointDataModule.h"
#include "platform/devices/CardSimulator.h"

#include <QLineEdit>
#include <QSettings>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class CheckInCardTest : public TCardReaderFixture {};

// Entering the member field waits for a card; the member's card puts the number in as Enter
// would, comes out, and is not offered again; leaving the field ends the wait.
TEST_F(CheckInCardTest, TheMembersCardEntersTheMember)
{
    TCheckInForm form(Modules(), SlipRecorder(), Cards.get());
    DriveModal([&] { return form.Execute(1); },
               {[&](QWidget* w) {
                   Child<TEditNumX>(w, u"MemberNoEdit"_s)->setFocus();
                   ASSERT_TRUE(WaitUntil([&] { return Armed(); }));
                   Sim->InsertCard(CardOf(12));
                   ASSERT_TRUE(WaitUntil(
                       [&] { return Child<QLabel>(w, u"MemberPanel"_s)->text().contains(u"山田"_s) && !Cards->Busy(); }));
                   EXPECT_EQ(Child<TEditNumX>(w, u"MemberNoEdit"_s)->num(), 12);
                   EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
                   // Moved on to the persons: the reader no longer waits.
                   EXPECT_TRUE(Child<TEditNumX>(w, u"NsuuEdit"_s)->hasFocus());
                   WaitIdle();
                   EXPECT_NE(Cards->CommandStatus(), csWaitInsert);
                   Click(w, u"CloseButton"_s);
               }});
    EXPECT_TRUE(Said(TPromptKind::Confirm).isEmpty());
    EXPECT_EQ(Sim->Track(), CardOf(12));   // read, never written
}

// A member typed in is offered a card ("いいえ" leaves it); the non-member is not.
TEST_F(CheckInCardTest, ATypedMemberIsOfferedACard)
{
    Prompts->Answers = {idNo};
    TCheckInForm form(Modules(), SlipRecorder(), Cards.get());
    DriveModal([&] { return form.Execute(1); },
               {[&](QWidget* w) {
                   auto* member = Child<TEditNumX>(w, u"MemberNoEdit"_s);
                   member->setFocus();
                   QTest::keyClick(member, Qt::Key_Return);
                   EXPECT_TRUE(Said(TPromptKind::Confirm).isEmpty());
                   member->setFocus();
                   QTest::keyClicks(member, u"12"_s);
                   QTest::keyClick(member, Qt::Key_Return);
                   Click(w, u"CloseButton"_s);
               }});
    EXPECT_EQ(Said(TPromptKind::Confirm), QStringList{u"カードを発行しますか？"_s});
    EXPECT_TRUE(Sim->Log().filter(u"SetMagnetic"_s).isEmpty());
}

// Staff press "来店" while a card is being read: the read ends during the guest details and
// its card comes out untouched; the visit keeps what the screen held.
TEST_F(CheckInCardTest, ACardReadDuringTheCommitDoesNotReachIntoIt)
{
    TCheckInForm form(Modules(), SlipRecorder(), Cards.get());
    bool checked = false;
    const int result = DriveModal([&] { return form.Execute(1); },
                                  {[&](QWidget* w) {
                                       Child<TEditNumX>(w, u"MemberNoEdit"_s)->setFocus();
                                       ASSERT_TRUE(WaitUntil([&] { return Armed(); }));
                                       Sim->HoldFrom(TCardCommandKind::GetMagnetic);
                                       Sim->InsertCard(CardOf(12));
                                       ASSERT_TRUE(WaitUntil(
                                           [&] { return Sim->Log().contains(u"GetMagnetic"_s); }));
                                       auto* button = Child<QPushButton>(w, u"CheckInButton"_s);
                                       QTimer::singleShot(0, button, [button] { button->click(); });
                                   },
                                   [&](QWidget* detail) {
                                       Sim->HoldCommands(false);
                                       WaitIdle();
                                       EXPECT_EQ(Child<TEditNumX>(&form, u"MemberNoEdit"_s)->num(), 0);
                                       EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
                                       checked = true;
                                       Click(detail, u"ExecButton"_s);
                                   }});
    EXPECT_TRUE(checked);
    EXPECT_EQ(result, mrOk);
    TRoomInfo info;
    Rooms().GetRoomInfo(0, info);
    EXPECT_EQ(info.Condition, rcStaying);
    EXPECT_EQ(info.MemberNumber, 0);
    EXPECT_NE(Cards->CommandStatus(), csWaitInsert);
}

// The lounge screen waits for cards while it is shown: a card of a member not registered is
// refused, a member's card loads the member; each comes out and the next is awaited; closing
// ends the wait.
TEST_F(CheckInCardTest, LoungeCheckInByCard)
{
    TLoungeInForm form(Modules(), Cards.get());
    const int result = DriveModal([&] { return form.ExecLoungeIn(1000); },
                                  {[&](QWidget* w) {
                                       EXPECT_TRUE(Child<QLabel>(w, u"CardLabel"_s)->isVisible());
                                       ASSERT_TRUE(WaitUntil([&] { return Armed(); }));
                                       Sim->InsertCard(CardOf(77));
                                       ASSERT_TRUE(WaitUntil([&] { return Armed() && Sim->Slot() == TCardSimulator::slEjected; }));
                                       EXPECT_EQ(Said(TPromptKind::Warning), QStringList{u"その会員番号は登録されていません。"_s});
                                       Sim->TakeCard();
                                       Sim->InsertCard(CardOf(12));
                                       ASSERT_TRUE(WaitUntil(
                                           [&] { return Child<QLineEdit>(w, u"MemberNameEdit"_s)->text() == u"山田"_s
                                                        && Armed() && Sim->Slot() == TCardSimulator::slEjected; }));
                                       EXPECT_EQ(Child<TEditNumX>(w, u"MemberNumberEdit"_s)->num(), 12);
                                       GrabIfAsked(w, u"lounge-card.png"_s);
                                       Click(w, u"CheckInButton"_s);
                                   }});
    EXPECT_EQ(result, mrOk);
    TRoomInfo info;
    Rooms().GetRoomInfo(1000, info);
    EXPECT_EQ(info.MemberNumber, 12);
    WaitIdle();
    EXPECT_NE(Cards->CommandStatus(), csWaitInsert);
}

// Without a reader (no module, or "PointUnit" other than 2) the screens go on as before.
TEST_F(CheckInCardTest, NoReaderNoCardLabel)
{
    TLoungeInForm form(Modules());
    DriveModal([&] { return form.ExecLoungeIn(1000); }, {[&](QWidget* w) {
                   EXPECT_FALSE(Child<QLabel>(w, u"CardLabel"_s)->isVisible());
                   Click(w, u"CloseButton"_s);
               }});
}

} // namespace
