#include "devices/DeviceScreens.h"

#include "app/MainScreenServices.h"
#include "devices/CardSettingForm.h"
#include "devices/CustomerDisplayModule.h"
#include "devices/DataModules.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptPresetForm.h"

void RegisterDeviceScreens(TMainScreenServices& screens, TDataModules& modules)
{
    if (TCustomerDisplayModule* display = modules.Find<TCustomerDisplayModule>())
        screens.CustomerDisplayTime = [display](int hour, int minute) { display->AdjustDisplayTime(hour, minute); };
    if (TDeviceHost* host = modules.Find<TDeviceHost>()) {
        screens.ReceiptPresetForm = [host](QWidget* owner) {
            TReceiptPresetForm form(*host, owner);
            form.Execute();
        };
    }
    // The card templates are edited wherever the card module and the messaging came up.
    TPointCardModule* cards = modules.Find<TPointCardModule>();
    TSocketDataModule* sockets = modules.Find<TSocketDataModule>();
    if (cards && sockets)
        screens.CardSettingForm = [cards, sockets, &modules](QWidget* owner) {
            TCardSettingForm form(*cards, modules.Points(), modules.Members(), *sockets, modules.Database(), owner);
            form.Execute();
        };
}
