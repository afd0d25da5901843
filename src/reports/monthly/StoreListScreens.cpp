#include "reports/monthly/StoreListScreens.h"

#include "app/SystemPreset.h"
#include "devices/DataModules.h"
#include "reports/ReportOutput.h"
#include "reports/monthly/MonthlyReportScreens.h"
#include "reports/monthly/StoreListForms.h"

void RegisterStoreListScreens(TReportScreens& reports, TDataModules& modules)
{
    reports[rsUrikakeGeppou] = [&modules](QWidget* owner) {
        TReportForm form(UrikakeGeppouReport(modules.Database()), ReportSinks(modules), owner);
        form.Execute();
    };
    reports[rsJissekiShuukei] = GeppouScreen(modules, [&modules](TGeppouDataModule& geppou, QWidget* owner) {
        TReportForm form(JissekiShuukeiReport(geppou), ReportSinks(modules), owner);
        form.Execute();
    });
    reports[rsGuideReport] = [&modules](QWidget* owner) {
        TReportForm form(GuideReport(modules.Database()), ReportSinks(modules), owner);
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
