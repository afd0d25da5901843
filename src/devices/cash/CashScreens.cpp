/*
 * Fills the main screen's table of operations with functions that open the cash screens. Each
 * function builds its objects when the screen is opened: first the worker that does the booking,
 * then the form that refers to it, so the form is destroyed first. Execute runs the form until it
 * is closed, after which both go out of scope. The functions keep references to the screens and
 * modules passed in, which therefore have to outlive them.
 */
#include "devices/cash/CashScreens.h"

#include "app/forms/SelectStaffCastForm.h"

#include "app/MainScreenServices.h"
#include "app/PracticeMode.h"
#include "app/PromptService.h"
#include "devices/DataModules.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "devices/cash/CashInOutEditForm.h"
#include "devices/cash/CashMoveForm.h"
#include "devices/cash/SimeShukkinForm.h"
#include "devices/cash/UrikakeKaishuuForm.h"
#include "devices/cash/HibaraiEntryForm.h"
#include "devices/PointCardModule.h"
#include "devices/cash/TurisenInForm.h"
#include "app/SystemPresetDataModule.h"
#include "devices/PrintQueue.h"
#include "model/TenpoInfo.h"

namespace {
// Practice moves no real money: the screens that write the cash book open nothing. (The
// closing count still opens: it only checks in practice.)
bool RefusedInPractice()
{
    // True means the caller must return without opening its screen; the staff have been told why
    // by then.
    if (!PracticeMode()) return false;
    Prompt().Info(QStringLiteral("練習モードのため入出金は記録されません。"));
    return true;
}
}

void RegisterCashScreens(TMainScreenServices& screens, TDataModules& modules)
{
    TDeviceHost* host = modules.Find<TDeviceHost>();
    TReceiptModule* receipts = modules.Find<TReceiptModule>();
    // Without both, no function is set at all, not even the chooser of casts or staff further
    // down, and the entries in screens stay as they were.
    if (!host || !receipts) return;
    // Makes a new worker for each opening. The lambda is copied into the two functions that use
    // it, and the pointers to host and receipts go with it.
    const auto cash = [&modules, host, receipts] {
        return TCashInOut(modules.Database(), modules.Suitou(), modules.Reigai(), *receipts, *host);
    };
    screens.OperationScreens[omCashIn] = [&modules, cash](QWidget* owner) {
        if (RefusedInPractice()) return;
        // Must be a named object declared before the form: the form stores a reference to it.
        TCashInOut movement = cash();
        TCashInForm form(movement, modules.Terminal().DataFolder, owner);
        form.Execute();
    };
    screens.OperationScreens[omCashOut] = [&modules, cash](QWidget* owner) {
        if (RefusedInPractice()) return;
        TCashInOut movement = cash();
        // The items are read from the database at each opening, so a changed item list shows
        // without a restart.
        TCashOutForm form(movement, CashOutKinds(modules.Database()), modules.Terminal().DataFolder, owner);
        form.Execute();
    };
    screens.OperationScreens[omTurisenIn] = [&modules, host, receipts](QWidget* owner) {
        if (RefusedInPractice()) return;
        // New for each opening, so the business day and earlier deposit it remembers do not carry
        // over from the last time the screen was used.
        TChangeFund fund(modules.Database(), modules.Suitou(), modules.Reigai(), *receipts, *host);
        TTurisenInForm form(fund, owner);
        form.Execute();
    };
    // Each send tests its target at the moment it is called, so one that was not registered does
    // nothing. SalesDataAddress answers false when there is no SendUriageData, and the closing
    // then does not even ask about the transfer. The owner is captured too, as parent for the
    // sales data transfer.
    screens.OperationScreens[omSimeShukkin] = [&screens, &modules, host, receipts](QWidget* owner) {
        // The sends are looked up when the closing runs: their libraries register later.
        TClosingSends sends{
            .ReportMail = [&screens](const QString& document) { if (screens.SendEndReport) screens.SendEndReport(document); },
            .OrderBackMails = [&screens] { if (screens.SendOrderBackMails) screens.SendOrderBackMails(); },
            .WebData = [&screens](const QDate& day, int slot) { if (screens.ServerApiSendData) screens.ServerApiSendData(day, slot); },
            .WebKaikei = [&screens](const QDate& day) { if (screens.ServerApiSendKaikei) screens.ServerApiSendKaikei(day); },
            .SalesDataAddress = [&screens, &modules] { return screens.SendUriageData && modules.Settings().IsPresetSendToAddress(); },
            .SalesData = [&screens, owner](const QDate& day) { return screens.SendUriageData && screens.SendUriageData(owner, day); },
            .ReceiptQueueIdle = [receipts] { return receipts->Queue().Idle(); },
        };
        // The sends are passed by value; what they capture is references and pointers, which stay
        // valid while Execute runs.
        TClosingCount closing(modules.Database(), modules.Suitou(), *receipts, *host, modules.Tenpo().TenpoName, sends);
        TSimeShukkinForm form(closing, owner);
        form.Execute();
    };
    screens.OperationScreens[omSuitouCorrection] = [&modules](QWidget* owner) {
        if (RefusedInPractice()) return;
        // Holds references to the database and both data modules, so the cancellation and the
        // rereading in the form work on the same ones.
        TSuitouCorrection correction(modules.Database(), modules.Suitou(), modules.Reigai());
        TCashInOutEditForm form(correction, owner);
        form.Execute();
    };
    screens.OperationScreens[omUrikakeKaishuu] = [&screens, &modules, host, receipts](QWidget* owner) {
        if (RefusedInPractice()) return;
        // Built before the form, which works through it until Execute returns.
        TReceivableCollection collection(modules.Database(), modules.Members(), modules.Suitou(), *receipts, *host);
        // The search of the floor, looked up when the screen opens: the floor registers later.
        TUrikakeKaishuuForm form(collection, modules.Find<TPointCardModule>(), screens.MemberSearch, owner);
        form.Execute();
    };
    // The frame's chooser of casts or staff, unless the frame has its own.
    if (!screens.SelectStaffCast)
        screens.SelectStaffCast = [](QWidget* owner) { return TSelectStaffCastForm(owner).Execute(); };
    // One function serves both kinds of wage advance. The flag is used twice, negated for
    // TWageAdvances and then to pick the form's entry point, and the two uses must agree: casts
    // true gives false to the worker and runs Execute, casts false gives true and runs
    // StaffHibarai.
    screens.Hibarai = [&modules, host, receipts](QWidget* owner, bool casts) {
        if (RefusedInPractice()) return;
        TWageAdvances advances(modules.Database(), modules.Suitou(), *receipts, *host, !casts);
        THibaraiEntryForm form(advances, owner);
        if (casts) form.Execute();
        else form.StaffHibarai();
    };
}
