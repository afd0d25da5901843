#pragma once
// The per-table menu's rules, without a window: its 24 buttons in screen order (left column
// first), which of them the table's condition, its check-out call, the terminal mode and role
// allow, their captions, and whether the screen a button opens is registered yet.
//
//     const TTableActionContext context = TableActionContext(rooms, rptr, terminalMode, role);
//     button->setEnabled(TableActionAllowed(taExtend, context) && TableActionAvailable(taExtend, services));

#include "app/SystemPreset.h"
#include "model/RoomInfo.h"

#include <QString>

struct TMainScreenServices;
class TRoomInfoDataModule;

enum TTableAction {
    taCheckIn, taUseStart, taExtend, taCallConfirm, taAddArrival, taChangeMember, taMove, taCancelOneArrival,
    taMemoWrite, taStandByStart, taCheckOutCancel, taLeave,
    taCheckOut, taUseEnd, taOrderEntry, taCheckInCancel, taChangeInTime, taChangeRank, taEarlyOut,
    taEarlyOutCancel, taMemoRead, taRestart, taChargeStop, taBack,
};
constexpr int TableActionCount = taBack + 1;

struct TTableActionContext {
    TRoomCondition Condition = rcVacant;
    int OutCallStatus = 0;        // > 0: a check-out call is pending or acknowledged
    bool MayOperate = true;       // not an order-entry terminal, not a pantry
    bool LoungeTerminal = false;  // a lounge-table terminal ("LOUNGE", "TABLE")
};

// What this terminal may do: an order-entry terminal or a pantry only looks and orders.
TTableActionContext TerminalActionContext(quint8 terminalMode, TSystemType role);

// Whether the table's state and the terminal allow the button.
bool TableActionAllowed(TTableAction action, const TTableActionContext& context);
// Whether the screen the button opens is registered (the menu's own actions always are);
// the additional arrival needs the advance screen too when the advance is taken at arrival.
bool TableActionAvailable(TTableAction action, const TMainScreenServices& services, bool advanceAtArrival);
// The button's caption: the charge stop reads as its release while the charge is stopped,
// the move as "席移動" on a lounge-table terminal.
QString TableActionCaption(TTableAction action, bool chargeStopped, bool loungeTerminal);
