#include "reports/monthly/StoreListScreens.h"

#include "app/DataBaseModule.h"
#include "app/SystemPreset.h"
#include "devices/DataModules.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "reports/ReportOutput.h"
#include "reports/monthly/MonthlyReportScreens.h"
#include "reports/monthly/StoreListForms.h"

namespace {

TMemoPrinter MemoPrinter(TDataModules& modules)
{
    TMemoPrinter printer;
    printer.Receipts = modules.Find<TReceiptModule>();
    if (TDeviceHost* host = modules.Find<TDeviceHost>()) printer.PaperCut = host->PaperCutStr(0);
    // Only a counter terminal's printouts reach a printer (the print queues' rule): a back-office,
    // order-entry or pantry terminal would print nothing, so its print buttons stay off.
    const quint8 mode = modules.Terminal().TerminalMode;
    printer.PrintRefused =
        !((mode == tmNormal || mode == tmFront || mode == tmLounge) && LocalPreset.SystemType != stPantry);
    return printer;
}

} // namespace

void RegisterStoreListScreens(TReportScreens& reports, TDataModules& modules)
{
    reports[rsUrikakeGeppou] = [&modules](QWidget* owner) {
        TReportForm form(UrikakeGeppouReport(modules.Database()), ReportSinks(modules), owner);
        form.Execute();
    };
    reports[rsJissekiShuukei] = GeppouScreen(modules, [&modules](TGeppouDataModule& geppou, QWidget* owner) {
        TJissekiShuukeiForm form(geppou, ReportSinks(modules), MemoPrinter(modules), owner);
        form.Execute();
    });
    reports[rsGuideReport] = [&modules](QWidget* owner) {
        TGuideReportForm form(modules.Database(), ReportSinks(modules), MemoPrinter(modules), owner);
        form.Execute();
    };
    reports[rsDeleteReceiptList] = [&modules](QWidget* owner) {
        TReportForm form(DeleteReceiptListReport(modules.Database(), SystemPreset.ReceiptJournalLimit), ReportSinks(modules), owner);
        form.Execute();
    };
    reports[rsReceiptPrintLog] = [&modules](QWidget* owner) {
        TReportForm form(ReceiptPrintLogReport(modules.Database()), ReportSinks(modules), owner);
        form.Execute();
    };
    reports[rsHibetsuKeihiGeppou] = [&modules](QWidget* owner) {
        TReportForm form(HibetsuKeihiGeppouReport(modules.Database()), ReportSinks(modules), owner);
        form.Execute();
    };
    reports[rsMishuukinList] = [&modules](QWidget* owner) {
        TReportForm form(MishuukinListReport(modules.Database()), ReportSinks(modules), owner);
        form.Execute();
    };
    reports[rsKaikeiDataCSV] = [&modules](QWidget* owner) {
        TReportForm form(KaikeiDataCsvReport(modules.Database()), ReportSinks(modules), owner);
        form.Execute();
    };
    reports[rsRealStockEditList] = [&modules](QWidget* owner) {
        TReportForm form(RealStockEditListReport(modules.Database()), ReportSinks(modules), owner);
        form.Execute();
    };
}
