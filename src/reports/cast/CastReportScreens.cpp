/*
 * Fills the report registry with functions that open the cast screens. Which screens exist is
 * decided once, at registration, by the modules found then; the reports themselves are built anew
 * at each opening. The stored functions hold the module set by reference, so it must outlive the
 * registry.
 */
#include "reports/cast/CastReportScreens.h"

#include "app/SystemPresetDataModule.h"
#include "devices/DataModules.h"
#include "floor/SelectCompanionForm.h"
#include "model/ChargePresetDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "reports/ReportForm.h"
#include "reports/ReportOutput.h"
#include "reports/cast/CastSales.h"
#include "reports/cast/CompanionSalaryCSVExport.h"
#include "reports/cast/CompanionSalaryCSVExportB.h"
#include "reports/cast/HibetuPointResult.h"
#include "reports/cast/JoshiRankReport.h"
#include "reports/cast/MonthlyCompanionWorkList.h"
#include "reports/cast/PointBackGraphForm.h"
#include "reports/cast/PointResultReport.h"
#include "reports/cast/SetChargeGeppou.h"
#include "reports/monthly/MonthlyReportScreens.h"

namespace {

// The cast picker in its plain mode, when the set has what it needs.
std::function<bool(QWidget*, int&)> CastPicker(TDataModules& modules)
{
    TMenuItemDataModule* menu = modules.Find<TMenuItemDataModule>();
    TRoomInfoDataModule* rooms = modules.Find<TRoomInfoDataModule>();
    // Without both modules an empty function is returned, and callers must test for it before
    // calling.
    if (!menu || !rooms) return {};
    return [menu, rooms](QWidget* parent, int& code) {
        TSelectCompanionForm picker(*menu, *rooms, parent);
        int rank = 0;
        // The rank is only there because Execute asks for it and is dropped. OK with code 0 counts
        // as no choice, so code is to be used only after true.
        return picker.Execute(code, rank) == mrOk && code != 0;
    };
}

} // namespace

void RegisterCastReportScreens(TReportScreens& reports, TDataModules& modules)
{
    // The six screens in this block are left out together when the preset module is absent.
    if (modules.Find<TSystemPresetDataModule>()) {
        reports[rsPointResultReport] = ReportScreen(modules, [&modules] {
            return PointResultReport(modules.Database(), modules.Settings());
        });
        reports[rsHibetuPointResult] = ReportScreen(modules, [&modules] {
            return HibetuPointResultReport(modules.Database(), modules.Settings());
        });
        reports[rsJoshiRank] = GeppouScreen(modules, [&modules](TGeppouDataModule& geppou, QWidget* owner) {
            ShowReport(JoshiRankReport(geppou, modules.Settings().LocalSettingsFileName()), modules, owner);
        });
        // Both export variants are registered under their own keys; the choice between them is not
        // made here.
        reports[rsCompanionSalaryCSVExport] = GeppouScreen(modules, [&modules](TGeppouDataModule& geppou, QWidget* owner) {
            ShowReport(CompanionSalaryCSVExportReport(modules.Database(), geppou, modules.Settings()), modules, owner);
        });
        reports[rsCompanionSalaryCSVExportB] = GeppouScreen(modules, [&modules](TGeppouDataModule& geppou, QWidget* owner) {
            ShowReport(CompanionSalaryCSVExportReportB(modules.Database(), geppou, modules.Settings()), modules, owner);
        });
        reports[rsMonthlyCompanionWorkList] =
            GeppouScreen(modules, [&modules](TGeppouDataModule& geppou, QWidget* owner) {
                ShowReport(MonthlyCompanionWorkListReport(geppou), modules, owner);
            });
    }
    // The form lives on the stack of this call, so it is gone once Execute returns.
    reports[rsPointBackGraph] = [&modules](QWidget* owner) {
        TPointBackGraphForm form(modules.Database(), CastPicker(modules), owner);
        form.Execute();
    };
    // Registered without a condition, since lacking a picker only leaves the selection button
    // idle.
    reports[rsCastSales] = ReportScreen(modules, [&modules] {
        return CastSalesReport(modules.Database(), CastPicker(modules));
    });
    // The rank names come from this module, so its presence is checked before Charges() is ever
    // used. They are asked for while the report is built, hence again at each opening.
    if (modules.Find<TChargePresetDataModule>())
        reports[rsSetChargeGeppou] = [&modules](QWidget* owner) {
            TChargePresetDataModule& charges = modules.Charges();
            ShowReport(SetChargeGeppouReport(modules.Database(), [&charges](int rank) { return charges.GetChargeRankName(rank); }), modules, owner);
        };
}
