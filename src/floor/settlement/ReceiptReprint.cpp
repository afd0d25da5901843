/*
 * Lists the receipts of a business day, prints them again singly or all together, and deletes a
 * slip along with what it gave its member. Load comes first: BulkPrint works from its rows and
 * CanDelete from the check time it read. A reprint is rebuilt from the records: ReprintData copies
 * the sale into the correction slot, RegiMinusPointer, and reads it back as a bill, so Reprint,
 * BulkPrint and DeleteSlip take TCorrectionSlotLock before calling it. DeleteSlip changes the
 * records in one transaction and prints after the commit.
 */
#include "floor/settlement/ReceiptReprint.h"

#include "app/CommonProcedures.h"
#include "app/MainScreenServices.h"
#include "app/OperationLog.h"
#include "app/PracticeMode.h"
#include "app/PromptService.h"
#include "app/ReigaiDataModule.h"
#include "app/SystemPreset.h"
#include "devices/DataModules.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "devices/SuitouDataModule.h"
#include "floor/settlement/CorrectionSlotLock.h"
#include "floor/settlement/MemberVisitReversal.h"
#include "floor/settlement/PaymentCodes.h"
#include "model/ChargePresetDataModule.h"
#include "model/MemberDataModule.h"
#include "model/PointDataModule.h"
#include "model/QueryRows.h"
#include "model/ReportPeriod.h"
#include "model/RoomInfo.h"
#include "model/SalesRecordDataModule.h"
#include "model/UnitRefusal.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"

#include <map>

using namespace Qt::StringLiterals;

namespace {

constexpr int DeleteSlipAuditCode = 2009;   // "伝票削除"

// The outer joins keep receipts that have no member, room or companion. COUNT over the joined code
// gives 0 where nothing matched, where COUNT(*) would give 1. The end of the range is exclusive,
// so a receipt on the boundary falls into one day, not two.
const QString ListSQL =
    u"SELECT U.\"ReceiptNo\", U.\"CheckOutTime\", U.\"Person\", U.\"CheckInTime\", U.\"ReStartCount\", "
    "U.\"MemberNo\", M.\"Name\", U.\"Rptr\", R.\"RoomNumber\", COUNT(A.\"CompanionCode\") AS \"Aiban\" "
    "FROM \"Uriage\" U "
    "LEFT JOIN \"Member\" M ON M.\"MemberNo\" = U.\"MemberNo\" AND M.\"StoreNo\" = U.\"MemberStoreNo\" "
    "LEFT JOIN \"RoomPreset\" R ON R.\"RoomPointer\" = U.\"Rptr\" "
    "LEFT JOIN \"Aiban\" A ON A.\"ReceiptNo\" = U.\"ReceiptNo\" "
    "WHERE U.\"CheckOutTime\" >= :START_DT AND U.\"CheckOutTime\" < :END_DT "
    "GROUP BY U.\"ReceiptNo\", U.\"CheckOutTime\", U.\"Person\", U.\"CheckInTime\", U.\"ReStartCount\", "
    "U.\"MemberNo\", M.\"Name\", U.\"Rptr\", R.\"RoomNumber\" "
    "ORDER BY U.\"ReceiptNo\""_s;

// The casts of every receipt of the range: those of its nominations and of its order lines.
const QString CastsSQL =
    u"SELECT DISTINCT X.\"ReceiptNo\", C.\"Name\" FROM "
    "(SELECT N.\"ReceiptNo\", N.\"CompanionCode\" AS \"Cast\" FROM \"UriageNominateItem\" N "
    " UNION SELECT O.\"ReceiptNo\", O.\"Tanto\" FROM \"UriageOrder\" O) X "
    "JOIN \"Companion\" C ON C.\"Code\" = X.\"Cast\" "
    "JOIN \"Uriage\" U ON U.\"ReceiptNo\" = X.\"ReceiptNo\" "
    "WHERE U.\"CheckOutTime\" >= :START_DT AND U.\"CheckOutTime\" < :END_DT"_s;

// Cuts off any fraction of a yen instead of rounding it.
int WholeYen(Currency amount) { return int(amount.Trunc()); }

} // namespace

TReceiptReprint::TReceiptReprint(TDataModules& modules) : FModules(modules) {}

void TReceiptReprint::Load(const QDate& businessDate)
{
    const TReportPeriod day = TReportPeriod::Day(businessDate, SystemPreset.UpdateTime);
    const QDateTime now = TClock::Now();
    // The present business day up to now, its instant included.
    const QDateTime end = businessDate == GetBusinessDate(now) ? now.addMSecs(1) : day.End;
    TDatabase& db = FModules.Database();
    // The three reads share one read-only transaction, and the object's own fields change after
    // it. A read that throws therefore leaves the previous list and check time in place.
    TTransactionScope scope(db, {.ReadOnly = true});
    const TQueryParams range{{u"START_DT"_s, day.Start}, {u"END_DT"_s, end}};
    const TQueryRows last = TQueryRows::Read(
        db, u"SELECT MAX(\"DateTime\") AS \"Last\" FROM \"Suitou\" WHERE \"InOutCode\" = :CODE"_s,
        {{u"CODE"_s, int(icSimeShukkin)}});
    const TQueryRows rows = TQueryRows::Read(db, ListSQL, range);
    const TQueryRows casts = TQueryRows::Read(db, CastsSQL, range);
    scope.Commit();

    std::map<qint64, QStringList> names;
    for (int i = 0; i < casts.Count(); ++i) {
        const QString name = casts.Field(i, u"Name"_s).AsString();
        // A receipt can have several casts, and one without a name is skipped so that the joined
        // text has no empty entry between commas.
        if (!name.isEmpty()) names[casts.Field(i, u"ReceiptNo"_s).AsInteger()] << name;
    }
    FDate = businessDate;
    // MAX without GROUP BY returns one row even when nothing matches, so row 0 exists; its null
    // becomes an invalid time, which CanDelete reads as no check yet.
    FLastCheckTime = last.Field(0, u"Last"_s).IsNull() ? QDateTime() : last.Field(0, u"Last"_s).AsDateTime();
    FRows.clear();
    for (int i = 0; i < rows.Count(); ++i) {
        TReceiptListRow row;
        row.ReceiptNo = rows.Field(i, u"ReceiptNo"_s).AsInteger();
        row.CheckOutTime = rows.Field(i, u"CheckOutTime"_s).AsDateTime();
        row.Person = int(rows.Field(i, u"Person"_s).AsInteger());
        row.CheckInTime = rows.Field(i, u"CheckInTime"_s).AsDateTime();
        row.ReStartCount = int(rows.Field(i, u"ReStartCount"_s).AsInteger());
        row.MemberNo = rows.Field(i, u"MemberNo"_s).AsInteger();
        row.MemberName = rows.Field(i, u"Name"_s).AsString();
        row.Rptr = int(rows.Field(i, u"Rptr"_s).AsInteger());
        // Pointers above LastFloorPointer, and tables without a room preset, keep the row's
        // default room number.
        if (row.Rptr <= LastFloorPointer && !rows.Field(i, u"RoomNumber"_s).IsNull())
            row.RoomNumber = int(rows.Field(i, u"RoomNumber"_s).AsInteger());
        row.Aiban = int(rows.Field(i, u"Aiban"_s).AsInteger());
        // Looking up a receipt without casts creates an empty list, which joins to an empty text.
        row.CompanionName = names[row.ReceiptNo].join(u',');
        FRows.push_back(row);
    }
}

bool TReceiptReprint::CanDelete(const TReceiptListRow& row) const
{
    // A slip settled at the very moment of the last check counts as checked and stays; one settled
    // a second later can go. Without a valid check time every slip qualifies, which is also the
    // state before Load.
    return !FLastCheckTime.isValid() || row.CheckOutTime > FLastCheckTime;
}

bool TReceiptReprint::Find(qint64 receiptNo)
{
    // Asks the sales records, not the loaded list, so a number from another day is found too.
    const TQueryRows found = TQueryRows::Read(FModules.Database(),
                                              u"SELECT \"ReceiptNo\" FROM \"Uriage\" WHERE \"ReceiptNo\" = :RNO"_s,
                                              {{u"RNO"_s, receiptNo}});
    if (found.Count() > 0) return true;
    Prompt().Warning(u"その番号のﾚｼｰﾄは存在しません。"_s);
    return false;
}

bool TReceiptReprint::Reprint(qint64 receiptNo)
{
    // The number is checked first, so staff are not asked to confirm a receipt that does not
    // exist, and the slot is taken after the answer, so that no other work waits on an open
    // question.
    if (!Find(receiptNo)) return false;
    if (Prompt().Confirm(u"伝票番号"_s + ToZenkaku(QString::number(receiptNo)) + u"のレシートを再発行しますか？"_s,
                         mbYesNo)
        != idYes)
        return false;
    // Kept in a variable to the end of the method: ReprintData overwrites the slot's lines and
    // reads them back, and another user of the slot in between would mix two sales.
    const auto slot = TCorrectionSlotLock::Take(FModules);
    if (!slot) return false;
    TRoomInfo info;
    PrintReprint(ReprintData(false, receiptNo, info));
    return true;
}

int TReceiptReprint::BulkPrint()
{
    if (Prompt().Confirm(u"この日のレシートを全て印刷します.\rよろしいですか？"_s, mbYesNo) != idYes) return 0;
    const auto slot = TCorrectionSlotLock::Take(FModules);
    if (!slot) return 0;
    int printed = 0;
    // One lock covers the whole run, and each receipt replaces the one before it in the slot. The
    // rows are those of the last Load, so sales settled since then are not printed.
    for (const TReceiptListRow& row : FRows) {
        TRoomInfo info;
        PrintReprint(ReprintData(false, row.ReceiptNo, info));
        ++printed;
    }
    return printed;
}

bool TReceiptReprint::DeleteSlip(const TReceiptListRow& row)
{
    // The receipts listed are real sales: practice deletes none of them.
    if (PracticeMode()) {
        Prompt().Info(u"練習モードのため伝票削除は行われません。"_s);
        return false;
    }
    if (!CanDelete(row)) return false;
    if (Prompt().Confirm(u"この伝票を削除します.\rよろしいですか？"_s, mbYesNo | mbDefButton2) != idYes) return false;
    const auto slot = TCorrectionSlotLock::Take(FModules);
    if (!slot) return false;
    const qint64 receiptNo = row.ReceiptNo;
    // Declared outside the retried work because it is printed after the commit; a further attempt
    // simply overwrites it.
    TReprintReceipt slip;
    // A member held by another terminal: everything rolls back, and staff are asked with
    // nothing held whether to try again.
    const bool deleted = RunAskingWhileMemberBusy([&] {
        TTransactionScope unit(FModules.Database());
        TRoomInfo info;
        // Has to come first: it fills the slot and info, which the reversal below uses, and
        // gathers the receipt's contents while the sale's records still exist.
        slip = ReprintData(true, receiptNo, info);
        // Read before the deletion, since the audit entry states the amount the slip was billed
        // at.
        const Currency billed = FModules.Sales().GetSeikyuuKingaku(receiptNo);
        FModules.Reigai().SaveReigaiInfo(TClock::Now(), DeleteSlipAuditCode,
                                         AnsiFormat(u"伝票番号:%d 金額:%.0f"_s, {receiptNo, billed}));
        QDateTime checkOut;
        const Currency urikake = FModules.Sales().GetUrikake(receiptNo, checkOut);
        // The visit's points are counted from the slot, which holds the sale's lines now.
        TMemberVisitReversal(FModules.Members(), FModules.Points())
            .Reverse(ReversedVisitOf(info, RegiMinusPointer, receiptNo, info.CheckOutTime, urikake));
        FModules.Suitou().DeleteTatekae(receiptNo);
        // The sale goes last, because the steps above look up its amount, its receivable and its
        // lines by receipt number.
        FModules.Sales().DeleteUriageData(-1, receiptNo);
        unit.Commit();
    });
    // Staff gave up on a busy member: nothing was deleted, so nothing is logged or printed.
    if (!deleted) return false;
    OperationLog().WriteLogFile(u"伝票削除 No."_s + QString::number(receiptNo));
    // Printed after the commit because paper cannot be rolled back: an attempt that failed or was
    // repeated leaves no deletion slip behind.
    PrintReprint(slip);
    // The main screen's hook may be unset; where it is set, the totals are recalculated without
    // the deleted sale.
    if (const auto& totals = MainScreenServices().CalcStatusValue) totals();
    return true;
}

// For callers that need the slot for work of their own. The work runs while the lock is held;
// false means it did not run at all. It must not take the slot again itself.
bool TReceiptReprint::WithSlot(const std::function<void()>& work)
{
    const auto slot = TCorrectionSlotLock::Take(FModules);
    if (!slot) return false;
    work();
    return true;
}

TFormalReceiptAmounts TReceiptReprint::FormalAmounts(qint64 receiptNo)
{
    TFormalReceiptAmounts a;
    a.ReceiptNo = receiptNo;
    const TQueryRows tax = TQueryRows::Read(
        FModules.Database(),
        u"SELECT \"Tax1Exclude\", \"Tax1Include\", \"Tax1Object\" FROM \"UriageTax\" WHERE \"ReceiptNo\" = :RNO"_s,
        {{u"RNO"_s, receiptNo}});
    // A receipt without a tax row keeps the defaults of the three tax amounts; the total and the
    // rate are still filled in below.
    if (tax.Count() > 0) {
        a.TaxExclude = WholeYen(tax.Field(0, u"Tax1Exclude"_s).AsCurrency());
        a.TaxInclude = WholeYen(tax.Field(0, u"Tax1Include"_s).AsCurrency());
        a.TaxObject = WholeYen(tax.Field(0, u"Tax1Object"_s).AsCurrency());
    }
    a.Total = WholeYen(FModules.Sales().GetSeisanAmount(receiptNo));
    a.TaxRate = FModules.Sales().GetTaxRate(receiptNo, FModules.Tax().TaxPreset.Tax1Rate);
    return a;
}

// Builds the receipt's contents from two sources: the slot, for orders, charges and payments, and
// the recorded tables, for tax, companions and casts. The caller must hold the slot, whose former
// contents are replaced. info is handed back because DeleteSlip needs the member and the times
// from it.
TReprintReceipt TReceiptReprint::ReprintData(bool deleteSlip, qint64 receiptNo, TRoomInfo& info)
{
    TDatabase& db = FModules.Database();
    TReprintReceipt p;
    p.DeleteSlip = deleteSlip;
    info = TRoomInfo();
    // Must run before info is read and before BillListing, which would otherwise list whatever
    // sale the slot held last.
    FModules.Sales().CopyUriageToMeisai(receiptNo, RegiMinusPointer, info, p.Azukari);

    TSettlementReceipt& r = p.Sale;
    r.Practice = PracticeMode();
    r.ReceiptNumber = receiptNo;
    r.Rptr = info.Rptr;
    r.ReStartCount = info.ReStartCount;
    r.RoomName = info.RoomName;
    r.RoomNumber = info.RoomNumber;
    r.Persons = info.Person;
    r.MemberNumber = info.MemberNumber;
    // Member number 0 means no member, so both names stay empty.
    if (r.MemberNumber != 0) {
        r.MemberClassName = FModules.Members().GetMemberClassName(info.MemberClass);
        r.MemberName = info.MemberName;
    }
    r.NoPrintCheckOutTime = SystemOption(spNoPrintCheckOutTime);
    r.CheckInTime = info.CheckInTime;
    r.CheckOutTime = info.CheckOutTime;

    const TQueryParams receipt{{u"RNO"_s, receiptNo}};
    // COUNT(*) yields one row even for no match, so row 0 can be read directly; the receipt needs
    // to know whether there was a companion, not how many.
    r.Aiban = TQueryRows::Read(db, u"SELECT COUNT(*) AS \"N\" FROM \"Aiban\" WHERE \"ReceiptNo\" = :RNO"_s, receipt)
                  .Field(0, u"N"_s)
                  .AsInteger()
              > 0;
    // HAVING drops items that cancel out: 2 ordered and 2 taken back as -2 sum to 0. The price is
    // part of the grouping, so one item sold at two prices gives two entries, and equal quantities
    // at different prices do not cancel.
    const TQueryRows casts = TQueryRows::Read(
        db, u"SELECT C.\"Name\" AS \"CompanionName\", M.\"Name\" AS \"ItemName\", SUM(O.\"Quantity\") AS \"Quantity\" "
            "FROM \"UriageOrder\" O JOIN \"Companion\" C ON O.\"Tanto\" = C.\"Code\" "
            "JOIN \"MenuItem\" M ON O.\"MenuCode\" = M.\"Code\" WHERE O.\"ReceiptNo\" = :RNO "
            "GROUP BY C.\"Name\", M.\"Name\", O.\"MenuCode\", O.\"Price\" HAVING SUM(O.\"Quantity\") <> 0"_s,
        receipt);
    for (int i = 0; i < casts.Count(); ++i)
        r.Casts.push_back({casts.Field(i, u"CompanionName"_s).AsString(), casts.Field(i, u"ItemName"_s).AsString(),
                           int(casts.Field(i, u"Quantity"_s).AsInteger())});

    const TUriageDataModule::TBillListing listing =
        FModules.Uriage().BillListing(RegiMinusPointer, SystemOption(spSortOrderByTime));
    const TQueryRows& orders = listing.Orders;
    // A first row with code 0 is taken as a bill without orders, and the whole listing is passed
    // over. Otherwise the rows marked for the receipt are copied, with a null name turned into an
    // empty text.
    if (orders.Count() > 0 && orders.Field(0, u"Code"_s).AsInteger() != 0)
        for (int i = 0; i < orders.Count(); ++i)
            if (orders.Field(i, u"ReceiptPrint"_s).AsInteger() != 0) {
                const TField& name = orders.Field(i, u"Name"_s);
                r.Orders.push_back({int(orders.Field(i, u"Code"_s).AsInteger()),
                                    name.IsNull() ? QString() : name.AsString(),
                                    int(orders.Field(i, u"Quantity"_s).AsInteger()),
                                    orders.Field(i, u"Price"_s).AsCurrency()});
            }

    TLateInEarlyOutList guests;
    FModules.Sales().GetLateInEarlyOutList(receiptNo, guests);
    // The rank names are looked up through the lambda, so the summing itself needs no access to
    // the modules.
    SumChargeSets(guests, r.ReStartCount, [this](int rank) { return FModules.Charges().GetChargeRankName(rank); }, r);

    const TQueryRows& charges = listing.Charges;
    for (int i = 0; i < charges.Count(); ++i) {
        r.Charges.push_back({int(charges.Field(i, u"Code"_s).AsInteger()), charges.Field(i, u"Name"_s).AsString(),
                             charges.Field(i, u"Price"_s).AsCurrency()});
        // The billed amount is the sum of the charge lines, negative ones included: 5000, 1000 and
        // -500 give 5500.
        r.Billed += r.Charges.back().Price;
    }
    const TQueryRows tax = TQueryRows::Read(
        db, u"SELECT \"Tax1Exclude\", \"Tax1Include\", \"Tax1Object\" FROM \"UriageTax\" WHERE \"ReceiptNo\" = :RNO"_s,
        receipt);
    if (tax.Count() > 0) {
        // Kept as Currency here, whereas FormalAmounts cuts the same columns to whole yen.
        r.TaxExclude = tax.Field(0, u"Tax1Exclude"_s).AsCurrency();
        r.TaxInclude = tax.Field(0, u"Tax1Include"_s).AsCurrency();
        r.TaxObject = tax.Field(0, u"Tax1Object"_s).AsCurrency();
    }
    r.TaxRate = FModules.Sales().GetTaxRate(receiptNo, FModules.Tax().TaxPreset.Tax1Rate);

    const TQueryRows& seisan = listing.Payments;
    for (int i = 0; i < seisan.Count(); ++i) {
        const Currency price = seisan.Field(i, u"Price"_s).AsCurrency();
        // Counts payment code 0 alone. An advance in cash has code 800: with 3000 in cash and 2000
        // of advance, CashPaid is 3000 while both appear among the payments.
        if (seisan.Field(i, u"Code"_s).AsInteger() == scCash) p.CashPaid += price;
        r.Payments.push_back({seisan.Field(i, u"Name"_s).AsString(), price});
    }
    return p;
}

void TReceiptReprint::PrintReprint(const TReprintReceipt& data)
{
    auto* receipts = FModules.Find<TReceiptModule>();
    auto* host = FModules.Find<TDeviceHost>();
    // Without the receipt module or the device host nothing is printed and no message appears. For
    // a deleted slip the deletion stands all the same, since it was committed before.
    if (!receipts || !host) return;
    receipts->PrintReceipt(ReprintReceiptText(data, receipts->Text(), host->GetStamp(), host->PaperCutStr(0)), true);
}
