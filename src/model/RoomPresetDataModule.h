#pragma once
// The table presets: number, name, seats, default charge ranks, order printers, lamp output,
// class and floor position of every table, held in memory and looked up by table pointer.

#include "model/RoomInfo.h"

#include <QString>
#include <array>

class TDatabase;
class TSystemPresetDataModule;
class TSharePresetValues;

struct TRoomPreset {
    int Number = 0;                    // 0 = pointer not configured
    QString Name;
    int Capacity = 0;
    int ChargeRank = 0;                // default rank for guests without a member
    int MemberChargeRank = 0;
    std::array<int, 5> OrderPrinter{}; // -1 none, 0 receipt printer, 1..5 kitchen printers
    int DIO_PortNo = 0;                // lamp-box output of the table's lamp
    int RoomClass = 0;
    QString ClassName;
    int DisplayPointer = 0;
};

struct TLoungePreset {
    QString LoungeName;
    std::array<int, 5> OrderPrinter{-1, -1, -1, -1, -1};
};

class TRoomPresetDataModule {
public:
    // Loads the presets.
    TRoomPresetDataModule(TDatabase& db, TSystemPresetDataModule& settings);
    ~TRoomPresetDataModule();
    TRoomPresetDataModule(const TRoomPresetDataModule&) = delete;
    TRoomPresetDataModule& operator=(const TRoomPresetDataModule&) = delete;

    void LoadPreset();

    int GetMaxRoomCount() const;
    int GetRoomPointer(int roomNumber) const;        // -1 when none
    QString GetRoomClassName(int classCode) const;   // read from the database each time

    int GetRoomNumber(int rptr) const;
    QString GetRoomName(int rptr) const;
    int GetRoomCapacity(int rptr) const;
    int GetRoomChargeRank(int rptr) const;
    int GetRoomMemberChargeRank(int rptr) const;
    int GetRoomDIOPortNo(int rptr) const;
    int GetRoomDisplayPointer(int rptr) const;
    int GetRoomClass(int rptr, QString& className) const;
    int GetRoomClass(int rptr) const;
    int GetOrderPrinterNo(int rptr, int pno) const;  // pno 1 to 5

    const TLoungePreset& LoungePreset() const { return FLoungePreset; }
    // Stores the lounge's name and order printers in one unit of work (joining the caller's);
    // they are the lounge preset once it committed. Throws EDatabaseError.
    void SaveLoungePreset(const TLoungePreset& preset);

    // Guests per turnover for every division by it: the configured value, or the seats of all
    // configured tables (at least 1) while the setting is 0.
    int FillRateBase() const;

    // Order-printer numbers as the data fields show them: "なし", "PRINTER", "KITCHEN1".."KITCHEN5".
    static QString RoomPresetTableOrderPrinterGetText(int printerNo);
    static int RoomPresetTableOrderPrinter1SetText(const QString& text);   // -1 (none) for an unknown text

    // Lamp-box output of the front and lounge tables: outside every lamp box's range.
    static constexpr int NoLampPort = 96;
    // Room class whose visits restart their clock when moved to another table.
    static constexpr int RestartClockClass = 99;

private:
    void LoadPreset(const TSharePresetValues& shared);
    TDatabase& FDb;
    TSystemPresetDataModule& FSettings;
    std::array<TRoomPreset, RoomBufferCount> FRoomPresetBuffer{};
    TLoungePreset FLoungePreset;
    int FCapacitySum = 0;
};
