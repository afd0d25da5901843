/*
 * Decides which actions a table's menu can offer and how they are captioned. TableActionAllowed
 * judges the table's condition and the terminal's rights, TableActionAvailable whether the needed
 * screen service is set; neither consults the other, so a caller wanting both must ask both.
 * TerminalActionContext fills in only the terminal's part of the context: the table's condition
 * and call status have to be added before it is judged.
 */
#include "floor/TableActions.h"

#include "app/DataBaseModule.h"
#include "app/MainScreenServices.h"

#include <array>

using namespace Qt::StringLiterals;

TTableActionContext TerminalActionContext(quint8 terminalMode, TSystemType role)
{
    TTableActionContext context;
    context.MayOperate = terminalMode != tmOrder && role != stPantry;
    context.LoungeTerminal = terminalMode == tmLounge;
    return context;
}

bool TableActionAllowed(TTableAction action, const TTableActionContext& c)
{
    const TRoomCondition C = c.Condition;
    // L is true when the terminal is not a lounge one. An order terminal has O false and L true,
    // so at a staying table it may enter orders but not check out.
    const bool O = c.MayOperate, L = !c.LoungeTerminal;
    const bool staying = C == rcStaying, afterCheck = C == rcAfterCheck, standBy = C == rcStandBy;
    switch (action) {
    case taCheckIn: return C == rcVacant && O;
    case taUseStart: return (C == rcVacant || C == rcCleaning) && L;
    case taExtend: return staying && L && O;
    case taCallConfirm: return (staying || afterCheck) && c.OutCallStatus > 0 && L;
    case taAddArrival:
    case taChangeMember:
    case taCancelOneArrival:
    case taCheckOut:
    case taEarlyOut:
    case taEarlyOutCancel:
    case taChargeStop: return staying && O;
    case taMove: return (staying || afterCheck || standBy) && O;
    case taMemoWrite:
    case taMemoRead:
    case taOrderEntry: return staying || standBy;
    case taStandByStart: return standBy;
    case taCheckOutCancel:
    case taLeave:
    case taRestart: return afterCheck && O;
    case taUseEnd: return C == rcMaintenance && L;
    case taCheckInCancel: return (staying || standBy) && O;
    case taChangeInTime: return (staying || afterCheck) && O;
    case taChangeRank: return staying && L && O;
    case taBack: return true;
    }
    // A value without a case above is refused.
    return false;
}

bool TableActionAvailable(TTableAction action, const TMainScreenServices& s, bool advanceAtArrival)
{
    switch (action) {
    case taCheckIn: return bool(s.CheckIn);
    case taExtend: return bool(s.Extend);
    // With the advance taken at arrival, this action needs a second service as well.
    case taAddArrival: return bool(s.LateIn) && (!advanceAtArrival || bool(s.CheckInAdvance));
    case taChangeMember: return bool(s.ChangeMember);
    case taCancelOneArrival:
    case taEarlyOut:
    case taEarlyOutCancel: return bool(s.EarlyOut);
    case taCheckOutCancel: return bool(s.CheckOutCancel);
    case taCheckOut: return bool(s.CheckOut);
    case taOrderEntry: return bool(s.OrderEntry);
    case taCheckInCancel: return bool(s.CancelCheckIn);
    case taChangeInTime: return bool(s.ChangeInTime);
    case taChangeRank: return bool(s.ChangeChargeRank);
    // An action added later that depends on a service needs its own case, or it counts as
    // available without one.
    default: return true;   // the menu's own actions and this folder's memo
    }
}

QString TableActionCaption(TTableAction action, bool chargeStopped, bool loungeTerminal)
{
    // Indexed by the action's value, so the captions must keep the order of TTableAction; a
    // missing one at the end would leave an empty text.
    static const std::array<QString, TableActionCount> captions{
        u"来店"_s,     u"使用開始"_s,     u"延長"_s,       u"警告確認"_s,   u"追加来店"_s, u"顧客変更・検索"_s,
        u"テーブル変更"_s, u"個別来店取消"_s, u"メモを書く"_s, u"来店スタート"_s, u"キャンセル"_s, u"退席"_s,
        u"精算"_s,     u"使用終了"_s,     u"オーダー入力"_s, u"来店取消"_s,   u"来店時刻変更"_s, u"変更・確認"_s,
        u"途中退席"_s, u"途中退席取消"_s, u"メモを読む"_s, u"再スタート"_s, u"自動課金停止"_s, u"もどる"_s,
    };
    if (action == taChargeStop && chargeStopped) return u"自動課金停止解除"_s;
    if (action == taMove && loungeTerminal) return u"席移動"_s;
    return captions[size_t(action)];
}
