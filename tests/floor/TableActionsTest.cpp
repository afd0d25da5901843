// The per-table menu: which buttons the table's condition, its call, the terminal mode and
// role allow (a case table), and the menu as staff touch it on a real floor: use start and
// end, the charge stop, buttons whose screens are not registered, and the additional arrival
// written in one unit only after both of its dialogs returned OK.
#include "FloorScreenFixture.h"

#include "app/DataBaseModule.h"
#include "floor/SelectActionForm.h"
#include "floor/TableActions.h"
#include "model/LateInEarlyOut.h"
#include "model/RoomInfoDataModule.h"

#include <set>

using namespace Qt::StringLiterals;

namespace {

// ---- Enabling as a function of condition, call, terminal mode and role

struct TEnablingCase {
    // Also becomes the test's name through the lambda at the end of the instantiation, so it must
    // be unique within the table and made of letters and digits only.
    const char* Name;
    TRoomCondition Condition;
    // 0 means no call is pending. The cases use both 1 and 2 for a pending call, and on a normal
    // terminal either one allows taCallConfirm.
    int Call;
    quint8 Mode;
    TSystemType Role;
    std::set<TTableAction> Allowed;
};
// Runs once per row of the case table below; no floor, database or widget is needed, because the
// decision is made from the context alone.
class TableActionEnablingTest : public ::testing::TestWithParam<TEnablingCase> {};

TEST_P(TableActionEnablingTest, AllowsWhatTheTableAndTerminalPermit)
{
    const TEnablingCase& c = GetParam();
    // Mode and role go in first, through TerminalActionContext; the table's own condition and call
    // are then set on the result, and whatever else the context holds stays as that function left
    // it.
    TTableActionContext context = TerminalActionContext(c.Mode, c.Role);
    context.Condition = c.Condition;
    context.OutCallStatus = c.Call;
    std::set<TTableAction> allowed;
    // Every action number is tried, not just the expected ones, so an action allowed by mistake
    // fails the comparison just as a missing one does. A new action is covered as soon as
    // TableActionCount includes it, and the rows that allow it must then list it.
    for (int i = 0; i < TableActionCount; ++i)
        if (TableActionAllowed(TTableAction(i), context)) allowed.insert(TTableAction(i));
    EXPECT_EQ(allowed, c.Allowed);
}

// What a staying table offers on a normal stand-alone terminal without a call. Other rows are
// derived from this set with With and Without, so a change here shifts the expectation of those
// rows too.
const std::set<TTableAction> StayingAll{taExtend,     taAddArrival,   taChangeMember, taMove,          taCancelOneArrival,
                                        taMemoWrite,  taCheckOut,     taOrderEntry,   taCheckInCancel, taChangeInTime,
                                        taChangeRank, taEarlyOut,     taEarlyOutCancel, taMemoRead,    taChargeStop,
                                        taBack};

// Takes the set by value, so the shared StayingAll is left as it is. Without(StayingAll,
// {taExtend, taChangeRank}) turns its 16 actions into 14; an action that is not in the set is
// passed over.
std::set<TTableAction> Without(std::set<TTableAction> all, std::initializer_list<TTableAction> out)
{
    for (TTableAction a : out) all.erase(a);
    return all;
}
// The counterpart of Without, also working on a copy; an action already in the set is not added
// twice.
std::set<TTableAction> With(std::set<TTableAction> all, std::initializer_list<TTableAction> in)
{
    all.insert(in);
    return all;
}

// Each row fixes the complete set of allowed actions. Rows that differ in one input show what that
// input decides: Vacant and VacantOrderTerminal differ only in the mode, and taCheckIn drops out.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableActionEnablingTest,
    ::testing::Values(
        TEnablingCase{"Vacant", rcVacant, 0, tmNormal, stStandAlone, {taCheckIn, taUseStart, taBack}},
        // An order-entry terminal: a vacant table offers only the use start.
        TEnablingCase{"VacantOrderTerminal", rcVacant, 0, tmOrder, stStandAlone, {taUseStart, taBack}},
        TEnablingCase{"StayingOrderTerminalWithCall", rcStaying, 1, tmOrder, stClient,
                      {taCallConfirm, taOrderEntry, taMemoWrite, taMemoRead, taBack}},
        TEnablingCase{"StayingPantry", rcStaying, 0, tmNormal, stPantry, {taOrderEntry, taMemoWrite, taMemoRead, taBack}},
        // No call pending: no call acknowledgement, also on a staying table.
        TEnablingCase{"Staying", rcStaying, 0, tmNormal, stStandAlone, StayingAll},
        TEnablingCase{"StayingWithCall", rcStaying, 2, tmNormal, stStandAlone, With(StayingAll, {taCallConfirm})},
        // A lounge-table terminal: no extension, rank change, call, use start or end.
        TEnablingCase{"StayingLoungeTerminalWithCall", rcStaying, 1, tmLounge, stStandAlone,
                      Without(StayingAll, {taExtend, taChangeRank})},
        TEnablingCase{"VacantLoungeTerminal", rcVacant, 0, tmLounge, stStandAlone, {taCheckIn, taBack}},
        TEnablingCase{"MaintenanceLoungeTerminal", rcMaintenance, 0, tmLounge, stStandAlone, {taBack}},
        TEnablingCase{"Maintenance", rcMaintenance, 0, tmNormal, stStandAlone, {taUseEnd, taBack}},
        TEnablingCase{"Cleaning", rcCleaning, 0, tmNormal, stStandAlone, {taUseStart, taBack}},
        // Stand-by: start, order entry, memo, move and check-in cancel, but no settlement.
        TEnablingCase{"StandBy", rcStandBy, 0, tmNormal, stStandAlone,
                      {taMove, taMemoWrite, taStandByStart, taOrderEntry, taCheckInCancel, taMemoRead, taBack}},
        TEnablingCase{"AfterCheckWithCall", rcAfterCheck, 1, tmNormal, stStandAlone,
                      {taCallConfirm, taMove, taCheckOutCancel, taLeave, taChangeInTime, taRestart, taBack}},
        TEnablingCase{"AfterCheckFrontTerminal", rcAfterCheck, 0, tmFront, stStandAlone,
                      {taMove, taCheckOutCancel, taLeave, taChangeInTime, taRestart, taBack}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TableActionCaptions, FollowTheChargeStopAndTheTerminal)
{
    // The second argument is whether the charge stop is on, and switches the caption between
    // stopping and releasing. The third changes only the wording of the move.
    EXPECT_EQ(TableActionCaption(taChargeStop, false, false), u"自動課金停止"_s);
    EXPECT_EQ(TableActionCaption(taChargeStop, true, false), u"自動課金停止解除"_s);
    EXPECT_EQ(TableActionCaption(taMove, false, false), u"テーブル変更"_s);
    EXPECT_EQ(TableActionCaption(taMove, false, true), u"席移動"_s);
}

TEST(TableActionScreens, AButtonWhoseScreenIsNotRegisteredIsNotAvailable)
{
    // Starts with no screen set. Actions that open a registered screen are then unavailable, while
    // use start and memo reading do not depend on one.
    TMainScreenServices screens;
    EXPECT_FALSE(TableActionAvailable(taCheckIn, screens, false));
    EXPECT_FALSE(TableActionAvailable(taEarlyOut, screens, false));
    EXPECT_TRUE(TableActionAvailable(taUseStart, screens, false));
    EXPECT_TRUE(TableActionAvailable(taMemoRead, screens, false));
    // The body does nothing but return mrOk; what counts here is that LateIn is now set.
    // CheckInAdvance stays unset, which is why the same action fails once the last argument asks
    // for the advance.
    screens.LateIn = [](QWidget*, int, int, int, int&, int&, Currency&, TLateInEarlyOutList&, QString&) { return mrOk; };
    EXPECT_TRUE(TableActionAvailable(taAddArrival, screens, false));
    // With the advance taken at arrival, its screen is needed as well.
    EXPECT_FALSE(TableActionAvailable(taAddArrival, screens, true));
}

// ---- The menu on a real floor

class SelectActionTest : public TFloorScreenFixture {
protected:
    // Puts a party into the table that arrived 30 minutes (1800 seconds) ago with 60 planned, so
    // 30 minutes remain. The additional arrival test relies on that remainder.
    void CheckInTable(int rptr, int persons)
    {
        TLateInEarlyOutList guests;
        for (int g = 0; g < persons; ++g) {
            // AddItem returns the index that Get takes, so guest is the entry just added. Each
            // guest gets one charge set that starts at the same time as the stay.
            TLateInEarlyOut* guest = guests.Get(guests.AddItem(TClock::Now().addSecs(-1800), QDateTime(), 0));
            guest->SetChargeRankList.AddItem(1, 1, 1, 2, TClock::Now().addSecs(-1800), Currency(5000));
        }
        TRoomInfo info;
        info.CheckInTime = TClock::Now().addSecs(-1800);
        info.CheckOutTime = info.CheckInTime;
        info.ReserveTime = 60;
        info.Person = persons;
        info.ChargeRank = 2;
        Rooms().SetRoomCheckIn(rptr, info, guests);
    }
    // Opens the menu of rptr and runs step on it.
    void Menu(int rptr, quint8 mode, const TModalStep& step)
    {
        // A new form is built for each call and is gone when the call returns, so a step must copy
        // out what it wants to check later. Each step in this file ends by clicking an action or
        // pressing Escape.
        TSelectActionForm menu(Rooms(), Uriage(), Presets(), Db(), mode);
        DriveModal([&] { menu.Execute(rptr, nullptr); return 0; }, {step});
    }
    // Captions of the action buttons staff could press now. The object name prefix leaves out
    // other push buttons, and isVisibleTo asks about visibility relative to the menu, so a button
    // hidden by the menu is not counted.
    static std::set<QString> EnabledCaptions(QWidget* w)
    {
        std::set<QString> on;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->objectName().startsWith(u"ActionButton"_s) && b->isEnabled() && b->isVisibleTo(w)) on.insert(b->text());
        return on;
    }
    // Finds a button by its exact caption, even when it is disabled or hidden; the tests for those
    // states depend on this. Callers use the result directly, so the caption must be the one shown
    // at that moment, for example the release caption once the charge stop is on.
    static QPushButton* ButtonNamed(QWidget* w, const QString& caption)
    {
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == caption) return b;
        ADD_FAILURE() << "no button " << caption.toStdString();
        return nullptr;
    }
};

TEST_F(SelectActionTest, UseStartAndEndOnAVacantTable)
{
    QString title;
    std::set<QString> offered;
    // Title and captions are read before the click, since the click changes the table's condition
    // and ends the menu.
    Menu(0, tmNormal, [&](QWidget* w) {
        title = w->windowTitle();
        offered = EnabledCaptions(w);
        ButtonNamed(w, u"使用開始"_s)->click();
    });
    // Table index 0 is shown as number 1, in a full-width digit.
    EXPECT_EQ(title, u"テーブル １"_s);
    // Check-in has no screen registered yet: only the use start and the way back.
    EXPECT_EQ(offered, (std::set<QString>{u"使用開始"_s, u"もどる"_s}));
    // Use start on a vacant table leads to rcMaintenance, the condition in which the second menu
    // offers the use end that makes it vacant again.
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcMaintenance);
    Menu(0, tmNormal, [&](QWidget* w) { ButtonNamed(w, u"使用終了"_s)->click(); });
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcVacant);
}

TEST_F(SelectActionTest, ARegisteredCheckInIsOfferedAndLeadsToOrderEntry)
{
    std::vector<QString> calls;
    // Both screens write to one list, so the comparison below checks their order and table index
    // as well as the fact that they were opened. Check-in returns mrOk, and order entry follows.
    MainScreenServices().CheckIn = [&](QWidget*, int rptr) { calls.push_back(u"in %1"_s.arg(rptr)); return mrOk; };
    MainScreenServices().OrderEntry = [&](QWidget*, int rptr) { calls.push_back(u"order %1"_s.arg(rptr)); return mrOk; };
    Menu(1, tmNormal, [&](QWidget* w) { ButtonNamed(w, u"来店"_s)->click(); });
    EXPECT_EQ(calls, (std::vector<QString>{u"in 1"_s, u"order 1"_s}));
    // An order-entry terminal offers no check-in at all.
    bool offered = true;
    // offered starts as true, so the false expected below can only come from the step having run.
    // Escape leaves the menu without choosing an action.
    Menu(1, tmOrder, [&](QWidget* w) {
        offered = ButtonNamed(w, u"来店"_s)->isEnabled();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(offered);
}

TEST_F(SelectActionTest, ChargeStopOnAStayingTableAndItsRelease)
{
    CheckInTable(0, 2);
    Menu(0, tmNormal, [&](QWidget* w) {
        GrabIfAsked(w, u"table-menu-staying.png"_s);
        ButtonNamed(w, u"自動課金停止"_s)->click();
    });
    EXPECT_TRUE(Rooms().GetRoomChargeStop(0));
    // The second menu finds the button under its release caption, which shows that the menu read
    // the stored charge stop when it opened.
    Menu(0, tmNormal, [&](QWidget* w) { ButtonNamed(w, u"自動課金停止解除"_s)->click(); });
    EXPECT_FALSE(Rooms().GetRoomChargeStop(0));
}

TEST_F(SelectActionTest, LeaveIsShownOnlyWithTheAfterSettlementOption)
{
    bool shown = true;
    Menu(0, tmNormal, [&](QWidget* w) {
        shown = ButtonNamed(w, u"退席"_s)->isVisibleTo(w);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(shown);
    // OptionFlag is indexed by an option's distance from spDoubleReceipt, not by the enumerator
    // itself. The flag is set between two menus, and the second one shows the button.
    SystemPreset.OptionFlag[size_t(spCheckInRankSelect - spDoubleReceipt)] = true;
    Menu(0, tmNormal, [&](QWidget* w) {
        shown = ButtonNamed(w, u"退席"_s)->isVisibleTo(w);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_TRUE(shown);
}

// ---- "追加来店": nothing is written unless both dialogs returned OK

struct TArrivalCase {
    const char* Name;
    int LateInResult;
    bool Advance;            // the advance is taken at arrival
    // Matters only when Advance is set and the first dialog returned OK.
    int AdvanceResult;
    bool Joined;
};
// Inherits the real floor and the menu helpers, and adds the case as a parameter.
class AdditionalArrivalTest : public SelectActionTest, public ::testing::WithParamInterface<TArrivalCase> {};

TEST_P(AdditionalArrivalTest, WritesEverythingOrNothing)
{
    const TArrivalCase& c = GetParam();
    CheckInTable(0, 2);
    Data().MenuItem({.Code = 500, .Name = u"本指名"_s, .Price = 3000});
    SystemPreset.OptionFlag[size_t(spMaeukekin - spDoubleReceipt)] = c.Advance;
    int proposedPersons = 0, proposedStay = 0, orders = 0;
    // Plays the newcomers' dialog. It notes the values proposed to it before overwriting them,
    // then fills in persons, total and guests even when it is to return mrCancel, so a cancelled
    // case proves that filled-in results are discarded.
    MainScreenServices().LateIn = [&](QWidget*, int, int, int, int& newPersons, int& stayMinutes, Currency& total,
                                      TLateInEarlyOutList& guests, QString&) {
        proposedPersons = newPersons;
        proposedStay = stayMinutes;
        newPersons = 2;
        total = Currency(12000);
        for (int g = 0; g < 2; ++g) {
            TLateInEarlyOut* guest = guests.Get(guests.AddItem(TClock::Now(), QDateTime(), 0));
            TSetChargeRank* set =
                guest->SetChargeRankList.Get(guest->SetChargeRankList.AddItem(1, 1, 1, 2, TClock::Now(), Currency(6000)));
            // Item 500 is the menu item created above. The first newcomer names cast 10, the
            // second has 0, so of two entries one nomination and one order are expected.
            set->NominateItemList.AddItem(500, g == 0 ? 10 : 0);   // the second names no cast
        }
        return c.LateInResult;
    };
    // Receives the 12000 that the first dialog returned, and hands back a card fee of 600, which
    // is looked for below as a single charge row.
    MainScreenServices().CheckInAdvance = [&](QWidget*, int, int, Currency& total, Currency& cardFee, int& seisanClass) {
        EXPECT_EQ(total, Currency(12000));
        cardFee = Currency(600);
        seisanClass = 101;
        return c.AdvanceResult;
    };
    MainScreenServices().OrderEntry = [&](QWidget*, int) { ++orders; return mrOk; };
    Menu(0, tmNormal, [&](QWidget* w) { ButtonNamed(w, u"追加来店"_s)->click(); });

    EXPECT_EQ(proposedPersons, 1);
    EXPECT_EQ(proposedStay, 30);   // the rest of the planned hour
    // Counted straight from the table's rows, so the test sees what was really written and not
    // just what the model holds in memory.
    const int seisan = int(Data().ScalarInt(u"SELECT COUNT(*) FROM \"MeisaiSeisan\" WHERE \"Rptr\" = 0"_s));
    const int cardFee = int(Data().ScalarInt(u"SELECT COUNT(*) FROM \"MeisaiCharge\" WHERE \"Rptr\" = 0 AND \"UriageCode\" = 54"_s));
    const int nominations = int(Data().ScalarInt(u"SELECT COUNT(*) FROM \"NominateItem\" WHERE \"Rptr\" = 0"_s));
    const int nominationOrders = int(Data().ScalarInt(
        u"SELECT COUNT(*) FROM \"MeisaiOrder\" WHERE \"Rptr\" = 0 AND \"MenuCode\" = 500 AND \"Tanto\" = 10"_s));
    if (c.Joined) {
        // Two guests were there and two joined; the person count, the list in memory and the
        // stored rows must all say 4.
        EXPECT_EQ(Rooms().GetRoomPersons(0), 4);
        EXPECT_EQ(Rooms().GetLateInEarlyOutList(0).Count(), 4);
        EXPECT_EQ(Data().CountRows(u"LateInEarlyOut"_s, 0), 4);
        EXPECT_EQ(nominations, 1);   // only the nomination of a cast
        EXPECT_EQ(nominationOrders, 1);   // and its order on the bill
        EXPECT_EQ(seisan, c.Advance ? 1 : 0);
        EXPECT_EQ(cardFee, c.Advance ? 1 : 0);
        EXPECT_EQ(orders, 1);
    } else {
        // After a cancel in either dialog the table still has its first two guests and none of the
        // newcomers' rows, and order entry is not opened.
        EXPECT_EQ(Rooms().GetRoomPersons(0), 2);
        EXPECT_EQ(Rooms().GetLateInEarlyOutList(0).Count(), 2);
        EXPECT_EQ(Data().CountRows(u"LateInEarlyOut"_s, 0), 2);
        EXPECT_EQ(nominations, 0);
        EXPECT_EQ(nominationOrders, 0);
        EXPECT_EQ(seisan, 0);
        EXPECT_EQ(cardFee, 0);
        EXPECT_EQ(orders, 0);
    }
}

// The unused answer is set to the opposite of the outcome: NewcomersCancelled has an advance that
// would return OK, and WithoutAdvance one that would cancel, yet the guests join because that
// dialog has no say.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdditionalArrivalTest,
    ::testing::Values(TArrivalCase{"NewcomersCancelled", mrCancel, true, mrOk, false},
                      TArrivalCase{"AdvanceCancelled", mrOk, true, mrCancel, false},
                      TArrivalCase{"WithAdvance", mrOk, true, mrOk, true},
                      TArrivalCase{"WithoutAdvance", mrOk, false, mrCancel, true}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
