#pragma once
// The discount tickets (service tickets, coupons): the presets of codes 0 to 99 in memory,
// the sales class 100 + code of each ticket, and the discount of the ticket lines entered on
// an open bill (the lines of sales classes 100 to 199), split into the part that lowers the
// table charges and the part that lowers the orders.

#include "model/ChargePreset.h"
#include "model/MasterTable.h"
#include "model/OpenBill.h"
#include "platform/db/ReadOnFirstUse.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>

class TChargePresetDataModule;
class TDatabase;
class TRoomInfoDataModule;
class TRoomPresetDataModule;
class TTaxDataModule;

constexpr int TicketCount = 100;
constexpr int TicketUriageCodeBase = 100;

// The table charge of a stay's first minutes, as a fixed-time discount takes it.
struct TTimeRangeCharge {
    Currency Charge;                 // table charge plus its VIP charge
    int Count = 0;                   // table-charge periods counted
};

class TTicketDataModule {
public:
    // The presets are read when first used.
    explicit TTicketDataModule(TDatabase& db);
    ~TTicketDataModule();
    TTicketDataModule(const TTicketDataModule&) = delete;
    TTicketDataModule& operator=(const TTicketDataModule&) = delete;
    // The floor, the tax and the charges, which the composition root hands over once the
    // last of them exists (the tax and the charges come after the tickets at start-up). A
    // ticket master saved or a time discount priced before then throws std::logic_error.
    void SetPeers(TRoomInfoDataModule& rooms, const TRoomPresetDataModule& presets, TTaxDataModule& tax,
                  const TChargePresetDataModule& charges);

    // Reads every row over what memory holds; codes without a row keep their entry, rows of
    // codes outside 0..99 are passed over. Database errors reach the caller.
    void LoadPreset();
    // Gives every ticket of codes 0..99 its sales class 100 + code; a tax-free ticket also
    // makes its class tax-exempt, any other leaves the class's tax flag as it is.
    void CopyToUriageClass();

    // Checks tickets about to be entered on a bill: throws std::invalid_argument for a code
    // without a ticket in use, a negative quantity or more tickets than one bill takes.
    void CheckTicketEntry(int code, int quantity) const;

    // Name and preset of a ticket code; throw std::out_of_range outside 0..99.
    QString GetTicketName(int code) const;
    const TDiscountPreset& GetTicketPreset(int code) const;

    // The amount of a table's open bill that a discount of this method applies to: the
    // table charges, the orders, everything up to the other sales, the drinks or the food.
    // The classes 6 to 9 (service charge, card fee and their kind) never count; any other
    // method applies to nothing.
    Currency TaishouKingaku(const TOpenBill& bill, TDiscountMethod method) const;
    Currency TaishouKingaku(int rptr, TDiscountMethod method) const;

    // Prices every ticket line of the table's open bill by its ticket's method, writes each
    // line's discount back as its (negative) price and returns the discounts in RoomDiscount
    // and OrderDiscount. One unit of work (joins the caller's).
    void CalcTicketDiscount(int rptr, Currency& RoomDiscount, Currency& OrderDiscount);
    // The same on a bill in memory (the recalculation's), which stores nothing.
    void CalcTicketDiscount(TOpenBill& bill, Currency& RoomDiscount, Currency& OrderDiscount) const;

    // The table charge of the first minutes of the table's stay (its guests as they are),
    // ending at its check-out
    // when that is earlier, and, with atChargeStop, at the charge stop when the charge stands
    // and that is earlier. Nothing for a table of class 99 or a table without a record.
    TTimeRangeCharge CalcTimeRangeCharge(int rptr, int minutes, bool atChargeStop) const;

    // The ticket master's table, its "Method", "FractionUnit" and "FractionOmit" shown and
    // typed by their names.
    TMasterTable& TicketPresetTable() { return FTicketPresetTable; }

private:
    const TDiscountPreset& Preset(qint64 code) const;
    const QString& Name(qint64 code) const;

    struct TPeers {
        TRoomInfoDataModule& Rooms;
        const TRoomPresetDataModule& Presets;
        TTaxDataModule& Tax;
        const TChargePresetDataModule& Charges;
    };
    const TPeers& Peers() const;

    TDatabase& FDb;
    std::optional<TPeers> FPeers;
    TMasterTable FTicketPresetTable;
    std::array<TDiscountPreset, TicketCount> FTicketPreset;
    std::array<QString, TicketCount> FTicketName;
    TReadOnFirstUse FPresetsRead{[this] { LoadPreset(); }};
};

// Loads the table's open bill, lets edit change it in memory and writes back the class lines
// that changed. Joins the caller's unit of work.
void EditOpenBill(TDatabase& db, int rptr, const std::function<void(TOpenBill&)>& edit);
