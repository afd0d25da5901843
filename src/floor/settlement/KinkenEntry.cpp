/*
 * Maps voucher kinds to payment lines of one table's open bill: State reads a kind's line, and
 * Enter works out the amount and writes it.
 */
#include "floor/settlement/KinkenEntry.h"

#include "model/KinkenDataModule.h"
#include "model/OpenBill.h"
#include "model/UriageDataModule.h"

#include <stdexcept>

TKinkenEntry::TKinkenEntry(TKinkenDataModule& kinken, TUriageDataModule& uriage, int rptr)
    : FKinken(kinken), FUriage(uriage), FRptr(rptr)
{
}

std::vector<TKind> TKinkenEntry::Kinds() const
{
    std::vector<TKind> kinds;
    // Unused slots are skipped but codes are not renumbered: with slots 0 and 2 in use, the codes
    // are 0 and 2.
    for (int code = 0; code < KinkenCount; ++code)
        if (const TKinkenPreset& p = FKinken.GetKinkenPreset(code); p.Method != kmNone) kinds.push_back({code, p.Name});
    return kinds;
}

TKindState TKinkenEntry::State(int code) const
{
    const TOpenBill bill = FUriage.LoadBill(FRptr);
    const auto found = bill.Seisan.find(KinkenSeisanCodeBase + code);
    const TBillLine line = found != bill.Seisan.end() ? found->second : TBillLine{};
    const TKinkenPreset& p = FKinken.GetKinkenPreset(code);
    const bool entered = p.Method == kmPriceEntry;
    // A fixed kind shows the value of one voucher: three at 500 show 500, not 1,500.
    return {line.Quantity, entered ? line.Price : p.Price, entered};
}

QString TKinkenEntry::Enter(int code, int quantity, Currency amount)
{
    Currency price;
    // Quantity 0 needs no amount check, so a line can be removed without one.
    if (quantity != 0) {
        try {
            // The typed amount is what all the vouchers of the line pay, as the line shows it.
            price = FKinken.KinkenAmount(code, quantity, amount);
        } catch (const std::invalid_argument& e) {
            // Only invalid_argument becomes a refusal; other exceptions reach the caller.
            return QString::fromStdString(e.what());
        }
    }
    FUriage.AddSeisanToMeisai(FRptr, KinkenSeisanCodeBase + code, quantity, price, true);
    return {};
}
