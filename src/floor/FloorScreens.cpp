/*
 * Fills the main screen's registry with functions that open the floor dialogs, so a caller needs
 * only the registry and an owner window. Most dialogs are built on the stack at each call, and so
 * carry nothing over from one opening to the next. The helpers above the registration supply what
 * the dialogs cannot reach themselves: printers for this terminal and the questions asked during
 * order entry. Device modules are optional, and a missing one shows up as an empty function or a
 * null pointer. The module set and the registry are captured by reference and must outlive the
 * registered functions.
 */
#include "floor/FloorScreens.h"

#include "app/MainScreenServices.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "devices/DataModules.h"
#include "devices/DeviceHost.h"
#include "devices/OrderReceiptModule.h"
#include "devices/PointCardModule.h"
#include "devices/ReceiptModule.h"
#include "floor/ActionPanelForm.h"
#include "floor/ChangeChargeRankForm.h"
#include "floor/CheckChargeSetForm.h"
#include "floor/CheckInAdvanceForm.h"
#include "floor/CheckInCancelForm.h"
#include "floor/CheckInForm.h"
#include "floor/CheckInForm2.h"
#include "floor/CheckInSlip.h"
#include "floor/CheckInTimeModifyForm.h"
#include "floor/DivideOrderBackForm.h"
#include "floor/EarlyOutForm.h"
#include "floor/EditOrderBackForm.h"
#include "floor/ExtendEntry.h"
#include "floor/ExtendEntryForm.h"
#include "floor/ExtendPatternPresetForm.h"
#include "floor/ExtendTimeForm.h"
#include "floor/FrontSaleForm.h"
#include "floor/HourlyBillingStartTimeForm.h"
#include "floor/LoungeInForm.h"
#include "floor/MemberNoModifyForm.h"
#include "floor/MemberSearchForm.h"
#include "floor/ModifyRoomInfoForm.h"
#include "floor/OperatingStatusForm2.h"
#include "floor/OrderCommentEntryForm.h"
#include "floor/OrderEntryForm.h"
#include "floor/OrderEntryForm2.h"
#include "floor/PrintOrderPaperForm.h"
#include "floor/ReserveCancelForm.h"
#include "floor/ReserveEntryForm.h"
#include "floor/RoomForm.h"
#include "floor/SelectActionForm.h"
#include "floor/SelectCompanionForm.h"
#include "model/MenuItemDataModule.h"
#include "model/RoomPresetDataModule.h"

#include <QApplication>

namespace {
// The check-in slip goes to this terminal's receipt queue; a terminal without devices prints none.
std::function<void(const TCheckInSlip&)> CheckInSlipPrinter(TDataModules& modules)
{
    // Both modules are needed, the receipt module for the text and the queue, the device host for
    // the stamp and the paper cut. An empty function tells the form that there is no printer. With
    // both present, the modules are fetched again for each slip, so no pointer to them is held.
    if (!modules.Find<TReceiptModule>() || !modules.Find<TDeviceHost>()) return {};
    return [&modules](const TCheckInSlip& slip) {
        TDeviceHost& host = modules.DeviceHost();
        TReceiptModule& receipts = modules.Receipts();
        receipts.PrintReceipt(CheckInSlipText(slip, receipts.Text(), host.GetStamp(), host.PaperCutStr(0)), true);
    };
}

// The order slips of this terminal's pending lines; a terminal without devices prints none.
std::function<void(int)> OrderSlipPrinter(TDataModules& modules)
{
    // Only the presence is tested here; the slips themselves are printed from the table pointer
    // alone, when the returned function is called.
    if (!modules.Find<TOrderReceiptModule>()) return {};
    return [&modules](int rptr) { modules.OrderSlips().PrintOrderReceipt(rptr); };
}

// The order slips of a committed order, of its lines as the commit read them.
TOrderSlipPrint OrderEntrySlipPrinter(TDataModules& modules)
{
    // Unlike OrderSlipPrinter, the groups are passed in by the caller, so the slips show the lines
    // of that commit and not whatever is pending when they print.
    if (!modules.Find<TOrderReceiptModule>()) return {};
    return [&modules](int rptr, const std::vector<TOrderGroup>& groups) {
        modules.OrderSlips().PrintOrderReceipt(rptr, groups);
    };
}

// The check-in cancel printout on this terminal's receipt printer (journaled); a terminal
// without devices prints none.
std::function<void(const TCheckInCancelPrintout&)> CheckInCancelPrinter(TDataModules& modules)
{
    // Needs the same two modules as the check-in slip: the text comes from one and the paper cut
    // from the other.
    if (!modules.Find<TReceiptModule>() || !modules.Find<TDeviceHost>()) return {};
    return [&modules](const TCheckInCancelPrintout& printout) {
        TReceiptModule& receipts = modules.Receipts();
        receipts.PrintReceipt(CheckInCancelText(printout, receipts.Text(), modules.DeviceHost().PaperCutStr(0)), true);
    };
}

// The dialogs a line of order entry asks, each in front of the order screen.
TOrderEntryDialogs OrderEntryDialogs(TDataModules& modules, QWidget* owner)
{
    // Evaluated each time a dialog opens, not once here. The order screen does not exist yet when
    // this set is built, and by the time a question is asked it is normally the active modal
    // window, which makes it the parent. With no modal window open, owner takes its place.
    const auto parent = [owner] { return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : owner; };
    TOrderEntryDialogs d;
    // The dialog's result is dropped, so the caller learns of a choice only through code and rank.
    d.PickCast = [&modules, parent](int menuCode, int& code, int& rank, const QDate& date) {
        TSelectCompanionForm picker(modules.Menu(), modules.Rooms(), parent());
        picker.Execute(menuCode, code, rank, date);
    };
    d.PickCasts = [&modules, parent](int menuCode, int quantity, const QString& itemName, int& code, int& rank,
                                     std::vector<TCastChoice>& casts, const QDate& date) {
        TSelectCompanionForm picker(modules.Menu(), modules.Rooms(), parent());
        const int result = picker.Execute(menuCode, quantity, itemName, code, rank, date);
        // Several casts can be chosen only under this result. The selected ones are then appended
        // to casts, which is not cleared first, so the caller should pass an empty list. Under
        // other results casts stays as it was.
        if (result == TSelectCompanionForm::mrMultiSelect)
            for (const auto& cast : picker.GetCompanionList())
                if (cast->Selected) casts.push_back({cast->Code, cast->RankNo});
        return result;
    };
    // The result is dropped here too; the time comes back through start.
    d.StartTime = [parent](QTime& start) { THourlyBillingStartTimeForm(parent()).Execute(start); };
    d.Comment = [parent](const QString& itemName, Currency price, QString& comment) {
        TOrderCommentEntryForm form(parent());
        const int result = form.Execute(itemName, price);
        // The caller's comment is overwritten only on mrOk, so leaving the dialog keeps the
        // earlier text.
        if (result == mrOk) comment = form.Comment();
        return result;
    };
    d.AssignGuest = [&modules, parent](int rptr, int& guestIndex) {
        TSetIndexList assigned;
        // In this mode only the result 1 counts as an assignment. The guest is then taken from the
        // first entry whose serial is SetIndexMarker. If the form was left, or no entry carries
        // the marker, guestIndex is untouched and the caller gets mrCancel.
        if (TEarlyOutForm(modules, parent()).Execute(rptr, eoAssign, &assigned) != 1) return int(mrCancel);
        for (const TSetIndexEntry& entry : assigned)
            if (entry.Serial == SetIndexMarker) {
                guestIndex = entry.GuestIndex;
                return int(mrOk);
            }
        return int(mrCancel);
    };
    d.DivideOrderBack = [&modules, parent](const TMyMenuItem& item, Currency price, int quantity, qint64 serialNo,
                                           int rptr) {
        // The form is given the database and this terminal's client number instead of the whole
        // module set.
        return TDivideOrderBackForm(modules.Database(), modules.Settings().GetClientNo(), parent())
            .Execute(item, price, quantity, serialNo, rptr);
    };
    return d;
}
} // namespace

// Assigns the functions without opening a screen. Some of them call other registry entries; these
// are looked up at the time of the call, so the order of the assignments does not matter.
void RegisterFloorScreens(TMainScreenServices& screens, TDataModules& modules)
{
    // Each screen takes the modules it uses from the set (docs/architecture.md, "How to add a
    // screen"); the screens it opens in turn come from the registry.
    screens.MemberSearch = [&modules](QWidget* owner, int& mno) {
        return TMemberSearchForm(modules.Members(), owner).ExecuteMemberSearch(mno);
    };
    screens.SelectAction = [&modules](QWidget* owner, int rptr, QWidget* tile) {
        // The terminal mode is read when the menu opens, not at registration.
        TSelectActionForm menu(modules.Rooms(), modules.Uriage(), modules.RoomPresets(), modules.Database(),
                               modules.Terminal().TerminalMode, owner);
        // The tile arrives as a plain QWidget; qobject_cast turns it into null when it is not a
        // TRoomForm or when none was given.
        menu.Execute(rptr, qobject_cast<TRoomForm*>(tile));
    };
    screens.ActionPanel = [&modules](QWidget* owner, TEntryStatus status) {
        TActionPanelForm panel(modules.Rooms(), modules.RoomPresets(), modules.Database(),
                               modules.Terminal().TerminalMode, owner);
        panel.DoSubAction(status);
    };
    screens.CheckIn = [&modules](QWidget* owner, int rptr) {
        // Find gives null on a terminal without a point card module, and the form receives that
        // pointer as it is.
        TCheckInForm form(modules, CheckInSlipPrinter(modules), modules.Find<TPointCardModule>(), owner);
        // This form works with room numbers, so the table pointer is converted first. The option
        // then decides between the two entry points, and is read at each opening.
        const int roomNo = modules.RoomPresets().GetRoomNumber(rptr);
        return LocalPreset.OptionFlag[loSkipCheckinRoomSelect] ? form.Execute3(roomNo) : form.Execute(roomNo);
    };
    screens.CheckInAdvance = [&modules](QWidget* owner, int rptr, int servicePattern, Currency& totalCharge,
                                        Currency& cardFee, int& seisanClass) {
        return TCheckInAdvanceForm(modules, owner).Execute(rptr, servicePattern, totalCharge, cardFee, seisanClass);
    };
    screens.LoungeIn = [&modules](QWidget* owner, int rptr) {
        return TLoungeInForm(modules, modules.Find<TPointCardModule>(), owner).ExecLoungeIn(rptr);
    };
    screens.CheckInSelect = [&modules](QWidget* owner, int& rptr) {
        TCheckInForm form(modules, CheckInSlipPrinter(modules), modules.Find<TPointCardModule>(), owner);
        // Here rptr goes in by reference and without conversion to a room number, unlike in
        // CheckIn.
        return form.Execute2(rptr);
    };
    screens.OrderEntry = [&modules, &screens](QWidget* owner, int rptr) {
        // The front sale is entered on the touch screen whatever the option.
        if (LocalPreset.OptionFlag[loOrderEntry2] && rptr != FrontPointer) {
            // Stays empty when no ticket entry is registered, which is checked each time the order
            // screen opens. The registry entry itself is called through screens, with the window
            // parent chosen at that moment just as in OrderEntryDialogs.
            std::function<int(int)> tickets;
            if (screens.TicketEntry) tickets = [&screens, owner](int r) {
                return screens.TicketEntry(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : owner, r);
            };
            TOrderEntryForm2 form(modules, OrderEntryDialogs(modules, owner), OrderEntrySlipPrinter(modules),
                                  tickets, owner);
            return form.ExecOrderEntry(rptr);
        }
        // Reached for the front sale and whenever the option is off. Both order screens get the
        // same dialogs and slip printing; only the other one takes ticket entry.
        TOrderEntryForm form(modules, OrderEntryDialogs(modules, owner), OrderEntrySlipPrinter(modules), owner);
        return form.ExecOrderEntry(rptr);
    };
    // The operations menu's "オーダー用紙印刷".
    screens.OperationScreens[omOrderPaper] = [&modules](QWidget* owner) {
        // On a terminal without both device modules the printer keeps its default members, and the
        // form still opens.
        TOrderPaperPrinter printer;
        if (modules.Find<TReceiptModule>() && modules.Find<TDeviceHost>()) {
            printer.Separator = modules.Receipts().ReceiptSeparator();
            printer.PaperCut = modules.DeviceHost().PaperCutStr(0);
            printer.Print = [&modules](const QString& text) { modules.Receipts().PrintReceipt(text, false); };
        }
        // The sheet count is read before the form opens and written back after it closes, however
        // it was closed, so the next opening starts from the last number entered.
        TPrintOrderPaperForm form(printer, DataBaseModule().OrderPaperCount(), owner);
        form.exec();
        DataBaseModule().SetOrderPaperCount(form.Sheets());
    };
    screens.EarlyOut = [&modules](QWidget* owner, int rptr, int mode) {
        // No list is passed, unlike in the order entry's guest assignment, and the result is not
        // handed on.
        TEarlyOutForm(modules, owner).Execute(rptr, mode, nullptr);
    };
    screens.EditOrderBack = [&modules](QWidget* owner, qint64 receiptNo) {
        return TEditOrderBackForm(modules.Database(), modules.Reigai(), owner).Execute(receiptNo);
    };
    screens.LateIn = [&modules](QWidget* owner, int rptr, int persons, int memberNumber, int& newPersons,
                                int& stayMinutes, Currency& totalCharge, TLateInEarlyOutList& guests, QString& logLine) {
        TCheckInForm2 detail(modules, owner);
        const int result =
            detail.LateInExecute(rptr, persons, memberNumber, newPersons, stayMinutes, totalCharge, guests);
        // The log line is fetched only after mrOk; otherwise the caller's logLine stays unchanged.
        // It must be read before detail goes out of scope.
        if (result == mrOk) logLine = detail.LogLine();
        return result;
    };
    screens.ReserveEntry = [&modules](QWidget* owner) { TReserveEntryForm(modules, owner).exec(); };
    screens.ReserveCancel = [&modules](QWidget* owner) { TReserveCancelForm(modules, owner).exec(); };
    screens.CastStatusBoard = [&modules](QWidget* owner) { TOperatingStatusForm2(modules.Rooms(), owner).exec(); };
    screens.ExtendTime = [&modules](QWidget* owner, int rptr) {
        // ApplyTimeChange closes the dialog with mrOk after a change and with mrCancel when the
        // stay was left alone; a failed opening gives mrCancel too.
        return TExtendTimeForm(modules.Rooms(), modules.Reserve(), owner).ExecExtend(rptr);
    };
    screens.CheckChargeSet = [&modules](QWidget* owner, int rptr) {
        return TCheckChargeSetForm(modules.Database(), modules.Rooms(), modules.Charges(), owner).Execute(rptr);
    };
    screens.CancelCheckIn = [&modules](QWidget* owner, int rptr) {
        // The form takes two printers, one for the cancel printout and one for order slips. Either
        // may be empty independently, because they depend on different modules.
        TCheckInCancelForm(modules, CheckInCancelPrinter(modules), OrderSlipPrinter(modules), owner)
            .ExecInCancel(rptr, false);
    };
    screens.ChangeInTime = [&modules](QWidget* owner, int rptr, const QDateTime& checkIn) {
        TCheckInTimeModifyForm(modules, owner).ExecInTimeModify(rptr, checkIn);
    };
    screens.ChangeMember = [&modules](QWidget* owner, int rptr, int memberNumber) {
        TMemberNoModifyForm(modules, owner).ExecMemberNoModify(rptr, memberNumber);
    };
    screens.ModifyRoomInfo = [&modules](QWidget* owner, int rptr) {
        return TModifyRoomInfoForm(modules, owner).ExecModify(rptr);
    };
    screens.Extend = [&modules](QWidget* owner, int rptr) { TExtendEntryForm(modules, owner).Execute(rptr, false); };
    // Has no owner window. The registry is passed along with the modules, so the extension can
    // reach other screens through it.
    screens.ForceExtend = [&modules, &screens](int rptr) { return ForceExtension(modules, screens, rptr); };
    screens.ExtendPatternPresetForm = [&modules](QWidget* owner) { TExtendPatternPresetForm(modules, owner).exec(); };
    screens.ChangeChargeRank = [&modules](QWidget* owner, int rptr) { TChangeChargeRankForm(modules, owner).Execute(rptr); };
    // The front sale: its screen, then the sale loop on the pseudo table while this terminal
    // holds it; a sale whose order entry was left gives the card back.
    screens.FrontSale = [&modules, &screens](QWidget* owner) {
        TFrontSaleForm form(modules, modules.Find<TPointCardModule>(), TFrontSaleForm::Modal, owner);
        const int result = form.Execute();
        // The test order matters. The sale loop runs only after the form ended with mrOk, and the
        // card is reset only if that loop then ends otherwise and a reset is registered. A form
        // that was left skips both. The caller gets the form's result even when the loop was left.
        if (result == mrOk && form.RunSaleLoop(owner) != mrOk && screens.PointCardReset) screens.PointCardReset();
        return result;
    };
    // Without a card module the entry is not set here, which is why the front sale tests it before
    // the call. The lambda keeps the module's pointer, so the module must live as long as the
    // registry can call it.
    if (TPointCardModule* cards = modules.Find<TPointCardModule>())
        screens.PointCardReset = [cards] { cards->PointCardReset(); };
}
