/*
 * Turns a number or button entered on an action panel into the operation its EntryStatus stands
 * for. Enter and Button are the ways in; both hold EditNumExclusiveFlag while they pass the choice
 * to Run or Cancel, which pick the flow by status. Flows on a table resolve the number to a table
 * pointer and look at its condition before a screen opens or the table changes. Screens come from
 * MainScreenServices, whose entries may be unset and are tested before use. The returned int is
 * prIgnored, prReset to leave the panel waiting, or a screen result.
 */
#include "floor/ActionPanel.h"

#include "app/CommonProcedures.h"
#include "floor/ScreenAction.h"
#include "model/FloorEvents.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "platform/db/TransactionScope.h"

#include <QScopedValueRollback>
#include <array>

using namespace Qt::StringLiterals;

namespace {
const QString TablePrompt = u"テーブルを選択してください。"_s;
const QString ChoicePrompt = u"処理を選択してください。"_s;

// A flag that stays set while one flow runs, so the flow never starts twice.
struct TOnce {
    bool& Flag;
    explicit TOnce(bool& flag) : Flag(flag) { Flag = true; }
    ~TOnce() { Flag = false; }
};

// A screen's result as the panel's: 0 leaves the panel waiting.
int ClosingWith(int result) { return result == mrNone ? prReset : result; }
} // namespace

TActionPanel::TActionPanel(TEntryStatus status, TRoomInfoDataModule& rooms, const TRoomPresetDataModule& presets,
                           TDatabase& db, QWidget* owner, std::function<int(TEntryStatus)> subPanel)
    : EntryStatus(status), FRooms(rooms), FPresets(presets), FDb(db), FOwner(owner), FSubPanel(std::move(subPanel))
{
}

QString TActionPanel::ActionName() const
{
    // Indexed by the value of EntryStatus, so the texts must keep the order of the enumeration; a
    // status inserted before esChargeStop needs its text at the same place, or the later names
    // shift.
    static const std::array<QString, esChargeStop + 1> names{
        QString(),   u"清掃"_s,       u"来店"_s,     u"延長"_s,     u"確認"_s,     u"精算"_s,     u"飲食"_s,
        u"変更"_s,   u"取消"_s,       u"販売"_s,     u"レストラン"_s, u"来店取消"_s, u"精算取消"_s, u"退席警告"_s,
        u"課金停止"_s};
    return names[size_t(EntryStatus)];
}

bool TActionPanel::AsksForTable() const
{
    return EntryStatus != esAlarm && EntryStatus != esCancel && EntryStatus != esFrontSale;
}

QString TActionPanel::Prompt() const { return AsksForTable() ? TablePrompt : ChoicePrompt; }

int TActionPanel::Digits() const { return AsksForTable() ? 4 : 2; }

QString TActionPanel::ButtonCaption(int button, bool frontTerminal) const
{
    static const QStringList alarm{u"警告"_s, u"確認"_s};
    static const QStringList cancel{u"来店"_s, u"精算"_s, u"予約"_s, u"他販売"_s, u"再発行"_s};
    static const QStringList frontSale{u"ｵｰﾀﾞｰ"_s};
    const QStringList* captions = EntryStatus == esAlarm ? &alarm
                                  : EntryStatus == esCancel ? &cancel
                                  : EntryStatus == esFrontSale ? &frontSale
                                                               : nullptr;
    if (!captions || button < 1 || button > captions->size()) return QString();
    // A front-sale terminal cancels no visit, settlement or reservation here.
    if (EntryStatus == esCancel && frontTerminal && button <= 3) return QString();
    return captions->at(button - 1);
}

int TActionPanel::Enter(int n)
{
    // A screen opened by a flow can let further input through while it is up; that input is turned
    // away here. The rollback restores the flag on every return and on an exception.
    if (EditNumExclusiveFlag) return prIgnored;
    const QScopedValueRollback<bool> running(EditNumExclusiveFlag, true);
    return Run(n);
}

int TActionPanel::Button(int button)
{
    if (EditNumExclusiveFlag) return prIgnored;
    const QScopedValueRollback<bool> running(EditNumExclusiveFlag, true);
    switch (EntryStatus) {
    case esAlarm:
    // These buttons mean the same as the typed numbers 1 and 2, unlike those of esCancel, where a
    // button and a number close the panel differently.
    case esFrontSale: return button <= 2 ? Run(button) : prReset;
    case esCancel: return Cancel(button, true);
    default: return prReset;
    }
}

int TActionPanel::FloorPointer(int n) const
{
    // Gives -1 both for a number without a pointer and for a pointer past the last floor table, so
    // callers need a single test.
    const int rptr = FPresets.GetRoomPointer(n);
    return rptr >= 0 && rptr <= FRooms.Events().LastRoomIndex() ? rptr : -1;
}

int TActionPanel::Run(int n)
{
    switch (EntryStatus) {
    case esNone:
    case esCheckin: return prReset;
    case esAlarm:
        if (n == 0) return mrCancel;
        if (n == 1 || n == 2) return SubPanel(n == 1 ? esOutCall : esChargeStop);
        return prReset;
    case esCancel: return Cancel(n, false);
    case esFrontSale: return FrontSale(n);
    case esLounge: return LoungeFlow(n);
    case esCleaning: return Cleaning(n);
    case esChargeStop: return ChargeStop(n);
    // The statuses left over act on one floor table and share the steps below: 0 closes the panel,
    // an unknown number leaves it waiting.
    default: break;
    }
    if (n == 0) return mrCancel;
    const int rptr = FloorPointer(n);
    return rptr < 0 ? prReset : RunTable(rptr, n);
}

int TActionPanel::RunTable(int rptr, int n)
{
    Q_UNUSED(n);
    const TMainScreenServices& s = MainScreenServices();
    const bool staying = FRooms.GetRoomCondition(rptr) == rcStaying;
    switch (EntryStatus) {
    case esExtend:
        if (!staying || !s.Extend) return prReset;
        s.Extend(FOwner, rptr);
        return mrOk;
    case esCheckout: return staying && s.CheckOut ? CheckOut(rptr) : prReset;
    case esOrder: return staying && s.OrderEntry ? ClosingWith(s.OrderEntry(FOwner, rptr)) : prReset;
    case esModify: return staying && s.ModifyRoomInfo ? ClosingWith(s.ModifyRoomInfo(FOwner, rptr)) : prReset;
    case esCheckInCancel:
        if (!staying || !s.CancelCheckIn) return prReset;
        s.CancelCheckIn(FOwner, rptr);
        return mrOk;
    case esCheckOutCancel: {
        if (staying || !s.CheckOutCancel) return prReset;
        TRoomInfo info;
        FRooms.GetRoomInfo(rptr, info);
        // A negative number means there is no earlier settlement to take back; the operator is
        // told and the panel stays for another table.
        if (info.PreReceiptNo < 0) {
            WarningMessage(u"このテーブルは精算取消できません。"_s);
            return prReset;
        }
        return ClosingWith(s.CheckOutCancel(FOwner, rptr));
    }
    case esOutCall:
        if (!staying) return prReset;
        // The confirmation is cleared first, so that the check after it already sees the new
        // state.
        return RunScreenAction(ActionName(), [&] {
                   FRooms.SetCheckOutCallConfirm(rptr, false);
                   FRooms.OutCallCheck();
               })
                   ? mrOk
                   : prReset;
    default: return prReset;
    }
}

int TActionPanel::Cleaning(int n)
{
    if (n == 0) return mrCancel;
    if (n == AllTables) {
        const bool done = RunScreenAction(ActionName(), [&] {
            TTransactionScope unit(FDb);
            for (int rptr = 0; rptr <= FRooms.Events().LastRoomIndex(); ++rptr)
                if (FRooms.GetRoomCondition(rptr) == rcCleaning) FRooms.SetRoomVacant(rptr);
            // Reached after the last table; an exception midway skips the commit for the whole
            // set.
            unit.Commit();
        });
        return done ? mrOk : prReset;
    }
    const int rptr = FloorPointer(n);
    if (rptr < 0) return prReset;
    // Entering a table switches it between vacant and cleaning; a table in another condition
    // matches neither branch and stays as it is.
    const TRoomCondition c = FRooms.GetRoomCondition(rptr);
    const bool done = RunScreenAction(ActionName(), [&] {
        if (c == rcVacant) FRooms.SetRoomCleaning(rptr);
        else if (c == rcCleaning) FRooms.SetRoomVacant(rptr);
    });
    return done ? mrOk : prReset;
}

int TActionPanel::ChargeStop(int n)
{
    if (n == 0) return mrCancel;
    // Stays -1 for AllTables alone, since a number without a staying table returns before the
    // action; the action below tells the two cases apart by it.
    int rptr = -1;
    if (n != AllTables) {
        rptr = FloorPointer(n);
        if (rptr < 0 || FRooms.GetRoomCondition(rptr) != rcStaying) return prReset;
    }
    const bool done = RunScreenAction(ActionName(), [&] {
        if (rptr >= 0) {
            // A single table toggles: entering the number of a stopped table lets its charge run
            // again.
            FRooms.SetRoomChargeStop(rptr, !FRooms.GetRoomChargeStop(rptr), QDateTime());
        } else {
            // Every staying table stops; one stopped already keeps its stop time.
            TTransactionScope unit(FDb);
            for (int r = 0; r <= FRooms.Events().LastRoomIndex(); ++r)
                if (FRooms.GetRoomCondition(r) == rcStaying && !FRooms.GetRoomChargeStop(r))
                    FRooms.SetRoomChargeStop(r, true, QDateTime());
            unit.Commit();
        }
        FRooms.OutCallCheck();
    });
    return done ? mrOk : prReset;
}

int TActionPanel::CheckOut(int rptr)
{
    const TMainScreenServices& s = MainScreenServices();
    // More orders asked for by the settlement, and the settlement again after them.
    int result = s.CheckOut(FOwner, rptr);
    // A settlement giving mrAddOrder opens the order entry, and that giving mrAddOrder too opens
    // the settlement again. Any other result of either screen ends the loop and becomes the
    // panel's own.
    while (result == mrAddOrder && s.OrderEntry) {
        result = s.OrderEntry(FOwner, rptr);
        if (result != mrAddOrder) break;
        result = s.CheckOut(FOwner, rptr);
    }
    return ClosingWith(result);
}

int TActionPanel::SubPanel(TEntryStatus status)
{
    // Whatever the inner panel gives other than mrOk, a cancel included, leaves this panel open
    // for another choice.
    return FSubPanel(status) == mrOk ? mrOk : prReset;
}

// Serves typed numbers and buttons alike; byButton decides how the panel ends, as a button tends
// to leave it open where a number closes it.
int TActionPanel::Cancel(int choice, bool byButton)
{
    const TMainScreenServices& s = MainScreenServices();
    switch (choice) {
    case 0: return byButton ? prReset : mrCancel;
    case 1: return SubPanel(esCheckInCancel);
    case 2: return SubPanel(esCheckOutCancel);
    case 3:
        if (!s.ReserveCancel) return prReset;
        s.ReserveCancel(FOwner);
        // The button leaves the panel open for the next reservation.
        return byButton ? prReset : mrOk;
    case 4:
    case 5: {
        const auto& screen = choice == 4 ? s.FrontSaleCancel : s.ReceiptReprint;
        if (!screen) return prReset;
        const int result = screen(FOwner);
        // By button, a result other than mrOk keeps the panel waiting. By number the panel closes
        // in any case, with mrNone turned into mrCancel.
        if (byButton) return result == mrOk ? mrOk : prReset;
        return result == mrNone ? mrCancel : result;
    }
    default: return prReset;
    }
}

int TActionPanel::FrontSale(int choice)
{
    if (choice == 0) return mrCancel;
    if (choice == 1) return FrontSaleFlow();
    if (choice == 2) return LoungeView();
    return prReset;
}

int TActionPanel::FrontSaleFlow()
{
    const TMainScreenServices& s = MainScreenServices();
    if (FrontSaleExec || !s.FrontSale || !s.OrderEntry || !s.CheckOut) return prReset;
    // Taken after the tests, so a refused start does not clear the flag of the flow still running.
    const TOnce once(FrontSaleExec);
    // The entry runs the sale loop itself: the terminal holds the pseudo table until it ends.
    s.FrontSale(FOwner);
    return mrOk;
}

int TActionPanel::LoungeView()
{
    const TMainScreenServices& s = MainScreenServices();
    if (!s.LoungeIn) return prReset;
    if (s.ShowLoungeFloor) s.ShowLoungeFloor(true);
    // Switches the lounge floor off again however the inner panel ends, an exception included.
    struct TBack {
        ~TBack()
        {
            if (const auto& show = MainScreenServices().ShowLoungeFloor) show(false);
        }
    } back;
    // The inner panel's result is not used: leaving the lounge closes this panel with mrOk.
    FSubPanel(esLounge);
    return mrOk;
}

int TActionPanel::LoungeFlow(int n)
{
    const TMainScreenServices& s = MainScreenServices();
    if (n == 0) return mrCancel;
    if (n < 1 || n > 9 || LoungeInExec || !s.LoungeIn) return prReset;
    const TOnce once(LoungeInExec);
    // Numbers 1 to 9 map to consecutive pointers, 1 to FirstLoungePointer itself and 9 to eight
    // beyond it.
    const int rptr = FirstLoungePointer - 1 + n;
    // A table already in use may belong to an entry at the neighbouring terminal. Yes returns
    // before the guard below exists, so that terminal's table is not freed; No, the default
    // button, goes on with the table.
    if (FRooms.GetRoomCondition(rptr) != rcVacant
        && ConfirmMessage(u"隣の端末で入力中ですか？"_s, mbYesNo | mbDefButton2) == idYes)
        return prReset;
    // Whatever happens, a lounge table left in use by this flow is freed again.
    struct TFree {
        TRoomInfoDataModule& Rooms;
        int Rptr;
        ~TFree()
        {
            if (Rooms.GetRoomCondition(Rptr) != rcVacant)
                RunScreenAction(u"レストラン"_s, [this] { Rooms.SetRoomVacant(Rptr); });
        }
    } free{FRooms, rptr};
    const int result = s.LoungeIn(FOwner, rptr);
    // Orders and settlement alternate: a settlement not ending in mrOk goes back to the order
    // entry, and an order entry not ending in mrOk leaves the loop.
    if (result == mrOk && s.OrderEntry && s.CheckOut)
        while (s.OrderEntry(FOwner, rptr) == mrOk)
            if (s.CheckOut(FOwner, rptr) == mrOk) break;
    // This is the result of LoungeIn, so orders broken off later still close with mrOk; the table
    // is freed after the value is formed.
    return ClosingWith(result);
}
