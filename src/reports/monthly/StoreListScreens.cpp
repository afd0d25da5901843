/*
 * Enters the store lists in the table of report screens, each under its rs key with a lambda that
 * builds the report. The lambdas hold modules by reference, so it must outlive the table.
 */
#include "reports/monthly/StoreListScreens.h"

#include "app/SystemPreset.h"
#include "devices/DataModules.h"
#include "reports/ReportForm.h"
#include "reports/ReportOutput.h"
#include "reports/monthly/HibetsuKeihi.h"
#include "reports/monthly/JissekiShuukei.h"
#include "reports/monthly/KaikeiDataCsv.h"
#include "reports/monthly/MishuukinList.h"
#include "reports/monthly/MonthlyReportScreens.h"
#include "reports/monthly/RealStockEditList.h"
#include "reports/monthly/ReceiptDiplayForm.h"
#include "reports/monthly/ReceiptLists.h"
#include "reports/monthly/UrikakeGeppou.h"

void RegisterStoreListScreens(TReportScreens& reports, TDataModules& modules)
{
    // The database is asked for inside the lambda, not at registration, so building the table does
    // not touch it.
    reports[rsUrikakeGeppou] = ReportScreen(modules, [&modules] { return UrikakeGeppouReport(modules.Database()); });
    // The summary works on the geppou data module instead of the database. GeppouScreen supplies
    // that module, and the lambda shows the report itself.
    reports[rsJissekiShuukei] = GeppouScreen(modules, [&modules](TGeppouDataModule& geppou, QWidget* owner) {
        ShowReport(JissekiShuukeiReport(geppou), modules, owner);
    });
    reports[rsGuideReport] = ReportScreen(modules, [&modules] { return GuideReport(modules.Database()); });
    reports[rsDeleteReceiptList] = ReportScreen(modules, [&modules] {
        // No viewer is passed, so the default ShowReceiptText opens the receipts.
        return DeleteReceiptListReport(modules.Database(), SystemPreset.ReceiptJournalLimit);
    });
    reports[rsReceiptPrintLog] = ReportScreen(modules, [&modules] {
        return ReceiptPrintLogReport(modules.Database());
    });
    reports[rsHibetsuKeihiGeppou] = ReportScreen(modules, [&modules] {
        return HibetsuKeihiGeppouReport(modules.Database());
    });
    reports[rsMishuukinList] = ReportScreen(modules, [&modules] { return MishuukinListReport(modules.Database()); });
    reports[rsKaikeiDataCSV] = ReportScreen(modules, [&modules] { return KaikeiDataCsvReport(modules.Database()); });
    reports[rsRealStockEditList] = ReportScreen(modules, [&modules] {
        return RealStockEditListReport(modules.Database());
    });
}
