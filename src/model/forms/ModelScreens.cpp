#include "model/forms/ModelScreens.h"

#include "app/MainScreenServices.h"
#include "model/forms/CalendarPresetForm.h"
#include "model/forms/EigyoubiCheckForm.h"
#include "model/forms/TenpoInfoForm.h"

void RegisterModelScreens(TMainScreenServices& screens, TCalendarPreset& calendar,
                          const TChargePresetDataModule& charges, TTenpoInfo& tenpo, TSocketDataModule* sockets)
{
    // Created for each showing, so that the access check runs every time.
    screens.SettingScreens[ssCalendarPreset] = [&calendar, &charges, sockets](QWidget* owner) {
        TCalendarPresetForm form(calendar, charges, sockets, owner);
        return form.Execute();
    };
    screens.SettingScreens[ssTenpoInfo] = [&tenpo](QWidget* owner) {
        TTenpoInfoForm form(tenpo, owner);
        return form.Execute();
    };
    // Shown without a date, it asks about the current business date.
    screens.EigyoubiCheckForm = [&calendar](QWidget* owner) {
        TEigyoubiCheckForm form(calendar, owner);
        form.exec();
    };
}
