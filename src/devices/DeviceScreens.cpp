#include "devices/DeviceScreens.h"

#include "app/MainScreenServices.h"
#include "devices/CustomerDisplayModule.h"
#include "devices/DataModules.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptPresetForm.h"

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
}
