/*
 * Fills the main screen's callbacks with functions that adjust the customer display or run a
 * device dialog. Each callback set here is assigned only if the modules it needs are found, so the
 * others stay as they were. The callbacks keep plain pointers and references to modules, which
 * must therefore outlive them.
 */
#include "devices/DeviceScreens.h"

#include "app/MainScreenServices.h"
#include "devices/CardSettingForm.h"
#include "devices/CustomerDisplayModule.h"
#include "devices/DataModules.h"
#include "devices/DeviceHost.h"
#include "devices/FingerPrintModule.h"
#include "devices/KintaiAuthenticationForm.h"
#include "devices/ReceiptPresetForm.h"
#include "devices/VeinPatternForm.h"
#include "devices/cash/CashScreens.h"

void RegisterDeviceScreens(TMainScreenServices& screens, TDataModules& modules)
{
    if (TCustomerDisplayModule* display = modules.Find<TCustomerDisplayModule>())
        screens.CustomerDisplayTime = [display](int hour, int minute) { display->AdjustDisplayTime(hour, minute); };
    if (TDeviceHost* host = modules.Find<TDeviceHost>()) {
        screens.SettingScreens[ssReceiptPreset] = [host](QWidget* owner) {
            TReceiptPresetForm form(*host, owner);
            return form.Execute();
        };
    }
    TFingerPrintModule* fingers = modules.Find<TFingerPrintModule>();
    TVeinPatternForm* veins = modules.Find<TVeinPatternForm>();
    // The form takes both modules by reference, so both must exist, even where the configured type
    // uses neither reader.
    if (fingers && veins) {
        screens.DeputyIdentityCheck = [&db = modules.Database(), fingers, veins](QWidget* owner, int staffCode) {
            const TAuthenticationType type = LocalPreset.StaffAuthenticationType;
            // Answered here as confirmed: StaffExecute ends with mrCancel for atNone, which would
            // refuse the deputy.
            if (type == atNone) return TIdentityCheckResult{atNone, true};
            TKintaiAuthenticationForm check(db, *fingers, *veins, owner);
            // Only mrOk confirms; a refusal, a cancel and a database failure all give false.
            return TIdentityCheckResult{type, check.StaffExecute(staffCode) == mrOk};
        };
    }
    // The card templates are edited wherever the card module and the messaging came up.
    TPointCardModule* cards = modules.Find<TPointCardModule>();
    TSocketDataModule* sockets = modules.Find<TSocketDataModule>();
    if (cards && sockets)
        screens.SettingScreens[ssCardSetting] = [cards, sockets, &modules](QWidget* owner) {
            TCardSettingForm form(*cards, modules.Points(), modules.Members(), *sockets, modules.Database(), owner);
            return form.Execute();
        };
    RegisterCashScreens(screens, modules);
}
