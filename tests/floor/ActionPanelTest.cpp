// The keypad action panel: its rules over the numbers entered (table numbers, choices, the
// all-tables number, lounge numbers, a second Enter) on a real floor, and the panel as staff
// open it from the function keys.
#include "FloorScreenFixture.h"

#include "app/controls/EditNumX.h"
#include "app/DataBaseModule.h"
#include "floor/ActionPanel.h"
#include "floor/ActionPanelForm.h"
#include "model/LateInEarlyOut.h"
#include "model/RoomInfoDataModule.h"

#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Every test on this fixture starts with pointer 0 staying and pointers 1 and 2 vacant. The panels
// run on the real floor, but the screens they lead to are handlers a test puts into
// MainScreenServices(), and sub-panels are only recorded, so the rules are checked by results and
// calls without a window.
class ActionPanelTest : public TFloorScreenFixture {
protected:
    void SetUp() override
    {
        TFloorScreenFixture::SetUp();
        // Table numbers 1, 2, 3 are the pointers 0, 1, 2.
        Stay(0);
    }
    // Checks in one guest who came 30 minutes ago. The argument is the zero-based pointer, so
    // Stay(1) fills the table that staff enter as 2.
    void Stay(int rptr)
    {
        TLateInEarlyOutList guests;
        // AddItem returns the new guest's index, which Get takes to reach the entry and add its
        // charge rank. The null QDateTime is the out time of a guest who is still there.
        guests.Get(guests.AddItem(TClock::Now().addSecs(-1800), QDateTime(), 0))
            ->SetChargeRankList.AddItem(1, 1, 1, 2, TClock::Now().addSecs(-1800), Currency(5000));
        TRoomInfo info;
        info.CheckInTime = TClock::Now().addSecs(-1800);
        info.CheckOutTime = info.CheckInTime;
        info.ReserveTime = 60;
        info.Person = 1;
        info.ChargeRank = 2;
        Rooms().SetRoomCheckIn(rptr, info, guests);
    }
    // Gives a new panel on each call, so only the floor carries over between the one-line
    // expectations. The last argument takes the place of opening a sub-panel: it notes the status
    // asked for and answers SubPanelResult, read at the time of the call, so a test can change the
    // answer between steps.
    TActionPanel Panel(TEntryStatus status)
    {
        return TActionPanel(status, Rooms(), Presets(), Db(), nullptr, [this](TEntryStatus sub) {
            SubPanels << sub;
            return SubPanelResult;
        });
    }
    // Statuses of the sub-panels asked for, in order.
    QList<TEntryStatus> SubPanels;
    // What a sub-panel answers; mrOk unless a test sets something else.
    int SubPanelResult = mrOk;
};

TEST_F(ActionPanelTest, TextsFollowTheStatus)
{
    EXPECT_EQ(Panel(esExtend).ActionName(), u"延長"_s);
    EXPECT_EQ(Panel(esExtend).Prompt(), u"テーブルを選択してください。"_s);
    EXPECT_EQ(Panel(esExtend).Digits(), 4);
    EXPECT_EQ(Panel(esCancel).Prompt(), u"処理を選択してください。"_s);
    EXPECT_EQ(Panel(esCancel).Digits(), 2);
    EXPECT_EQ(Panel(esCancel).ButtonCaption(3, false), u"予約"_s);
    // A front-sale terminal hides the cancels of visits, settlements and reservations.
    EXPECT_EQ(Panel(esCancel).ButtonCaption(3, true), QString());
    // Button 4 keeps its caption under the same flag that blanks button 3, so the flag hides
    // single choices and not the whole row.
    EXPECT_EQ(Panel(esCancel).ButtonCaption(4, true), u"他販売"_s);
    EXPECT_EQ(Panel(esFrontSale).ButtonCaption(2, false), QString());
    // A status that asks for a table number has no choices, so its button caption is empty.
    EXPECT_EQ(Panel(esExtend).ButtonCaption(1, false), QString());
}

// A table number under esExtend, with the extension registered.
struct TTableNumberCase {
    const char* Name;
    int Number;
    // What Enter must return for Number.
    int Result;
    // Pointers the Extend handler must receive; empty when the number has to be stopped before the
    // action.
    QList<int> Extended;
};
class PanelTableNumberTest : public ActionPanelTest, public ::testing::WithParamInterface<TTableNumberCase> {};

// The handler is set in every case, because a missing one also gives prReset. With it in place, an
// empty list shows that the table check itself turned the number away.
TEST_P(PanelTableNumberTest, ChecksTheTableBeforeTheAction)
{
    const TTableNumberCase& c = GetParam();
    QList<int> extended;
    MainScreenServices().Extend = [&](QWidget*, int rptr) { extended << rptr; };
    EXPECT_EQ(Panel(esExtend).Enter(c.Number), c.Result);
    EXPECT_EQ(extended, c.Extended);
}

// Number 1 is pointer 0, which stays, so Extend gets 0. Number 2 is pointer 1, which is vacant,
// and 77 has no table, so both reset. The names become part of the test names, so they must be
// unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, PanelTableNumberTest,
                         ::testing::Values(TTableNumberCase{"ZeroCloses", 0, mrCancel, {}},
                                           TTableNumberCase{"StayingTable", 1, mrOk, {0}},
                                           TTableNumberCase{"VacantTableResets", 2, prReset, {}},
                                           TTableNumberCase{"NoSuchTableResets", 77, prReset, {}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ActionPanelTest, AnActionWithoutItsScreenResets)
{
    // Table 1 is staying and would pass the table check, so the resets here come from the handlers
    // that were not set. Under esCancel the 5 is a choice and not a table number.
    EXPECT_EQ(Panel(esExtend).Enter(1), prReset);
    EXPECT_EQ(Panel(esOrder).Enter(1), prReset);
    EXPECT_EQ(Panel(esCancel).Enter(5), prReset);
}

TEST_F(ActionPanelTest, ASecondEnterWhileTheScreenShowsIsIgnored)
{
    TActionPanel panel = Panel(esExtend);
    int second = 0;
    // The handler enters the number again on the same panel while the first Enter is still
    // running, as a double key press would. Without the guard the two would call each other
    // without end. The panel is a named variable because the second call must reach the same
    // object.
    MainScreenServices().Extend = [&](QWidget*, int) { second = panel.Enter(1); };
    EXPECT_EQ(panel.Enter(1), mrOk);
    EXPECT_EQ(second, prIgnored);
}

TEST_F(ActionPanelTest, AllTablesUnderChargeStopStopsEveryStayingTableAndRestartsNone)
{
    // Pointer 1 stays too and was stopped ten minutes ago, so the all-tables number meets one
    // running and one stopped table.
    Stay(1);
    Rooms().SetRoomChargeStop(1, true, TClock::Now().addSecs(-600));
    TRoomInfo before;
    Rooms().GetRoomInfo(1, before);
    EXPECT_EQ(Panel(esChargeStop).Enter(TActionPanel::AllTables), mrOk);
    EXPECT_TRUE(Rooms().GetRoomChargeStop(0));
    EXPECT_TRUE(Rooms().GetRoomChargeStop(1));
    TRoomInfo after;
    Rooms().GetRoomInfo(1, after);
    // The unchanged time shows that the stopped table was passed over; stopping it again would
    // have moved its stop time to now.
    EXPECT_EQ(after.ChargeStopTime, before.ChargeStopTime);
    EXPECT_EQ(Rooms().GetRoomCondition(2), rcVacant);
    // A single table toggles: table 1 runs again.
    EXPECT_EQ(Panel(esChargeStop).Enter(1), mrOk);
    EXPECT_FALSE(Rooms().GetRoomChargeStop(0));
    EXPECT_EQ(Panel(esChargeStop).Enter(3), prReset);   // not staying
}

TEST_F(ActionPanelTest, CleaningTogglesAVacantTableAndAllTablesFreesTheCleanedOnes)
{
    EXPECT_EQ(Panel(esCleaning).Enter(2), mrOk);
    EXPECT_EQ(Rooms().GetRoomCondition(1), rcCleaning);
    EXPECT_EQ(Panel(esCleaning).Enter(3), mrOk);
    // The answer is mrOk even though nothing changes, unlike esChargeStop, which resets for a
    // table it cannot act on.
    EXPECT_EQ(Panel(esCleaning).Enter(1), mrOk);   // staying: left as it is
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcStaying);
    // Here the all-tables number works one way only: the two tables in cleaning become vacant, and
    // the staying table is not touched.
    EXPECT_EQ(Panel(esCleaning).Enter(TActionPanel::AllTables), mrOk);
    EXPECT_EQ(Rooms().GetRoomCondition(1), rcVacant);
    EXPECT_EQ(Rooms().GetRoomCondition(2), rcVacant);
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcStaying);
}

TEST_F(ActionPanelTest, LoungeNumbersOneToNineAreTheLoungeTables)
{
    QList<int> opened;
    MainScreenServices().LoungeIn = [&](QWidget*, int rptr) {
        opened << rptr;
        return mrCancel;
    };
    // One panel takes all four numbers, which also shows that it accepts a new Enter once the
    // previous one has returned.
    TActionPanel panel = Panel(esLounge);
    EXPECT_EQ(panel.Enter(10), prReset);
    EXPECT_EQ(panel.Enter(1), mrCancel);
    EXPECT_EQ(panel.Enter(9), mrCancel);
    EXPECT_EQ(panel.Enter(0), mrCancel);
    // Lounge number n is pointer 999 + n, so 1 opens 1000 and 9 opens 1008. The 10 and the 0 are
    // answered before the handler is reached and leave no entry.
    EXPECT_EQ(opened, QList<int>({1000, 1008}));
}

TEST_F(ActionPanelTest, ALoungeVisitAbandonedInOrderEntryLeavesTheTableVacant)
{
    // This handler really checks the visit in, on pointer 1002 for number 3. Neither of the other
    // two handlers touches the floor, so the vacant table at the end is the panel's own doing
    // after order entry returned mrCancel.
    MainScreenServices().LoungeIn = [&](QWidget*, int rptr) {
        TLateInEarlyOutList guests;
        TRoomInfo info;
        info.CheckInTime = TClock::Now();
        info.CheckOutTime = info.CheckInTime;
        info.Person = 1;
        Rooms().SetRoomCheckIn(rptr, info, guests);
        return mrOk;
    };
    MainScreenServices().OrderEntry = [](QWidget*, int) { return mrCancel; };
    MainScreenServices().CheckOut = [](QWidget*, int) { return mrOk; };
    EXPECT_EQ(Panel(esLounge).Enter(3), mrOk);
    EXPECT_EQ(Rooms().GetRoomCondition(1002), rcVacant);
}

TEST_F(ActionPanelTest, SettlementCancelIsRefusedForANegativeReceiptAndSilentlyForAStayingTable)
{
    QList<int> opened;
    MainScreenServices().CheckOutCancel = [&](QWidget*, int rptr) {
        opened << rptr;
        return mrOk;
    };
    // Reads the whole record, changes one field and writes it back, so the rest of the table's
    // data stays as it was.
    TRoomInfo info;
    Rooms().GetRoomInfo(1, info);
    info.PreReceiptNo = -1;
    Rooms().SetRoomInfo(1, info);
    const QStringList warnings = CatchMessageBoxes([&] {
        EXPECT_EQ(Panel(esCheckOutCancel).Enter(2), prReset);
        // Pointer 0 is staying and resets with no message, so the single warning caught belongs to
        // table 2 with its negative receipt number.
        EXPECT_EQ(Panel(esCheckOutCancel).Enter(1), prReset);
    });
    EXPECT_EQ(warnings, QStringList({u"このテーブルは精算取消できません。"_s}));
    // With a positive number the same table passes, and its pointer 1 is the only one the handler
    // ever gets.
    info.PreReceiptNo = 120;
    Rooms().SetRoomInfo(1, info);
    EXPECT_EQ(Panel(esCheckOutCancel).Enter(2), mrOk);
    EXPECT_EQ(opened, QList<int>({1}));
}

TEST_F(ActionPanelTest, ChoicesOpenSubPanelsAndClosesOnlyOnTheirOk)
{
    // Choice 1 opens the esOutCall panel, and that panel's mrOk closes this one too. Once
    // sub-panels answer mrCancel, choice 2 still opens esChargeStop but the panel stays, with
    // prReset.
    EXPECT_EQ(Panel(esAlarm).Enter(1), mrOk);
    SubPanelResult = mrCancel;
    EXPECT_EQ(Panel(esAlarm).Enter(2), prReset);
    // Neither 3 nor 0 opens a sub-panel here: 3 only resets and 0 closes, which is why the list
    // holds just three statuses.
    EXPECT_EQ(Panel(esAlarm).Enter(3), prReset);
    EXPECT_EQ(Panel(esAlarm).Enter(0), mrCancel);
    EXPECT_EQ(Panel(esCancel).Button(1), prReset);
    EXPECT_EQ(SubPanels, QList<TEntryStatus>({esOutCall, esChargeStop, esCheckInCancel}));
}

TEST_F(ActionPanelTest, TheReservationCancelClosesByNumberAndStaysByButton)
{
    int shown = 0;
    // The handler returns nothing, so the two results differ only by the way of choosing: a typed
    // 3 gives mrOk and closes, the button gives prReset and keeps the panel open.
    MainScreenServices().ReserveCancel = [&](QWidget*) { ++shown; };
    EXPECT_EQ(Panel(esCancel).Enter(3), mrOk);
    EXPECT_EQ(Panel(esCancel).Button(3), prReset);
    EXPECT_EQ(shown, 2);
}

TEST_F(ActionPanelTest, SettlementAskingForOrdersLeadsToOrderEntryAndBack)
{
    QStringList calls;
    int settlements = 0;
    MainScreenServices().CheckOut = [&](QWidget*, int) {
        calls << u"check-out"_s;
        // Only the first settlement asks for orders. The order entry's mrAddOrder leads back to
        // the settlement, and the second one's mrOk ends the round.
        return ++settlements == 1 ? mrAddOrder : mrOk;
    };
    MainScreenServices().OrderEntry = [&](QWidget*, int) {
        calls << u"order"_s;
        return mrAddOrder;
    };
    EXPECT_EQ(Panel(esCheckout).Enter(1), mrOk);
    EXPECT_EQ(calls, QStringList({u"check-out"_s, u"order"_s, u"check-out"_s}));
}

// ---- The panel as staff use it

TEST_F(ActionPanelTest, ZeroAndEnterClosesThePanel)
{
    TActionPanelForm panel(Rooms(), Presets(), Db(), tmNormal);
    QString name, prompt;
    // The step runs while the panel is modal, so it copies the texts into local variables that are
    // checked after the panel has closed.
    const int result = DriveModal([&] { return panel.DoSubAction(esExtend); }, {[&](QWidget* w) {
                                      name = Child<QLabel>(w, u"Label2"_s)->text();
                                      prompt = Child<QLabel>(w, u"Label1"_s)->text();
                                      auto* number = Child<TEditNumX>(w, u"EditNumX1"_s);
                                      // A table that is not staying: the number goes back to 0.
                                      QTest::keyClicks(number, u"2"_s);
                                      QTest::keyClick(number, Qt::Key_Return);
                                      // Table 2 is pointer 1 and vacant, so Enter gives prReset,
                                      // which the form shows as a cleared number in an open
                                      // window.
                                      EXPECT_EQ(number->num(), 0);
                                      EXPECT_TRUE(w->isVisible());
                                      QTest::keyClicks(number, u"0"_s);
                                      QTest::keyClick(number, Qt::Key_Return);
                                  }});
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(name, u"延長"_s);
    EXPECT_EQ(prompt, u"テーブルを選択してください。"_s);
}

TEST_F(ActionPanelTest, TheCancelChoicesByFunctionKey)
{
    int shown = 0;
    MainScreenServices().ReserveCancel = [&](QWidget*) { ++shown; };
    TActionPanelForm panel(Rooms(), Presets(), Db(), tmNormal);
    QStringList captions;
    const int result = DriveModal([&] { return panel.DoSubAction(esCancel); }, {[&](QWidget* w) {
                                      for (int b = 1; b <= 6; ++b) {
                                          auto* button = Child<QToolButton>(w, u"SpeedButton%1"_s.arg(b));
                                          // isVisibleTo asks whether the button itself is hidden,
                                          // whatever the state of the window. Six buttons are
                                          // looked at and five captions expected, so one must be
                                          // hidden.
                                          if (button->isVisibleTo(w)) captions << button->text();
                                      }
                                      GrabIfAsked(w, u"action-panel-cancel.png"_s);
                                      // F3 is "予約": the panel stays; "戻る" closes.
                                      QTest::keyClick(Child<TEditNumX>(w, u"EditNumX1"_s), Qt::Key_F3);
                                      // The key goes to the number box but acts as button 3 and
                                      // not as a typed 3, which would have closed the panel.
                                      EXPECT_TRUE(w->isVisible());
                                      Click(w, u"SpeedButton12"_s);
                                  }});
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(captions, QStringList({u"来店"_s, u"精算"_s, u"予約"_s, u"他販売"_s, u"再発行"_s}));
}

TEST(EntryStatusKeys, TheFunctionKeysKeepTheirStatuses)
{
    EXPECT_EQ(EntryStatusOfKey(3), esExtend);
    EXPECT_EQ(EntryStatusOfKey(4), esAlarm);
    EXPECT_EQ(EntryStatusOfKey(5), esCheckout);
    EXPECT_EQ(EntryStatusOfKey(8), esCancel);
    EXPECT_EQ(EntryStatusOfKey(10), esFrontSale);
    // A key without a status gives esNone.
    EXPECT_EQ(EntryStatusOfKey(9), esNone);
}

} // namespace
