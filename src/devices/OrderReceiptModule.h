#pragma once
// The order slips of an order committed to a table: per printer slot of the table, a list
// slip or one slip per item, on this terminal's receipt or kitchen printers. A networked
// terminal also hands the order to the others ("OrderReceiptTemp" and the order-slip notice),
// which print it where their options say (PrintOrderReceiptNet).

#include "devices/OrderSlip.h"

#include <functional>

class TDatabase;
class TKitchenModule;
class TReceiptModule;
class TDeviceHost;
class TRoomInfoDataModule;
class TRoomPresetDataModule;

struct TOrderReceiptServices {
    TOrderSlipMenu Menu;
    // The order-slip notice to the other terminals (table, this client's number).
    std::function<void(int Rptr, int KeyNo)> SendOrderReceiptPrint;
};

class TOrderReceiptModule {
public:
    TOrderReceiptModule(TDatabase& Database, TDeviceHost& Devices, TReceiptModule& Receipt,
                        TKitchenModule& Kitchen, TRoomPresetDataModule& Presets, TRoomInfoDataModule& Rooms,
                        int ClientNo, bool LoungeTerminal, TOrderReceiptServices Services);
    ~TOrderReceiptModule();
    TOrderReceiptModule(const TOrderReceiptModule&) = delete;
    TOrderReceiptModule& operator=(const TOrderReceiptModule&) = delete;

    // The slips of this terminal's pending order lines ("OrderTemp") for table Rptr.
    // Database errors reach the caller.
    void PrintOrderReceipt(int Rptr);
    // The same of an order's groups already read.
    void PrintOrderReceipt(int Rptr, const std::vector<TOrderGroup>& Groups);
    // The slips of client KeyNo's order, on the terminal that received its notice.
    void PrintOrderReceiptNet(int Rptr, int KeyNo);

private:
    void PrintSlots(int Rptr, const std::vector<TOrderGroup>& Groups, bool Net);
    bool FirstOrder(int Rptr, const std::vector<TOrderGroup>& Groups);
    Currency TableTotal(int Rptr);
    std::vector<TOrderGroup> ReadGroups(const QString& sql, int KeyNo);

    TDatabase& FDatabase;
    TDeviceHost& FDevices;
    TReceiptModule& FReceipt;
    TKitchenModule& FKitchen;
    TRoomPresetDataModule& FPresets;
    TRoomInfoDataModule& FRooms;
    int FClientNo;
    bool FLounge;
    TOrderReceiptServices FServices;
};
