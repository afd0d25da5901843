/*
 * Creates the senders for web posts, report mails and sales data and connects them to the main
 * screen's service callbacks. RegisterExternalServices builds one shared TExternalTransfers, sends
 * what earlier runs left pending, and then fills the callbacks. The callbacks that use the senders
 * hold the shared pointer, so the senders live as long as one of those callbacks does. The helper
 * functions before it adapt the data modules to the small service structs the senders expect; most
 * of these read their values when called, so the modules must outlive the callbacks.
 */
#include "external/ExternalServices.h"

#include "app/CommonProcedures.h"
#include "app/MailAccount.h"
#include "app/MainScreenServices.h"
#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "app/SocketDataModule.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "devices/DataModules.h"
#include "external/CompanionMailModule.h"
#include "external/DownloadForm.h"
#include "external/PendingSends.h"
#include "external/ReportMailSender.h"
#include "external/SendReportDataModule.h"
#include "external/SendUriageForm.h"
#include "external/ServerApiModule.h"
#include "model/MenuItemDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/TenpoInfo.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "reports/ReportForm.h"
#include "reports/ReportOutput.h"
#include "reports/daily/DailyReportScreens.h"
#include "reports/daily/SoukatuNippou.h"
#include "schema/BackupForm.h"

#include <QSysInfo>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

void WriteLog(const QString& line) { OperationLog().WriteLogFile(line); }

// The transfers of the program's life: the web posts, the report mails and the closing's sales
// data kept from before, each kind on its own worker. Their end begins for all of them at once,
// so the program's end waits a few seconds in all; what they have not delivered stays among the
// pending sends for the next start.
struct TExternalTransfers {
    // Pending is declared first because the other members are built on it: members are constructed
    // in declaration order and destroyed in reverse, so it is there before the senders and goes
    // after them. Api and SendReport come last, as they use Mails and Web.
    TExternalTransfers(TDataModules& modules, std::function<TMailAccount()> account, TSalesTransferServices transfer)
        : Pending(modules.Database(), QSysInfo::machineHostName()),
          Web(Pending, [] { return MailPreset.ServerApiUrl; }, WriteLog),
          Mails(Pending, std::move(account), WriteLog),
          SalesData(modules.Database(), [&] {
              // The pointer to the pending sends can be filled in only here, where Pending already
              // exists; the services are then moved into the transfer.
              transfer.Pending = &Pending;
              return std::move(transfer);
          }())
    {
    }
    ~TExternalTransfers()
    {
        // Stopping comes before the members are destroyed, so the senders are told to end while
        // Pending and the objects using them are still there.
        Web.Stop();
        Mails.Stop();
        SalesData.Stop();
    }
    TPendingSends Pending;
    TServerApiSender Web;
    TReportMailSender Mails;
    TSalesDataTransfer SalesData;
    std::unique_ptr<TServerApiModule> Api;
    std::unique_ptr<TSendReportDataModule> SendReport;
};

TSendReportServices ReportServices(TDataModules& modules)
{
    // A service whose module is not found stays an empty function, so the receiver has to test it
    // before the call.
    TSendReportServices s;
    if (modules.Find<TUriageDataModule>())
        s.CalcChargeAllTable = [&modules] { modules.Uriage().CalcChargeAllTable(LastFloorPointer); };
    if (auto* tenpo = modules.Find<TTenpoInfo>()) s.TenpoName = [tenpo] { return tenpo->GetTenpoName(); };
    // The report options, the business date and the receipt width are read when the report is
    // made, not at registration.
    s.EndReport = [&modules] {
        return SoukatuMailDocument(modules.Database(), SummaryCastPayOmitDaily(modules), SummaryBumon(modules),
                                   GetBusinessDate(TClock::Now()), ReportSinks(modules).ReceiptChars);
    };
    return s;
}

TServerApiServices Services(TDataModules& modules)
{
    TServerApiServices s;
    if (auto* rooms = modules.Find<TRoomInfoDataModule>(); rooms && modules.Find<TUriageDataModule>())
        s.Live = [rooms, &modules] {
            TServerApiLive live;
            TUriageDataModule& uriage = modules.Uriage();
            // The charges are calculated for the tables first, because the billed amounts are
            // added up below from that state.
            uriage.CalcChargeAllTable(LastFloorPointer);
            // LastFloorPointer is itself a valid index, hence the inclusive bound. Tables in a
            // condition other than rcStaying add neither guests nor bills.
            for (int rptr = 0; rptr <= LastFloorPointer; ++rptr) {
                if (rooms->GetRoomCondition(rptr) != rcStaying) continue;
                ++live.Tables;
                live.Guests += rooms->GetLateInEarlyOutList(rptr).CurrentPerson(QDateTime());
                live.OpenBills += uriage.BilledAmount(rptr);
            }
            return live;
        };
    if (auto* tenpo = modules.Find<TTenpoInfo>()) s.TenpoName = [tenpo] { return tenpo->GetTenpoName(); };
    if (auto* menu = modules.Find<TMenuItemDataModule>()) {
        s.CompanionName = [menu](int code) { return menu->GetCompanionName(code); };
        s.CompanionRank = [menu](int code) { return menu->GetCompanionRank(code); };
    }
    if (auto* settings = modules.Find<TSystemPresetDataModule>())
        s.FractionOmitDaily = [settings] { return settings->GetSharePresetBoolean(spWorkTimeFractionOmitDaily, false); };
    return s;
}

// The transfer's backup goes through the services while the program stays attached.
TSalesTransferServices TransferServices(TDataModules& modules)
{
    TSalesTransferServices s;
    // The folder is copied now, while the account and the settings below are fetched at each call.
    s.DataFolder = modules.Terminal().DataFolder;
    // The database's name and the folders as the program holds them when the backup runs.
    s.Backup = [](QString& file, QString& error) {
        TBackupService service(TBackupForm::CurrentBackupLocations());
        const bool ok = service.Backup(btSend);
        // File name and error text are handed back whether or not the backup succeeded; the return
        // value tells which one matters.
        file = service.LastBackupFileName();
        error = service.ErrorText();
        return ok;
    };
    s.Account = [&modules] { return MailAccount(MailPreset, modules.Settings()); };
    s.SaveLastSendTime = [&modules](const QDateTime& at) { modules.Settings().SetSharePreset(spLastSendTime, at); };
    s.AfterRecord = [&modules] {
        if (auto* sockets = modules.Find<TSocketDataModule>()) sockets->SendFileEdit(scSystemPreset);
    };
    return s;
}

} // namespace

void RegisterExternalServices(TMainScreenServices& screens, TDataModules& modules,
                              const std::function<void(const QString& className)>& creating)
{
    // Tells the caller the class name just before the object is made; an empty function is allowed
    // and skips this.
    const auto made = [&creating](const char* className) {
        if (creating) creating(QString::fromLatin1(className));
    };
    const auto account = [&modules] { return MailAccount(MailPreset, modules.Settings()); };
    // SendReport and Api are added after this, since they take references to the Mails and Web
    // members of the finished object.
    auto transfers = std::make_shared<TExternalTransfers>(modules, account, TransferServices(modules));
    made("TSendReportDataModule");
    transfers->SendReport = std::make_unique<TSendReportDataModule>(modules.Database(), transfers->Mails, ReportServices(modules));
    made("TServerApiModule");
    transfers->Api = std::make_unique<TServerApiModule>(modules.Database(), transfers->Web, Services(modules));
    // A plain pointer for the calls below; the callbacks capture it together with the shared
    // pointer, which keeps its target alive.
    TExternalTransfers* t = transfers.get();
    // What an earlier run could not deliver goes out now; the kept mails of both kinds are read
    // in one statement.
    t->Web.SendPending();
    std::vector<TPendingMail> mails;
    // A failed read is logged and leaves the list empty, so the program still starts and the
    // callbacks below are still set.
    try {
        mails = t->Pending.Mails();
    } catch (const EDatabaseError& e) {
        WriteLog(u"未送信メールの読み込みに失敗 "_s + e.Message());
    }
    // The list is passed on unmoved because the sales data transfer needs the same mails next.
    t->Mails.SendPending(mails, [](const TReportMailOutcome& o) {
        if (o.Failed > 0)
            Prompt().Error(u"前回送信できなかったメールを送信できませんでした（%1通）\r"_s.arg(o.Failed) + o.Reason
                           + u"\r次の送信時刻か次回の起動時に送信し直します"_s);
    });
    t->SalesData.SendPending(mails);
    // The web reporting and the sales report mail share the minute tick.
    screens.ScheduledSends = [transfers, t, before = screens.ScheduledSends](const QTime& from, const QTime& to) {
        // The handler set earlier was copied into the capture before the assignment replaced it;
        // it runs first, and without this call its sends would stop.
        if (before) before(from, to);
        t->Api->CheckSendTime(from, to);
        t->SendReport->CheckSendTime(from, to);
    };
    screens.SendReportTest = [transfers, t] { t->SendReport->SendReport(smTest); };
    screens.SendEndReport = [transfers, t](const QString& document) { t->SendReport->SendReport(smEnd, document); };
    screens.SendOrderBackMails = [transfers, t, &modules] {
        // The texts for the casts are made on this thread before the call returns, so the wait
        // cursor covers that work and not the sending.
        const TWaitCursor busy;
        // A new module for each run reads the items afresh, so changes to the menu or the back
        // values since the last run are taken up.
        TCompanionMailModule(modules.Database(), t->Mails).SendOrderBackReport(0);
    };
    screens.SendOrderBackReport = [transfers, t, &modules](QWidget*, int companionCode) {
        TCompanionMailModule(modules.Database(), t->Mails).SendOrderBackReport(companionCode);
    };
    screens.ServerApiSendData = [transfers, t](const QDate& day, int slot) { t->Api->SendData(day, slot); };
    screens.ServerApiSendKaikei = [transfers, t](const QDate& day) { t->Api->SendKaikei(day); };
    screens.ServerApiSetTimeZone = [transfers, t] { t->Api->SetTimeZone(); };
    screens.ServerApiSetSuitouOutKind = [transfers, t] { t->Api->SetSuitouOutKind(); };
    screens.SetKintai = [transfers, t](const QDate& day, int code) { t->Api->SetKintai(day, code); };
    screens.DelKintai = [transfers, t](const QDate& day, int code) { t->Api->DelKintai(day, code); };
    // The closing's transfer is kept until the server took it; the menu's is sent again by hand.
    screens.SendUriageData = [transfers, t, &modules](QWidget* owner, const QDate& day) {
        // Built anew for each closing. The services are made without the pending sends, and
        // setting them here is what lets this transfer be kept.
        TSalesTransferServices services = TransferServices(modules);
        services.Pending = &t->Pending;
        TSendUriageForm form(modules.Database(), services, owner);
        return form.DoSend(day);
    };
    screens.OperationScreens[omSendUriageData] = [&modules](QWidget* owner) {
        // Pending is left unset here, which is the difference from the closing's transfer above.
        TSendUriageForm form(modules.Database(), TransferServices(modules), owner);
        form.Execute();
    };
    screens.DownloadProgram = [&modules](QWidget* owner, int protocol) {
        // The local settings file is read at each call, so a changed server or account applies to
        // the next download without a restart.
        TDownloadForm form(DownloadSettings(modules.Terminal().LocalSettingsFileName), owner);
        // The number is cast unchecked to the enum, so callers must pass 0 for active FTP, 1 for
        // passive FTP or 2 for HTTPS. The result is 1 when the new program is in place and 2
        // otherwise.
        return form.Execute(TDownloadProtocol(protocol));
    };
}
