#include "devices/DeviceScreens.h"

#include "app/MainScreenServices.h"
#include "devices/CustomerDisplayModule.h"
#include "devices/DataModules.h"

void RegisterDeviceScreens(TMainScreenServices& screens, TDataModules& modules)
{
    if (TCustomerDisplayModule* display = modules.Find<TCustomerDisplayModule>())
        screens.CustomerDisplayTime = [display](int hour, int minute) { display->AdjustDisplayTime(hour, minute); };
}
