#include "floor/settlement/SettlementScreens.h"

#include "app/MainScreenServices.h"
#include "devices/DataModules.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "floor/settlement/CheckOutForm.h"
#include "floor/settlement/FrontSaleCancelForm.h"
#include "floor/settlement/MaeukeEntryForm.h"
#include "floor/settlement/TicketEntryForm.h"

void RegisterSettlementScreens(TMainScreenServices& screens, TDataModules& modules)
{
    // The one settlement screen serves the floor tables, the front-sale loop (pointer 128) and
    // the lounge tables alike: every caller reaches it through this entry.
    screens.CheckOut = [&modules](QWidget* owner, int rptr) {
        TCheckOutForm form(modules, owner);
        return form.ExecCheckOut(rptr);
    };
    // The dialogs the settlement screen opens it creates itself; these entries serve the
    // screens of the floor below.
    screens.TicketEntry = [&modules](QWidget* owner, int rptr) {
        return TTicketEntryForm(modules, owner).ExecTicketEntry(rptr);
    };
    screens.MaeukeEntry = [&modules](QWidget* owner, int rptr, int servicePattern, const Currency& extendCharge) {
        return TMaeukeEntryForm(modules, owner).ExecMaeukeEntry(rptr, servicePattern, extendCharge);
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
