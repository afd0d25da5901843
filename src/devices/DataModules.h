#pragma once
// The long-lived data modules of the frame, the model and the devices in one typed set on one
// connection, released in reverse order of their arrival. The composition root
// (startup/DataModuleSteps.h) creates them in the start-up's order and adds each to the set;
// a test fixture has them all created at once (tests/support/ModulesFixture.h).
//
// A screen or module takes the modules it needs from the set through its constructor:
//
//     TCheckInForm form(modules.Rooms(), modules.Uriage(), this);
//
// Asking by name for a module the set does not hold (its creation failed, or its part was
// left out) throws; Find<T>() asks without throwing. Nothing outside the set hands its modules
// out: a test's second terminal is a set of its own.

#include "app/DataBaseModule.h"
#include "app/SocketOptions.h"

#include <QString>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

class TAuthorityDataModule;
class TCalendarPreset;
class TChargePresetDataModule;
class TCustomerDisplayModule;
class TDIODataModule;
class TFingerPrintModule;
class TKadouDataModule;
class TKinkenDataModule;
class TKitchenModule;
class TMemberDataModule;
class TMenuItemDataModule;
class TOrderReceiptModule;
class TPointCardModule;
class TPointDataModule;
class TReceiptModule;
class TDeviceHost;
class TReigaiDataModule;
class TReserveDataModule;
class TRoomInfoDataModule;
class TRoomPresetDataModule;
class TSalesRecordDataModule;
class TSocketDataModule;
class TStockControlDataModule;
class TSuitouDataModule;
class TSystemPresetDataModule;
class TTaxDataModule;
class TTenpoInfo;
class TTicketDataModule;
class TUriageDataModule;
class TVeinPatternForm;

// What the set needs to know of this terminal, and which of its parts it holds.
struct TDataModulesSettings {
    QString LocalSettingsFileName;     // the local settings file (full path)
    QString DataFolder;                // "Devices.ini" and the print spool live here (trailing '/')
    quint8 TerminalMode = tmNormal;    // from the command line
    // This terminal's own address, which numbers it among the terminals; none: "0.0.0.0".
    std::function<QString()> SelfIP;
    // The printers, drawer, display and print queues, with the order slips and the point-card
    // reader/writer (the cash book is always there).
    bool Devices = true;
    // The terminal messaging, tied to the floor, the presets and the print queues.
    bool Messaging = true;
    TSocketOptions MessagingOptions;
    // The program's forms check the operator's access with this set's authority module
    // (TBaseForm::SetAuthorityCheck); a test's second terminal, which opens no form, leaves
    // that to the first.
    bool ChecksForms = true;
};

class TDataModules {
public:
    // Holds nothing yet: the composition root adds the modules.
    TDataModules(TDatabase& database, TDataModulesSettings settings);
    // Releases the modules still held, in reverse order of creation.
    ~TDataModules();
    TDataModules(const TDataModules&) = delete;
    TDataModules& operator=(const TDataModules&) = delete;

    // Keeps a module just created, complete, released in reverse order of arrival, after
    // beforeRelease. A second module of one class throws.
    template <class T>
    T& Add(std::unique_ptr<T> module, std::function<void()> beforeRelease = {});
    // Releases one module before the rest (the start-up releases each creation step's object
    // in reverse order, the floor screen's among them).
    void Release(const void* module);

    TDatabase& Database() const { return FDatabase; }
    const TDataModulesSettings& Terminal() const { return FSettings; }

    // ---- The frame
    TSystemPresetDataModule& Settings() const { return Need<TSystemPresetDataModule>("TSystemPresetDataModule"); }
    TReigaiDataModule& Reigai() const { return Need<TReigaiDataModule>("TReigaiDataModule"); }
    TAuthorityDataModule& Authority() const { return Need<TAuthorityDataModule>("TAuthorityDataModule"); }
    TSocketDataModule& Sockets() const { return Need<TSocketDataModule>("TSocketDataModule"); }

    // ---- The model
    TRoomPresetDataModule& RoomPresets() const { return Need<TRoomPresetDataModule>("TRoomPresetDataModule"); }
    TRoomInfoDataModule& Rooms() const { return Need<TRoomInfoDataModule>("TRoomInfoDataModule"); }
    TKadouDataModule& Kadou() const { return Need<TKadouDataModule>("TKadouDataModule"); }
    TMemberDataModule& Members() const { return Need<TMemberDataModule>("TMemberDataModule"); }
    TMenuItemDataModule& Menu() const { return Need<TMenuItemDataModule>("TMenuItemDataModule"); }
    TTicketDataModule& Tickets() const { return Need<TTicketDataModule>("TTicketDataModule"); }
    TKinkenDataModule& Kinken() const { return Need<TKinkenDataModule>("TKinkenDataModule"); }
    TTaxDataModule& Tax() const { return Need<TTaxDataModule>("TTaxDataModule"); }
    TChargePresetDataModule& Charges() const { return Need<TChargePresetDataModule>("TChargePresetDataModule"); }
    TStockControlDataModule& Stock() const { return Need<TStockControlDataModule>("TStockControlDataModule"); }
    TPointDataModule& Points() const { return Need<TPointDataModule>("TPointDataModule"); }
    TUriageDataModule& Uriage() const { return Need<TUriageDataModule>("TUriageDataModule"); }
    TSalesRecordDataModule& Sales() const { return Need<TSalesRecordDataModule>("TSalesRecordDataModule"); }
    TReserveDataModule& Reserve() const { return Need<TReserveDataModule>("TReserveDataModule"); }
    TDIODataModule& Lamps() const { return Need<TDIODataModule>("TDIODataModule"); }
    TTenpoInfo& Tenpo() const { return Need<TTenpoInfo>("TTenpoInfo"); }
    TCalendarPreset& Calendar() const { return Need<TCalendarPreset>("TCalendarPreset"); }

    // ---- The devices and the cash book
    TSuitouDataModule& Suitou() const { return Need<TSuitouDataModule>("TSuitouDataModule"); }
    TDeviceHost& DeviceHost() const { return Need<TDeviceHost>("TDeviceHost"); }
    TReceiptModule& Receipts() const { return Need<TReceiptModule>("TReceiptModule"); }
    TKitchenModule& Kitchen() const { return Need<TKitchenModule>("TKitchenModule"); }
    TOrderReceiptModule& OrderSlips() const { return Need<TOrderReceiptModule>("TOrderReceiptModule"); }
    TCustomerDisplayModule& CustomerDisplay() const { return Need<TCustomerDisplayModule>("TCustomerDisplayModule"); }
    // The fingerprint and palm-vein readers (each without its device when the devices file
    // names none).
    TFingerPrintModule& FingerPrint() const { return Need<TFingerPrintModule>("TFingerPrintModule"); }
    TVeinPatternForm& VeinPattern() const { return Need<TVeinPatternForm>("TVeinPatternForm"); }
    TPointCardModule& PointCards() const { return Need<TPointCardModule>("TPointCardModule"); }

    // The module of class T, nullptr when the set does not hold it.
    template <class T>
    T* Find() const
    {
        return std::get<std::unique_ptr<T>>(FModules).get();
    }

private:
    using TModules = std::tuple<
        std::unique_ptr<TSystemPresetDataModule>, std::unique_ptr<TFingerPrintModule>, std::unique_ptr<TReigaiDataModule>,
        std::unique_ptr<TAuthorityDataModule>, std::unique_ptr<TSocketDataModule>,
        std::unique_ptr<TRoomPresetDataModule>, std::unique_ptr<TRoomInfoDataModule>,
        std::unique_ptr<TKadouDataModule>, std::unique_ptr<TMemberDataModule>, std::unique_ptr<TMenuItemDataModule>,
        std::unique_ptr<TTicketDataModule>, std::unique_ptr<TKinkenDataModule>, std::unique_ptr<TTaxDataModule>,
        std::unique_ptr<TChargePresetDataModule>, std::unique_ptr<TStockControlDataModule>,
        std::unique_ptr<TPointDataModule>, std::unique_ptr<TUriageDataModule>, std::unique_ptr<TSalesRecordDataModule>,
        std::unique_ptr<TReserveDataModule>, std::unique_ptr<TDIODataModule>, std::unique_ptr<TTenpoInfo>,
        std::unique_ptr<TCalendarPreset>, std::unique_ptr<TSuitouDataModule>, std::unique_ptr<TDeviceHost>,
        std::unique_ptr<TReceiptModule>, std::unique_ptr<TKitchenModule>, std::unique_ptr<TOrderReceiptModule>,
        std::unique_ptr<TCustomerDisplayModule>, std::unique_ptr<TVeinPatternForm>,
        std::unique_ptr<TPointCardModule>>;

    // A created module, in creation order, with what releases it.
    struct TCreated {
        const void* Module;
        std::function<void()> Release;
    };

    template <class T>
    T& Need(const char* className) const
    {
        if (T* module = Find<T>()) return *module;
        Missing(className);
    }
    [[noreturn]] static void Missing(const char* className);
    [[noreturn]] static void Twice();

    TDatabase& FDatabase;
    TDataModulesSettings FSettings;
    TModules FModules;
    std::vector<TCreated> FCreated;
};

template <class T>
T& TDataModules::Add(std::unique_ptr<T> module, std::function<void()> beforeRelease)
{
    std::unique_ptr<T>& slot = std::get<std::unique_ptr<T>>(FModules);
    if (slot) Twice();
    slot = std::move(module);
    T& created = *slot;
    FCreated.push_back({&created, [this, beforeRelease = std::move(beforeRelease)] {
                            if (beforeRelease) beforeRelease();
                            std::get<std::unique_ptr<T>>(FModules).reset();
                        }});
    return created;
}
