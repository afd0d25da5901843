/*
 * Maps discount tickets to lines of a table's open bill. The presets decide which tickets are
 * offered and whether an amount is typed, while the sales module reads and writes the line.
 * Amounts are positive towards the dialog and negative on the bill, so State and Enter each turn
 * the sign.
 */
#include "floor/settlement/TicketEntry.h"

#include "model/OpenBill.h"
#include "model/TicketDataModule.h"
#include "model/UriageDataModule.h"

using namespace Qt::StringLiterals;

TTicketEntry::TTicketEntry(TTicketDataModule& tickets, TUriageDataModule& uriage, int rptr)
    : FTickets(tickets), FUriage(uriage), FRptr(rptr)
{
}

std::vector<TKind> TTicketEntry::Kinds() const
{
    std::vector<TKind> kinds;
    // Codes whose preset has no method are left out of the choice.
    for (int code = 0; code < TicketCount; ++code)
        if (FTickets.GetTicketPreset(code).Method != dcmNone) kinds.push_back({code, FTickets.GetTicketName(code)});
    return kinds;
}

TKindState TTicketEntry::State(int code) const
{
    const TBillLine line = FUriage.LoadBill(FRptr).Line(TicketUriageCodeBase + code);
    const bool entered = FTickets.GetTicketPreset(code).Method == dcmPriceEntry;
    return {line.Quantity, entered ? -line.Price : Currency(), entered};
}

QString TTicketEntry::Enter(int code, int quantity, Currency amount)
{
    const TDiscountPreset& preset = FTickets.GetTicketPreset(code);
    // A limit of 0 leaves the quantity free, as the bill calculation takes it.
    if (preset.Limit > 0 && quantity > preset.Limit) return u"枚数が制限を越えています"_s;
    // A typed 500 is stored as -500, and State returns it as 500. For other methods the typed
    // amount is ignored and the price passed is 0.
    const Currency price = preset.Method == dcmPriceEntry ? -amount : Currency();
    FUriage.AddUriageToMeisai(FRptr, TicketUriageCodeBase + code, quantity, price, true);
    return {};
}
