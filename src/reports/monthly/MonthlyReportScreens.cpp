#include "reports/monthly/MonthlyReportScreens.h"

#include "app/SystemPresetDataModule.h"
#include "devices/DataModules.h"
#include "model/GeppouDataModule.h"
#include "payroll/CastDayPays.h"
#include "reports/ReportForm.h"
#include "reports/ReportOutput.h"
#include "reports/daily/DailyReportScreens.h"
#include "reports/monthly/GeppouMenuForm.h"
#include "reports/monthly/GeppouReports.h"
#include "reports/monthly/SoukatuGeppou.h"
#include "reports/monthly/StoreListScreens.h"
#include "reports/monthly/ZanteiSonneki.h"

TReportScreenOpen GeppouScreen(TDataModules& modules, TGeppouScreenShow show)
{
    return [&modules, show = std::move(show)](QWidget* owner) {
        TGeppouDataModule geppou(modules.Database(), modules.Settings(), modules.RoomPresets(), modules.Charges(),
                                 modules.Stock());
        show(geppou, owner);
    };
}

void RegisterMonthlyReportScreens(TReportScreens& reports, TDataModules& modules)
{
    RegisterStoreListScreens(reports, modules);
    reports[rsGeppouMenu] = [&reports](QWidget* owner) {
        TGeppouMenuForm menu(reports, owner);
        menu.Execute();
    };
    // The monthly sales summary: 3 the one page beside the previous year, 19 the list with its
    // receipt and CSV.
    for (const auto& [key, definition] : {std::pair{rsSoukatuGeppou, &SoukatuGeppouReport},
                                    std::pair{rsSoukatuGeppouNew, &SoukatuGeppouNewReport}})
        reports[key] = ReportScreen(modules, [&modules, definition] {
            return definition(modules.Database(), SummaryCastPayOmitDaily(modules));
        });
    // The provisional profit and loss: the casts' pay by date from the payroll, with the day's cut
    // as set when the screen opens.
    if (modules.Find<TSystemPresetDataModule>())
        reports[rsZanteiSonneki] = [&modules](QWidget* owner) {
            const bool omitDaily = modules.Settings().GetSharePresetBoolean(spWorkTimeFractionOmitDaily, false);
            ShowReport(ZanteiSonnekiReport(modules.Database(), [omitDaily](TDatabase& db, const QDate& from, const QDate& to) {
                return CastDayPays(db, from, to, omitDaily);
            }), modules, owner);
        };
    // The store's reports on the aggregation module: 1 by table, 2 by day, 6 the tax.
    for (const auto& [key, kind] : {std::pair{rsHeyabetuGeppou, TGeppouReportKind::Heyabetu},
                                    std::pair{rsHibetuGeppou, TGeppouReportKind::Hibetu},
                                    std::pair{rsTaxGeppou, TGeppouReportKind::Tax}})
        reports[key] = GeppouScreen(modules, [&modules, kind](TGeppouDataModule& geppou, QWidget* owner) {
            ShowReport(GeppouReport(modules.Database(), &geppou, kind), modules, owner);
        });
    // The product reports: 4 ranked, 5 by class.
    for (const auto& [key, kind] : {std::pair{rsShouhinGeppou, TGeppouReportKind::Shouhin},
                                    std::pair{rsKubunbetuShouhinGeppou, TGeppouReportKind::Kubunbetu}})
        reports[key] = ReportScreen(modules, [&modules, kind] {
            return GeppouReport(modules.Database(), nullptr, kind);
        });
}
