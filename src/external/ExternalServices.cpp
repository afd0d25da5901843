#include "external/ExternalServices.h"

#include "app/MainScreenServices.h"
#include "app/OperationLog.h"
#include "app/SystemPresetDataModule.h"
#include "devices/DataModules.h"
#include "external/DownloadForm.h"
#include "external/ServerApiModule.h"
#include "model/MenuItemDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/TenpoInfo.h"
#include "model/UriageDataModule.h"

#include <memory>

namespace {

struct TServerApi {
    TServerApiSender Sender{[](const QString& line) { OperationLog().WriteLogFile(line); }};
    std::unique_ptr<TServerApiModule> Module;
};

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

} // namespace

void RegisterExternalServices(TMainScreenServices& screens, TDataModules& modules)
{
    auto api = std::make_shared<TServerApi>();
    api->Module = std::make_unique<TServerApiModule>(modules.Database(), api->Sender, Services(modules));
    TServerApiModule* module = api->Module.get();
    // The report mails share the minute tick.
    screens.ScheduledSends = [api, module, before = screens.ScheduledSends](const QTime& from, const QTime& to) {
        if (before) before(from, to);
        module->CheckSendTime(from, to);
    };
    screens.ServerApiSendData = [api, module](const QDate& day, int slot) { module->SendData(day, slot); };
    screens.ServerApiSendKaikei = [api, module](const QDate& day) { module->SendKaikei(day); };
    screens.ServerApiSetTimeZone = [api, module] { module->SetTimeZone(); };
    screens.ServerApiSetSuitouOutKind = [api, module] { module->SetSuitouOutKind(); };
    screens.SetKintai = [api, module](const QDate& day, int code) { module->SetKintai(day, code); };
    screens.DelKintai = [api, module](const QDate& day, int code) { module->DelKintai(day, code); };
    screens.DownloadProgram = [&modules](QWidget* owner, int protocol) {
        TDownloadForm form(DownloadSettings(modules.Terminal().LocalSettingsFileName), owner);
        return form.Execute(TDownloadProtocol(protocol));
    };
}
