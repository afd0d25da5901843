/*
 * Registers the openers of the daily report screens and of three operations menu screens. Each
 * entry is a function stored under a key, and the screen's work is left to that function. The
 * openers refer to modules, and some to reports or screens, by reference, so these have to outlive
 * the registries' use. Where an opener depends on an optional module, its key is set only if the
 * module is found, except for the current sales check, which opens without its modules.
 */
#include "reports/daily/DailyReportScreens.h"

#include "app/DataBaseModule.h"
#include "app/MainScreenServices.h"
#include "app/ReigaiDataModule.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "devices/DataModules.h"
#include "devices/ReceiptModule.h"
#include "devices/SuitouDataModule.h"
#include "floor/settlement/CorrectionSlotLock.h"
#include "model/ChargePresetDataModule.h"
#include "model/GeppouDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/UriageDataModule.h"
#include "reports/ReportForm.h"
#include "reports/ReportScreens.h"
#include "reports/daily/BackPointNippou.h"
#include "reports/daily/BackPointNippou2.h"
#include "reports/daily/DailyList.h"
#include "reports/daily/DailyListReport.h"
#include "reports/daily/HeyabetuNippou.h"
#include "reports/daily/HibaraiListNippou.h"
#include "reports/daily/HibetuOrderBackPrint.h"
#include "reports/daily/KadouNippou.h"
#include "reports/daily/NippouMenuForm.h"
#include "reports/daily/OrderBackNippou.h"
#include "reports/daily/ReceiptJournal.h"
#include "reports/daily/ReceiptNippou.h"
#include "reports/daily/ReceiptPrintReport.h"
#include "reports/daily/ReceiptReport.h"
#include "reports/daily/ReigaiDisplay.h"
#include "reports/daily/ReportTimeZonePresetForm.h"
#include "reports/daily/ReserveList.h"
#include "reports/daily/ShouhinNippou.h"
#include "reports/daily/ShouhinReceiptNippou.h"
#include "reports/daily/SimulationForm.h"
#include "reports/daily/SoukatuNippou.h"
#include "reports/daily/SuitouNippou.h"
#include "reports/daily/TatekaekinNippou.h"
#include "reports/daily/UriageCheckForm.h"

using namespace Qt::StringLiterals;

// The set depends on whether this terminal runs in front mode; the reports that use it get it
// passed in when they are built.
TBumonSet SummaryBumon(TDataModules& modules) { return TBumonSet::ForTerminal(modules.Terminal().TerminalMode == tmFront); }

// Without a settings module the answer is false, the same as the default for a setting that is
// absent.
bool SummaryCastPayOmitDaily(TDataModules& modules)
{
    TSystemPresetDataModule* settings = modules.Find<TSystemPresetDataModule>();
    return settings && settings->GetSharePresetBoolean(spWorkTimeFractionOmitDaily, false);
}

void RegisterDailyReportScreens(TMainScreenServices& screens, TReportScreens& reports, TDataModules& modules)
{
    // The menu receives the registry when it is opened, so it also finds the reports registered
    // further down.
    reports[rsNippouMenu] = [&reports, &modules](QWidget* owner) {
        TNippouMenuForm menu(reports, modules.Terminal().TerminalMode, owner);
        menu.Execute();
    };
    // The summary sales report: 1 on the receipt printer, 4 its one page, 16 the new layout
    // with receipt and CSV.
    reports[rsReceiptNippou] =
        ReportScreen(modules, [&modules] { return ReceiptNippouReport(modules.Database(), SummaryBumon(modules)); });
    reports[rsSoukatuNippou] =
        ReportScreen(modules, [&modules] { return SoukatuNippouReport(modules.Database(), SummaryBumon(modules)); });
    // The setting and the terminal's set are looked up by the lambda that builds the report, not
    // stored at registration.
    reports[rsSoukatuNippouNew] = ReportScreen(modules, [&modules] {
        return SoukatuNippouNewReport(modules.Database(), SummaryCastPayOmitDaily(modules), SummaryBumon(modules));
    });
    // Product sales on the receipt printer: 2 for the day, 3 per report time zone.
    reports[rsShouhinReceiptNippou] = ReportScreen(modules, [&modules] {
        return ShouhinReceiptNippouReport(modules.Database());
    });
    reports[rsShouhinReceiptNippou2] = ReportScreen(modules, [&modules] {
        // The zones are loaded while the definition is built, so the report works with the set
        // that was stored at that moment.
        return ShouhinZoneReceiptNippouReport(modules.Database(), TReportTimeZones::Load(modules.Database()));
    });
    // The points and order backs: 11 to 13 and 15.
    reports[rsBackPointNippou] = ReportScreen(modules, [&modules] {
        return ReceiptPrintReport(u"BackPointNippouForm"_s, u"担当別ポイント一覧"_s, u"担当別ポイント一覧"_s,
                                  [](TDatabase& db, const TReportPeriod& day, TReceiptReport& r) {
                                      // Reading and layout happen together for the day handed in;
                                      // the lambda captures nothing and takes the database as an
                                      // argument.
                                      BackPointListText(ReadBackPointList(db, day), r);
                                  },
                                  modules.Database());
    });
    reports[rsBackPointNippou2] = ReportScreen(modules, [&modules] {
        return BackPointNippou2Report(modules.Database());
    });
    reports[rsOrderBackNippou] = ReportScreen(modules, [&modules] {
        return ReceiptPrintReport(u"OrderBackNippouForm"_s, u"オーダーバック商品日報"_s, u"オーダーバック商品日報"_s,
                                  [](TDatabase& db, const TReportPeriod& day, TReceiptReport& r) {
                                      OrderBackText(ReadOrderBackItems(db, day), r);
                                  },
                                  modules.Database());
    });
    reports[rsHibetuOrderBackPrint] = ReportScreen(modules, [&modules] {
        return HibetuOrderBackPrintReport(modules.Database());
    });
    // The cash book, the wage advances and the advanced money: 8, 18 and 23.
    if (TSuitouDataModule* suitou = modules.Find<TSuitouDataModule>())
        reports[rsSuitouNippou] = ReportScreen(modules, [suitou] { return SuitouNippouReport(*suitou); });
    // The receipt journal on A4: 9.
    if (TReceiptModule* receipts = modules.Find<TReceiptModule>())
        reports[rsReceiptJournal] = ReportScreen(modules, [receipts] { return ReceiptJournalReport(*receipts); });
    reports[rsHibaraiListNippou] = ReportScreen(modules, [&modules] {
        return HibaraiListNippouReport(modules.Database());
    });
    reports[rsTatekaekinNippou] = ReportScreen(modules, [&modules] {
        return TatekaekinNippouReport(modules.Database());
    });
    // The exception and attendance exception logs: 7 and 14.
    if (TReigaiDataModule* reigai = modules.Find<TReigaiDataModule>())
        for (const auto& [key, kind] : {std::pair{rsReigaiDisplay, TReigaiKind::Reigai},
                                        std::pair{rsKintaiReigaiDisplay, TReigaiKind::KintaiReigai}})
            reports[key] = [reigai, kind, &modules](QWidget* owner) {
                // Each pass of the loop captures its own copy of kind, so the two keys open the
                // same report on different logs.
                ShowReport(ReigaiDisplayReport(kind, *reigai), modules, owner);
            };
    // The receipt and order lists: 19 and 20.
    const auto list = [&modules](const QString& name, auto make) {
        // make is called at each opening, so a screen starts with a new, empty list and never
        // shows rows left from an earlier one. name is copied because the opener outlives this
        // function.
        return [&modules, name, make](QWidget* owner) {
            ShowReport(DailyListReport(name, make(), modules.Database()), modules, owner);
        };
    };
    reports[rsHibetsuDenpyou] =
        list(u"HibetsuDenpyouForm"_s, [] { return std::make_unique<THibetsuDenpyouList>(); });
    // Same path as the receipt list above; only the form's name and the list class differ.
    reports[rsCommentOrderList] =
        list(u"CommentOrderListForm"_s, [] { return std::make_unique<TCommentOrderList>(); });
    // The product sales on A4: 6.
    reports[rsShouhinNippou] = ReportScreen(modules, [&modules] { return ShouhinNippouReport(modules.Database()); });
    // The table sales on A4: 5, on an aggregation of its own that lives as long as the screen.
    reports[rsHeyabetuNippou] = [&modules](QWidget* owner) {
        // A local object that the report works on: ShowReport has to be done with the report
        // before this function returns and destroys it.
        TGeppouDataModule geppou(modules.Database(), modules.Settings(), modules.RoomPresets(), modules.Charges(),
                                 modules.Stock());
        ShowReport(HeyabetuNippouReport(geppou), modules, owner);
    };
    // The table utilisation chart: 10, over the tables up to the first pointer without a number.
    TChargePresetDataModule* charges = modules.Find<TChargePresetDataModule>();
    TRoomPresetDataModule* presets = modules.Find<TRoomPresetDataModule>();
    // The chart needs opening hours from one module and table numbers from the other; if either is
    // absent, its key stays unset.
    if (charges && presets)
        reports[rsKadouNippou] = [&modules, charges, presets](QWidget* owner) {
            // Collected at each opening, so changed table numbers are picked up. With the numbers
            // 1, 2, 5, 0, 7 at pointers 0 to 4, the pairs are (0, 1), (1, 2) and (2, 5); the 7
            // behind the gap is not reached.
            std::vector<std::pair<int, int>> tables;
            for (int rptr = 0; rptr < presets->GetMaxRoomCount() && presets->GetRoomNumber(rptr) != 0; ++rptr)
                tables.emplace_back(rptr, presets->GetRoomNumber(rptr));
            ShowReport(KadouNippouReport(
                                 modules.Database(),
                                 [charges](const QDateTime& at, QDateTime& open, QDateTime& close) {
                                     // The opening and closing times come back through the two
                                     // reference parameters.
                                     charges->GetOpenCloseTime(at, open, close);
                                 },
                                 std::move(tables)), modules, owner);
        };
    // The accounting list: 22; a receipt shows read-only in the settlement correction, which
    // fills the correction slot and so holds its lock.
    reports[rsKaikeiList] = [&modules, &screens](QWidget* owner) {
        ShowReport(KaikeiListReport(modules.Database(), [&modules, &screens](QWidget* screen, qint64 receiptNo) {
            // Checked at the double click, not at registration, so the correction screen may be
            // registered later than this list; until then a double click does nothing.
            if (!screens.RegiMinus) return;
            // The lock is held by this local until RegiMinus returns. If it cannot be taken, slot
            // is empty and the receipt is not opened, so a correction already using the slot is
            // not overwritten.
            const auto slot = TCorrectionSlotLock::Take(modules);
            if (slot) screens.RegiMinus(screen, receiptNo, true);
        }), modules, owner);
    };
    // The operations menu's reservation list and sales simulation.
    screens.OperationScreens[omReserveList] = ReportScreen(modules, [&modules] { return ReserveListReport(modules.Database()); });
    // The form is built anew at each opening and destroyed when Execute returns.
    screens.OperationScreens[omSalesSimulation] = [&modules](QWidget* owner) {
        TSimulationForm form(modules.Database(), ReportSinks(modules), owner);
        form.Execute();
    };
    // The operations menu's current sales check; today's staying tables are billed first.
    screens.OperationScreens[omCurrentSales] = [&modules](QWidget* owner) {
        TUriageCheckForm form(modules.Database(), SystemPreset.UpdateTime, owner);
        TUriageDataModule* bills = modules.Find<TUriageDataModule>();
        TRoomInfoDataModule* rooms = modules.Find<TRoomInfoDataModule>();
        // The hook is set only when both modules exist and has to be in place before Execute. It
        // asks for the last room index when it is called, so the billing covers the rooms known at
        // that moment.
        if (bills && rooms)
            form.RecalcOpenBills = [bills, rooms] { bills->CalcChargeAllTable(rooms->Events().LastRoomIndex()); };
        form.Execute();
    };
    // The form edits a table owned by this module, so without the module there is nothing to open
    // and the key stays unset.
    if (TUriageDataModule* uriage = modules.Find<TUriageDataModule>())
        reports[rsReportTimeZonePreset] = [uriage](QWidget* owner) {
            TReportTimeZonePresetForm form(uriage->ReportTimeZoneTable(), owner);
            form.Execute();
        };
}
