#include "reports/cast/CastReportScreens.h"

#include "app/SystemPresetDataModule.h"
#include "devices/DataModules.h"
#include "floor/SelectCompanionForm.h"
#include "model/ChargePresetDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "reports/ReportOutput.h"
#include "reports/cast/CastRankForms.h"
#include "reports/cast/CompanionSalaryCSVExportForm.h"
#include "reports/cast/CompanionSalaryCSVExportFormB.h"
#include "reports/cast/HibetuPointResult.h"
#include "reports/cast/MonthlyCompanionWorkList.h"
#include "reports/cast/PointBackGraphForm.h"
#include "reports/cast/PointResultReport.h"
#include "reports/monthly/MonthlyReportScreens.h"

namespace {

// The cast picker in its plain mode, when the set has what it needs.
std::function<bool(QWidget*, int&)> CastPicker(TDataModules& modules)
{
    TMenuItemDataModule* menu = modules.Find<TMenuItemDataModule>();
    TRoomInfoDataModule* rooms = modules.Find<TRoomInfoDataModule>();
    if (!menu || !rooms) return {};
    return [menu, rooms](QWidget* parent, int& code) {
        TSelectCompanionForm picker(*menu, *rooms, parent);
        int rank = 0;
        return picker.Execute(code, rank) == mrOk && code != 0;
    };
}

} // namespace

void RegisterCastReportScreens(TReportScreens& reports, TDataModules& modules)
{
    if (modules.Find<TSystemPresetDataModule>()) {
        reports[rsPointResultReport] = [&modules](QWidget* owner) {
            TReportForm form(PointResultReport::Report(modules.Database(), modules.Settings()), ReportSinks(modules),
                             owner);
            form.Execute();
        };
        reports[rsHibetuPointResult] = [&modules](QWidget* owner) {
            TReportForm form(HibetuPointResult::Report(modules.Database(), modules.Settings()), ReportSinks(modules),
                             owner);
            form.Execute();
        };
        reports[rsJoshiRank] = GeppouScreen(modules, [&modules](TGeppouDataModule& geppou, QWidget* owner) {
            TReportForm form(JoshiRankReport(geppou, modules.Settings().LocalSettingsFileName()), ReportSinks(modules),
                             owner);
            form.Execute();
        });
        reports[rsCompanionSalaryCSVExport] = GeppouScreen(modules, [&modules](TGeppouDataModule& geppou, QWidget* owner) {
            TReportForm form(CompanionSalaryCSVExportReport(modules.Database(), geppou, modules.Settings()),
                             ReportSinks(modules), owner);
            form.Execute();
        });
        reports[rsCompanionSalaryCSVExportB] = GeppouScreen(modules, [&modules](TGeppouDataModule& geppou, QWidget* owner) {
            TReportForm form(CompanionSalaryCSVExportReportB(modules.Database(), geppou, modules.Settings()),
                             ReportSinks(modules), owner);
            form.Execute();
        });
        reports[rsMonthlyCompanionWorkList] =
            GeppouScreen(modules, [&modules](TGeppouDataModule& geppou, QWidget* owner) {
                TReportForm form(MonthlyCompanionWorkListReport(geppou), ReportSinks(modules), owner);
                form.Execute();
            });
    }
    reports[rsPointBackGraph] = [&modules](QWidget* owner) {
        TPointBackGraphForm form(modules.Database(), CastPicker(modules), owner);
        form.Execute();
    };
    reports[rsCastSales] = [&modules](QWidget* owner) {
        TReportForm form(CastSalesReport(modules.Database(), CastPicker(modules)), ReportSinks(modules), owner);
        form.Execute();
    };
    if (modules.Find<TChargePresetDataModule>())
        reports[rsSetChargeGeppou] = [&modules](QWidget* owner) {
            TChargePresetDataModule& charges = modules.Charges();
            TReportForm form(
                SetChargeGeppouReport(modules.Database(), [&charges](int rank) { return charges.GetChargeRankName(rank); }),
                ReportSinks(modules), owner);
            form.Execute();
        };
}
