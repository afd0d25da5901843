/*
 * Computes the consumption tax of a bill by sorting its amounts into three buckets, non-taxable,
 * exclusive and inclusive, and rounding once per taxed bucket. Sales-class lines fill the buckets
 * by class flag, then AddOrders moves each order whose item is taxed differently from its class,
 * and Round turns the buckets into tax. The stored bill, the bill in memory and the settlement
 * correction share these steps. Rate and rounding come from the shared settings, class flags from
 * the database on first use or on a reload.
 */
#include "model/TaxDataModule.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/SocketPacket.h"
#include "app/SystemPresetDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {

// The tax rate and its rounding.
const std::vector<TSharePreset> TaxKeys{spTax1Rate, spTaxFractionUnit, spTaxFractionOmit};
}

// The own flags are read before the notice goes out; if that read throws, no notice is sent.
void SalesClassesChanged(TTaxDataModule& tax, TRoomInfoDataModule& rooms)
{
    tax.LoadClassFlags();
    emit rooms.Events().FileEditNoticeRequested(scTaxPreset);
}

TTaxDataModule::TTaxDataModule(TDatabase& db, TSystemPresetDataModule& settings, const TMenuItemDataModule& menu)
    : FDb(db), FSettings(settings), FMenu(menu)
{
    // Made at start-up right after the settings were read: their read serves. The classes'
    // flags are read when first used.
    LoadTaxPreset(FSettings.LoadedSharePresets(TaxKeys));
}

TTaxDataModule::~TTaxDataModule() = default;

void TTaxDataModule::LoadTaxPreset()
{
    LoadTaxPreset(FSettings.GetSharePresets(TaxKeys));
    LoadClassFlags();
}

void TTaxDataModule::LoadTaxPreset(const TSharePresetValues& shared)
{
    TaxPreset.Tax1Rate = shared.GetInt(spTax1Rate, 8);
    TaxPreset.FractionUnit = shared.GetInt(spTaxFractionUnit, 0);
    TaxPreset.FractionOmit = shared.GetInt(spTaxFractionOmit, 0);
}

void TTaxDataModule::LoadClassFlags()
{
    std::map<int, int> flags;
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT \"Code\", \"Tax1Flag\" FROM \"UriageClass\""_s);
    q.Open();
    while (q.Next())
        flags[int(q.Field(0).AsInteger())] = int(q.Field(1).AsInteger());
    q.Close();
    scope.Commit();
    // A failed read keeps the flags taxed by so far.
    TakeClassFlags(std::move(flags));
}

// Invalid flags are logged once here but stored as they are; ClassFlag turns them into non-taxable
// at each use.
void TTaxDataModule::TakeClassFlags(std::map<int, int> flags)
{
    for (const auto& [code, flag] : flags)
        if (flag < tfNonTaxable || flag > tfInclusive)
            OperationLog().WriteLogFile(u"売上区分%1の課税区分%2は無効です: 非課税として計算します"_s.arg(code).arg(flag));
    FClassFlags = std::move(flags);
    // Marks the flags as read, so that ClassFlag does not load them again over a set handed in by
    // another module.
    FClassFlagsRead.Done();
}

void TTaxDataModule::SaveTaxPreset()
{
    FSettings.SetSharePreset(spTax1Rate, TaxPreset.Tax1Rate);
    FSettings.SetSharePreset(spTaxFractionUnit, TaxPreset.FractionUnit);
    FSettings.SetSharePreset(spTaxFractionOmit, TaxPreset.FractionOmit);
}

// The result is always one of the three bucket indexes, which lets callers index TBuckets with it
// unchecked. An unknown class counts as non-taxable.
int TTaxDataModule::ClassFlag(int uriageCode) const
{
    FClassFlagsRead.Ensure();
    const auto it = FClassFlags.find(uriageCode);
    const int flag = it == FClassFlags.end() ? tfNonTaxable : it->second;
    return flag >= tfNonTaxable && flag <= tfInclusive ? flag : tfNonTaxable;
}

// Only moves amounts between buckets and never changes their sum, so the class lines must already
// contain the orders. A 1000 order of an inclusive item in an exclusive class takes 1000 from
// exclusive and adds it to inclusive.
void TTaxDataModule::AddOrders(const std::vector<TBillOrder>& orders, TBuckets& b) const
{
    // Per menu code: an order moves from its class's bucket to its item's; cancelled pairs
    // that sum to 0 move nothing.
    std::map<int, Currency> perItem;
    for (const TBillOrder& order : orders)
        perItem[order.MenuCode] += order.Amount();
    std::map<int, int> setQuantity;
    for (const TBillOrder& order : orders)
        setQuantity[order.MenuCode] += order.Quantity;

    for (const auto& [code, sum] : perItem) {
        const TMyMenuItem& item = FMenu.GetMenuItem(code);
        const int classFlag = ClassFlag(item.UriageCode);
        // Tested before the zero-sum check below, because a set is split by its components' prices
        // and its quantity, whatever the order's own amount is.
        if (item.IncludePattern == ipSetMenu) {
            // The components carry their own classes and prices.
            const int qty = setQuantity[code];
            for (const TSetMenuComponent& part : item.SetMenu) {
                // Two sets with a component priced 300 move 600, out of the bucket of the
                // component's own class.
                const Currency amount = part.Price * qty;
                if (amount == Currency())
                    continue;
                int flag = part.Tax1Flag;
                if (flag == tfFollowParent)
                    flag = item.Tax1Flag;
                // Reached with the parent item's flag when the component follows its parent; if
                // that gives no usable flag either, the class of the parent item decides, not the
                // component's class.
                if (flag == tfFollowParent || flag < tfNonTaxable || flag > tfFollowParent)
                    flag = classFlag;
                b[size_t(ClassFlag(part.UriageCode))] -= amount;
                b[size_t(flag)] += amount;
            }
            continue;
        }
        if (sum == Currency())
            continue;
        int flag = item.Tax1Flag;
        if (flag < tfNonTaxable || flag >= tfFollowParent)
            flag = classFlag;
        b[size_t(classFlag)] -= sum;
        b[size_t(flag)] += sum;
    }
}

// Exclusive tax is rate/100 of its bucket, inclusive tax rate/(100 + rate): at 8 percent, 1000
// exclusive bears 80 on top, and 1080 inclusive contains 80, leaving 1000 as its base.
TTaxAmount TTaxDataModule::Round(const TBuckets& b) const
{
    TTaxAmount tax;
    const TTaxPreset& p = TaxPreset;
    tax.Tax1ObjectExc = b[tfExclusive];
    tax.Tax1Exclude = RoundByFraction(p.Tax1Rate, 100, p.FractionUnit, p.FractionOmit, b[tfExclusive]);
    tax.Tax1Include = RoundByFraction(p.Tax1Rate, 100 + p.Tax1Rate, p.FractionUnit, p.FractionOmit, b[tfInclusive]);
    tax.Tax1ObjectInc = b[tfInclusive] - tax.Tax1Include;
    tax.Tax1Object = tax.Tax1ObjectExc + tax.Tax1ObjectInc;
    return tax;
}

TTaxAmount TTaxDataModule::CalcTax(const TOpenBill& bill, Currency withService) const
{
    TBuckets b{};
    for (const auto& [code, line] : bill.Charges)
        b[size_t(ClassFlag(code))] += line.Price;
    AddOrders(bill.Orders, b);
    // The seat charge of ranks without service charge is taxed as inclusive.
    if (withService > b[tfExclusive]) {
        // At most what the exclusive bucket holds is moved, so a larger seat charge cannot drive
        // it negative: 5000 exclusive with a charge of 6000 moves 5000, with 2000 it keeps 3000.
        // The add must come before the clearing.
        b[tfInclusive] += b[tfExclusive];
        b[tfExclusive] = Currency();
    } else {
        b[tfExclusive] -= withService;
        b[tfInclusive] += withService;
    }
    return Round(b);
}

// The person count plays no part in the tax. The bill is loaded in a short read-only transaction
// that ends before the calculation.
TTaxAmount TTaxDataModule::CalcTax(int rptr, int, Currency withService)
{
    TTransactionScope scope(FDb, {.ReadOnly = true});
    const TOpenBill bill = TOpenBill::Load(scope.Transaction(), rptr);
    scope.Commit();
    return CalcTax(bill, withService);
}

TTaxAmount TTaxDataModule::RegiMinusCalcTax(int rptr, int, int clientNo)
{
    TTransactionScope scope(FDb, {.ReadOnly = true});
    const TOpenBill bill = TOpenBill::Load(scope.Transaction(), rptr);
    std::vector<TBillOrder> pending;
    TQuery q(scope.Transaction(), u"SELECT \"Code\", \"Quantity\", \"Price\" FROM \"RegiMinusOrderTemp\" "
                                  "WHERE \"ClientNo\" = :CLIENT"_s);
    q.Param(u"CLIENT"_s).SetInteger(clientNo);
    q.Open();
    while (q.Next()) {
        TBillOrder order;
        order.MenuCode = int(q.Field(0).AsInteger());
        order.Quantity = int(q.Field(1).AsInteger());
        order.Price = q.Field(2).AsCurrency();
        pending.push_back(order);
    }
    q.Close();
    scope.Commit();

    TBuckets b{};
    for (const auto& [code, line] : bill.Charges)
        b[size_t(ClassFlag(code))] += line.Price;
    AddOrders(bill.Orders, b);
    // The pending lines only shift amounts between buckets; their total counts only as far as the
    // bill's class lines contain it.
    AddOrders(pending, b);
    TTaxAmount tax = Round(b);
    // Cleared after rounding, so Tax1Object keeps the sum of both bases while the split is
    // returned as zero.
    tax.Tax1ObjectInc = Currency();
    tax.Tax1ObjectExc = Currency();
    return tax;
}

// Rounded on its own with the bill's rate and rounding, so the result can differ from the share
// this amount has in a whole bill's tax.
Currency TTaxDataModule::CalcRoomChargeTax(Currency roomCharge) const
{
    return RoundByFraction(TaxPreset.Tax1Rate, 100, TaxPreset.FractionUnit, TaxPreset.FractionOmit, roomCharge);
}
