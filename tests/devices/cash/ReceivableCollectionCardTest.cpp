// The receivable collection with the point-card reader/writer: a member's card inserted while
// the screen waits brings the member and stays inside until "排出"; a card of a number that
// is not a member is refused and comes out; the screen going resets the reader.
#include "devices/CardFixture.h"

#include "app/MainScreenServices.h"
#include "devices/cash/ReceivableCollection.h"
#include "devices/cash/UrikakeKaishuuForm.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class ReceivableCollectionCardTest : public TCardFixture {
protected:
    TDataModulesSettings ModulesSettings() const override
    {
        TDataModulesSettings settings = TCardFixture::ModulesSettings();
        settings.Devices = true;   // the cash book, the receipts and the drawer
        return settings;
    }
};

TEST_F(ReceivableCollectionCardTest, TheCardTellsTheMemberAndComesOutOnRequest)
{
    MembersOfClassOne(u"$2%-14s様\n"_s);
    CreateCards();
    TReceivableCollection collection(Db(), Modules().Members(), Modules().Suitou(), Modules().Receipts(),
                                      Modules().DeviceHost());
    auto form = std::make_unique<TUrikakeKaishuuForm>(collection, Cards.get(), [](QWidget*, int&) { return mrCancel; });
    DriveModal([&] { return form->Execute(); }, {[&](QWidget* w) {
        auto* name = Child<QLineEdit>(w, u"MemberNameEdit"_s);
        // Waiting for a card from the start.
        ASSERT_TRUE(WaitUntil([&] { return Cards->CommandStatus() == csWaitInsert; }));
        Sim->InsertCard(MemberTrack(1234, 120, 10));
        ASSERT_TRUE(WaitUntil([&] { return name->text() == u"山田　太郎"_s && !Cards->Busy(); }));
        EXPECT_EQ(Sim->Slot(), TCardSimulator::slInside);
        auto* eject = Child<QPushButton>(w, u"EjectButton"_s);
        EXPECT_TRUE(eject->isVisible());
        QTest::mouseClick(eject, Qt::LeftButton);
        WaitIdle();
        EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
        Sim->TakeCard();

        // The next member's card: a number nobody has is refused and the card comes out.
        Child<QLineEdit>(w, u"MemberNoEdit"_s)->setFocus();
        ASSERT_TRUE(WaitUntil([&] { return Cards->CommandStatus() == csWaitInsert; }));
        Sim->InsertCard(MemberTrack(4321));
        ASSERT_TRUE(WaitUntil([&] { return Sim->Slot() == TCardSimulator::slEjected && !Cards->Busy(); }));
        EXPECT_EQ(Prompts->Prompts.back().Text, u"その番号の会員は存在しません"_s);
        Sim->TakeCard();
        QTest::mouseClick(Child<QPushButton>(w, u"CloseButton"_s), Qt::LeftButton);
    }});
    form.reset();
    WaitIdle();
    EXPECT_NE(Cards->CommandStatus(), csWaitInsert);
}

} // namespace
