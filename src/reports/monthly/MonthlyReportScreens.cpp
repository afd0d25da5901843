#include "reports/monthly/MonthlyReportScreens.h"

#include "devices/DataModules.h"
#include "model/GeppouDataModule.h"
#include "reports/monthly/GeppouMenuForm.h"
#include "reports/monthly/StoreListScreens.h"

TReportScreenOpen GeppouScreen(TDataModules& modules, TGeppouScreenShow show)
{
    return [&modules, show = std::move(show)](QWidget* owner) {
        TGeppouDataModule geppou(modules.Database(), modules.Settings(), modules.RoomPresets(), modules.Charges(),
                                 modules.Stock());
        show(geppou, owner);
    };
}

void RegisterMonthlyReportScreens(TMainScreenServices& screens, TDataModules& modules)
{
    RegisterStoreListScreens(screens, modules);
    screens.ReportScreens[rsGeppouMenu] = [&screens](QWidget* owner) {
        TGeppouMenuForm menu(screens, owner);
        menu.Execute();
    };
}
