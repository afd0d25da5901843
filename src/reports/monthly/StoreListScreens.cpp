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
        TDeleteReceiptListForm form(modules.Database(), ReportSinks(modules), SystemPreset.ReceiptJournalLimit, owner);
        form.Execute();
    };
    reports[rsReceiptPrintLog] = [&modules](QWidget* owner) {
        TReceiptPrintLogForm form(modules.Database(), ReportSinks(modules), owner);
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
        TRealStockEditListForm form(modules.Database(), owner);
        form.Execute();
    };
}
