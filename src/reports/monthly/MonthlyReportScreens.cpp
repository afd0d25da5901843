#include "reports/monthly/MonthlyReportScreens.h"

#include "devices/DataModules.h"
#include "model/GeppouDataModule.h"
#include "reports/daily/DailyReportScreens.h"
#include "reports/monthly/GeppouMenuForm.h"
#include "reports/monthly/GeppouReportForm.h"
#include "reports/monthly/SoukatuGeppouForm.h"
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
    // The monthly sales summary: 3 the one page beside the previous year, 19 the list with its
    // receipt and CSV.
    screens.ReportScreens[rsSoukatuGeppou] = [&modules](QWidget* owner) {
        TSoukatuGeppouForm form(modules.Database(), SoukatuOutputs(modules), owner);
        form.Execute();
    };
    screens.ReportScreens[rsSoukatuGeppouNew] = [&modules](QWidget* owner) {
        TSoukatuGeppouForm form(modules.Database(), SoukatuOutputs(modules), owner);
        form.NewReport();
    };
    // The store's reports on the aggregation module: 1 by table, 2 by day, 6 the tax.
    for (const auto& [key, kind] : {std::pair{rsHeyabetuGeppou, TGeppouReportForm::Heyabetu},
                                    std::pair{rsHibetuGeppou, TGeppouReportForm::Hibetu},
                                    std::pair{rsTaxGeppou, TGeppouReportForm::Tax}})
        screens.ReportScreens[key] = GeppouScreen(modules, [&modules, kind](TGeppouDataModule& geppou, QWidget* owner) {
            const TSoukatuOutputs store = SoukatuOutputs(modules);
            TGeppouReportForm form(modules.Database(), &geppou, kind, store.StoreCode, store.StoreName, owner);
            form.Execute();
        });
    // The product reports: 4 ranked, 5 by class.
    for (const auto& [key, kind] : {std::pair{rsShouhinGeppou, TGeppouReportForm::Shouhin},
                                    std::pair{rsKubunbetuShouhinGeppou, TGeppouReportForm::Kubunbetu}})
        screens.ReportScreens[key] = [&modules, kind](QWidget* owner) {
            const TSoukatuOutputs store = SoukatuOutputs(modules);
            TGeppouReportForm form(modules.Database(), nullptr, kind, store.StoreCode, store.StoreName, owner);
            form.Execute();
        };
}
