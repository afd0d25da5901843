#include "devices/DataModules.h"

#include "app/AuthorityDataModule.h"
#include "app/OperationLog.h"
#include "app/PublishedModule.h"
#include "app/ReigaiDataModule.h"
#include "app/SocketDataModule.h"
#include "app/SystemPresetDataModule.h"
#include "app/Version.h"
#include "devices/CustomerDisplayModule.h"
#include "devices/OrderReceiptModule.h"
#include "devices/PointCardModule.h"
#include "devices/ReceiptModule.h"
#include "devices/DeviceHost.h"
#include "devices/FingerPrintModule.h"
#include "devices/SuitouDataModule.h"
#include "devices/TerminalNotices.h"
#include "devices/VeinPatternForm.h"
#include "model/CalendarPreset.h"
#include "model/ChargePresetDataModule.h"
#include "model/DIODataModule.h"
#include "model/KadouDataModule.h"
#include "model/KinkenDataModule.h"
#include "model/MemberDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/PointDataModule.h"
#include "model/ReserveDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/SalesRecordDataModule.h"
#include "model/StockControlDataModule.h"
#include "model/TaxDataModule.h"
#include "model/TenpoInfo.h"
#include "model/TicketDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/devices/FingerPrintReader.h"
#include "platform/devices/VeinReader.h"
#include "platform/devices/CardReaderWriter.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The published set, whose modules the older accessors hand out.
const TDataModules* PublishedSet = nullptr;

// The reader the devices file names; one no back end knows is logged, and the terminal goes
// without it.
template <class Make>
auto OpenReader(const QString& logName, Make make) -> decltype(make())
{
    try {
        return make();
    } catch (const std::invalid_argument& e) {
        OperationLog().WriteLogFile(logName + u' ' + QString::fromUtf8(e.what()));
        return nullptr;
    }
}

} // namespace

TDataModules::TDataModules(TDatabase& database, TDataModulesSettings settings)
    : FDatabase(database), FSettings(std::move(settings))
{
    if (!FSettings.Published) return;
    if (PublishedSet) throw std::logic_error("a published set of data modules exists already");
    PublishedSet = this;
}

TDataModules::~TDataModules()
{
    while (!FCreated.empty()) {
        const std::function<void()> release = std::move(FCreated.back().Release);
        FCreated.pop_back();
        release();
    }
    if (PublishedSet == this) PublishedSet = nullptr;
}

void TDataModules::Missing(const char* className)
{
    throw std::runtime_error(std::string(className) + " does not exist");
}

template <class T>
T& TDataModules::Keep(std::unique_ptr<T> module)
{
    std::unique_ptr<T>& slot = std::get<std::unique_ptr<T>>(FModules);
    if (slot) throw std::logic_error("a data module was created twice");
    slot = std::move(module);
    T& created = *slot;
    // Published once complete, withdrawn before it goes.
    const bool published = PublishedSet == this;
    if (published) TPublished<T>::FModule = &created;
    FCreated.push_back({&created, [this, published] {
                            if (published) TPublished<T>::FModule = nullptr;
                            std::get<std::unique_ptr<T>>(FModules).reset();
                        }});
    return created;
}

template <class T, class Make>
TDataModuleStep TDataModules::Step(const char* className, Make make)
{
    return {QString::fromLatin1(className), [this, make] { return static_cast<void*>(&Keep<T>(make())); }};
}

void TDataModules::Release(const void* module)
{
    for (auto created = FCreated.begin(); created != FCreated.end(); ++created) {
        if (created->Module != module) continue;
        const std::function<void()> release = std::move(created->Release);
        FCreated.erase(created);
        release();
        return;
    }
}

int TDataModules::ClientNo() const
{
    return Settings().GetClientNo();
}

QString TDataModules::DevicesFile() const
{
    return FSettings.DataFolder + u"Devices.ini"_s;
}

std::vector<TDataModuleStep> TDataModules::StepsBeforeMainForm()
{
    return {
        Step<TSystemPresetDataModule>("TSystemPresetDataModule", [this] {
            auto settings = std::make_unique<TSystemPresetDataModule>(FDatabase, FSettings.LocalSettingsFileName);
            settings->SetSelfIPSource(FSettings.SelfIP);
            settings->CheckClientNo();
            return settings;
        }),
        Step<TFingerPrintModule>("TFingerPrintModule", [this] {
            return std::make_unique<TFingerPrintModule>(
                OpenReader(u"FingerPrintModuleCreate"_s, [this] { return MakeFingerPrintReader(DevicesFile()); }));
        }),
        Step<TRoomPresetDataModule>("TRoomPresetDataModule",
                                    [this] { return std::make_unique<TRoomPresetDataModule>(FDatabase, Settings()); }),
        Step<TRoomInfoDataModule>("TRoomInfoDataModule", [this] {
            TRoomPresetDataModule& presets = RoomPresets();
            auto rooms = std::make_unique<TRoomInfoDataModule>(FDatabase, presets);
            // The floor's loops end at the last tile; until the floor screen counts its tiles,
            // they are the leading configured tables.
            rooms->Events().SetLastRoomIndex(presets.GetMaxRoomCount() - 1);
            // The modules it calls on come later: it finds this set's when it needs them.
            rooms->SetLinks({[this] { return Find<TKadouDataModule>(); }, [this] { return Find<TReigaiDataModule>(); },
                             [this] { return Find<TReserveDataModule>(); }, [this] { return Find<TMemberDataModule>(); },
                             [this] { return Find<TUriageDataModule>(); },
                             [this]() -> const TChargePresetDataModule* { return Find<TChargePresetDataModule>(); }});
            return rooms;
        }),
        Step<TReigaiDataModule>("TReigaiDataModule", [this] { return std::make_unique<TReigaiDataModule>(FDatabase); }),
        Step<TAuthorityDataModule>("TAuthorityDataModule", [this] { return std::make_unique<TAuthorityDataModule>(FDatabase); }),
        Step<TKadouDataModule>("TKadouDataModule", [this] { return std::make_unique<TKadouDataModule>(FDatabase); }),
        Step<TMemberDataModule>("TMemberDataModule", [this] { return std::make_unique<TMemberDataModule>(FDatabase); }),
        Step<TMenuItemDataModule>("TMenuItemDataModule", [this] { return std::make_unique<TMenuItemDataModule>(FDatabase); }),
        Step<TTicketDataModule>("TTicketDataModule", [this] { return std::make_unique<TTicketDataModule>(FDatabase); }),
        Step<TKinkenDataModule>("TKinkenDataModule", [this] { return std::make_unique<TKinkenDataModule>(FDatabase); }),
        Step<TTaxDataModule>("TTaxDataModule",
                             [this] { return std::make_unique<TTaxDataModule>(FDatabase, Settings(), Menu()); }),
        Step<TChargePresetDataModule>("TChargePresetDataModule",
                                      [this] { return std::make_unique<TChargePresetDataModule>(FDatabase); }),
        Step<TStockControlDataModule>("TStockControlDataModule", [this] {
            return std::make_unique<TStockControlDataModule>(FDatabase, Settings(), ClientNo());
        }),
        Step<TPointDataModule>("TPointDataModule", [this] {
            return std::make_unique<TPointDataModule>(FDatabase, FSettings.LocalSettingsFileName);
        }),
        Step<TUriageDataModule>("TUriageDataModule", [this] {
            TRoomInfoDataModule& rooms = Rooms();
            TChargePresetDataModule& charges = Charges();
            TMenuItemDataModule& menu = Menu();
            auto bill = std::make_unique<TUriageDataModule>(FDatabase, menu, Tax(), rooms, RoomPresets(), charges);
            // The restart of a settled visit: a new period of its last set's extension time,
            // the old bill removed, the nominations booked again.
            TUriageDataModule& uriage = *bill;
            TRestartServices restart;
            restart.ExtendTime = [&charges](int modeNo, int zoneNo, int chargeRank) {
                return charges.GetChargeExtendTime(modeNo, zoneNo, chargeRank);
            };
            restart.DeleteMeisai = [&uriage](int rptr) { uriage.DeleteMeisai(rptr); };
            restart.RestartMenuCode = [&menu](int menuCode, int chargeRank) {
                const TMyMenuItem& item = menu.GetMenuItem(menuCode);
                const int ext = item.OptionFlag.Has(opExtendObject) ? item.GetExtendMenuCode(chargeRank) : 0;
                return ext > 0 ? ext : menuCode;
            };
            restart.AddNominationOrder = [&uriage](int rptr, const QDateTime& at, int menuCode, int companionCode) {
                uriage.AddNominationOrder(rptr, at, menuCode, companionCode);
            };
            rooms.SetRestartServices(std::move(restart));
            bill->SetDiscounts(StandardBillDiscounts());
            return bill;
        }),
        // The recording of settled bills belongs with the open bills.
        Step<TSalesRecordDataModule>("TSalesRecordDataModule", [this] {
            return std::make_unique<TSalesRecordDataModule>(FDatabase, Rooms(), RoomPresets(), ClientNo());
        }),
        Step<TReserveDataModule>("TReserveDataModule", [this] {
            TRoomInfoDataModule& rooms = Rooms();
            auto reserve = std::make_unique<TReserveDataModule>(FDatabase, rooms.Events());
            reserve->SetRoomInfoDataModule(&rooms);
            return reserve;
        }),
        Step<TDIODataModule>("TDIODataModule",
                             [this] { return std::make_unique<TDIODataModule>(LocalPreset, &Rooms().Events()); }),
    };
}

std::vector<TDataModuleStep> TDataModules::StepsAfterMainForm()
{
    std::vector<TDataModuleStep> steps{
        Step<TSuitouDataModule>("TSuitouDataModule", [this] { return std::make_unique<TSuitouDataModule>(FDatabase); }),
    };
    if (FSettings.Devices) {
        // This terminal's place among the print queues: only a counter terminal prints.
        const auto printTerminal = [this](bool kitchen) {
            const quint8 mode = FSettings.TerminalMode;
            const bool counter = (mode == tmNormal || mode == tmFront || mode == tmLounge)
                                 && LocalPreset.SystemType != stPantry;
            return TPrintTerminal{ClientNo(), counter && (!kitchen || LocalPreset.OptionFlag[loKitchenPrinter])};
        };
        steps.push_back(Step<TDeviceHost>("TReceiptPresetForm", [this] {
            return std::make_unique<TDeviceHost>(
                Settings(), Suitou(),
                TDeviceHostSettings{FSettings.TerminalMode, DevicesFile(), FSettings.DataFolder + u"Spool"_s});
        }));
        steps.push_back(Step<TReceiptModule>("TReceiptModule", [this, printTerminal] {
            return std::make_unique<TReceiptModule>(FDatabase, DeviceHost(), printTerminal(false));
        }));
        steps.push_back(Step<TKitchenModule>("TKitchenModule", [this, printTerminal] {
            return std::make_unique<TKitchenModule>(FDatabase, DeviceHost(), printTerminal(true));
        }));
        steps.push_back(Step<TOrderReceiptModule>("TOrderReceiptModule", [this] {
            const TMenuItemDataModule& menu = Menu();
            TOrderReceiptServices services;
            services.Menu.MenuItem = [&menu](int code) {
                const TMyMenuItem& item = menu.GetMenuItem(code);
                return TOrderSlipItem{item.Name, item.OptionFlag.ToInt(), item.IncludePattern};
            };
            services.Menu.SetComponents = [&menu](int code) { return menu.GetSetMenuNameList(code); };
            // The messaging starts after this module: it is looked up when a slip goes out.
            services.SendOrderReceiptPrint = [this](int rptr, int keyNo) {
                if (TSocketDataModule* sockets = Find<TSocketDataModule>()) sockets->SendOrderReceiptPrint(rptr, keyNo);
            };
            return std::make_unique<TOrderReceiptModule>(FDatabase, DeviceHost(), Receipts(), Kitchen(), RoomPresets(),
                                                         Rooms(), ClientNo(), FSettings.TerminalMode == tmLounge,
                                                         std::move(services));
        }));
        steps.push_back(Step<TCustomerDisplayModule>("TCustomerDisplayModule", [this] {
            return std::make_unique<TCustomerDisplayModule>(DeviceHost(), LocalPreset.CustomerDisplayType,
                                                            ProgramVersion());
        }));
        // The point-card reader/writer: counter terminals only, on the device the devices file names.
        steps.push_back(Step<TPointCardModule>("TPointCardModule", [this] {
            const bool counter = FSettings.TerminalMode != tmBack && LocalPreset.SystemType != stPantry;
            return std::make_unique<TPointCardModule>(
                Members(), Points(), MakeCardReaderWriter(FSettings.DataFolder + u"Devices.ini"_s, FSettings.DataFolder),
                counter);
        }));
    }
    // A terminal that checks by palm vein is warned here when it cannot use its reader.
    steps.push_back(Step<TVeinPatternForm>("TVeinPatternForm", [this] {
        return std::make_unique<TVeinPatternForm>(
            Menu(), OpenReader(u"VeinPatternFormCreate"_s, [this] { return MakeVeinReader(DevicesFile()); }));
    }));
    // The store information and the calendar are the logic behind their screens, which give
    // the steps their names.
    steps.push_back(Step<TTenpoInfo>("TTenpoInfoForm", [this] { return std::make_unique<TTenpoInfo>(Settings()); }));
    steps.push_back(Step<TCalendarPreset>("TCalendarPresetForm", [this] { return std::make_unique<TCalendarPreset>(FDatabase); }));
    if (FSettings.Messaging) {
        // The messaging starts once every module it reloads exists.
        steps.push_back(Step<TSocketDataModule>("TSocketDataModule", [this] {
            auto sockets = std::make_unique<TSocketDataModule>(LocalPreset.SystemType, LocalPreset.ServerAddress,
                                                               FSettings.MessagingOptions);
            ConnectTerminalNotices(*sockets, *this);
            return sockets;
        }));
    }
    return steps;
}

void TDataModules::CreateAll()
{
    for (std::vector<TDataModuleStep> steps : {StepsBeforeMainForm(), StepsAfterMainForm()})
        for (const TDataModuleStep& step : steps) step.Create();
}
