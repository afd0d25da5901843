/*
 * Fills the screen registries with functions that open the member dialogs. Registering opens
 * nothing: each function builds its form, and the TMemberEntry or point update it works on, when
 * it is called, and drops them when the dialog closes. The functions keep references to the
 * screens and the modules, so both must outlive the registry entries. EntryServices and
 * MemberReload supply the callbacks through which the member dialogs reach other screens and
 * modules.
 */
#include "members/MemberScreens.h"

#include "app/MainScreenServices.h"
#include "app/SocketDataModule.h"
#include "devices/CardIssueForm.h"
#include "devices/DataModules.h"
#include "devices/PointCardModule.h"
#include "floor/settlement/ReceiptReprintForm.h"
#include "members/DMPrintForm.h"
#include "members/ExtractMemberForm.h"
#include "members/MailErrorCheckForm.h"
#include "members/MemberEntryForm.h"
#include "members/PostAddressSearchForm.h"
#include "members/RaitenPointUpdateForm.h"
#include "members/SendMailForm.h"
#include "model/PointDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "reports/ReportScreens.h"

namespace {

// Built anew for each member form, so it takes the member search and the state of the card module
// as they are when the form opens.
TMemberEntryServices EntryServices(TMainScreenServices& screens, TDataModules& modules)
{
    TMemberEntryServices s;
    if (screens.MemberSearch)
        s.MemberSearch = screens.MemberSearch;
    s.SelectReceipt = [&modules](QWidget* owner, qint64& receiptNo) {
        return TReceiptReprintForm(modules, owner).SelectReceipt(receiptNo);
    };
    TPointCardModule* cards = modules.Find<TPointCardModule>();
    // IssueCard stays unset when there is no card module or point cards are off.
    if (cards && cards->PointCardEnabled())
        s.IssueCard = [&modules, cards](QWidget* owner, int memberNumber) {
            TCardIssueForm(*cards, modules.Members(), owner).ExecuteCardIssue(memberNumber);
        };
    s.GetAddress = [&modules](QWidget* owner, const QString& zip, QString& address) {
        return TPostAddressSearchForm(modules.Database(), owner).GetAddress(zip, address);
    };
    s.GetZipCode = [&modules](QWidget* owner, const QString& address, QString& zip) {
        return TPostAddressSearchForm(modules.Database(), owner).GetZipCode(address, zip);
    };
    return s;
}

// Every terminal reads the member names, classes, ages and sexes on its tables again.
std::function<void()> MemberReload(TDataModules& modules)
{
    // The modules are looked up when the function runs, and each is optional: without the room
    // module the packet is still sent, and without sockets the rooms still reload.
    return [&modules] {
        if (auto* rooms = modules.Find<TRoomInfoDataModule>())
            rooms->MemberInfoReload();
        if (auto* sockets = modules.Find<TSocketDataModule>())
            sockets->SendMemberReloadPacket();
    };
}

} // namespace

void RegisterMemberScreens(TMainScreenServices& screens, TReportScreens& reports, TDataModules& modules)
{
    // The functions below use these modules without a further check, so if one is missing none of
    // the four screens is registered, not even the mailbox check.
    if (!modules.Find<TMemberDataModule>() || !modules.Find<TPointDataModule>() || !modules.Find<TReigaiDataModule>()
        || !modules.Find<TAuthorityDataModule>())
        return;
    reports[rsMemberEntry] = [&screens, &modules](QWidget* owner) {
        // Declared before the form, which works on it by reference and so must be destroyed first.
        TMemberEntry entry(modules.Database(), modules.Members(), modules.Points(), modules.Reigai(),
                           MemberReload(modules));
        TMemberEntryForm form(entry, modules.Authority(), EntryServices(screens, modules), owner);
        form.exec();
    };
    reports[rsExtractMember] = [&screens, &modules](QWidget* owner) {
        TMemberEntry entry(modules.Database(), modules.Members(), modules.Points(), modules.Reigai(),
                           MemberReload(modules));
        TExtractMemberServices services;
        // Captures the local entry by reference, which holds because the search form that calls it
        // is declared later and runs inside this function. A member opened from the search
        // therefore works on the same entry as the search itself.
        services.OpenMember = [&](QWidget* searchForm, qint64 storeNo, qint64 memberNo) {
            TMemberEntryForm form(entry, modules.Authority(), EntryServices(screens, modules), searchForm);
            form.Execute(storeNo, memberNo);
        };
        // The rows are passed on by pointer, so the search form has to keep them until Execute
        // returns.
        services.SendMail = [&modules](QWidget* searchForm, const TQueryRows& members) {
            TSendMailForm(modules.Database(), modules.Settings(), &members, searchForm).Execute();
        };
        services.MailErrorCheck = [&modules](QWidget* searchForm) {
            TMailErrorCheckForm(modules.Database(), modules.Settings(), searchForm).ShowModalAfterCheck();
        };
        services.DMPrint = [&modules](QWidget* searchForm, const TQueryRows& members) {
            TDMPrintForm form(modules.Database(), members, searchForm);
            form.exec();
        };
        TExtractMemberForm form(modules.Database(), entry, modules.Authority(), std::move(services), owner);
        form.exec();
    };
    screens.OperationScreens[omMailReceive] = [&modules](QWidget* owner) {
        TMailErrorCheckForm(modules.Database(), modules.Settings(), owner).Execute();
    };
    screens.OperationScreens[omVisitPoint] = [&modules](QWidget* owner) {
        TRaitenPointUpdate update(modules.Database(), modules.Members(), modules.Points());
        // The card module is not among those checked at registration, so the form is given a null
        // pointer where there is none.
        TRaitenPointUpdateForm form(update, modules.Members(), modules.Find<TPointCardModule>(),
                                    modules.Points().PointUnit, owner);
        form.Execute();
    };
}
