#include "external/ExternalServices.h"

#include "app/CommonProcedures.h"
#include "app/MainScreenServices.h"
#include "app/OperationLog.h"
#include "app/SocketDataModule.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "devices/DataModules.h"
#include "external/CompanionMailModule.h"
#include "external/DownloadForm.h"
#include "external/ReportMailPool.h"
#include "external/SendReportDataModule.h"
#include "external/SendUriageForm.h"
#include "external/ServerApiModule.h"
#include "members/MailAccount.h"
#include "model/MenuItemDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/TenpoInfo.h"
#include "model/UriageDataModule.h"
#include "reports/daily/DailyReportScreens.h"
#include "reports/daily/SoukatuNippouForm.h"
#include "schema/BackupForm.h"

#include <memory>

namespace {

struct TServerApi {
    TServerApiSender Sender{[](const QString& line) { OperationLog().WriteLogFile(line); }};
    std::unique_ptr<TServerApiModule> Module;
};

// The report mails' workers and the sales report; the program's end waits for the mails.
struct TReportMails {
    TReportMailPool Pool{[](const QString& line) { OperationLog().WriteLogFile(line); }};
    std::unique_ptr<TSendReportDataModule> SendReport;
};

TSendReportServices ReportServices(TDataModules& modules)
{
    TSendReportServices s;
    if (modules.Find<TUriageDataModule>())
        s.CalcChargeAllTable = [&modules] { modules.Uriage().CalcChargeAllTable(LastFloorPointer); };
    if (auto* tenpo = modules.Find<TTenpoInfo>()) s.TenpoName = [tenpo] { return tenpo->GetTenpoName(); };
    s.EndReport = [&modules] {
        TSoukatuNippouForm form(modules.Database(), SoukatuOutputs(modules));
        return form.GetNewReportDocument();
    };
    s.Account = [&modules] { return MailAccount(MailPreset, modules.Settings()); };
    return s;
}

TServerApiServices Services(TDataModules& modules)
{
    TServerApiServices s;
    if (auto* rooms = modules.Find<TRoomInfoDataModule>(); rooms && modules.Find<TUriageDataModule>())
        s.Live = [rooms, &modules] {
            TServerApiLive live;
            TUriageDataModule& uriage = modules.Uriage();
            uriage.CalcChargeAllTable(LastFloorPointer);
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
    const TBackupLocations locations = TBackupForm::CurrentBackupLocations();
    TSalesTransferServices s;
    s.DataFolder = locations.DataFolder;
    s.Backup = [locations](QString& file, QString& error) {
        TBackupService service(locations);
        const bool ok = service.Backup(btSend);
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

void RegisterExternalServices(TMainScreenServices& screens, TDataModules& modules)
{
    auto api = std::make_shared<TServerApi>();
    api->Module = std::make_unique<TServerApiModule>(modules.Database(), api->Sender, Services(modules));
    TServerApiModule* module = api->Module.get();
    auto mails = std::make_shared<TReportMails>();
    mails->SendReport = std::make_unique<TSendReportDataModule>(modules.Database(), mails->Pool, ReportServices(modules));
    TSendReportDataModule* report = mails->SendReport.get();
    // The web reporting and the sales report mail share the minute tick.
    screens.ScheduledSends = [api, module, mails, report, before = screens.ScheduledSends](const QTime& from, const QTime& to) {
        if (before) before(from, to);
        module->CheckSendTime(from, to);
        report->CheckSendTime(from, to);
    };
    screens.SendReportTest = [mails, report] { report->SendReport(smTest); };
    screens.SendEndReport = [mails, report](const QString& document) { report->SendReport(smEnd, document); };
    const auto account = [&modules] { return MailAccount(MailPreset, modules.Settings()); };
    screens.SendOrderBackMails = [mails, &modules, account] {
        const TWaitCursor busy;
        TCompanionMailModule(modules.Database(), mails->Pool, account).SendOrderBackReport(0);
    };
    screens.SendOrderBackReport = [mails, &modules, account](QWidget*, int companionCode) {
        TCompanionMailModule(modules.Database(), mails->Pool, account).SendOrderBackReport(companionCode);
    };
    screens.ServerApiSendData = [api, module](const QDate& day, int slot) { module->SendData(day, slot); };
    screens.ServerApiSendKaikei = [api, module](const QDate& day) { module->SendKaikei(day); };
    screens.ServerApiSetTimeZone = [api, module] { module->SetTimeZone(); };
    screens.ServerApiSetSuitouOutKind = [api, module] { module->SetSuitouOutKind(); };
    screens.SetKintai = [api, module](const QDate& day, int code) { module->SetKintai(day, code); };
    screens.DelKintai = [api, module](const QDate& day, int code) { module->DelKintai(day, code); };
    screens.SendUriageData = [&modules](QWidget* owner, const QDate& day) {
        TSendUriageForm form(modules.Database(), TransferServices(modules), owner);
        return form.DoSend(day);
    };
    screens.OperationScreens[omSendUriageData] = [&modules](QWidget* owner) {
        TSendUriageForm form(modules.Database(), TransferServices(modules), owner);
        form.Execute();
    };
    screens.DownloadProgram = [&modules](QWidget* owner, int protocol) {
        TDownloadForm form(DownloadSettings(modules.Terminal().LocalSettingsFileName), owner);
        return form.Execute(TDownloadProtocol(protocol));
    };
}
