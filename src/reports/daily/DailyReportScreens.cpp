#include "reports/daily/DailyReportScreens.h"

#include "devices/DataModules.h"
#include "model/UriageDataModule.h"
#include "reports/daily/NippouMenuForm.h"
#include "reports/daily/ReportTimeZonePresetForm.h"

void RegisterDailyReportScreens(TMainScreenServices& screens, TDataModules& modules)
{
    screens.ReportScreens[rsNippouMenu] = [&screens, &modules](QWidget* owner) {
        TNippouMenuForm menu(screens, modules.Terminal().TerminalMode, owner);
        menu.Execute();
    };
    if (TUriageDataModule* uriage = modules.Find<TUriageDataModule>())
        screens.ReportScreens[rsReportTimeZonePreset] = [uriage](QWidget* owner) {
            TReportTimeZonePresetForm form(uriage->ReportTimeZoneTable(), owner);
            form.Execute();
        };
}
