/*
 * Lists the program's data modules as creation steps to be run later, and can run the whole list
 * at once. Building a list makes no module: a step's function makes its module, ties it to those
 * already in the set and hands it over. Ties to earlier modules are plain references, while ties
 * to later ones are functions that look the module up when it is needed. The order of the steps is
 * therefore part of the wiring, and moving one ahead of a module it takes directly breaks it. The
 * terminal's settings decide whether the device and messaging steps are listed.
 */
#include "startup/DataModuleSteps.h"

#include "app/AuthorityDataModule.h"
#include "app/OperationLog.h"
#include "app/ReigaiDataModule.h"
#include "app/SocketDataModule.h"
#include "app/SystemPresetDataModule.h"
#include "app/Version.h"
#include "app/forms/BaseForm.h"
#include "devices/CustomerDisplayModule.h"
#include "devices/DeviceHost.h"
#include "devices/FingerPrintModule.h"
#include "devices/OrderReceiptModule.h"
#include "devices/PointCardModule.h"
#include "devices/ReceiptModule.h"
#include "devices/SuitouDataModule.h"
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
#include "platform/devices/CardReaderWriter.h"
#include "platform/devices/FingerPrintReader.h"
#include "platform/devices/VeinReader.h"
#include "startup/TerminalNotices.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// A step that creates T with make() and adds it to the set.
template <class T, class Make>
TDataModuleStep Step(TDataModules& modules, const char* className, Make make)
{
    // make is copied into the step, so whatever it captures must be copyable and must still exist
    // when the step runs. If make throws, Add is never reached and the set does not get the
    // module. The pointer returned is the address of the module now in the set, not a new object
    // to be freed.
    return {QString::fromLatin1(className), [&modules, make] { return static_cast<void*>(&modules.Add<T>(make())); }};
}

// A step of a module made on the connection alone.
template <class T>
TDataModuleStep OnConnection(TDataModules& modules, const char* className)
{
    // The connection is fetched from the set when the step runs, not when it is listed.
    return Step<T>(modules, className, [&modules] { return std::make_unique<T>(modules.Database()); });
}

// The access module; the program's forms check the operator with it while it lives.
TDataModuleStep AuthorityStep(TDataModules& modules)
{
    return {u"TAuthorityDataModule"_s, [&modules] {
                // Copied once for both uses, so that the hook is cleared exactly when it was set.
                const bool checksForms = modules.Terminal().ChecksForms;
                // The second argument empties the forms' hook again. The hook holds a bare
                // reference to this module, so a check made through it after the module had gone
                // would reach a dead object.
                TAuthorityDataModule& authority = modules.Add(std::make_unique<TAuthorityDataModule>(modules.Database()),
                                                              [checksForms] {
                                                                  if (checksForms) TBaseForm::SetAuthorityCheck({});
                                                              });
                // This has to follow Add, because the hook captures the reference that Add
                // returns.
                if (checksForms)
                    TBaseForm::SetAuthorityCheck(
                        [&authority](const QString& formName) { return authority.AuthorityLevelCheck(formName); });
                return static_cast<void*>(&authority);
            }};
}

// This terminal's number among the print queues and the per-terminal rows.
int ClientNo(const TDataModules& modules)
{
    // Call this inside a running step, not while a list is being built: the settings module is
    // itself made by a step, and CreateAllModules builds both lists before any step has run.
    return modules.Settings().GetClientNo();
}

// The devices file of this terminal.
QString DevicesFile(const TDataModulesSettings& terminal)
{
    // The folder is joined as it stands and must end with its own separator: D:/Data/ gives
    // D:/Data/Devices.ini, but D:/Data would give D:/DataDevices.ini.
    return terminal.DataFolder + u"Devices.ini"_s;
}

// The reader the devices file names; one no back end knows is logged, and the terminal goes
// without it.
template <class Make>
auto OpenReader(const QString& logName, Make make) -> decltype(make())
{
    // Only std::invalid_argument is turned into a null reader, and the module that asked is then
    // built with that null. Any other exception passes through and fails the step. The return type
    // is that of make, so one function serves both the fingerprint and the vein readers.
    try {
        return make();
    } catch (const std::invalid_argument& e) {
        OperationLog().WriteLogFile(logName + u' ' + QString::fromUtf8(e.what()));
        return nullptr;
    }
}

} // namespace

// The order follows the direct references: the room presets come before the rooms, the menu before
// the tax, the tax before the charges, and the charges before the open bills. A new step belongs
// after the last module it takes by reference. Where two modules need each other, the earlier one
// gets a lookup, or is given its peer in the later one's step.
std::vector<TDataModuleStep> StepsBeforeMainForm(TDataModules& modules)
{
    TDatabase& db = modules.Database();
    const TDataModulesSettings& terminal = modules.Terminal();
    // The steps run later: they hold the set, the connection and the set's settings, which
    // outlive them.
    return {
        Step<TSystemPresetDataModule>(modules, "TSystemPresetDataModule", [&db, &terminal] {
            auto settings = std::make_unique<TSystemPresetDataModule>(db, terminal.LocalSettingsFileName);
            settings->SetSelfIPSource(terminal.SelfIP);
            // Done before the module is handed over, so a failure here leaves the set without it.
            // Later steps take this terminal's number from the settings.
            settings->CheckClientNo();
            return settings;
        }),
        Step<TFingerPrintModule>(modules, "TFingerPrintModule", [&terminal] {
            return std::make_unique<TFingerPrintModule>(OpenReader(
                u"FingerPrintModuleCreate"_s, [&terminal] { return MakeFingerPrintReader(DevicesFile(terminal)); }));
        }),
        Step<TRoomPresetDataModule>(modules, "TRoomPresetDataModule", [&db, &modules] {
            return std::make_unique<TRoomPresetDataModule>(db, modules.Settings());
        }),
        Step<TRoomInfoDataModule>(modules, "TRoomInfoDataModule", [&db, &modules] {
            TRoomPresetDataModule& presets = modules.RoomPresets();
            // The index set below is the table count less one: 12 leading configured tables give
            // 11, and no table gives -1, which leaves a loop up to the last index nothing to
            // visit.
            auto rooms = std::make_unique<TRoomInfoDataModule>(db, presets);
            // The floor's loops end at the last tile; until the floor screen counts its tiles,
            // they are the leading configured tables.
            rooms->Events().SetLastRoomIndex(presets.GetMaxRoomCount() - 1);
            // The modules it calls on come later: it finds this set's when it needs them.
            rooms->SetLinks({[&modules] { return modules.Find<TKadouDataModule>(); },
                             [&modules] { return modules.Find<TReigaiDataModule>(); },
                             [&modules] { return modules.Find<TReserveDataModule>(); },
                             [&modules] { return modules.Find<TMemberDataModule>(); },
                             [&modules] { return modules.Find<TUriageDataModule>(); },
                             [&modules]() -> const TChargePresetDataModule* {
                                 return modules.Find<TChargePresetDataModule>();
                             }});
            return rooms;
        }),
        OnConnection<TReigaiDataModule>(modules, "TReigaiDataModule"),
        AuthorityStep(modules),
        OnConnection<TKadouDataModule>(modules, "TKadouDataModule"),
        OnConnection<TMemberDataModule>(modules, "TMemberDataModule"),
        Step<TMenuItemDataModule>(modules, "TMenuItemDataModule", [&db, &modules] {
            return std::make_unique<TMenuItemDataModule>(db, &modules.Settings());
        }),
        OnConnection<TTicketDataModule>(modules, "TTicketDataModule"),
        OnConnection<TKinkenDataModule>(modules, "TKinkenDataModule"),
        Step<TTaxDataModule>(modules, "TTaxDataModule", [&db, &modules] {
            // The menu is taken by reference, so its step has to stay ahead of this one.
            return std::make_unique<TTaxDataModule>(db, modules.Settings(), modules.Menu());
        }),
        Step<TChargePresetDataModule>(modules, "TChargePresetDataModule", [&db, &modules] {
            auto charges = std::make_unique<TChargePresetDataModule>(db);
            // The calendar comes after the main form: the calculation finds it when it runs.
            charges->SetCalcContext(StandardRoomChargeContext([&modules] { return modules.Find<TCalendarPreset>(); },
                                                              modules.RoomPresets(), modules.Rooms()));
            // The ticket module was made three steps ago without these peers, and this is the
            // first point where all four exist. The reference to *charges stays good after the
            // return, because only the owning pointer moves into the set while the object stays
            // where it is.
            modules.Tickets().SetPeers(modules.Rooms(), modules.RoomPresets(), modules.Tax(), *charges);
            return charges;
        }),
        Step<TStockControlDataModule>(modules, "TStockControlDataModule", [&db, &modules] {
            return std::make_unique<TStockControlDataModule>(db, modules.Settings(), ClientNo(modules));
        }),
        Step<TPointDataModule>(modules, "TPointDataModule", [&db, &terminal, &modules] {
            TMemberDataModule& members = modules.Members();
            auto points = std::make_unique<TPointDataModule>(db, terminal.LocalSettingsFileName, members);
            // Members and points need each other: the points take the members in their
            // constructor, and the members, made earlier, get the points only here. Until this
            // step has run the members have no peers.
            members.SetPeers(modules.Tickets(), *points);
            return points;
        }),
        Step<TUriageDataModule>(modules, "TUriageDataModule", [&db, &modules] {
            // These local references are captured by the restart functions below, which outlive
            // this step. That is sound because capturing a reference binds to the module it names,
            // not to the local name.
            TRoomInfoDataModule& rooms = modules.Rooms();
            TChargePresetDataModule& charges = modules.Charges();
            TMenuItemDataModule& menu = modules.Menu();
            auto bill = std::make_unique<TUriageDataModule>(db, menu, modules.Tax(), rooms, modules.RoomPresets(), charges,
                                                            modules.Members(), ClientNo(modules));
            // The restart of a settled visit: a new period of its last set's extension time,
            // the old bill removed, the nominations booked again.
            TUriageDataModule& uriage = *bill;
            // The room module keeps these functions although it is made before the bills. They are
            // the way a restart reaches the bills, charges and menu without the room module
            // holding references to them. They must not be called once those modules are gone.
            TRestartServices restart;
            restart.ExtendTime = [&charges](int modeNo, int zoneNo, int chargeRank) {
                return charges.GetChargeExtendTime(modeNo, zoneNo, chargeRank);
            };
            restart.DeleteMeisai = [&uriage](int rptr) { uriage.DeleteMeisai(rptr); };
            restart.RestartMenuCode = [&menu](int menuCode, int chargeRank) {
                const TMyMenuItem& item = menu.GetMenuItem(menuCode);
                // Chooses the code to book again for a nomination. With the flag set and extension
                // code 502 for the rank, item 501 gives 502. If the rank has no extension code
                // (0), or the item lacks the flag, 501 itself is kept.
                const int ext = item.OptionFlag.Has(opExtendObject) ? item.GetExtendMenuCode(chargeRank) : 0;
                return ext > 0 ? ext : menuCode;
            };
            restart.AddNominationOrder = [&uriage](int rptr, const QDateTime& at, int menuCode, int companionCode) {
                uriage.AddNominationOrder(rptr, at, menuCode, companionCode);
            };
            rooms.SetRestartServices(std::move(restart));
            bill->SetDiscounts(StandardBillDiscounts(modules.Tickets(), modules.Members(), charges));
            // The recording of settled bills belongs with the open bills: made in their step.
            modules.Add(std::make_unique<TSalesRecordDataModule>(db, rooms, modules.RoomPresets(), modules.Tax(),
                                                                 modules.Members(), ClientNo(modules)));
            // The bill module enters the set only after this return, so after the sales-record
            // module added just above. That one takes no reference to the bills, and having no
            // step of its own it gives the splash no name to show.
            return bill;
        }),
        Step<TReserveDataModule>(modules, "TReserveDataModule", [&db, &modules] {
            TRoomInfoDataModule& rooms = modules.Rooms();
            auto reserve = std::make_unique<TReserveDataModule>(db, rooms.Events());
            // The rooms exist by now, so this tie is a plain pointer. The opposite tie is the
            // lookup given to the rooms in SetLinks, as the reservations did not exist then.
            reserve->SetRoomInfoDataModule(&rooms);
            return reserve;
        }),
        Step<TDIODataModule>(modules, "TDIODataModule", [&modules] {
            return std::make_unique<TDIODataModule>(LocalPreset, &modules.Rooms().Events());
        }),
    };
}

std::vector<TDataModuleStep> StepsAfterMainForm(TDataModules& modules)
{
    TDatabase& db = modules.Database();
    const TDataModulesSettings& terminal = modules.Terminal();
    // A named list rather than a returned one, because the device and messaging steps are added
    // only where the terminal's settings ask for them.
    std::vector<TDataModuleStep> steps{
        Step<TSuitouDataModule>(modules, "TSuitouDataModule", [&db, &modules] {
            // Its printing modules come later: it finds this set's when a receipt goes out.
            TSuitouPrinter printer;
            // Without terminal.Devices no step makes a receipt module, so this lookup can come
            // back empty. The other two functions also reach modules made by later steps, so none
            // of the three may be called while this module is being made.
            printer.Receipts = [&modules] { return modules.Find<TReceiptModule>(); };
            printer.PaperCut = [&modules] { return modules.DeviceHost().PaperCutStr(0); };
            printer.StoreName = [&modules] { return modules.Tenpo().TenpoName; };
            return std::make_unique<TSuitouDataModule>(db, modules.RoomPresets(), modules.Menu(), std::move(printer));
        }),
    };
    // These steps depend on one another in turn: the device host takes the cash-book module,
    // receipt and kitchen printing take the host, and the order slips take both printing modules.
    if (terminal.Devices) {
        // This terminal's place among the print queues: only a counter terminal prints.
        const auto printTerminal = [&modules, &terminal](bool kitchen) {
            // Worked cases: tmFront on a stand-alone system without loKitchenPrinter prints
            // receipts but not kitchen slips; with the option it prints both. tmBack prints
            // neither, and stPantry prints neither in any mode. The later steps copy this
            // function, since the local one is gone by the time they run.
            const quint8 mode = terminal.TerminalMode;
            const bool counter = (mode == tmNormal || mode == tmFront || mode == tmLounge)
                                 && LocalPreset.SystemType != stPantry;
            return TPrintTerminal{ClientNo(modules), counter && (!kitchen || LocalPreset.OptionFlag[loKitchenPrinter])};
        };
        // The name is only text for the splash. The set finds the module by its type, TDeviceHost,
        // so the two need not match.
        steps.push_back(Step<TDeviceHost>(modules, "TReceiptPresetForm", [&modules, &terminal] {
            return std::make_unique<TDeviceHost>(
                modules.Settings(), modules.Suitou(),
                TDeviceHostSettings{terminal.TerminalMode, DevicesFile(terminal), terminal.DataFolder + u"Spool"_s});
        }));
        steps.push_back(Step<TReceiptModule>(modules, "TReceiptModule", [&db, &modules, printTerminal] {
            return std::make_unique<TReceiptModule>(db, modules.DeviceHost(), printTerminal(false));
        }));
        steps.push_back(Step<TKitchenModule>(modules, "TKitchenModule", [&db, &modules, printTerminal] {
            return std::make_unique<TKitchenModule>(db, modules.DeviceHost(), printTerminal(true));
        }));
        steps.push_back(Step<TOrderReceiptModule>(modules, "TOrderReceiptModule", [&db, &modules, &terminal] {
            const TMenuItemDataModule& menu = modules.Menu();
            TOrderReceiptServices services;
            services.Menu.MenuItem = [&menu](int code) {
                const TMyMenuItem& item = menu.GetMenuItem(code);
                // These three values are all the slip module learns of a menu item, with the
                // option flags packed into an integer. A further field on the slip has to be added
                // here too.
                return TOrderSlipItem{item.Name, item.OptionFlag.ToInt(), item.IncludePattern};
            };
            services.Menu.SetComponents = [&menu](int code) { return menu.GetSetMenuNameList(code); };
            // The messaging starts after this module: it is looked up when a slip goes out.
            services.SendOrderReceiptPrint = [&modules](int rptr, int keyNo) {
                // A terminal without messaging has no such module: the lookup gives null and the
                // request is dropped without an error.
                if (TSocketDataModule* sockets = modules.Find<TSocketDataModule>())
                    sockets->SendOrderReceiptPrint(rptr, keyNo);
            };
            return std::make_unique<TOrderReceiptModule>(db, modules.DeviceHost(), modules.Receipts(),
                                                         modules.Kitchen(), modules.RoomPresets(), modules.Rooms(),
                                                         ClientNo(modules), terminal.TerminalMode == tmLounge,
                                                         std::move(services));
        }));
        steps.push_back(Step<TCustomerDisplayModule>(modules, "TCustomerDisplayModule", [&modules] {
            return std::make_unique<TCustomerDisplayModule>(modules.DeviceHost(), LocalPreset.CustomerDisplayType,
                                                            ProgramVersion());
        }));
        // The point-card reader/writer: counter terminals only, on the device the devices file names.
        steps.push_back(Step<TPointCardModule>(modules, "TPointCardModule", [&modules, &terminal] {
            // This test is wider than the one for printing: every mode except tmBack counts, not
            // just three named ones. The module is made in either case and is told the result, so
            // code that asks for it still finds it on a back-office terminal.
            const bool counter = terminal.TerminalMode != tmBack && LocalPreset.SystemType != stPantry;
            return std::make_unique<TPointCardModule>(
                modules.Members(), modules.Points(), MakeCardReaderWriter(DevicesFile(terminal), terminal.DataFolder),
                counter);
        }));
    }
    // A terminal that checks by palm vein is warned here when it cannot use its reader.
    steps.push_back(Step<TVeinPatternForm>(modules, "TVeinPatternForm", [&modules, &terminal] {
        // This step stands outside the device block, so the form exists on a terminal without
        // devices as well. A reader name that is not known leaves it with a null reader.
        return std::make_unique<TVeinPatternForm>(
            modules.Menu(),
            OpenReader(u"VeinPatternFormCreate"_s, [&terminal] { return MakeVeinReader(DevicesFile(terminal)); }));
    }));
    // The store information and the calendar are the logic behind their screens, which give
    // the steps their names.
    steps.push_back(Step<TTenpoInfo>(modules, "TTenpoInfoForm", [&modules] {
        auto store = std::make_unique<TTenpoInfo>(modules.Settings());
        // The members were made in the first half and wait until now for their store. The
        // reference stays good when the set takes over the pointer.
        modules.Members().SetStore(*store);
        return store;
    }));
    // From here on the charge calculation's lookup finds a calendar; a calculation run before this
    // step gets null from it.
    steps.push_back(OnConnection<TCalendarPreset>(modules, "TCalendarPresetForm"));
    if (terminal.Messaging) {
        // The messaging starts once every module it reloads exists.
        steps.push_back(Step<TSocketDataModule>(modules, "TSocketDataModule", [&modules, &terminal] {
            auto sockets = std::make_unique<TSocketDataModule>(LocalPreset.SystemType, LocalPreset.ServerAddress,
                                                               terminal.MessagingOptions);
            // The module is passed directly because it is not in the set yet: a lookup made during
            // this call would not find it.
            ConnectTerminalNotices(*sockets, modules);
            return sockets;
        }));
    }
    return steps;
}

void CreateAllModules(TDataModules& modules)
{
    // Both lists are built before the first step runs, so the code that builds the second one may
    // read the terminal's settings and the connection but must not ask the set for a module.
    for (std::vector<TDataModuleStep> steps : {StepsBeforeMainForm(modules), StepsAfterMainForm(modules)})
        for (const TDataModuleStep& step : steps) step.Create();
}
