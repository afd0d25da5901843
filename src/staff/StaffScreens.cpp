#include "staff/StaffScreens.h"

#include "app/MainScreenServices.h"
#include "app/ReigaiDataModule.h"
#include "app/SocketDataModule.h"
#include "devices/DataModules.h"
#include "devices/FingerPrintModule.h"
#include "devices/VeinPatternForm.h"
#include "floor/SelectCompanionForm.h"
#include "model/MenuItemDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "staff/CastAdjustForm.h"
#include "staff/CompanionEntryForm.h"
#include "staff/NominateEditForm.h"
#include "staff/StaffEntryForm.h"

namespace {

// The operations menu's buttons of this subsystem.
constexpr size_t omNominateEdit = 16, omOrderBackAdjust = 17, omCastSalesAdjust = 20;

void RegisterRegisters(TMainScreenServices& screens, TDataModules& modules)
{
    auto services = [&screens, &modules] {
        TPersonRegisterServices s;
        s.Fingers = modules.Find<TFingerPrintModule>();
        s.Veins = modules.Find<TVeinPatternForm>();
        s.Sockets = modules.Find<TSocketDataModule>();
        if (TRoomInfoDataModule* rooms = modules.Find<TRoomInfoDataModule>())
            s.Reload = [rooms] { emit rooms->Events().CastNameListChanged(-1); };
        // Looked up when the register opens: the mails register later.
        s.SendResultMail = screens.SendOrderBackReport;
        return s;
    };
    screens.SettingScreens[ssCompanionEntry] = [&modules, services](QWidget* owner) {
        TCompanionEntryForm form(modules.Database(), services(), owner);
        return form.Execute();
    };
    screens.SettingScreens[ssStaffEntry] = [&modules, services](QWidget* owner) {
        TStaffEntryForm form(modules.Database(), services(), owner);
        return form.Execute();
    };
}

void RegisterCorrections(TMainScreenServices& screens, TDataModules& modules)
{
    TReigaiDataModule* reigai = modules.Find<TReigaiDataModule>();
    if (!reigai) return;
    TMenuItemDataModule* menu = modules.Find<TMenuItemDataModule>();
    TRoomInfoDataModule* rooms = modules.Find<TRoomInfoDataModule>();
    if (menu && rooms)
        screens.OperationScreens[omNominateEdit] = [&modules, reigai, menu, rooms](QWidget* owner) {
            TNominateCorrection correction(modules.Database(), *reigai);
            auto picker = [menu, rooms](QWidget* parent, int menuCode, int& code, QString& name) {
                TSelectCompanionForm form(*menu, *rooms, parent);
                int rankNo = 0;
                const int result = form.Execute(menuCode, code, rankNo);
                name = menu->GetCompanionName(code);
                return result;
            };
            TNominateEditForm form(correction, picker, owner);
            form.Execute();
        };
    screens.OperationScreens[omOrderBackAdjust] = [&modules, reigai](QWidget* owner) {
        TCastAdjustments adjustments(modules.Database(), *reigai, OrderBackAdjustKind());
        TOrderBackAdjustForm form(adjustments, owner);
        form.Execute();
    };
    screens.OperationScreens[omCastSalesAdjust] = [&modules, reigai](QWidget* owner) {
        TCastAdjustments adjustments(modules.Database(), *reigai, CastSalesAdjustKind());
        TCastSalesAdjustForm form(adjustments, owner);
        form.Execute();
    };
}

} // namespace

void RegisterStaffScreens(TMainScreenServices& screens, TDataModules& modules)
{
    RegisterRegisters(screens, modules);
    RegisterCorrections(screens, modules);
}
