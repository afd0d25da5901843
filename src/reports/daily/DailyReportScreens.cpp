#include "reports/daily/DailyReportScreens.h"

#include "app/DataBaseModule.h"
#include "app/SystemPreset.h"
#include "devices/DataModules.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "model/TenpoInfo.h"
#include "model/UriageDataModule.h"
#include "reports/daily/ReceiptNippouForm.h"
#include "reports/daily/ShouhinReceiptNippouForm.h"
#include "reports/daily/SoukatuNippouForm.h"
#include "reports/daily/NippouMenuForm.h"
#include "reports/daily/ReportTimeZonePresetForm.h"

TSoukatuOutputs SoukatuOutputs(TDataModules& modules)
{
    TSoukatuOutputs outputs;
    outputs.Receipts = modules.Find<TReceiptModule>();
    if (TDeviceHost* host = modules.Find<TDeviceHost>()) outputs.PaperCut = host->PaperCutStr(0);
    if (TTenpoInfo* tenpo = modules.Find<TTenpoInfo>()) {
        outputs.StoreName = tenpo->GetTenpoName();
        outputs.StoreCode = tenpo->GetTenpoCode();
    }
    outputs.FrontSaleTerminal = modules.Terminal().TerminalMode == tmFront;
    outputs.PrintRefused = modules.Terminal().TerminalMode == tmBack || LocalPreset.SystemType == stPantry;
    return outputs;
}

void RegisterDailyReportScreens(TMainScreenServices& screens, TDataModules& modules)
{
    screens.ReportScreens[rsNippouMenu] = [&screens, &modules](QWidget* owner) {
        TNippouMenuForm menu(screens, modules.Terminal().TerminalMode, owner);
        menu.Execute();
    };
    // The summary sales report: 4 its screen, 16 the new layout with receipt and CSV.
    screens.ReportScreens[rsReceiptNippou] = [&modules](QWidget* owner) {
        TReceiptNippouForm form(modules.Database(), SoukatuOutputs(modules), owner);
        form.Execute();
    };
    // Product sales on the receipt printer: 2 for the day, 3 per report time zone.
    screens.ReportScreens[rsShouhinReceiptNippou] = [&modules](QWidget* owner) {
        TShouhinReceiptNippouForm form(modules.Database(), SoukatuOutputs(modules), TShouhinReceiptNippouForm::WholeDay, {},
                                       owner);
        form.Execute();
    };
    screens.ReportScreens[rsShouhinReceiptNippou2] = [&modules](QWidget* owner) {
        TShouhinReceiptNippouForm form(modules.Database(), SoukatuOutputs(modules), TShouhinReceiptNippouForm::PerTimeZone,
                                       TReportTimeZones::Load(modules.Database()), owner);
        form.Execute();
    };
    screens.ReportScreens[rsSoukatuNippou] = [&modules](QWidget* owner) {
        TSoukatuNippouForm form(modules.Database(), SoukatuOutputs(modules), owner);
        form.Execute();
    };
    screens.ReportScreens[rsSoukatuNippouNew] = [&modules](QWidget* owner) {
        TSoukatuNippouForm form(modules.Database(), SoukatuOutputs(modules), owner);
        form.NewReport();
    };
    if (TUriageDataModule* uriage = modules.Find<TUriageDataModule>())
        screens.ReportScreens[rsReportTimeZonePreset] = [uriage](QWidget* owner) {
            TReportTimeZonePresetForm form(uriage->ReportTimeZoneTable(), owner);
            form.Execute();
        };
}
