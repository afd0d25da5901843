// The per-guest dialog as the table menu and order entry open it: refusals before showing,
// refusals on confirming that keep it open, the leave carried out, and the nomination's guest
// that cannot be left unchosen; registered for the table menu.

#include "CheckInFixture.h"

#include "floor/EarlyOutForm.h"
#include "floor/FloorScreens.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {
class EarlyOutFormTest : public TCheckInFixture {
protected:
    // Table 0 (number 1): persons guests, the first nominating cast 7.
    void Party(int persons)
    {
        TLateInEarlyOutList list;
        for (int g = 0; g < persons; ++g) {
            TLateInEarlyOut* guest = list.Get(list.AddItem(QDateTime(), QDateTime(), 0));
            guest->SetChargeRankList.AddItem(1, 1, 1, 2, TClock::Now(), Currency(5000));
        }
        list.Get(0)->SetChargeRankList.Get(0)->NominateItemList.AddItem(60, 7);
        Rooms().SetRoomCheckIn(0, Visit(TClock::Now(), persons, 90), list);
    }
    int Run(int mode, std::deque<TModalStep> steps, TSetIndexList* list = nullptr)
    {
        return DriveModal([&] { return TEarlyOutForm(Modules(), nullptr).Execute(0, mode, list); }, std::move(steps));
    }
};

void Tick(QWidget* w, const QString& name) { Child<QAbstractButton>(w, name)->click(); }
} // namespace

// Ticking every present guest is refused and keeps the dialog; one guest leaves.
TEST_F(EarlyOutFormTest, PartialLeave)
{
    Party(3);
    EXPECT_EQ(Run(eoLeave, {[this](QWidget* w) {
                  EXPECT_EQ(w->windowTitle(), u"途中退席"_s);
                  EXPECT_EQ(Child<QLabel>(w, u"RoomNumberLabel"_s)->text(), u"テーブル１"_s);
                  EXPECT_EQ(Child<QLineEdit>(w, u"CastNameEdit1"_s)->text(), u"キャスト7"_s);
                  EXPECT_EQ(Child<QLineEdit>(w, u"EditCurrency1"_s)->text(), u"5,000"_s);
                  Click(w, u"ExecButton"_s);
                  for (const char* box : {"CheckBox1", "CheckBox2", "CheckBox3"}) Tick(w, QString::fromLatin1(box));
                  Click(w, u"ExecButton"_s);
                  EXPECT_TRUE(w->isVisible());
                  Tick(w, u"CheckBox1"_s);
                  Tick(w, u"CheckBox3"_s);
                  GrabIfAsked(w, u"EarlyOutForm.png"_s);
                  Click(w, u"ExecButton"_s);
              }}),
              mrOk);
    ASSERT_EQ(Prompts->Prompts.size(), 2u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"１つもチェックされていません"_s);
    EXPECT_EQ(Prompts->Prompts[1].Text, u"全てをチェックする事はできません"_s);
    // Boxes 1 and 3 were ticked off again: the second guest left.
    EXPECT_FALSE(Rooms().GetLateInEarlyOutList(0).Get(0)->CheckOutTime.isValid());
    EXPECT_EQ(Rooms().GetLateInEarlyOutList(0).Get(1)->CheckOutTime, TClock::Now());
    EXPECT_FALSE(Rooms().GetLateInEarlyOutList(0).Get(2)->CheckOutTime.isValid());
}

// Refused before showing: a party of one cannot lose a guest (with the warning), and nobody
// has left to come back (silently). Both return 2 and write nothing.
TEST_F(EarlyOutFormTest, RefusedBeforeShowing)
{
    Party(1);
    EXPECT_EQ(Run(eoLeave, {}), 2);
    EXPECT_EQ(Run(eoCancelLeave, {}), 2);
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"これ以上退席できません"_s);
    EXPECT_FALSE(Rooms().GetLateInEarlyOutList(0).Get(0)->CheckOutTime.isValid());
}

// Order entry's choice: no close button, Esc does nothing, the chosen guest is added.
TEST_F(EarlyOutFormTest, AssignmentMustChoose)
{
    Party(2);
    TSetIndexList list;
    EXPECT_EQ(Run(eoAssign,
                  {[](QWidget* w) {
                      EXPECT_EQ(w->windowTitle(), u"指名割付"_s);
                      EXPECT_FALSE(Child<QWidget>(w, u"CloseButton"_s)->isVisible());
                      QTest::keyClick(w, Qt::Key_Escape);
                      EXPECT_TRUE(w->isVisible());
                      Tick(w, u"RadioButton2"_s);
                      Click(w, u"ExecButton"_s);
                  }},
                  &list),
              mrOk);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Serial, SetIndexMarker);
    EXPECT_EQ(list[0].GuestIndex, 1);
}

// The table menu's "途中退席", persons action and "途中退席取消" open the dialog by mode.
TEST_F(EarlyOutFormTest, RegisteredForTheTableMenu)
{
    Party(2);
    RegisterFloorScreens(MainScreenServices(), Modules());
    ASSERT_TRUE(bool(MainScreenServices().EarlyOut));
    DriveModal([] { MainScreenServices().EarlyOut(nullptr, 0, eoCancelArrival); },
               {[](QWidget* w) {
                   EXPECT_EQ(w->windowTitle(), u"個別来店取消"_s);
                   Click(w, u"CloseButton"_s);
               }});
    EXPECT_TRUE(bool(MainScreenServices().EditOrderBack));
}
