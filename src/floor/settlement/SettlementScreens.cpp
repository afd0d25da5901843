#include "floor/settlement/SettlementScreens.h"

#include "app/MainScreenServices.h"
#include "devices/DataModules.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "floor/settlement/BulkCheckOutTimeForm.h"
#include "floor/settlement/CheckOutCancelForm.h"
#include "floor/settlement/CheckOutForm.h"
#include "floor/settlement/CheckOutFormStock.h"
#include "floor/settlement/FrontSaleCancelForm.h"
#include "floor/settlement/MaeukeEntryForm.h"
#include "floor/settlement/ReceiptReprintForm.h"
#include "floor/settlement/RegiMinusForm.h"
#include "floor/settlement/TicketEntryForm.h"

#include <memory>

void RegisterSettlementScreens(TMainScreenServices& screens, TDataModules& modules)
{
    // The one settlement screen serves the floor tables, the front-sale loop (pointer 128) and
    // the lounge tables alike: every caller reaches it through this entry, on a form made while
    // the floor was idle.
    screens.CheckOut = [stock = std::make_shared<TCheckOutFormStock>(modules)](QWidget* owner, int rptr) {
        return stock->ExecCheckOut(owner, rptr);
    };
    // The dialogs the settlement screen opens it creates itself; these entries serve the
    // screens of the floor below.
    screens.TicketEntry = [&modules](QWidget* owner, int rptr) {
        return TTicketEntryForm(modules, owner).ExecTicketEntry(rptr);
    };
    screens.MaeukeEntry = [&modules](QWidget* owner, int rptr, int servicePattern, const Currency& extendCharge) {
        return TMaeukeEntryForm(modules, owner).ExecMaeukeEntry(rptr, servicePattern, extendCharge);
    };
    // The receipts list holds the correction slot while this runs.
    screens.RegiMinus = [&modules](QWidget* owner, qint64 receiptNo, bool displayOnly) {
        TRegiMinusForm form(modules, owner);
        form.SetReceiptNo(receiptNo);
        if (displayOnly) form.SetDisplayOnly();
        return form.Execute();
    };
    // The receipts of the day: the keypad panel's 取消 → 再発行 and the operations menu's
    // "レシート再発行処理".
    screens.ReceiptReprint = [&modules](QWidget* owner) { return TReceiptReprintForm(modules, owner).Execute(); };
    screens.OperationScreens[omReceiptReprint] = [&screens](QWidget* owner) { screens.ReceiptReprint(owner); };
    // "全精算": the forced extension is the extension screen's, when its library registered it
    // (otherwise no table is extended); each bill is printed by a settlement screen made for it
    // alone and never shown.
    screens.BulkCheckTime = [&modules, &screens](QWidget* owner) {
        const auto printBill = [&modules, owner](int rptr) { TCheckOutForm(modules, owner).PrintCheckReceipt(rptr); };
        return TBulkCheckOutTimeForm(modules, screens.ForceExtend, printBill, owner).Execute();
    };
    // The cancel of a settlement, from the table's menu and the keypad panel's 取消 choice.
    screens.CheckOutCancel = [&modules](QWidget* owner, int rptr) {
        return TCheckOutCancelForm(modules, owner).ExecOutCancel(rptr);
    };
    // The keypad panel's 取消 → 他販売; the receipt goes to this terminal's printer, none
    // without devices.
    screens.FrontSaleCancel = [&modules](QWidget* owner) {
        std::function<void(const TFrontSaleCancelPrintout&)> print;
        if (modules.Find<TReceiptModule>() && modules.Find<TDeviceHost>())
            print = [&modules](const TFrontSaleCancelPrintout& p) {
                TReceiptModule& receipts = modules.Receipts();
                receipts.PrintReceipt(FrontSaleCancelText(p, receipts.Text(), modules.DeviceHost().PaperCutStr(0)), true);
            };
        return TFrontSaleCancelForm(modules, print, owner).Execute();
    };
}
