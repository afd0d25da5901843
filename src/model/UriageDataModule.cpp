/*
 * Prices the open bill of a table and adds, removes and lists its lines. CalcChargePass is the
 * core: working on a bill in memory, it rewrites the lines that follow from the orders and the
 * stay, then adds service charge, discounts and tax in an order the later steps rely on.
 * CalcCharge runs it for an estimate and again for the current bill; CalcChargeAllTable runs it
 * for each staying table. Both keep the bill as loaded beside the priced one to find the lines to
 * store, and newly priced amounts reach FBilledAmounts only after the commit.
 */
#include "model/UriageDataModule.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "model/ChargePresetDataModule.h"
#include "model/FieldTexts.h"
#include "model/GuestSetWrites.h"
#include "model/KinkenDataModule.h"
#include "model/MemberDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/OpenBills.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/TicketDataModule.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/GuardedParts.h"
#include "platform/db/RowsBlock.h"
#include "platform/db/ExecuteBlock.h"
#include "platform/db/TransactionScope.h"
#include "schema/InitialData.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int NoSeatChargeClass = 99;          // counter seats: no seat charge

// The rate of a pattern 0..4 from an array of entries 1..5 (an unknown pattern counts as 0).
int RateOfPattern(const TBoundArray<int, 1, 5>& rates, int pattern)
{
    // Patterns count from 0 and the entries from 1, hence the shift: pattern 3 reads entry 4,
    // while -1 or 7 falls back to entry 1.
    return rates[pattern >= 0 && pattern <= 4 ? pattern + 1 : 1];
}

// The guest sets as the seat charge left them, compared before writing them back.
bool SameSets(const TLateInEarlyOutList& a, const TLateInEarlyOutList& b)
{
    // The lists are compared place by place, so the same sets in another order count as different.
    // Nominations are not looked at: a change in them alone does not make the sets count as moved.
    if (a.Count() != b.Count())
        return false;
    for (int g = 0; g < a.Count(); ++g) {
        const TSetChargeRankList& x = a.Get(g)->SetChargeRankList;
        const TSetChargeRankList& y = b.Get(g)->SetChargeRankList;
        if (x.Count() != y.Count())
            return false;
        for (int s = 0; s < x.Count(); ++s) {
            const TSetChargeRank& p = *x.Get(s);
            const TSetChargeRank& q = *y.Get(s);
            if (p.SetNo != q.SetNo || p.ModeNo != q.ModeNo || p.ZoneNo != q.ZoneNo || p.ChargeRank != q.ChargeRank ||
                p.StartTime != q.StartTime || p.Charge != q.Charge)
                return false;
        }
    }
    return true;
}

} // namespace

// The returned functions hold references to the three modules, so the modules must outlive every
// copy of the result. Tickets fills the two discount amounts and Member takes them by value, which
// is why CalcChargePass calls Tickets first.
TBillDiscounts StandardBillDiscounts(const TTicketDataModule& tickets, const TMemberDataModule& members,
                                     const TChargePresetDataModule& charges)
{
    TBillDiscounts discounts;
    discounts.Tickets = [&tickets](TOpenBill& bill, Currency& roomDiscount, Currency& orderDiscount) {
        tickets.CalcTicketDiscount(bill, roomDiscount, orderDiscount);
    };
    discounts.Member = [&members, &charges](TOpenBill& bill, const TRoomInfo& info, Currency roomDiscount,
                                            Currency orderDiscount) {
        // A table without a member has no class: its line goes.
        const int memberClass = info.MemberNumber < 1 ? -1 : info.MemberClass;
        TDiscountPreset preset;
        // The preset goes by the charge mode of the check-in time, so passing into another mode
        // during the visit does not switch it. A class out of range keeps the default preset, and
        // CalcMemberDiscount is called even then.
        if (memberClass >= 0 && memberClass < MemberClassCount)
            preset = charges.GetMemberDiscountPreset(charges.GetChargeMode(info.CheckInTime), memberClass);
        members.CalcMemberDiscount(bill, memberClass, preset, roomDiscount, orderDiscount);
    };
    return discounts;
}

// What one run of CalcChargePass gives back besides the bill it edited. WithService is subtracted
// from the base of the service charge and also goes to the tax calculation; WithCardFee is only
// passed on to the caller.
struct TUriageDataModule::TPassResult {
    Currency Total;
    int MaxSetCount = 0;
    TTaxAmount Tax;
    Currency WithService;
    Currency WithCardFee;
};

TUriageDataModule::TUriageDataModule(TDatabase& db, TMenuItemDataModule& menu, TTaxDataModule& tax,
                                     TRoomInfoDataModule& rooms, TRoomPresetDataModule& presets,
                                     TChargePresetDataModule& charges, const TMemberDataModule& members, int clientNo)
    : FDb(db), FMenu(menu), FTax(tax), FRooms(rooms), FPresets(presets), FCharges(charges), FMembers(members),
      FClientNo(clientNo),
      FUriageClassTable(db, "UriageClass"), FSeisanClassTable(db, "SeisanClass"),
      FReportTimeZoneTable(db, "ReportTimeZone")
{
    FUriageClassTable.SetTextHandler(u"Tax1Flag"_s, TaxFlagHandler());
    // A posted change of a sales class is passed to the tax and the floor, by the same call the
    // ticket module makes after copying its tickets.
    FUriageClassTable.SetAfterPost([this] { SalesClassesChanged(FTax, FRooms); });
    for (const char* column : {"Start0", "Start1", "Start2", "Start3", "End0", "End1", "End2", "End3"})
        FReportTimeZoneTable.SetTextHandler(QLatin1String(column), ReportTimeHandler());
    // Only a stand-alone or server terminal fills in the class tables; any other type starts
    // without looking at them.
    if (LocalPreset.SystemType == stStandAlone || LocalPreset.SystemType == stServer)
        InitializeClasses();
}

TUriageDataModule::~TUriageDataModule() = default;

void TUriageDataModule::InitializeClasses()
{
    // The sales and payment classes are read first, in one statement in the connection's read
    // transaction: a database that holds them all (every start but the first) starts no unit
    // and writes nothing.
    // The sales classes' tax flags come with them: the tax module takes them when nothing is
    // written.
    std::map<int, QString> names;
    std::map<int, int> taxFlags;
    std::set<int> payments;
    {
        TTransactionScope scope(FDb, {.ReadOnly = true});
        // Kind 0 marks a sales class and 1 a payment class. Payment classes have no tax flag, so
        // NULL fills that column to give both halves of the union the same shape.
        TQuery q(scope.Transaction(), u"SELECT 0 AS \"Kind\", \"Code\", \"Name\", \"Tax1Flag\" FROM \"UriageClass\" "
                                      "UNION ALL SELECT 1, \"Code\", \"Name\", NULL FROM \"SeisanClass\""_s);
        q.Open();
        while (q.Next()) {
            const int code = int(q.Field(u"Code"_s).AsInteger());
            if (q.Field(u"Kind"_s).AsInteger() == 0) {
                names[code] = q.Field(u"Name"_s).AsString();
                taxFlags[code] = int(q.Field(u"Tax1Flag"_s).AsInteger());
            } else {
                payments.insert(code);
            }
        }
        q.Close();
        scope.Commit();
    }
    std::vector<const TUriageClassDefault*> missing, renamed;
    // Besides missing classes, two are corrected by name: class 62 whenever its name differs from
    // the default, and the card fee only while it bears the one text tested here, so any other
    // name given to it stays.
    for (const TUriageClassDefault& row : UriageClassDefaults()) {
        const auto it = names.find(row.Code);
        if (it == names.end())
            missing.push_back(&row);
        else if ((row.Code == 62 && it->second != row.Name) || (row.Code == ucCardFee && it->second == u"カード手数料"_s))
            renamed.push_back(&row);
    }
    // Payment classes: only the missing ones. The card companies are renamed on the settings
    // screen to the store's own contracts; those names stay.
    std::vector<const TSeisanClassDefault*> missingPayments;
    for (const TSeisanClassDefault& row : SeisanClassDefaults())
        if (!payments.contains(row.Code)) missingPayments.push_back(&row);
    if (missing.empty() && renamed.empty() && missingPayments.empty()) {
        // The flags are just what the read found, so they may be handed over only because no class
        // is about to be inserted.
        FTax.TakeClassFlags(std::move(taxFlags));
        return;
    }

    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    TQuery insert(tr, u"INSERT INTO \"UriageClass\" (\"Code\", \"Name\", \"Tax1Flag\") VALUES (:CODE, :NAME, :FLAG)"_s);
    for (const TUriageClassDefault* row : missing) {
        insert.Param(u"CODE"_s).SetInteger(row->Code);
        insert.Param(u"NAME"_s).SetString(row->Name);
        insert.Param(u"FLAG"_s).SetInteger(row->Tax1Flag);
        insert.Execute();
    }
    TQuery rename(tr, u"UPDATE \"UriageClass\" SET \"Name\" = :NAME WHERE \"Code\" = :CODE"_s);
    // Only the name is updated; a renamed class keeps its tax flag.
    for (const TUriageClassDefault* row : renamed) {
        rename.Param(u"CODE"_s).SetInteger(row->Code);
        rename.Param(u"NAME"_s).SetString(row->Name);
        rename.Execute();
    }
    // In blocks, and only where still missing: another terminal may be starting too.
    TRowsBlock insertPayments(tr, u"INSERT INTO \"SeisanClass\" (\"Code\", \"Name\", \"Tsurisen\") "
                                  "SELECT :CODE, :NAME, 1 FROM RDB$DATABASE WHERE NOT EXISTS "
                                  "(SELECT 1 FROM \"SeisanClass\" WHERE \"Code\" = :CODE)"_s,
                              {{u"CODE"_s, u"INTEGER"_s}, {u"NAME"_s, u"VARCHAR(20)"_s}});
    for (const TSeisanClassDefault* row : missingPayments) {
        insertPayments.AddRow();
        insertPayments.Param(u"CODE"_s).SetInteger(row->Code);
        insertPayments.Param(u"NAME"_s).SetString(row->Name);
    }
    // Rows still gathered in memory have to go out before the commit.
    insertPayments.Flush();
    scope.Commit();
}

// ---------------------------------------------------------------- lines

void TUriageDataModule::AddLine(const char* table, const char* codeColumn, int rptr, int code, int quantity,
                                Currency price, bool replaceFlag)
{
    // Table and column are fixed names of this file; every value is a parameter.
    const QString t = QLatin1String(table), c = QLatin1String(codeColumn);
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    // A quantity of 0 means removal, whatever price and replaceFlag say. A negative quantity is no
    // removal: it is stored or added like any other.
    if (quantity == 0) {
        TQuery del(tr, u"DELETE FROM \"%1\" WHERE \"Rptr\" = :RPTR AND \"%2\" = :CODE"_s.arg(t, c));
        del.Param(u"RPTR"_s).SetInteger(rptr);
        del.Param(u"CODE"_s).SetInteger(code);
        del.Execute();
    } else {
        // Replaced, or added to the line there is by the one statement that writes it.
        TQuery put(tr, replaceFlag ? u"UPDATE OR INSERT INTO \"%1\" (\"Rptr\", \"%2\", \"Quantity\", \"Price\", \"OptionFlag\") "
                                     "VALUES (:RPTR, :CODE, :QTY, :PRICE, 0) MATCHING (\"Rptr\", \"%2\")"_s.arg(t, c)
                                   : u"MERGE INTO \"%1\" L USING RDB$DATABASE ON L.\"Rptr\" = :RPTR AND L.\"%2\" = :CODE "
                                     "WHEN MATCHED THEN UPDATE SET \"Quantity\" = COALESCE(L.\"Quantity\", 0) + :QTY, "
                                     "\"Price\" = COALESCE(L.\"Price\", 0) + :PRICE "
                                     "WHEN NOT MATCHED THEN INSERT (\"Rptr\", \"%2\", \"Quantity\", \"Price\", \"OptionFlag\") "
                                     "VALUES (:RPTR, :CODE, :QTY, :PRICE, 0)"_s.arg(t, c));
        // Both statements take the same four parameters. With a line of 2 and -1,000 in place, 1
        // and -500 make it 3 and -1,500 when added, or 1 and -500 when replaced. Replacing also
        // resets the option flag to 0, while adding leaves the flag alone.
        put.Param(u"RPTR"_s).SetInteger(rptr);
        put.Param(u"CODE"_s).SetInteger(code);
        put.Param(u"QTY"_s).SetInteger(quantity);
        put.Param(u"PRICE"_s).SetCurrency(price);
        put.Execute();
    }
    scope.Commit();
}

void TUriageDataModule::AddUriageToMeisai(int rptr, int code, int quantity, Currency price, bool replaceFlag)
{
    AddLine("MeisaiCharge", "UriageCode", rptr, code, quantity, price, replaceFlag);
}

void TUriageDataModule::AddSeisanToMeisai(int rptr, int code, int quantity, Currency price, bool replaceFlag)
{
    AddLine("MeisaiSeisan", "SeisanCode", rptr, code, quantity, price, replaceFlag);
}

void TUriageDataModule::DeleteMeisai(int rptr)
{
    TTransactionScope scope(FDb);
    TExecuteBlock block;
    AddDeleteMeisai(block, rptr);
    block.Execute(scope.Transaction());
    scope.Commit();
}

// Only appends to the block, so a caller can send the deletions along with its other writes in one
// unit. Nothing is deleted until the block is executed; DeleteMeisai is the form that does so at
// once.
void TUriageDataModule::AddDeleteMeisai(TExecuteBlock& block, int rptr)
{
    // The table number enters the block once, and all four statements refer to it by the name
    // returned here.
    const QString r = block.Input(u"INTEGER"_s, rptr);
    for (const char* table : {"MeisaiOrder", "MeisaiCharge", "MeisaiSeisan", "MeisaiTatekae"})
        block.Add(u"DELETE FROM \"%1\" WHERE \"Rptr\" = %2"_s.arg(QLatin1String(table), r));
}

// The bill returned is a copy in memory as of this read. The methods that sum or search orders
// take it once and compute from it, so one answer never mixes two states of the bill.
TOpenBill TUriageDataModule::LoadBill(int rptr)
{
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TOpenBill bill = TOpenBill::Load(scope.Transaction(), rptr);
    scope.Commit();
    return bill;
}

// ---------------------------------------------------------------- orders

qint64 TUriageDataModule::AppendOrder(TTransaction& tr, int rptr, const QDateTime& at, int menuCode, int quantity,
                                      int companion, int companionRank, const QString& comment)
{
    // Price and option flag come from the menu at this moment and are stored with the order, so a
    // later change of the menu price leaves the order as it is.
    const TMyMenuItem& item = FMenu.GetMenuItem(menuCode);
    TQuery q(tr, u"EXECUTE PROCEDURE \"AppendMeisaiOrder\"(:RPTR, :DT, :MCODE, :QTY, :PRICE, :FLAG, :TANTO, "
                 ":TANTORANK, :COMMENT)"_s);
    q.Param(u"RPTR"_s).SetInteger(rptr);
    q.Param(u"DT"_s).SetDateTime(at);
    q.Param(u"MCODE"_s).SetInteger(menuCode);
    q.Param(u"QTY"_s).SetInteger(quantity);
    q.Param(u"PRICE"_s).SetCurrency(item.Price);
    q.Param(u"FLAG"_s).SetInteger(item.OptionFlag.ToInt());
    q.Param(u"TANTO"_s).SetInteger(companion);
    q.Param(u"TANTORANK"_s).SetInteger(companionRank);
    q.Param(u"COMMENT"_s).SetString(comment);
    q.Execute();
    // The procedure's one result is the key of the order, by which DeleteAutoExtendtOrder can take
    // it back.
    return q.Field(0).AsInteger();
}

Currency TUriageDataModule::AddMeisaiOrder(int rptr, int menuCode, int quantity, int companionCode,
                                           const QString& comment)
{
    // A code of 0 or below means no companion and gives rank 0. The rank is stored with the order,
    // so a later change of the companion's rank does not reach it.
    const int rank = companionCode > 0 ? FMenu.GetCompanionRank(companionCode) : 0;
    TTransactionScope scope(FDb);
    AppendOrder(scope.Transaction(), rptr, TClock::Now(), menuCode, quantity, companionCode, rank, comment);
    scope.Commit();
    // The amount this order adds to the bill, from the menu price. A cancellation has a negative
    // quantity and so gives a negative amount: -2 at 800 returns -1,600.
    return FMenu.GetMenuItem(menuCode).Price * quantity;
}

// Puts the order into the caller's block, to be stored together with other changes. The time is
// the caller's, unlike the overload above, which takes the clock's.
void TUriageDataModule::AddMeisaiOrder(TExecuteBlock& block, int rptr, const QDateTime& at, int menuCode, int quantity,
                                       int companionCode, const QString& comment) const
{
    const TMyMenuItem& item = FMenu.GetMenuItem(menuCode);
    const int rank = companionCode > 0 ? FMenu.GetCompanionRank(companionCode) : 0;
    AddOrderAppend(block, rptr, {0, at, menuCode, quantity, item.Price, int(item.OptionFlag.ToInt()), companionCode, rank},
                   comment);
}

// Stores a single piece and returns its key, so that the caller can refer to this very order
// later. The time is the caller's, which lets several orders share one instant.
qint64 TUriageDataModule::AddNominationOrder(int rptr, const QDateTime& at, int menuCode, int companionCode)
{
    const int rank = companionCode > 0 ? FMenu.GetCompanionRank(companionCode) : 0;
    TTransactionScope scope(FDb);
    const qint64 key = AppendOrder(scope.Transaction(), rptr, at, menuCode, 1, companionCode, rank, QString());
    scope.Commit();
    return key;
}

Currency TUriageDataModule::AppendAutoExtendtOrder(int rptr, const TAutoExtendtOrderList& list,
                                                   std::vector<qint64>* keys)
{
    // Cleared first, so that afterwards the list holds keys of this call alone, even when nothing
    // was ordered.
    if (keys)
        keys->clear();
    Currency sum;
    // The clock is read once before the loop, so all orders of one extension carry the same time.
    const QDateTime now = TClock::Now();
    TTransactionScope scope(FDb);
    for (const auto& item : list) {
        // Items switched off in the list are neither stored nor summed and leave no key, so the
        // keys need not line up with the places in the list.
        if (item->DisableFlag)
            continue;
        const qint64 key = AppendOrder(scope.Transaction(), rptr, now, item->MenuCode, 1, item->CompanionCode,
                                       item->CompanionRank, QString());
        if (keys)
            keys->push_back(key);
        sum += FMenu.GetMenuItem(item->MenuCode).Price;
    }
    scope.Commit();
    return sum;
}

void TUriageDataModule::DeleteAutoExtendtOrder(const std::vector<qint64>& keys)
{
    // One statement is run once per key inside one unit, so either all the orders go or none does.
    // A key already gone matches no row, and an empty list deletes nothing.
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), u"DELETE FROM \"MeisaiOrder\" WHERE \"KeyNo\" = :KEY"_s);
    for (qint64 key : keys) {
        q.Param(u"KEY"_s).SetInteger(key);
        q.Execute();
    }
    scope.Commit();
}

void TUriageDataModule::GetAutoExtendtOrderList(int rptr, TAutoExtendtOrderList& list)
{
    list.Clear();
    const TOpenBill bill = LoadBill(rptr);
    for (const TBillOrder& order : bill.Orders) {
        const TMyMenuItem& item = FMenu.GetMenuItem(order.MenuCode);
        // Only items marked as extendable are listed. The index slot carries the order's key here,
        // whereas AddAutoExtendOrders puts the guest's place in it.
        if (item.OptionFlag.Has(opExtendObject))
            list.AddItem(0, int(order.KeyNo), 0, order.MenuCode, order.Tanto, order.TantoRank, item.Name,
                         FMenu.GetCompanionName(order.Tanto));
    }
}

// Prices one more round of the extendable orders and returns the sum. The amounts on which tax and
// service charge still have to be added go on top of what taxObject and serviceObject already
// hold: neither is reset here, so the caller sets them first.
Currency TUriageDataModule::GetExtendOrder(int rptr, Currency& taxObject, Currency& serviceObject)
{
    Currency total;
    for (const TBillOrder& order : LoadBill(rptr).Orders) {
        const TMyMenuItem& item = FMenu.GetMenuItem(order.MenuCode);
        if (!item.OptionFlag.Has(opExtendObject))
            continue;
        // When the item names another item for extensions, that one supplies price and flags;
        // otherwise the price stored with the order holds. An order of 2 whose extension item
        // costs 3,000 counts 6,000, whatever the order itself cost.
        const TMyMenuItem& priced = item.ExtendMenuCode > 0 ? FMenu.GetMenuItem(item.ExtendMenuCode) : item;
        const Currency amount = (item.ExtendMenuCode > 0 ? priced.Price : order.Price) * order.Quantity;
        total += amount;
        if (!priced.OptionFlag.Has(opServiceInclude))
            serviceObject += amount;
        // An item flagged tfFollowParent has no kind of tax of its own, so the flag of a sales
        // class decides. Amounts that are not taxed exclusively stay out of taxObject, as no tax
        // is added on top of them.
        if (priced.Tax1Flag == tfExclusive ||
            (priced.Tax1Flag == tfFollowParent && FTax.GetTaxFlag(item.UriageCode) == tfExclusive))
            taxObject += amount;
    }
    return total;
}

// ---------------------------------------------------------------- totals

Currency TUriageDataModule::TotalOrderCharge(int rptr)
{
    // A cancellation (negative quantity) takes its order back.
    Currency total;
    for (const TBillOrder& order : LoadBill(rptr).Orders)
        total += order.Amount();
    return total;
}

Currency TUriageDataModule::TotalMeisaiTatekae(int rptr) { return LoadBill(rptr).Tatekae; }

Currency TUriageDataModule::GetCreditCharge(int rptr) { return LoadBill(rptr).CreditCharge(); }

bool TUriageDataModule::IsAccompanyInOrder(int rptr)
{
    // Quantities are summed per item before the test, so an order of 1 and its cancellation of -1
    // leave 0 and the item no longer counts.
    std::map<int, int> quantity;
    for (const TBillOrder& order : LoadBill(rptr).Orders)
        if (FMenu.GetMenuItem(order.MenuCode).CompanionSummaryClass == AccompanySummaryClass)
            quantity[order.MenuCode] += order.Quantity;
    for (const auto& [code, q] : quantity)
        if (q != 0)
            return true;
    return false;
}

bool TUriageDataModule::CheckOrderBackMenu(int rptr, int companionCode)
{
    TTransactionScope scope(FDb, {.ReadOnly = true});
    // Grouping by item lets an order and its cancellation sum to 0, which HAVING drops. The join
    // runs through the order's key, so only orders with a back record for this companion are
    // counted.
    TQuery q(scope.Transaction(), u"SELECT MO.\"MenuCode\" FROM \"MeisaiOrder\" MO, \"MeisaiOrderBack\" OB "
                                  "WHERE MO.\"Rptr\" = :RPTR AND OB.\"KeyNo\" = MO.\"KeyNo\" "
                                  "AND OB.\"CompanionCode\" = :CAST GROUP BY MO.\"MenuCode\" "
                                  "HAVING SUM(MO.\"Quantity\") > 0"_s);
    q.Param(u"RPTR"_s).SetInteger(rptr);
    q.Param(u"CAST"_s).SetInteger(companionCode);
    // One row is enough for the answer; the rest of the result is not read.
    const bool found = q.OpenFirst();
    q.Close();
    scope.Commit();
    return found;
}

namespace {

// The table's orders summed per item, cast and price, unsorted: the lines grouped by their
// codes first and only the groups given their names.
QString SummedOrdersSql(bool byTime)
{
    // Price is part of the grouping though the result shows only the amount, so one item sold at
    // 1,000 and at 800 gives two rows. HAVING drops groups that were fully cancelled, and the
    // inner join drops items the menu does not hold. %1 and %2 add the time column to both layers
    // or to neither.
    return u"SELECT O.\"MenuCode\", MI.\"Name\", MI.\"ReceiptPrint\", O.\"Tanto\", O.\"TantoRank\", "
           "CO.\"Name\" AS \"CompanionName\", O.\"Quantity\", O.\"KeyNo\", O.\"Amount\" AS \"Price\"%1 "
           "FROM (SELECT \"MenuCode\", \"Tanto\", \"TantoRank\", SUM(\"Quantity\") AS \"Quantity\", "
           "MIN(\"KeyNo\") AS \"KeyNo\", SUM(\"Quantity\" * \"Price\") AS \"Amount\"%2 FROM \"MeisaiOrder\" "
           "WHERE \"Rptr\" = :RPTR GROUP BY \"MenuCode\", \"Tanto\", \"TantoRank\", \"Price\" "
           "HAVING SUM(\"Quantity\") <> 0) O "
           "JOIN \"MenuItem\" MI ON MI.\"Code\" = O.\"MenuCode\" LEFT OUTER JOIN \"Companion\" CO ON CO.\"Code\" = O.\"Tanto\""_s
        .arg(byTime ? u", O.\"OrderTime\""_s : QString(), byTime ? u", MAX(\"DateTime\") AS \"OrderTime\""_s : QString());
}

// The class lines with a quantity and an amount, and the payment lines, with their names;
// unsorted.
const QString MeisaiChargeRows =
    u"SELECT MC.\"UriageCode\", UC.\"Name\", MC.\"Quantity\", MC.\"Price\" "
    "FROM \"MeisaiCharge\" MC LEFT OUTER JOIN \"UriageClass\" UC ON UC.\"Code\" = MC.\"UriageCode\" "
    "WHERE MC.\"Rptr\" = :RPTR AND MC.\"Quantity\" > 0 AND MC.\"Price\" <> 0"_s;
// Unlike the class lines, the payment lines are not filtered, so one with a quantity or an amount
// of 0 is listed too.
const QString MeisaiSeisanRows =
    u"SELECT MS.\"SeisanCode\", SC.\"Name\", MS.\"Quantity\", MS.\"Price\" "
    "FROM \"MeisaiSeisan\" MS LEFT OUTER JOIN \"SeisanClass\" SC ON SC.\"Code\" = MS.\"SeisanCode\" "
    "WHERE MS.\"Rptr\" = :RPTR"_s;

} // namespace

// Gives only the text of the statement; whoever runs it binds :RPTR. Summed, equal orders share a
// row with their lowest key; otherwise every order with a quantity keeps its own row,
// cancellations included.
QString TUriageDataModule::GetMeisaiOrderSQL(bool doSum, bool byTime)
{
    if (doSum)
        return SummedOrdersSql(byTime) + (byTime ? u" ORDER BY \"OrderTime\""_s : u" ORDER BY \"MenuCode\""_s);
    QStringList lines;
    // The cast to BIGINT gives the quantity the type a sum of integers has, so both forms of the
    // listing can be read alike.
    lines << u"SELECT MO.\"KeyNo\", \"MenuCode\", MI.\"Name\", \"ReceiptPrint\", \"Tanto\", \"TantoRank\","_s
          << u"  CO.\"Name\" AS \"CompanionName\", CAST(\"Quantity\" AS BIGINT) \"Quantity\","_s
          << (byTime ? u"  \"Quantity\" * MO.\"Price\" AS \"Price\", \"DateTime\""_s
                     : u"  \"Quantity\" * MO.\"Price\" AS \"Price\""_s)
          << u"FROM \"MeisaiOrder\" MO LEFT OUTER JOIN \"Companion\" CO"_s
          << u"  ON MO.\"Tanto\" = CO.\"Code\", \"MenuItem\" MI"_s
          << u"WHERE \"Rptr\" = :RPTR AND MO.\"MenuCode\" = MI.\"Code\" AND \"Quantity\" <> 0"_s
          << (byTime ? u"ORDER BY \"DateTime\""_s : u"ORDER BY \"MenuCode\""_s);
    return lines.join(u'\r');
}

// ---------------------------------------------------------------- listings

TQueryRows TUriageDataModule::MeisaiChargeQuery(int rptr)
{
    return TQueryRows::Read(FDb, MeisaiChargeRows + u" ORDER BY MC.\"UriageCode\""_s, {{u"RPTR"_s, rptr}});
}

TQueryRows TUriageDataModule::MeisaiSeisanQuery(int rptr)
{
    return TQueryRows::Read(FDb, MeisaiSeisanRows + u" ORDER BY MS.\"SeisanCode\""_s, {{u"RPTR"_s, rptr}});
}

TUriageDataModule::TBillListing TUriageDataModule::BillListing(int rptr, bool byTime)
{
    // The three listings as derived tables; the one sort keeps the parts apart and in order.
    const QString sql =
        u"SELECT 0 AS \"Part\", O.\"MenuCode\" AS \"Code\", O.\"Name\", O.\"ReceiptPrint\", O.\"Tanto\", "
        "O.\"CompanionName\", O.\"Quantity\", O.\"Price\", %1 AS \"OrderTime\" FROM (%2) O "
        "UNION ALL SELECT 1, C.\"UriageCode\", C.\"Name\", 0, 0, NULL, C.\"Quantity\", C.\"Price\", NULL FROM (%3) C "
        "UNION ALL SELECT 2, S.\"SeisanCode\", S.\"Name\", 0, 0, NULL, S.\"Quantity\", S.\"Price\", NULL FROM (%4) S "
        "ORDER BY 1, 9, 2"_s.arg(byTime ? u"O.\"OrderTime\""_s : u"CAST(NULL AS TIMESTAMP)"_s,
                                 SummedOrdersSql(byTime), MeisaiChargeRows, MeisaiSeisanRows);
    // Rows are sorted by part, then time, then code. Without byTime the time column is NULL
    // throughout, so the code alone orders the lines of a part. :RPTR occurs in all three parts
    // and is given once.
    return ReadBillListing(sql, rptr);
}

TUriageDataModule::TBillListing TUriageDataModule::ChargeAndPaymentListing(int rptr)
{
    const QString sql = u"SELECT 1 AS \"Part\", C.\"UriageCode\" AS \"Code\", C.\"Name\", C.\"Quantity\", C.\"Price\" "
                        "FROM (%1) C UNION ALL SELECT 2, S.\"SeisanCode\", S.\"Name\", S.\"Quantity\", S.\"Price\" "
                        "FROM (%2) S ORDER BY 1, 2"_s.arg(MeisaiChargeRows, MeisaiSeisanRows);
    // Parts 1 and 2 of three: the first (the orders) stays empty.
    return ReadBillListing(sql, rptr);
}

TUriageDataModule::TBillListing TUriageDataModule::ReadBillListing(const QString& sql, int rptr)
{
    // One result is split by its first column into three: 0 the orders, 1 the class lines, 2 the
    // payment lines. A part without rows still has its place, which the indexing below relies on.
    std::vector<TQueryRows> parts = TQueryRows::ReadParts(FDb, sql, {{u"RPTR"_s, rptr}}, 3);
    return {std::move(parts[0]), std::move(parts[1]), std::move(parts[2])};
}

std::vector<TUriageDataModule::TListedOrder> TUriageDataModule::ListOrders(const std::vector<TBillOrder>& orders,
                                                                           bool byTime) const
{
    // Summed per item, cast, rank and unit price, as the listing's statement groups them.
    std::map<std::tuple<int, int, int, Currency>, TListedOrder> groups;
    std::set<int> casts;
    for (const TBillOrder& order : orders) {
        // The first order of a key creates its line, and later ones add to it. Orders of 2 and -1
        // at 1,000 leave 1 and 1,000. A cancellation entered later also moves the line's time to
        // its own, as MAX does in the statement.
        TListedOrder& line = groups[{order.MenuCode, order.Tanto, order.TantoRank, order.Price}];
        line.MenuCode = order.MenuCode;
        line.Tanto = order.Tanto;
        line.Quantity += order.Quantity;
        line.Amount += order.Amount();
        if (!line.OrderTime.isValid() || order.DateTime > line.OrderTime) line.OrderTime = order.DateTime;
        if (order.Tanto != 0) casts.insert(order.Tanto);
    }
    // One lookup serves the whole bill instead of one per line. Code 0, no companion, was never
    // put into the set.
    const std::map<int, QString> names = FMenu.GetCompanionNames(casts);
    std::vector<TListedOrder> lines;
    for (auto& [key, line] : groups) {
        // As the statement's join: lines of an item the menu does not hold are left out.
        const TMyMenuItem& item = FMenu.GetMenuItem(line.MenuCode);
        // GetMenuItem gives back an entry even for a code the menu lacks, so only comparing the
        // codes tells a real item.
        if (line.Quantity == 0 || item.Code != line.MenuCode) continue;
        line.Name = item.Name;
        line.CompanionName = TMenuItemDataModule::NameOf(names, line.Tanto);
        lines.push_back(std::move(line));
    }
    // By item (the groups' order), or by the last order's time and then by item.
    if (byTime)
        std::stable_sort(lines.begin(), lines.end(),
                         [](const TListedOrder& a, const TListedOrder& b) { return a.OrderTime < b.OrderTime; });
    return lines;
}

TQueryRows TUriageDataModule::MeisaiOrderQuery(int rptr)
{
    // Grouping includes the key, so orders are not summed with each other. HAVING keeps positive
    // quantities only: a cancellation stored as an order of its own is not listed, while the order
    // it takes back still is.
    return TQueryRows::Read(FDb, u"SELECT MO.\"KeyNo\", MO.\"MenuCode\", MI.\"Name\", MO.\"Tanto\", "
                                  "CO.\"Name\" AS \"CompanionName\", SUM(MO.\"Quantity\") AS \"Quantity\", "
                                  "SUM(MO.\"Quantity\" * MO.\"Price\") AS \"Price\" "
                                  "FROM \"MeisaiOrder\" MO JOIN \"MenuItem\" MI ON MI.\"Code\" = MO.\"MenuCode\" "
                                  "LEFT OUTER JOIN \"Companion\" CO ON CO.\"Code\" = MO.\"Tanto\" "
                                  "WHERE MO.\"Rptr\" = :RPTR "
                                  "GROUP BY MO.\"KeyNo\", MO.\"MenuCode\", MI.\"Name\", MO.\"Tanto\", CO.\"Name\" "
                                  "HAVING SUM(MO.\"Quantity\") > 0 ORDER BY MO.\"KeyNo\""_s,
                            {{u"RPTR"_s, rptr}});
}

TQueryRows TUriageDataModule::MeisaiOrderBackQuery2(qint64 keyNo)
{
    // The outer join keeps a back record whose companion is not in the master; its name is then
    // NULL.
    return TQueryRows::Read(FDb, u"SELECT OB.\"KeyNo\", OB.\"CompanionCode\", CO.\"Name\" AS \"CompanionName\", "
                                  "OB.\"BackPoint\", OB.\"BackCharge\", OB.\"Sales\", OB.\"FreePoint\" "
                                  "FROM \"MeisaiOrderBack\" OB LEFT OUTER JOIN \"Companion\" CO "
                                  "ON CO.\"Code\" = OB.\"CompanionCode\" "
                                  "WHERE OB.\"KeyNo\" = :KEYNO ORDER BY OB.\"CompanionCode\""_s,
                            {{u"KEYNO"_s, keyNo}});
}

std::vector<qint64> TUriageDataModule::QuantityZeroMeisaiOrderQuery(int rptr)
{
    // Finds each order whose item, at the same price, sums to zero over the table: 2 at 500 and -2
    // at 500 return both keys. The same item at another price is judged apart, and the companion
    // plays no part.
    const TQueryRows rows = TQueryRows::Read(
        FDb, u"SELECT MO.\"KeyNo\" FROM \"MeisaiOrder\" MO WHERE MO.\"Rptr\" = :RPTR AND "
              "(SELECT SUM(X.\"Quantity\") FROM \"MeisaiOrder\" X WHERE X.\"Rptr\" = MO.\"Rptr\" "
              "AND X.\"MenuCode\" = MO.\"MenuCode\" AND X.\"Price\" = MO.\"Price\") = 0 ORDER BY MO.\"KeyNo\""_s,
        {{u"RPTR"_s, rptr}});
    std::vector<qint64> keys;
    for (int i = 0; i < rows.Count(); ++i)
        keys.push_back(rows.Field(i, u"KeyNo"_s).AsInteger());
    return keys;
}

TQueryRows TUriageDataModule::CompanionNameQuery(int rptr)
{
    // A table number of -1 takes every table, any other just that one. Grouping leaves one row per
    // table and companion, even when several items nominate the same one.
    return TQueryRows::Read(FDb, u"SELECT N.\"Rptr\", N.\"CompanionCode\", CO.\"Name\" AS \"CompanionName\" "
                                  "FROM \"NominateItem\" N JOIN \"RoomInfo\" R ON R.\"Rptr\" = N.\"Rptr\" "
                                  "JOIN \"MenuItem\" MI ON MI.\"Code\" = N.\"MenuCode\" "
                                  "JOIN \"Companion\" CO ON CO.\"Code\" = N.\"CompanionCode\" "
                                  "WHERE R.\"Condition\" IN (:STAYING, :AFTERCHECK, :STANDBY) "
                                  "AND MI.\"CompanionNameDispFlag\" = 1 AND (:RPTR = -1 OR N.\"Rptr\" = :RPTR) "
                                  "GROUP BY N.\"Rptr\", N.\"CompanionCode\", CO.\"Name\" "
                                  "ORDER BY N.\"Rptr\", N.\"CompanionCode\""_s,
                            {{u"STAYING"_s, int(rcStaying)},
                             {u"AFTERCHECK"_s, int(rcAfterCheck)},
                             {u"STANDBY"_s, int(rcStandBy)},
                             {u"RPTR"_s, rptr}});
}

namespace {

// The ordered nominations of a bill: orders by a cast of an item that cast was nominated with.
QString NominationOrdersSQL(const char* orders, const char* nominations, const char* key)
{
    // One statement serves two pairs of tables: recorded sales matched by receipt number and open
    // bills matched by table. The names become part of the text, so callers pass fixed names; only
    // the key's value is a parameter. %3 is the key column on both sides of the pair.
    const QString o = QLatin1String(orders), n = QLatin1String(nominations), k = QLatin1String(key);
    return u"SELECT O.\"Tanto\" AS \"CompanionCode\", CO.\"Name\" AS \"CompanionName\", O.\"MenuCode\", "
           "MI.\"Name\", O.\"Price\", SUM(O.\"Quantity\") AS \"Quantity\" "
           "FROM \"%1\" O JOIN \"MenuItem\" MI ON MI.\"Code\" = O.\"MenuCode\" "
           "LEFT OUTER JOIN \"Companion\" CO ON CO.\"Code\" = O.\"Tanto\" "
           "WHERE O.\"%3\" = :KEY AND EXISTS (SELECT 1 FROM \"%2\" N WHERE N.\"%3\" = O.\"%3\" "
           "AND N.\"MenuCode\" = O.\"MenuCode\" AND N.\"CompanionCode\" = O.\"Tanto\") "
           "GROUP BY O.\"Tanto\", CO.\"Name\", O.\"MenuCode\", MI.\"Name\", O.\"Price\" "
           "HAVING SUM(O.\"Quantity\") <> 0 ORDER BY O.\"Tanto\", O.\"MenuCode\""_s.arg(o, n, k);
}

} // namespace

TQueryRows TUriageDataModule::CompanionNameQuery2(qint64 receiptNo)
{
    return TQueryRows::Read(FDb, NominationOrdersSQL("UriageOrder", "UriageNominateItem", "ReceiptNo"),
                            {{u"KEY"_s, receiptNo}});
}

TQueryRows TUriageDataModule::CompanionNameQuery3(int rptr)
{
    return TQueryRows::Read(FDb, NominationOrdersSQL("MeisaiOrder", "NominateItem", "Rptr"), {{u"KEY"_s, rptr}});
}

// Brings the fixed-price voucher lines of the table up to the present preset prices and returns
// the sum of all voucher lines whose preset has Tsurisen 0.
Currency TUriageDataModule::KinkenResetQuery(int rptr)
{
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(),
             u"EXECUTE BLOCK (\"R\" INTEGER = :RPTR, \"B\" INTEGER = :BASE, \"F\" INTEGER = :FIRST, "
             "\"L\" INTEGER = :LAST, \"M\" INTEGER = :FIXED) RETURNS (\"Price\" TYPE OF COLUMN \"MeisaiSeisan\".\"Price\") "
             "AS BEGIN "
             "UPDATE \"MeisaiSeisan\" MS SET \"Price\" = MS.\"Quantity\" * (SELECT KP.\"Price\" FROM "
             "\"KinkenPreset\" KP WHERE KP.\"Code\" = MS.\"SeisanCode\" - :\"B\") "
             "WHERE MS.\"Rptr\" = :\"R\" AND MS.\"SeisanCode\" BETWEEN :\"F\" AND :\"L\" AND EXISTS "
             "(SELECT 1 FROM \"KinkenPreset\" KP WHERE KP.\"Code\" = MS.\"SeisanCode\" - :\"B\" "
             "AND KP.\"Method\" = :\"M\"); "
             "SELECT COALESCE(SUM(MS.\"Price\"), 0) FROM \"MeisaiSeisan\" MS "
             "JOIN \"KinkenPreset\" KP ON KP.\"Code\" = MS.\"SeisanCode\" - :\"B\" "
             "WHERE MS.\"Rptr\" = :\"R\" AND MS.\"SeisanCode\" BETWEEN :\"F\" AND :\"L\" "
             "AND KP.\"Tsurisen\" = 0 INTO :\"Price\"; SUSPEND; END"_s);
    // A payment code less the base is the voucher's code, and KinkenCount codes from the base on
    // are covered. At a preset price of 1,000, a quantity of 3 becomes 3,000. Lines of another
    // method keep their price but still count in the sum when Tsurisen is 0.
    q.Param(u"RPTR"_s).SetInteger(rptr);
    q.Param(u"BASE"_s).SetInteger(KinkenSeisanCodeBase);
    q.Param(u"FIRST"_s).SetInteger(KinkenSeisanCodeBase);
    q.Param(u"LAST"_s).SetInteger(KinkenSeisanCodeBase + KinkenCount - 1);
    q.Param(u"FIXED"_s).SetInteger(kmFixedPrice);
    // The block returns a row, so it is opened and read like a query. Its update stands ahead of
    // the sum, which therefore already holds the new prices.
    q.Open();
    const Currency noChange = q.Next() ? q.Field(0).AsCurrency() : Currency();
    q.Close();
    scope.Commit();
    return noChange;
}

TUriageDataModule::TKumisuu TUriageDataModule::KumisuuQuery(const QDateTime& from, const QDateTime& to)
{
    // Both ends of the span count, so two spans that share an instant would both count a sale made
    // on it. An aggregate without grouping gives one row even when nothing was sold, so row 0 is
    // read without a test.
    const TQueryRows rows = TQueryRows::Read(
        FDb, u"SELECT COUNT(*) AS \"Sales\", COALESCE(SUM(\"Person\"), 0) AS \"Persons\" FROM \"Uriage\" "
              "WHERE \"CheckOutTime\" BETWEEN :DT1 AND :DT2 AND \"ReStartCount\" = 0 AND \"Rptr\" < :FRONT"_s,
        {{u"DT1"_s, from}, {u"DT2"_s, to}, {u"FRONT"_s, FrontPointer}});
    return {int(rows.Field(0, u"Sales"_s).AsInteger()), int(rows.Field(0, u"Persons"_s).AsInteger())};
}

TQueryRows TUriageDataModule::GuideMasterQuery()
{
    return TQueryRows::Read(FDb, u"SELECT \"GuideNo\", \"GuideName\" FROM \"GuideMaster\" ORDER BY \"GuideNo\""_s);
}

TQueryRows TUriageDataModule::HourlyBillingOrderQuery(int rptr)
{
    return TQueryRows::Read(FDb, u"SELECT O.\"KeyNo\", O.\"DateTime\", M.\"Name\", O.\"Tanto\", "
                                  "CO.\"Name\" AS \"CompanionName\" "
                                  "FROM \"MeisaiOrder\" O JOIN \"MenuItem\" M ON O.\"MenuCode\" = M.\"Code\" "
                                  "LEFT OUTER JOIN \"Companion\" CO ON O.\"Tanto\" = CO.\"Code\" "
                                  "WHERE O.\"Rptr\" = :RPTR AND M.\"HourlyBillingFlag\" = 1 ORDER BY O.\"KeyNo\""_s,
                            {{u"RPTR"_s, rptr}});
}

// Sets the time of this one order to start and leaves the rest of it alone. A key that does not
// exist matches no row, and the call then ends without an error.
void TUriageDataModule::SetOrderDateTime(qint64 keyNo, const QDateTime& start)
{
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), u"UPDATE \"MeisaiOrder\" SET \"DateTime\" = :DT WHERE \"KeyNo\" = :KEYNO"_s);
    q.Param(u"DT"_s).SetDateTime(start);
    q.Param(u"KEYNO"_s).SetInteger(keyNo);
    q.Execute();
    scope.Commit();
}

QString TUriageDataModule::OrderItemText(const QString& itemName, const QString& companionName)
{
    // Item X with companion Y becomes X(Y); without a companion the brackets are left out.
    return companionName.isEmpty() ? itemName : itemName + u'(' + companionName + u')';
}

// ---------------------------------------------------------------- order classes

TUriageDataModule::TOrderCharge TUriageDataModule::SumOrders(const TOpenBill& bill) const
{
    // Works in two walks. The first puts every order, cancellations included, on its sales class.
    // The second looks at the net quantity per item, because an item ordered and fully taken back
    // must no longer cover any seat charge.
    TOrderCharge sums;
    std::map<int, int> itemQuantity;
    for (const TBillOrder& order : bill.Orders) {
        const TMyMenuItem& item = FMenu.GetMenuItem(order.MenuCode);
        itemQuantity[order.MenuCode] += order.Quantity;
        if (item.IncludePattern == ipSetMenu) {
            // A set is billed by its components' classes and prices.
            for (const TSetMenuComponent& part : item.SetMenu) {
                // A set of two components at 1,000 and 500, ordered twice, puts 2,000 and 1,000 on
                // the components' classes; the price of the set's own order is not used.
                TBillLine& line = sums.Classes[part.UriageCode];
                line.Quantity += order.Quantity;
                line.Price += part.Price * order.Quantity;
            }
        } else if (item.IncludePattern != ipReplace) {
            // Items of ipReplace never get here: CalcChargePass makes their price the seat charge,
            // and a class line as well would bill them twice.
            TBillLine& line = sums.Classes[item.UriageCode];
            line.Quantity += order.Quantity;
            line.Price += order.Amount();
            // Adjustments that already contain service are gathered apart, because ServiceCharge
            // takes the whole adjustment line into its base and has to subtract them again.
            if (item.UriageCode == ucRoomAdjust && item.OptionFlag.Has(opServiceInclude))
                sums.RoomAdjustServiceInclude += order.Amount();
        }
    }
    for (const auto& [code, quantity] : itemQuantity) {
        const TMyMenuItem& item = FMenu.GetMenuItem(code);
        // The pattern is used as an index into Include, so a value outside the array is dropped
        // here, along with items whose net quantity is not positive.
        if (quantity <= 0 || item.IncludePattern < 0 || item.IncludePattern >= IncludePatternCount)
            continue;
        TRoomChargeIncludeEntry& entry = sums.Include[size_t(item.IncludePattern)];
        entry.Ordered = true;
        // Each pattern combines in its own way. The longest time wins, so 60 and 90 minutes cover
        // 90 and not 150. Amounts add up per piece, so two pieces covering 3,000 each cover 6,000.
        // Of several rates the highest counts.
        entry.IncludeTime = std::max(entry.IncludeTime, item.IncludeTime);
        if (item.IncludePattern == ipAmount)
            entry.RoomCharge += item.RoomCharge * quantity;
        else if (item.IncludePattern == ipReplace)
            entry.RoomCharge += item.Price * quantity;
        else if (item.IncludePattern == ipRate && item.RoomChargeRate > entry.RoomChargeRate) {
            // The rounding goes with the rate, so both come from the same item. On equal rates the
            // item with the lowest code stays, as only a higher rate replaces it.
            entry.RoomChargeRate = item.RoomChargeRate;
            entry.FractionUnit = item.FractionUnit;
            entry.FractionOmit = item.FractionOmit;
        }
    }
    return sums;
}

void TUriageDataModule::ApplyOrderCharge(TOpenBill& bill, const TOrderCharge& sums) const
{
    // The order classes below the card fee are rewritten from the orders: a stale line of
    // such a class goes. Lines of classes no item is sold under (the settlement's
    // registration and nomination fees) stay, and so does every line from the card fee up
    // (hand discounts, tickets, member discount) that no order on this bill feeds, even when
    // some item is sold under its class.
    for (auto it = bill.Charges.begin(); it != bill.Charges.end();) {
        const int code = it->first;
        // The seat charge lines and the service charge go too, although they do not come from
        // order classes: CalcChargePass computes them anew after this, and a former value must not
        // survive when it sets nothing in their place.
        const bool owned = code == ucRoomCharge || code == ucRoomChargeInclude || code == ucVIPRoomCharge ||
                           code == ucServiceCharge || (code < ucCardFee && FMenu.IsOrderClass(code));
        // erase returns the element after the removed one, so the walk never steps from an
        // iterator that is no longer valid.
        it = owned ? bill.Charges.erase(it) : std::next(it);
    }
    // Only classes from 0 to below ucTax are written from orders. Tax and the classes after it are
    // left to the steps that compute them.
    for (const auto& [code, line] : sums.Classes)
        if (code >= 0 && code < ucTax)
            bill.SetLine(code, line.Quantity, line.Price);
}

void TUriageDataModule::CalcOrderCharge(int rptr, TRoomChargeInclude& include, Currency& roomAdjustServiceInclude)
{
    TTransactionScope scope(FDb);
    const TOpenBill before = TOpenBill::Load(scope.Transaction(), rptr);
    TOpenBill bill = before;
    const TOrderCharge sums = SumOrders(bill);
    ApplyOrderCharge(bill, sums);
    bill.WriteCharges(scope.Transaction(), before);
    scope.Commit();
    // Handed out after the commit, so that when the unit fails the caller's variables keep their
    // former values.
    include = sums.Include;
    roomAdjustServiceInclude = sums.RoomAdjustServiceInclude;
}

// ---------------------------------------------------------------- service charge, card fee

Currency TUriageDataModule::ServiceBase(const std::vector<TBillOrder>& orders) const
{
    Currency base;
    for (const TBillOrder& order : orders) {
        // Adjustments are left out because ServiceCharge takes them from their class line together
        // with the seat charge; counted here as well, they would bear service twice.
        const TMyMenuItem& item = FMenu.GetMenuItem(order.MenuCode);
        if (!item.OptionFlag.Has(opServiceInclude) && item.UriageCode != ucRoomAdjust)
            base += order.Amount();
    }
    return base;
}

Currency TUriageDataModule::ServiceCharge(const TOpenBill& bill, int pattern, Currency withService,
                                          Currency pendingBase) const
{
    // At a rate of 10, orders of 10,000, a seat charge of 8,000, a covered part of -3,000 and
    // 1,000 already containing service make a base of 14,000 and, before rounding, a charge of
    // 1,400. With the option for the table charge off, the base is the 10,000 alone.
    Currency base = ServiceBase(bill.Orders) + pendingBase;
    if (SystemOption(spEnableTableChargeService))
        base += bill.Price(ucRoomCharge) + bill.Price(ucRoomChargeInclude) + bill.Price(ucRoomAdjust) +
                bill.Price(ucVIPRoomCharge) - withService;
    if (SystemPreset.IsTargetTatekaeService)
        base += bill.Tatekae;
    return RoundByFraction(RateOfPattern(SystemPreset.ServiceChargeRate, pattern), 100,
                           SystemPreset.ServiceChargeFractionUnit, SystemPreset.ServiceChargeFractionOmit, base);
}

void TUriageDataModule::CalcServiceCharge(int rptr, bool includeTemp, Currency withService)
{
    TTransactionScope scope(FDb);
    const TOpenBill before = TOpenBill::Load(scope.Transaction(), rptr);
    Currency pending;
    if (includeTemp) {
        // The waiting lines of this terminal are read into plain orders, so that ServiceBase
        // applies the same rules to them. They only shift the base and never join the bill itself.
        std::vector<TBillOrder> temp;
        TQuery q(scope.Transaction(), u"SELECT \"Code\", \"Quantity\", \"Price\" FROM \"RegiMinusOrderTemp\" "
                                      "WHERE \"ClientNo\" = :CLIENT"_s);
        q.Param(u"CLIENT"_s).SetInteger(FClientNo);
        q.Open();
        while (q.Next()) {
            TBillOrder order;
            order.MenuCode = int(q.Field(0).AsInteger());
            order.Quantity = int(q.Field(1).AsInteger());
            order.Price = q.Field(2).AsCurrency();
            temp.push_back(order);
        }
        pending = ServiceBase(temp);
    }
    TOpenBill bill = before;
    // The seat charge is taken from the lines as stored, so those have to be up to date before
    // this method is called. It computes only the service line and leaves tax and discounts as
    // they are.
    const Currency service = ServiceCharge(bill, FRooms.GetServiceRatePattern(rptr), withService, pending);
    bill.SetLine(ucServiceCharge, service == Currency() ? 0 : 1, service);
    bill.WriteCharges(scope.Transaction(), before);
    scope.Commit();
}

void TUriageDataModule::ReCalcCardFee(int rptr, Currency withCardFee, bool cardFeeOff)
{
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    const TOpenBill bill = TOpenBill::Load(tr, rptr);
    // Only an exclusive tax is added on top of the fee. With any other flag feeTax gives zero, and
    // the card line holds just the amount and the fee.
    const int feeTaxFlag = FTax.GetTaxFlag(ucCardFee);
    auto feeTax = [&](Currency fee) {
        return feeTaxFlag == tfExclusive ? FTax.CalcRoomChargeTax(fee) : Currency();
    };
    const Currency oldFee = bill.Price(ucCardFee);
    int code = 101;
    Currency amount;
    for (const auto& [c, line] : bill.Seisan)
        if (c >= FirstCardSeisanCode && c <= LastCardSeisanCode) {
            // A line of 10,550 with a fee of 500 and 50 of tax on it goes back to an amount of
            // 10,000. This holds only while feeTax gives the same tax as when the line was
            // written. The loop stops at the first card line it meets.
            code = c;
            // The card line holds the amount, the fee and the fee's tax: take both back.
            amount = line.Price - oldFee - feeTax(oldFee);
            break;
        }
    bool companyFee = false;
    {
        TQuery q(tr, u"SELECT \"CardFee\" FROM \"CreditCardFee\" WHERE \"Code\" = :CODE"_s);
        q.Param(u"CODE"_s).SetInteger(code);
        // A card code without a row counts as having no fee, just like a stored 0.
        companyFee = q.OpenFirst() && q.Field(0).AsInteger() != 0;
    }
    Currency fee;
    if (companyFee && !cardFeeOff) {
        // The part that already contains a card fee is taken out, and a negative rest counts as 0.
        // With an amount of 10,000, 2,000 of it already containing the fee, and a rate of 5, the
        // fee is 400 before rounding.
        const Currency base = amount - withCardFee;
        fee = RoundByFraction(SystemPreset.CardFeeRate, 100, SystemPreset.CardFeeFractionUnit,
                              SystemPreset.CardFeeFractionOmit, base > Currency() ? base : Currency());
    }
    TQuery card(tr, u"UPDATE OR INSERT INTO \"MeisaiSeisan\" (\"Rptr\", \"SeisanCode\", \"Quantity\", \"Price\", "
                    "\"OptionFlag\") VALUES (:RPTR, :CODE, 1, :PRICE, 0) MATCHING (\"Rptr\", \"SeisanCode\")"_s);
    card.Param(u"RPTR"_s).SetInteger(rptr);
    card.Param(u"CODE"_s).SetInteger(code);
    // The old fee was taken out of amount above, so calling this repeatedly does not pile one fee
    // on another. With cardFeeOff the line falls back to the bare amount.
    card.Param(u"PRICE"_s).SetCurrency(amount + fee + feeTax(fee));
    card.Execute();
    TOpenBill after = bill;
    // Fee line and card line have to change in the same unit: the next call reads the old fee from
    // the one to take it out of the other.
    after.SetLine(ucCardFee, fee == Currency() ? 0 : 1, fee);
    after.WriteCharges(tr, bill);
    scope.Commit();
}

// ---------------------------------------------------------------- the pipeline

void TUriageDataModule::AddAutoExtendOrders(TOpenBill& bill, const TLateInEarlyOutList& guests,
                                            const TCalcChargeOptions& options)
{
    TAutoExtendtOrderList work;
    if (options.AutoExtendOrderList) {
        for (const auto& item : *options.AutoExtendOrderList)
            work.AddItem(item->RowCnt, item->IndexNo, item->ChargeRank, item->MenuCode, item->CompanionCode,
                         item->CompanionRank, item->ItemName, item->CompanionName);
    } else {
        for (int i = 0; i < guests.Count(); ++i) {
            const TLateInEarlyOut& guest = *guests.Get(i);
            if (guest.CheckOutTime.isValid())
                continue;
            // Gives the place of guest i in the caller's rank list, or -1 when the guest is not in
            // it. A rank found there overrides the rank of the set below.
            const int listed = options.ExtendRankList ? options.ExtendRankList->Find(i) : -1;
            for (const auto& set : guest.SetChargeRankList)
                for (const auto& nomination : set->NominateItemList) {
                    const TMyMenuItem* item = &FMenu.GetMenuItem(nomination->MenuCode);
                    if (!item->OptionFlag.Has(opExtendObject))
                        continue;
                    const int rank = listed >= 0 ? options.ExtendRankList->Get(listed)->ChargeRank : set->ChargeRank;
                    // An item may name another item as its extension for each rank. A result of 0
                    // or less means that the nominated item itself is ordered again.
                    if (const int ext = item->GetExtendMenuCode(rank); ext > 0)
                        item = &FMenu.GetMenuItem(ext);
                    // Guest, final item and companion together tell whether the extension is
                    // already listed, so a companion nominated in three sets of one guest is
                    // extended once. The same nomination by two guests gives two orders.
                    if (work.Find(i, item->Code, nomination->CompanionNo) < 0)
                        work.AddItem(i, i, 1, item->Code, nomination->CompanionNo, 0, QString(), QString());
                }
        }
    }
    // The estimate orders them in memory only: no other terminal ever sees them.
    for (const auto& item : work) {
        if (item->DisableFlag)
            continue;
        const TMyMenuItem& menu = FMenu.GetMenuItem(item->MenuCode);
        TBillOrder order;
        order.DateTime = TClock::Now();
        order.MenuCode = item->MenuCode;
        order.Quantity = 1;
        order.Price = menu.Price;
        order.OptionFlag = int(menu.OptionFlag.ToInt());
        order.Tanto = item->CompanionCode;
        order.TantoRank = item->CompanionRank;
        bill.Orders.push_back(order);
    }
}

void TUriageDataModule::AddAdmissionFee(TOpenBill& bill, const TRoomInfo& info) const
{
    TMemberRecord member;
    // Without a member, or when the record is not found, the fee line stays as it is. In all other
    // cases the line is set, if only to 0, so that a former fee does not outlive its payment.
    if (info.MemberNumber <= 0 || !FMembers.GetMemberRecord(info.MemberNumber, member))
        return;
    // A member who has paid it owes none; otherwise the fee of the member's class, if any.
    const Currency fee = member.AdmissionFee ? Currency() : FMembers.GetAdmissionFee(member.MemberClass);
    bill.SetLine(ucRegistrationFee, fee == Currency() ? 0 : 1, fee);
}

TUriageDataModule::TPassResult TUriageDataModule::CalcChargePass(TOpenBill& bill, const TRoomInfo& info,
                                                                 TLateInEarlyOutList& guests, bool isExtend,
                                                                 const TCalcChargeOptions& options, bool minuteTick,
                                                                 QStringList* trace)
{
    // With a null trace every call of step does nothing. CalcCharge passes a list for the current
    // bill only, not for the estimate.
    auto step = [trace](const QString& line) {
        if (trace)
            trace->append(line);
    };
    TPassResult result;
    // The extension orders have to be on the bill before SumOrders runs, so that their classes,
    // their service and any seat time they cover count like those of ordinary orders.
    if (isExtend) {
        AddAutoExtendOrders(bill, guests, options);
        step(u">c延長時自動追加商品追加"_s);
    }

    const TOrderCharge sums = SumOrders(bill);
    ApplyOrderCharge(bill, sums);
    const TRoomChargeInclude& include = sums.Include;
    step(u">c飲食料金計算"_s);
    // Comes after ApplyOrderCharge, so that the rewriting of the class lines cannot take the fee
    // away again.
    if (minuteTick)
        AddAdmissionFee(bill, info);

    // Time items and set menus do not add up: 60 minutes from one and 90 from the other cover 90,
    // counted from the check-in.
    const int includeTime = std::max(include[ipTime].IncludeTime, include[ipSetMenu].IncludeTime);
    step(u">cテーブル料包括時間の計算"_s);

    Currency roomCharge, included, vip;
    int roomChargeCount = 0, includedCount = 0, vipCount = 0;
    // Counter seats and the front skip the seat charge altogether: the amounts and counts stay
    // zero and the guest sets are left untouched.
    if (FPresets.GetRoomClass(bill.Rptr) != NoSeatChargeClass && bill.Rptr != FrontPointer) {
        if (isExtend) {
            for (int i = 0; i < guests.Count(); ++i) {
                TLateInEarlyOut& guest = *guests.Get(i);
                // A guest who has left is not extended, nor is one without any set to continue
                // from.
                if (guest.CheckOutTime.isValid() || guest.SetChargeRankList.IsEmpty())
                    continue;
                const int count = guest.SetChargeRankList.Count();
                // The extension continues with the rank of the guest's last set, unless the rank
                // list names another for this guest.
                int rank = guest.SetChargeRankList.Get(count - 1)->ChargeRank;
                if (options.ExtendRankList && options.ExtendRankList->Find(i) >= 0)
                    rank = options.ExtendRankList->GetRankByIndex(i);
                // The new set is numbered after the last one and has neither start time nor charge
                // yet. It goes into the caller's copy of the sets, so the live ones do not grow by
                // an estimate.
                guest.SetChargeRankList.AddItem(count + 1, 1, 1, rank, QDateTime(), Currency());
            }
        }
        // The calculation writes charges into the guests it is given, which is why the callers
        // compare these with the live sets afterwards.
        const TRoomChargeTotal total = FCharges.CalcTotalRoomCharge(info, QDateTime(), &guests, isExtend);
        roomCharge = total.Charge;
        roomChargeCount = total.RoomChargeCount;
        vip = total.VIPRoomCharge;
        vipCount = total.VIPRoomChargeCount;
        result.MaxSetCount = total.MaxSetCount;
        result.WithService = total.WithService;
        result.WithCardFee = total.WithCardFee;
        if (includeTime > 0) {
            // What the ordered seat time covers, priced on a copy so the sets keep their charges.
            TLateInEarlyOutList covered;
            covered.CopyData(guests);
            const TRoomChargeTotal part =
                FCharges.CalcTotalRoomCharge(info, info.CheckInTime.addSecs(qint64(includeTime) * 60), &covered, isExtend);
            // Coverage is a negative amount and never exceeds what is charged. With a seat charge
            // of 10,000 and a VIP charge of 2,000, a covered 8,000 gives -8,000 and a covered
            // 15,000 gives -12,000.
            included = -std::min(part.Charge + part.VIPRoomCharge, roomCharge + vip);
            includedCount = std::min(part.RoomChargeCount, roomChargeCount);
            result.WithService = part.WithService;
            result.WithCardFee = part.WithCardFee;
        }
    }
    step(u">cテーブル料金の計算"_s);

    // A replacing item takes the place of the computed seat charge, and coverage by time, amount
    // or rate no longer applies. The VIP charge stays as computed.
    if (include[ipReplace].Ordered) {
        roomCharge = include[ipReplace].RoomCharge;
        included = Currency();
    } else {
        // What the covered time leaves of the seat charge. Where the coverage reached into the VIP
        // charge this falls below zero, and then neither amount nor rate takes off anything more.
        Currency rest = roomCharge + included;
        if (rest > Currency() && include[ipAmount].Ordered) {
            // With 5,000 left and an amount of 8,000, only 5,000 is taken and nothing remains for
            // the rate. With an amount of 3,000, 2,000 remains.
            const Currency d = include[ipAmount].RoomCharge;
            if (rest < d) {
                included -= rest;
                rest = Currency();
            } else {
                included -= d;
                rest -= d;
            }
            ++includedCount;
        }
        // The rate works on what the amount has left, not on the full charge: 50 percent of a
        // remaining 2,000 takes off 1,000 more, before rounding.
        if (rest > Currency() && include[ipRate].Ordered) {
            const TRoomChargeIncludeEntry& rate = include[ipRate];
            included -= RoundByFraction(rate.RoomChargeRate, 100, rate.FractionUnit, rate.FractionOmit, rest);
            ++includedCount;
        }
    }
    step(u">cテーブル料包括分の計算"_s);

    // These lines have to be on the bill before the steps below, because the service charge, the
    // ticket discounts and the total read them from the bill by class. A zero amount goes in with
    // a quantity of 0.
    bill.SetLine(ucRoomCharge, roomCharge == Currency() ? 0 : roomChargeCount, roomCharge);
    bill.SetLine(ucRoomChargeInclude, included == Currency() ? 0 : includedCount, included);
    bill.SetLine(ucVIPRoomCharge, vip == Currency() ? 0 : vipCount, vip);
    step(u">cテーブル料金の書き込み"_s);

    // The base consists of orders, seat charge lines and advances, so the discounts that follow do
    // not lower the service charge. Two amounts that already contain service are left out: the
    // adjustments SumOrders set apart and the part the seat charge calculation reports.
    const Currency service =
        ServiceCharge(bill, info.ServiceRatePattern, sums.RoomAdjustServiceInclude + result.WithService);
    bill.SetLine(ucServiceCharge, service == Currency() ? 0 : 1, service);
    step(u">c奉仕料の計算"_s);

    // Both start at zero, so when no ticket function is set the member discount is computed as if
    // no ticket had been used.
    Currency roomDiscount, orderDiscount;
    if (FDiscounts.Tickets)
        FDiscounts.Tickets(bill, roomDiscount, orderDiscount);
    step(u">c割引券の計算"_s);
    if (FDiscounts.Member)
        FDiscounts.Member(bill, info, roomDiscount, orderDiscount);
    step(u">c会員区分割引の計算"_s);

    // The old cash discount goes before the tax is computed, so the tax never counts a
    // discount that this pass decides against.
    if (!minuteTick)
        bill.RemoveLine(ucCashDiscount);
    // Called once before the cash discount and again after it, because the discount changes what
    // is taxed. Only the exclusive part becomes a line; inclusive tax is already within the
    // prices.
    auto writeTax = [&] {
        result.Tax = FTax.CalcTax(bill, result.WithService);
        bill.SetLine(ucTax, result.Tax.Tax1Exclude == Currency() ? 0 : 1, result.Tax.Tax1Exclude);
    };
    writeTax();
    step(u">c消費税の計算"_s);
    step(u">c現金割引の初期化"_s);

    // Read after the tax line is set, so it includes the tax.
    result.Total = bill.Total();
    const int cashRate = RateOfPattern(SystemPreset.CashDiscountRate, info.ServiceRatePattern);
    // A cash discount needs a rate for the table's pattern and no card payment on the bill, and
    // the caller must not have switched it off.
    if (!minuteTick && cashRate > 0 && !options.WithoutCashDiscount && bill.CreditCharge() == Currency()) {
        // Service charge and tax are taken out of the base: 13,200 with 1,000 of service and 1,200
        // of tax leaves 11,000, and 5 percent of that gives a line of -550 before rounding. Tax
        // and total are then taken anew with the discount on the bill.
        const Currency base = result.Total - bill.Price(ucServiceCharge) - bill.Price(ucTax);
        const Currency discount = RoundByFraction(cashRate, 100, SystemPreset.ServiceChargeFractionUnit,
                                                  SystemPreset.ServiceChargeFractionOmit, base);
        if (discount > Currency()) {
            bill.SetLine(ucCashDiscount, 1, -discount);
            writeTax();
            step(u">c消費税の再計算"_s);
            result.Total = bill.Total();
        }
        step(u">c現金割引の計算"_s);
    }
    step(u">c計算終了"_s);
    return result;
}

namespace {
// The guest sets a bill is priced with: a lounge table keeps none (its bill is its lines).
const TLateInEarlyOutList& GuestSetsOf(TRoomInfoDataModule& rooms, int rptr)
{
    // Static because a reference is returned, so the empty list has to outlive the call. For any
    // other table the reference leads to the live sets, which callers copy before pricing.
    static const TLateInEarlyOutList none;
    return IsLoungePointer(rptr) ? none : rooms.GetLateInEarlyOutList(rptr);
}
} // namespace

TCalcChargeResult TUriageDataModule::CalcCharge(int rptr, const TCalcChargeOptions& options, QString& debugMsg)
{
    TRoomInfo info;
    FRooms.GetRoomInfo(rptr, info);
    // info is a local copy, so a check-out time given in the options holds for this calculation
    // only and does not reach the floor's record.
    if (options.CheckOutTime.isValid()) info.CheckOutTime = options.CheckOutTime;
    const TLateInEarlyOutList& live = GuestSetsOf(FRooms, rptr);
    // The bill is read once, in the unit that writes what the current pass changes.
    TTransactionScope scope(FDb);
    const TOpenBill before = TOpenBill::Load(scope.Transaction(), rptr);

    // The estimate: the bill after one more extension, priced in memory and never stored.
    const int minutes = info.ReserveTime + (options.ExtendTime != 0 ? options.ExtendTime : SystemPreset.DefaultRemainTime);
    QStringList trace{u">c延長料金計算開始"_s};
    TCalcChargeResult result;
    try {
        TRoomInfo estimate = info;
        // With a reserve of 60 and an extension of 30, minutes is 90 and the estimated check-out
        // lies 89 minutes after the check-in, one minute short of the full span.
        estimate.CheckOutTime = info.CheckInTime.addSecs(qint64(minutes - 1) * 60);
        TLateInEarlyOutList guests;
        guests.CopyData(live);
        TOpenBill bill = before;
        const TPassResult pass = CalcChargePass(bill, estimate, guests, true, options, false, nullptr);
        result.ExtendCharge = pass.Total;
        result.ExtendMaxSetCount = pass.MaxSetCount;
    } catch (const EChargeCalcError& e) {
        // A preset error in the estimate is only noted in the result and the log, since the
        // current bill can still be priced and written. The same error in the second pass goes to
        // the caller.
        result.ExtendError = e.Message();
        OperationLog().WriteLogFile(u"CalcCharge(%1) 延長料金: %2"_s.arg(rptr).arg(result.ExtendError));
    }

    // The bill now, written.
    trace << u">c現在料金計算開始"_s;
    // The second pass starts from fresh copies of the live sets and the loaded bill, so none of
    // the estimate's added orders and sets gets into what is stored.
    TLateInEarlyOutList guests;
    guests.CopyData(live);
    TOpenBill bill = before;
    TPassResult pass;
    try {
        pass = CalcChargePass(bill, info, guests, false, options, false, &trace);
    } catch (const EChargeCalcError&) {
        // Nothing is written yet: a unit around this table stays good.
        scope.Commit();
        throw;
    }
    bill.WriteCharges(scope.Transaction(), before);
    // The sets the seat charge left are written in the same unit; memory takes them after
    // the commit.
    if (!IsLoungePointer(rptr) && !SameSets(guests, live))
        FRooms.SaveLateInEarlyOut(rptr, guests);
    scope.Commit();
    result.Total = pass.Total;
    result.Tax = pass.Tax;
    result.WithService = pass.WithService;
    result.WithCardFee = pass.WithCardFee;
    // The orders are moved out, not copied, so bill must not be read for them after this line.
    result.Orders = std::move(bill.Orders);
    result.Tatekae = before.Tatekae;
    debugMsg += trace.join(u"\r\n"_s) + u"\r\n"_s;
    return result;
}

namespace {
// What a floor table's row holds as stored: its state, the check-in time of its visit and its
// persons.
struct TStoredVisit {
    int Condition = rcVacant;
    QDateTime CheckInTime;
    int Person = 0;
};

// The stored visits of tables 0 to last, in one statement.
std::map<int, TStoredVisit> StoredVisits(TTransaction& tr, int last)
{
    std::map<int, TStoredVisit> visits;
    // A table without a row gets no entry in the map, and the caller treats it like a visit that
    // does not match.
    TQuery q(tr, u"SELECT \"Rptr\", \"Condition\", \"CheckInTime\", \"Person\" FROM \"RoomInfo\" "
                 "WHERE \"Rptr\" BETWEEN 0 AND :LAST"_s);
    q.Param(u"LAST"_s).SetInteger(last);
    q.Open();
    while (q.Next())
        visits[int(q.Field(0).AsInteger())] = {int(q.Field(1).AsInteger()), DateTimeField(q.Field(2)),
                                               int(q.Field(3).AsInteger())};
    q.Close();
    return visits;
}
} // namespace

void TUriageDataModule::CalcChargeAllTable(int lastRoomIndex)
{
    const TCalcChargeOptions options;
    // Capped at the last floor table, so a larger index from the caller cannot take the loop
    // beyond the floor.
    const int last = std::min(lastRoomIndex, LastFloorPointer);
    // The floor is priced in one unit of work: one read of every bill, then the writes of the
    // tables whose bill changed (the bill's lines and, when the seat charge moved them, the
    // guest sets) in a few statements for many tables. Each table's writes are undone alone
    // when one of them fails: a bill another terminal holds (its settlement under way) keeps
    // its lines and its sets, the table keeps its amount this minute and is priced at the next,
    // and the others go on. The minute tick leaves the cash discount as the last full
    // calculation wrote it and adds the member's admission fee.
    // A table whose stored visit this terminal's picture no longer shows (another terminal
    // settled it, checked a new party in or changed its persons, and the notice is not in yet)
    // is not priced from the picture, which would write another visit's seat charge into its
    // bill: it keeps its amount and is read again.
    struct TPriced {
        Currency Amount;
        // Filled only when the seat charge moved the sets, which tells the last loop whether the
        // live ones need replacing.
        std::optional<TLateInEarlyOutList> MovedSets;
    };
    // An entry means that the table was priced and its writes were accepted. A failure takes the
    // entry out again, and the last loop then leaves that table alone.
    std::map<int, TPriced> priced;   // shown once the unit has committed
    std::vector<int> unlikeShown;
    TTransactionScope scope(FDb);
    TGuardedParts writes(scope.Transaction());
    const std::map<int, TOpenBill> bills = LoadOpenBills(scope.Transaction(), last);
    const std::map<int, TStoredVisit> visits = StoredVisits(scope.Transaction(), last);
    for (int rptr = 0; rptr <= last; ++rptr) {
        if (FRooms.GetRoomCondition(rptr) != rcStaying) {
            // A table that is not staying has no bill to show, so its amount goes to zero at once,
            // without waiting for the commit.
            FBilledAmounts[size_t(rptr)] = Currency();
            continue;
        }
        TRoomInfo info;
        FRooms.GetRoomInfo(rptr, info);
        const auto stored = visits.find(rptr);
        // State, check-in time and persons must all agree. A picture of 20:00 with 2 persons
        // against a row of 22:10 with 3 puts the table aside, and so does a missing row.
        if (stored == visits.end() || stored->second.Condition != rcStaying
            || stored->second.CheckInTime != info.CheckInTime || stored->second.Person != info.Person) {
            unlikeShown.push_back(rptr);
            continue;
        }
        const TLateInEarlyOutList& live = GuestSetsOf(FRooms, rptr);
        TLateInEarlyOutList guests;
        guests.CopyData(live);
        const auto found = bills.find(rptr);
        // A staying table without an entry among the loaded bills is priced from an empty bill.
        // Its number is set by hand, because the pass and the writes take the table from the bill.
        TOpenBill before = found != bills.end() ? found->second : TOpenBill();
        before.Rptr = rptr;
        TOpenBill bill = before;
        const QString previous = FChargeErrors[size_t(rptr)];
        try {
            const TPassResult pass = CalcChargePass(bill, info, guests, false, options, true, nullptr);
            // Nothing is sent yet. Bill lines and guest sets of one table share this block, so
            // they are stored together or not at all.
            TExecuteBlock tableWrites;
            bill.AddChargeWrites(tableWrites, before);
            TPriced& done = priced[rptr];
            done.Amount = pass.Total;
            if (!IsLoungePointer(rptr) && !SameSets(guests, live)) {
                AddGuestSetWrites(tableWrites, rptr, guests, true);
                // A copy is kept for after the commit. Until then the live sets stay as they are,
                // so a failed write leaves memory in step with the database.
                done.MovedSets.emplace().CopyData(guests);
            }
            // The key is the table number, which a failure gives back after Flush.
            writes.Add(rptr, std::move(tableWrites));
        } catch (const EChargeCalcError& e) {
            // One table's broken charge preset must not stop the floor: log it, mark the
            // table and go on with the others.
            FBilledAmounts[size_t(rptr)] = Currency();
            // The message stays with the table until a later run prices it successfully.
            FChargeErrors[size_t(rptr)] = e.Message();
            OperationLog().WriteLogFile(u"CalcChargeAllTable(%1): %2"_s.arg(rptr).arg(e.Message()));
            // Raised only when the message differs from the former one, so a lasting preset error
            // does not announce the table again every minute.
            if (previous != e.Message())
                emit FRooms.Events().RoomChanged(rptr);
        } catch (const EDatabaseError& e) {
            // A read of the pricing failed: the table keeps the amount last priced.
            OperationLog().WriteLogFile(e.FailureText(u"CalcChargeAllTable(%1)"_s.arg(rptr)));
            // The entry may already exist when the failure comes late in the block above, and must
            // not be shown after the commit.
            priced.erase(rptr);
            // Without the server no other table can be priced either.
            if (IsConnectionLost(e.ErrorCode()))
                throw;
        }
    }
    // Without the server no table can be priced: that failure ends the unit and reaches the caller.
    writes.Flush();
    // Failures are known only once the blocks have run, so this loop has to follow Flush and
    // precede the one that shows the amounts.
    for (const TPartFailure& failure : writes.Failures()) {
        // Nothing of this table was written: its amount stays the one last priced.
        OperationLog().WriteLogFile(failure.Error.FailureText(u"CalcChargeAllTable(%1)"_s.arg(failure.Key)));
        priced.erase(failure.Key);
    }
    // A refused table does not hold up the others: whatever the remaining blocks wrote is stored
    // here.
    scope.Commit();
    // From here on memory follows the database: amounts, guest sets and cleared errors change for
    // those tables alone that are still in priced.
    for (const auto& [rptr, done] : priced) {
        if (done.MovedSets) {
            FRooms.GetLateInEarlyOutList(rptr).CopyData(*done.MovedSets);
            emit FRooms.Events().RoomEditNoticeRequested(rptr);
        }
        const QString previous = FChargeErrors[size_t(rptr)];
        FBilledAmounts[size_t(rptr)] = done.Amount;
        FChargeErrors[size_t(rptr)].clear();
        // A table whose error has just gone is announced as well, so that whoever marked it can
        // take the mark away.
        if (!previous.isEmpty())
            emit FRooms.Events().RoomChanged(rptr);
    }
    // Read again after the commit, so that the visit now stored replaces the former picture and
    // the next run can price the table.
    for (const int rptr : unlikeShown) {
        FRooms.LoadRoomInfo(rptr);
        FRooms.LoadLateInEarlyOut(rptr);
    }
}

Currency TUriageDataModule::BilledAmount(int rptr) const
{
    // A number outside the array gives 0 instead of an error. The amount is the one
    // CalcChargeAllTable last set; CalcCharge stores its bill without touching it.
    return rptr >= 0 && rptr < int(FBilledAmounts.size()) ? FBilledAmounts[size_t(rptr)] : Currency();
}

QString TUriageDataModule::ChargeError(int rptr) const
{
    // Empty for a number outside the array as well, so an empty text alone does not prove that the
    // table was priced.
    return rptr >= 0 && rptr < int(FChargeErrors.size()) ? FChargeErrors[size_t(rptr)] : QString();
}
