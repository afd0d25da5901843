#include "reports/monthly/MonthlyReportScreens.h"

#include "devices/DataModules.h"
#include "model/GeppouDataModule.h"
#include "reports/monthly/GeppouMenuForm.h"

TReportScreenOpen GeppouScreen(TDataModules& modules, TGeppouScreenShow show)
{
    return [&modules, show = std::move(show)](QWidget* owner) {
        TGeppouDataModule geppou(modules.Database(), modules.Settings(), modules.RoomPresets(), modules.Charges(),
                                 modules.Stock());
        show(geppou, owner);
    };
}

void RegisterMonthlyReportScreens(TMainScreenServices& screens, TDataModules&)
{
    screens.ReportScreens[rsGeppouMenu] = [&screens](QWidget* owner) {
        TGeppouMenuForm menu(screens, owner);
        menu.Execute();
    };
}
