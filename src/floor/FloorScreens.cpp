#include "floor/FloorScreens.h"

#include "app/MainScreenServices.h"
#include "app/SystemPreset.h"
#include "devices/DataModules.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "floor/ActionPanelForm.h"
#include "floor/CheckInAdvanceForm.h"
#include "floor/CheckInForm.h"
#include "floor/CheckInSlip.h"
#include "floor/LoungeInForm.h"
#include "floor/MemberSearchForm.h"
#include "floor/RoomForm.h"
#include "floor/SelectActionForm.h"
#include "model/RoomPresetDataModule.h"

namespace {
// The check-in slip goes to this terminal's receipt queue; a terminal without devices prints none.
std::function<void(const TCheckInSlip&)> CheckInSlipPrinter(TDataModules& modules)
{
    if (!modules.Find<TReceiptModule>() || !modules.Find<TDeviceHost>()) return {};
    return [&modules](const TCheckInSlip& slip) {
        TDeviceHost& host = modules.DeviceHost();
        TReceiptModule& receipts = modules.Receipts();
        receipts.PrintReceipt(CheckInSlipText(slip, receipts.Text(), host.GetStamp(), host.PaperCutStr(0)), true);
    };
}
} // namespace

void RegisterFloorScreens(TMainScreenServices& screens, TDataModules& modules)
{
    // Each screen takes the modules it uses from the set (docs/architecture.md, "How to add a
    // screen"); the screens it opens in turn come from the registry.
    screens.MemberSearch = [&modules](QWidget* owner, int& mno) {
        return TMemberSearchForm(modules.Members(), owner).ExecuteMemberSearch(mno);
    };
    screens.SelectAction = [&modules](QWidget* owner, int rptr, QWidget* tile) {
        TSelectActionForm menu(modules.Rooms(), modules.Uriage(), modules.RoomPresets(), modules.Database(),
                               modules.Terminal().TerminalMode, owner);
        menu.Execute(rptr, qobject_cast<TRoomForm*>(tile));
    };
    screens.ActionPanel = [&modules](QWidget* owner, TEntryStatus status) {
        TActionPanelForm panel(modules.Rooms(), modules.RoomPresets(), modules.Database(),
                               modules.Terminal().TerminalMode, owner);
        panel.DoSubAction(status);
    };
    screens.CheckIn = [&modules](QWidget* owner, int rptr) {
        TCheckInForm form(modules, CheckInSlipPrinter(modules), owner);
        const int roomNo = modules.RoomPresets().GetRoomNumber(rptr);
        return LocalPreset.OptionFlag[loSkipCheckinRoomSelect] ? form.Execute3(roomNo) : form.Execute(roomNo);
    };
    screens.CheckInAdvance = [&modules](QWidget* owner, int rptr, int servicePattern, Currency& totalCharge,
                                        Currency& cardFee, int& seisanClass) {
        return TCheckInAdvanceForm(modules, owner).Execute(rptr, servicePattern, totalCharge, cardFee, seisanClass);
    };
    screens.LoungeIn = [&modules](QWidget* owner, int rptr) { return TLoungeInForm(modules, owner).ExecLoungeIn(rptr); };
    screens.CheckInSelect = [&modules](QWidget* owner, int& rptr) {
        TCheckInForm form(modules, CheckInSlipPrinter(modules), owner);
        return form.Execute2(rptr);
    };
}
