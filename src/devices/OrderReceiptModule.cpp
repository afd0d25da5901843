/*
 * Turns the groups of an order into slips and sends them to printers. PrintOrderReceipt stores the
 * groups for the other terminals, sends the notice and prints here; PrintOrderReceiptNet reads the
 * stored rows back under the sender's number. Both end in PrintSlots, which picks the printer for
 * a slot, leaves the text to TOrderSlip and queries the bill when a list slip needs it. The order
 * has to be on the bill before the call, since FirstOrder and TableTotal read it from there.
 */
#include "devices/OrderReceiptModule.h"

#include "app/SystemPreset.h"
#include "devices/ReceiptModule.h"
#include "devices/DeviceHost.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "platform/Clock.h"
#include "platform/db/ExecuteBlock.h"
#include "platform/db/TransactionScope.h"

#include <map>

using namespace Qt::StringLiterals;

namespace {

// Slots count from 1; MarkedFor maps 1 to 5 to option bits 3 to 7.
constexpr int SlotCount = 5;

} // namespace

TOrderReceiptModule::TOrderReceiptModule(TDatabase& Database, TDeviceHost& Devices, TReceiptModule& Receipt,
                                         TKitchenModule& Kitchen, TRoomPresetDataModule& Presets,
                                         TRoomInfoDataModule& Rooms, int ClientNo, bool LoungeTerminal,
                                         TOrderReceiptServices Services)
    : FDatabase(Database)
    , FDevices(Devices)
    , FReceipt(Receipt)
    , FKitchen(Kitchen)
    , FPresets(Presets)
    , FRooms(Rooms)
    , FClientNo(ClientNo)
    , FLounge(LoungeTerminal)
    , FServices(std::move(Services))
{
}

TOrderReceiptModule::~TOrderReceiptModule() = default;

// Fields are read by name because the two callers select different columns. A query without a
// Comment column gives groups with an empty comment.
std::vector<TOrderGroup> TOrderReceiptModule::ReadGroups(const QString& sql, int KeyNo)
{
    std::vector<TOrderGroup> groups;
    TTransactionScope scope(FDatabase, {.ReadOnly = true});
    TQuery query(scope.Transaction(), sql);
    query.Param(u"KeyNo"_s).SetInteger(KeyNo);
    query.Open();
    while (query.Next())
        groups.push_back({int(query.Field(u"Code"_s).AsInteger()), int(query.Field(u"Quantity"_s).AsInteger()),
                          query.Field(u"Price"_s).AsCurrency(),
                          query.HasField(u"Comment"_s) ? query.Field(u"Comment"_s).AsString() : QString()});
    query.Close();
    scope.Commit();
    return groups;
}

void TOrderReceiptModule::PrintOrderReceipt(int Rptr)
{
    // Lines equal in code, price and comment become one group: quantities 2 and 1 print as 3. The
    // same item at another price stays a group of its own.
    PrintOrderReceipt(Rptr, ReadGroups(u"SELECT \"Code\", \"Price\", \"Comment\", SUM(\"Quantity\") AS \"Quantity\" "
                                       u"FROM \"OrderTemp\" WHERE \"ClientNo\" = :KeyNo "
                                       u"GROUP BY \"Code\", \"Price\", \"Comment\" ORDER BY \"Code\""_s,
                                       FClientNo));
}

void TOrderReceiptModule::PrintOrderReceipt(int Rptr, const std::vector<TOrderGroup>& Groups)
{
    // Below 1 the terminal has no number to store rows under, so it prints its own slips and tells
    // nobody.
    if (FClientNo >= 1) {
        // The groups handed to the other terminals replace this one's last, in one statement.
        TTransactionScope scope(FDatabase);
        TExecuteBlock rows;
        const QString key = rows.Input(u"INTEGER"_s, FClientNo);
        rows.Add(u"DELETE FROM \"OrderReceiptTemp\" WHERE \"KeyNo\" = "_s + key);
        // With no groups the block is the delete alone, which still clears the previous order. An
        // empty comment is stored as NULL.
        for (const TOrderGroup& group : Groups)
            rows.Add(u"INSERT INTO \"OrderReceiptTemp\" (\"KeyNo\", \"Code\", \"Quantity\", \"Price\", \"Comment\") "
                     u"VALUES (%1, %2, %3, %4, %5)"_s.arg(
                         key, rows.Input(u"INTEGER"_s, group.Code), rows.Input(u"INTEGER"_s, group.Quantity),
                         rows.Money(group.Price),
                         rows.Input(u"VARCHAR(20)"_s,
                                    group.Comment.isEmpty() ? QVariant() : QVariant(group.Comment))));
        rows.Execute(scope.Transaction());
        // The commit comes before the notice: a terminal that reads the rows on receiving it would
        // otherwise find the previous order.
        scope.Commit();
        if (FServices.SendOrderReceiptPrint) FServices.SendOrderReceiptPrint(Rptr, FClientNo);
    }
    PrintSlots(Rptr, Groups, false);
}

void TOrderReceiptModule::PrintOrderReceiptNet(int Rptr, int KeyNo)
{
    // Comments are left out of the grouping, so lines that differ in the comment alone are merged
    // here and print under the menu name.
    PrintSlots(Rptr,
               ReadGroups(u"SELECT \"Code\", \"Price\", SUM(\"Quantity\") AS \"Quantity\" FROM \"OrderReceiptTemp\" "
                          u"WHERE \"KeyNo\" = :KeyNo GROUP BY \"Code\", \"Price\" ORDER BY \"Code\""_s,
                          KeyNo),
               true);
}

void TOrderReceiptModule::PrintSlots(int Rptr, const std::vector<TOrderGroup>& Groups, bool Net)
{
    TRoomInfo info;
    FRooms.GetRoomInfo(Rptr, info);
    const TOrderSlip slip({Rptr, info.RoomNumber, info.RoomName, info.RemainTime, info.Person}, TClock::Now(),
                          FServices.Menu, Net, FLounge);
    // Read at the first slot that prints a list slip and reused for later ones; an order printed
    // as item slips alone costs no query of the bill.
    std::optional<bool> first;
    std::optional<Currency> total;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const int printer = FPresets.GetOrderPrinterNo(Rptr, slot);
        bool additions = false, cancels = false;
        // Quantities that sum to zero count as neither addition nor cancellation, so a slot with
        // nothing else prints no slip.
        for (const TOrderGroup& group : Groups) {
            if (!TOrderSlip::MarkedFor(FServices.Menu.MenuItem(group.Code).OptionFlag, slot)) continue;
            additions |= group.Quantity >= 1;
            cancels |= group.Quantity < 0;
        }
        // A negative number means the slot has no printer, 0 is the receipt printer, and a higher
        // value is the kitchen printer's number.
        if ((!additions && !cancels) || printer < 0) continue;
        if (printer > 0 && !LocalPreset.OptionFlag[loKitchenPrinter]) continue;
        // The option restrains another terminal's order on the receipt printer; this terminal's
        // own order prints there regardless.
        if (Net && printer == 0 && !LocalPreset.OptionFlag[loPrintOtherTermOrder]) continue;

        const QString cut = printer == 0 ? FDevices.PaperCutStr(0) : FDevices.KitchenPaperCutStr(printer);
        std::vector<QString> texts;
        // A non-zero style gives one list slip for the slot, zero a separate slip per item.
        if (SystemPreset.KitchenPrintStyle[slot]) {
            if (!first) first = FirstOrder(Rptr, Groups);
            if (!total) total = TableTotal(Rptr);
            texts.push_back(slip.ListSlip(slot, Groups, *first, *total, cut));
        } else {
            texts = slip.ItemSlips(slot, Groups, cut);
        }
        for (const QString& text : texts) {
            if (printer == 0)
                FReceipt.PrintReceipt(text, true);
            else
                FKitchen.PrintReceipt(text, printer);
        }
    }
}

// True when the order's sums per code equal the whole bill. With 2 of item 101 ordered and nothing
// else billed the maps match; one earlier item 102 adds a key to the bill and the result is false.
bool TOrderReceiptModule::FirstOrder(int Rptr, const std::vector<TOrderGroup>& Groups)
{
    std::map<int, qint64> ordered;
    // The bill is summed by code alone, so groups split by price or comment have to be added up
    // before the comparison.
    for (const TOrderGroup& group : Groups) ordered[group.Code] += group.Quantity;
    std::map<int, qint64> bill;
    TTransactionScope scope(FDatabase, {.ReadOnly = true});
    TQuery query(scope.Transaction(), u"SELECT \"MenuCode\", SUM(\"Quantity\") FROM \"MeisaiOrder\" WHERE \"Rptr\" = :Rptr "
                                      u"GROUP BY \"MenuCode\" ORDER BY \"MenuCode\""_s);
    query.Param(u"Rptr"_s).SetInteger(Rptr);
    query.Open();
    while (query.Next()) bill[int(query.Field(0).AsInteger())] = query.Field(1).AsInteger();
    query.Close();
    scope.Commit();
    return ordered == bill;
}

Currency TOrderReceiptModule::TableTotal(int Rptr)
{
    TTransactionScope scope(FDatabase, {.ReadOnly = true});
    TQuery query(scope.Transaction(), u"SELECT \"Quantity\", \"Price\" FROM \"MeisaiOrder\" WHERE \"Rptr\" = :Rptr"_s);
    query.Param(u"Rptr"_s).SetInteger(Rptr);
    query.Open();
    // Cancelled lines have negative quantities and lower the sum: 2 at 500 and -1 at 300 give 700.
    Currency total;
    while (query.Next()) total += query.Field(1).AsCurrency() * query.Field(0).AsInteger();
    query.Close();
    scope.Commit();
    return total;
}
