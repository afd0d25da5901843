/*
 * Works on a database copy of the sale and keeps a cached picture of it in the object. Edits go to
 * the slot's rows first; Refresh then reads the lists and totals back, and the getters, Difference
 * and CanCommit answer from that cache. Open has to come first because it fills the slot and sets
 * the receipt number that the cash-book lookup needs. Card edits run in units of their own, while
 * Commit gathers the write-back, audit and cash-book steps in one and prints only afterwards.
 */
#include "floor/settlement/RegiMinus.h"

#include "app/CommonProcedures.h"
#include "app/PracticeMode.h"
#include "app/PromptService.h"
#include "app/ReigaiDataModule.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "devices/DataModules.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "devices/SuitouDataModule.h"
#include "devices/cash/CashReceiptLines.h"
#include "floor/settlement/PaymentCodes.h"
#include "model/MenuItemDataModule.h"
#include "model/OpenBill.h"
#include "model/PointDataModule.h"
#include "model/QueryRows.h"
#include "model/RoomInfoDataModule.h"
#include "model/SalesRecordDataModule.h"
#include "model/StockControlDataModule.h"
#include "model/TaxDataModule.h"
#include "model/UnitRefusal.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {

// The two typed errors carry their text as a QString in Message(). Any other exception has only
// what(), whose bytes are read as UTF-8.
QString RegiMinusErrorText(const std::exception& e)
{
    if (const auto* s = dynamic_cast<const ESalesRecordError*>(&e)) return s->Message();
    if (const auto* db = dynamic_cast<const EDatabaseError*>(&e)) return db->Message();
    return QString::fromUtf8(e.what());
}

// Runs one statement in its own scope. ClearPending also reaches it from inside Commit's unit, so
// it relies on a scope being able to open while another is active on the same database.
void Execute(TDatabase& db, const QString& sql, const TQueryParams& params)
{
    TTransactionScope scope(db);
    TQuery q(scope.Transaction(), sql);
    for (const auto& [name, value] : params) q.Param(name).SetValue(value);
    q.Execute();
    scope.Commit();
}

// The table name is put in by arg because an SQL identifier cannot be a bound parameter; the
// callers pass fixed names.
Currency Sum(TDatabase& db, const QString& table)
{
    const TQueryRows rows = TQueryRows::Read(
        db, u"SELECT SUM(\"Price\") AS \"Total\" FROM \"%1\" WHERE \"Rptr\" = :RPTR"_s.arg(table),
        {{u"RPTR"_s, RegiMinusPointer}});
    // SUM over no rows still returns one row, holding NULL, so row 0 exists for an empty slot and
    // the total becomes 0.
    const TField& f = rows.Field(0, u"Total"_s);
    return f.IsNull() ? Currency() : f.AsCurrency();
}

// Maps a row of either query in ReadLines. The key and cast columns differ (KeyNo and Tanto for
// orders, SerialNo and TantoCode for pending lines), so the caller names them. Columns that the
// pending query does not select keep the struct's defaults, for example ReceiptPrint true.
TRegiMinusOrder OrderOf(const TQueryRows& rows, int i, const QString& key, const QString& tanto)
{
    TRegiMinusOrder o;
    if (rows.Columns().contains(u"DateTime"_s)) o.DateTime = rows.Field(i, u"DateTime"_s).AsDateTime();
    // The order query joins the menu with a LEFT JOIN, so an order whose item is gone has NULL
    // here. It counts as printable and stays on the receipt.
    if (rows.Columns().contains(u"ReceiptPrint"_s))
        o.ReceiptPrint = rows.Field(i, u"ReceiptPrint"_s).IsNull() || rows.Field(i, u"ReceiptPrint"_s).AsInteger() != 0;
    if (rows.Columns().contains(u"TantoRank"_s)) o.TantoRank = int(rows.Field(i, u"TantoRank"_s).AsInteger());
    o.Key = rows.Field(i, key).AsInteger();
    o.MenuCode = int(rows.Field(i, u"MenuCode"_s).AsInteger());
    o.ItemName = rows.Field(i, u"Name"_s).AsString();
    o.Tanto = int(rows.Field(i, tanto).AsInteger());
    o.CompanionName = rows.Field(i, u"CompanionName"_s).AsString();
    o.Quantity = int(rows.Field(i, u"Quantity"_s).AsInteger());
    o.Price = rows.Field(i, u"Price"_s).AsCurrency();
    return o;
}

} // namespace

// Item "Beer" with cast 5 named "Aki" gives "Beer(Aki)". If cast 5 has no name, the result is
// plain "Beer", without empty brackets.
QString TRegiMinusOrder::ShownName() const
{
    return Tanto > 0 && !CompanionName.isEmpty() ? ItemName + u'(' + CompanionName + u')' : ItemName;
}

// Other1 shows Sales and Other2 shows FreePoint, which is not the order of the struct's fields.
QString TRegiMinusOrderBack::Caption() const
{
    return CompanionName + u",  バックP : "_s + QString::number(BackPoint) + u",  バック金額 : "_s
           + AnsiFormat(u"%.0n"_s, {BackCharge}) + u",  Other1 : "_s + AnsiFormat(u"%.0n"_s, {Sales})
           + u",  Other2 : "_s + QString::number(FreePoint);
}

namespace {

// This text is also a lookup key: ReadTotals finds a receipt's earlier correction rows by an exact
// match on it. If the wording changed, rows already stored would no longer be found and their
// amounts would be due again.
QString CorrectionMemo(qint64 receiptNo) { return u"精算修正 No."_s + QString::number(receiptNo); }

} // namespace

// The amount keeps its sign so that ReadTotals can simply add the rows up. Sales 10,000 against
// payments 12,000 give -2,000, booked as icOut with Kingaku -2,000. Opened again with the same
// lines, the difference is 10,000 - 12,000 + 2,000 = 0, and no second row is made.
std::optional<TSuitouRow> CorrectionCashBookRow(qint64 receiptNo, Currency difference, const QDateTime& now)
{
    if (difference == Currency()) return std::nullopt;
    const bool in = difference >= Currency();
    return TSuitouRow{.DateTime = now, .InOutCode = in ? icIn : icOut, .Kind = in ? ikAdjustment : okAdjustment,
                      .Tanto = std::nullopt, .Kingaku = difference, .Memo = CorrectionMemo(receiptNo), .Tax = 0};
}

// Zero would count as cash in, but PrintCorrectionCashSlip returns before asking for a zero
// difference.
TDrawerStatus CorrectionDrawerStatus(Currency difference) { return difference >= Currency() ? dsCashIn : dsCashOut; }

QString CorrectionAuditText(qint64 receiptNo, Currency difference)
{
    return u"ﾚｼｰﾄ番号:"_s + QString::number(receiptNo) + u" 差額:"_s + StoredMoney(u"%m"_s, difference);
}

// Emptying the pending lines here keeps rows left by an earlier use of this terminal out of the
// list and out of the next commit's stock step.
TRegiMinus::TRegiMinus(TDataModules& modules) : FModules(modules)
{
    ClearPending();
}

// The rows are keyed by client number, so the pending lines of other terminals stay.
void TRegiMinus::ClearPending()
{
    Execute(FModules.Database(), u"DELETE FROM \"RegiMinusOrderTemp\" WHERE \"ClientNo\" = :CLIENT_NO"_s,
            {{u"CLIENT_NO"_s, FModules.Settings().GetClientNo()}});
}

// Loads the sale into the slot and resets the per-sale state. The copy fills locals and runs
// before any member changes, so if it throws, the object still describes the sale it had before.
void TRegiMinus::Open(qint64 receiptNo)
{
    Currency azukari;
    TRoomInfo info;
    FModules.Sales().CopyUriageToMeisai(receiptNo, RegiMinusPointer, info, azukari);
    FReceiptNo = receiptNo;
    FInfo = info;
    FDone = false;
    // Cleared first, so that a sale without a member does not show the member of a sale opened
    // earlier.
    FMember = TMemberRecord();
    FMemberClassName.clear();
    // HasMember looks at FInfo, so FInfo must already be assigned; member number 0 skips the
    // lookup.
    if (HasMember()) {
        FModules.Members().GetMemberRecord(FInfo.MemberNumber, FMember);
        FMemberClassName = FModules.Members().GetMemberClassName(FMember.MemberClass);
    }
    Refresh();
    // Taken after Refresh, which computes FUriageAmount. Later refreshes leave this value alone,
    // so it stays the total as the sale was opened.
    FOriginalAmount = FUriageAmount;
}

void TRegiMinus::Refresh()
{
    ReadLines();
    ReadTotals();
}

void TRegiMinus::ReadLines()
{
    TDatabase& db = FModules.Database();
    const TQueryParams slot{{u"RPTR"_s, RegiMinusPointer}};
    // Rows of one class merge into one line: quantity 1 at 3,000 and quantity 2 at 4,000 show as
    // quantity 3 and 7,000, since Price is added and not multiplied. Classes that add up to 0 or
    // have no UriageClass row are not listed. Sum applies none of these filters, so the sales
    // total is not computed from this list.
    const TQueryRows charges = TQueryRows::Read(
        db, u"SELECT C.\"UriageCode\", U.\"Name\", SUM(C.\"Quantity\") AS \"Quantity\", SUM(C.\"Price\") AS \"Price\" "
            "FROM \"MeisaiCharge\" C JOIN \"UriageClass\" U ON C.\"UriageCode\" = U.\"Code\" "
            "WHERE C.\"Rptr\" = :RPTR AND C.\"Quantity\" > 0 GROUP BY C.\"UriageCode\", U.\"Name\" "
            "HAVING SUM(C.\"Price\") <> 0 ORDER BY C.\"UriageCode\""_s,
        slot);
    FCharges.clear();
    for (int i = 0; i < charges.Count(); ++i)
        FCharges.push_back({int(charges.Field(i, u"UriageCode"_s).AsInteger()), charges.Field(i, u"Name"_s).AsString(),
                            int(charges.Field(i, u"Quantity"_s).AsInteger()), charges.Field(i, u"Price"_s).AsCurrency()});
    // A payment of a code without a class still counts: it is listed without a name.
    const TQueryRows payments = FModules.Uriage().MeisaiSeisanQuery(RegiMinusPointer);
    FPayments.clear();
    for (int i = 0; i < payments.Count(); ++i)
        FPayments.push_back({int(payments.Field(i, u"SeisanCode"_s).AsInteger()), payments.Field(i, u"Name"_s).AsString(),
                             int(payments.Field(i, u"Quantity"_s).AsInteger()), payments.Field(i, u"Price"_s).AsCurrency()});
    // The LEFT JOINs keep an order line whose menu item or cast no longer exists. KeyNo settles
    // the order of lines with the same time.
    const TQueryRows orders = TQueryRows::Read(
        db, u"SELECT O.\"DateTime\", O.\"KeyNo\", O.\"MenuCode\", M.\"Name\", M.\"ReceiptPrint\", O.\"Tanto\", "
            "O.\"TantoRank\", C.\"Name\" AS \"CompanionName\", O.\"Quantity\", O.\"Quantity\" * O.\"Price\" AS \"Price\" "
            "FROM \"MeisaiOrder\" O LEFT JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
            "LEFT JOIN \"Companion\" C ON C.\"Code\" = O.\"Tanto\" WHERE O.\"Rptr\" = :RPTR "
            "ORDER BY O.\"DateTime\", O.\"KeyNo\""_s,
        slot);
    FOrders.clear();
    for (int i = 0; i < orders.Count(); ++i) FOrders.push_back(OrderOf(orders, i, u"KeyNo"_s, u"Tanto"_s));
    // The cast is optional here too, but the menu item is an inner join: a pending line with an
    // unknown item is not listed.
    const TQueryRows pending = TQueryRows::Read(
        db, u"SELECT T.\"Code\" AS \"MenuCode\", M.\"Name\", T.\"Quantity\", T.\"Quantity\" * T.\"Price\" AS \"Price\", "
            "T.\"SerialNo\", T.\"TantoCode\", C.\"Name\" AS \"CompanionName\" FROM \"RegiMinusOrderTemp\" T "
            "LEFT JOIN \"Companion\" C ON C.\"Code\" = T.\"TantoCode\" JOIN \"MenuItem\" M ON M.\"Code\" = T.\"Code\" "
            "WHERE T.\"ClientNo\" = :CLIENT_NO ORDER BY T.\"SerialNo\""_s,
        {{u"CLIENT_NO"_s, FModules.Settings().GetClientNo()}});
    FPending.clear();
    for (int i = 0; i < pending.Count(); ++i) FPending.push_back(OrderOf(pending, i, u"SerialNo"_s, u"TantoCode"_s));
}

// Reads the three figures behind Difference: sales, payments and what the cash book already holds
// for this receipt. It must run again after each change to the slot, or CanCommit decides on old
// amounts.
void TRegiMinus::ReadTotals()
{
    FUriageAmount = Sum(FModules.Database(), u"MeisaiCharge"_s);
    FSeisanAmount = Sum(FModules.Database(), u"MeisaiSeisan"_s);
    // Cash in is stored positive, a refund negative.
    const TQueryRows booked = TQueryRows::Read(
        FModules.Database(),
        u"SELECT SUM(\"Kingaku\") AS \"Total\" FROM \"Suitou\" WHERE \"Memo\" = :MEMO AND \"InOutCode\" IN (:IN, :OUT)"_s,
        {{u"MEMO"_s, CorrectionMemo(FReceiptNo)}, {u"IN"_s, int(icIn)}, {u"OUT"_s, int(icOut)}});
    const TField& total = booked.Field(0, u"Total"_s);
    FBooked = total.IsNull() ? Currency() : total.AsCurrency();
}

// 125 minutes give " 2:05": 125 / 60 = 2 padded to two places, and 125 % 60 = 5 with a leading
// zero. A negative span is caught first, since both division and remainder would otherwise carry a
// minus sign into the text.
QString TRegiMinus::StayText() const
{
    const int minutes = SignedMinutesBetween(FInfo.CheckOutTime, FInfo.CheckInTime);
    if (minutes < 0) return u"**:**"_s;
    return AnsiFormat(u"%2d:%.2d"_s, {minutes / 60, minutes % 60});
}

int TRegiMinus::CurrentPersons() const
{
    return FModules.Rooms().GetLateInEarlyOutList(RegiMinusPointer).CurrentPerson(QDateTime());
}

QString TRegiMinus::AgeText() const
{
    return FMember.Birth.isValid() ? QString::number(CalcAge(FMember.Birth)) : u"??"_s;
}

// An unknown birth date counts as of age, so the form marks only members known to be under age: 19
// gives false, 20 gives true.
bool TRegiMinus::OfAge() const { return !FMember.Birth.isValid() || CalcAge(FMember.Birth) > 19; }

bool TRegiMinus::ShowPoints() const { return FModules.Points().PointUnit != puNone; }

// Queries the database on each call, by KeyNo. The argument must be the Key of an order line; a
// pending line's Key is a SerialNo and belongs to another table. A line without entries gives an
// empty vector.
std::vector<TRegiMinusOrderBack> TRegiMinus::OrderBacks(qint64 keyNo) const
{
    const TQueryRows rows = TQueryRows::Read(
        FModules.Database(),
        u"SELECT C.\"Name\" AS \"CompanionName\", B.\"BackCharge\", B.\"BackPoint\", B.\"FreePoint\", B.\"Sales\" "
        "FROM \"MeisaiOrderBack\" B JOIN \"Companion\" C ON B.\"CompanionCode\" = C.\"Code\" WHERE B.\"KeyNo\" = :KEYNO "
        "ORDER BY B.\"CompanionCode\""_s,
        {{u"KEYNO"_s, keyNo}});
    std::vector<TRegiMinusOrderBack> backs;
    for (int i = 0; i < rows.Count(); ++i)
        backs.push_back({rows.Field(i, u"CompanionName"_s).AsString(), rows.Field(i, u"BackCharge"_s).AsCurrency(),
                         int(rows.Field(i, u"BackPoint"_s).AsInteger()), int(rows.Field(i, u"FreePoint"_s).AsInteger()),
                         rows.Field(i, u"Sales"_s).AsCurrency()});
    return backs;
}

QString TRegiMinus::CompanionName(int code) const
{
    return code > 0 ? FModules.Menu().GetCompanionName(code) : QString();
}

// CardEntered drops the cash discount once a card is used, so the card dialog must get the total
// as it will be then. With a total of 9,500 that includes a discount line of -500, the base is
// 9,500 + 500 = 10,000.
Currency TRegiMinus::CardBase() const
{
    Currency base = FUriageAmount;
    for (const TRegiMinusLine& line : FCharges)
        if (line.Code == ucCashDiscount) base -= line.Price;
    return base;
}

// Rebalances the slot after the card dialog. When nothing changed, the slot is left as it is and
// only read again.
void TRegiMinus::CardEntered(bool changed)
{
    if (changed) {
        TUriageDataModule& uriage = FModules.Uriage();
        TTransactionScope unit(FModules.Database());
        uriage.AddUriageToMeisai(RegiMinusPointer, ucCashDiscount, 0, Currency(), true);
        uriage.AddSeisanToMeisai(RegiMinusPointer, scCash, 0, Currency(), true);
        // The tax line is itself a row of MeisaiCharge, so it must be up to date before the sales
        // are added up below, or the cash line would miss the tax on the fee.
        WriteSlotTax();
        const Currency sales = Sum(FModules.Database(), u"MeisaiCharge"_s);
        const Currency paid = Sum(FModules.Database(), u"MeisaiSeisan"_s);
        // Cash takes the remainder: sales 10,000 with 6,000 on the card give a cash line of 4,000.
        // If the card covers the sales or more, no cash line is added, and any excess appears as a
        // negative difference.
        if (sales > paid) uriage.AddSeisanToMeisai(RegiMinusPointer, scCash, 1, sales - paid, true);
        unit.Commit();
    }
    Refresh();
}

// The switch state is kept even when there is no card payment; in that case the slot is not
// touched and false tells the caller that nothing has to be entered again.
bool TRegiMinus::SetCardFeeOff(bool down)
{
    FCardFeeOff = down;
    if (FModules.Uriage().GetCreditCharge(RegiMinusPointer) <= Currency()) return false;
    // Shown before the unit opens, so no transaction is held open for the message.
    Prompt().Info(u"クレジット金額を再入力してください"_s);
    TTransactionScope unit(FModules.Database());
    TQuery cards(unit.Transaction(), u"DELETE FROM \"MeisaiSeisan\" WHERE \"Rptr\" = :RPTR AND \"SeisanCode\" >= :FIRST "
                                     "AND \"SeisanCode\" <= :LAST"_s);
    cards.Param(u"RPTR"_s).SetInteger(RegiMinusPointer);
    cards.Param(u"FIRST"_s).SetInteger(FirstCardSeisanCode);
    cards.Param(u"LAST"_s).SetInteger(LastCardSeisanCode);
    cards.Execute();
    // The fee belongs to the card payments removed above, so it goes in the same unit. Its removal
    // must precede WriteSlotTax, which computes the tax from the lines that remain.
    TQuery fee(unit.Transaction(), u"DELETE FROM \"MeisaiCharge\" WHERE \"UriageCode\" = :CODE AND \"Rptr\" = :RPTR"_s);
    fee.Param(u"CODE"_s).SetInteger(ucCardFee);
    fee.Param(u"RPTR"_s).SetInteger(RegiMinusPointer);
    fee.Execute();
    WriteSlotTax();
    unit.Commit();
    Refresh();
    // The cash line has not been adjusted here; that happens in CardEntered after the card is
    // entered again.
    return true;
}

// Returns true once the sale is written, even if printing fails afterwards, and false when the
// figures forbid it or the unit fails.
bool TRegiMinus::Commit()
{
    if (!CanCommit()) return false;
    // Taken once, before the writes, so that the sale, the audit text, the cash book and the slip
    // carry the same amount.
    const Currency difference = Difference();
    if (PracticeMode()) {
        Prompt().Info(u"練習モードのため売上、来店記録などは記録されません。"_s);
    } else {
        try {
            TTransactionScope unit(FModules.Database());
            // The stock step works from the pending lines, so it must run before ClearPending
            // empties them.
            FModules.Stock().DecrementStock(dsRegiMinus);
            // The sale keeps the tax of what it now is, never a record left from another one.
            const TTaxAmount tax = FModules.Tax().RegiMinusCalcTax(RegiMinusPointer, FInfo.Person, FModules.Settings().GetClientNo());
            FModules.Sales().SaveRegiMinusData(RegiMinusPointer, FReceiptNo, tax, difference);
            FModules.Reigai().SaveReigaiInfo(TClock::Now(), RegiMinusAuditCode, CorrectionAuditText(FReceiptNo, difference));
            WriteCorrectionCashBook(difference);
            // The pending lines are part of the sale now: left behind they would be booked again.
            ClearPending();
            unit.Commit();
        } catch (const std::exception& e) {
            // An exception leaves the unit before its commit, and FDone is still false, so the
            // user can try again. SayRefusal gets the first chance to explain; the general text
            // appears only if it did not.
            if (!SayRefusal(e)) Prompt().Error(RegiMinusErrorText(e));
            return false;
        }
    }
    // Set before printing: from here on CanCommit is false, so a printer failure cannot lead to a
    // second booking.
    FDone = true;
    try {
        // Practice mode skips the cash slip but still prints the correction receipt. The cached
        // totals are deliberately not refreshed before it: ReadTotals would count the row just
        // booked, and the receipt would show a difference of 0.
        if (!PracticeMode()) PrintCorrectionCashSlip(difference);
        PrintCorrectionReceipt();
    } catch (const std::exception& e) {
        // The sale is already committed, so a printing failure is reported without changing the
        // result.
        Prompt().Error(u"レシート印刷中にトラブル発生\r"_s + RegiMinusErrorText(e));
    }
    return true;
}

void TRegiMinus::WriteSlotTax()
{
    // The card line holds the fee's tax on top: the sale's tax line has to grow or shrink
    // with the fee, or the payments no longer match the sale by that tax.
    const TTaxAmount tax =
        FModules.Tax().RegiMinusCalcTax(RegiMinusPointer, FInfo.Person, FModules.Settings().GetClientNo());
    // Only the tax that comes on top of the prices becomes a charge line, since included tax is
    // already in them. A tax of 800 is written as quantity 1 and 800; no tax gives quantity 0 and
    // price 0.
    FModules.Uriage().AddUriageToMeisai(RegiMinusPointer, ucTax, tax.Tax1Exclude == Currency() ? 0 : 1,
                                        tax.Tax1Exclude, true);
}

void TRegiMinus::WriteCorrectionCashBook(Currency difference)
{
    // For a zero difference the helper returns no row and the cash book stays as it is.
    if (const auto row = CorrectionCashBookRow(FReceiptNo, difference, TClock::Now())) FModules.Suitou().AddSuitou(*row);
}

void TRegiMinus::PrintCorrectionCashSlip(Currency difference)
{
    // Matches the cash book: without a booked row there is no slip, and the drawer is not opened
    // for one.
    if (difference == Currency()) return;
    auto* host = FModules.Find<TDeviceHost>();
    auto* receipts = FModules.Find<TReceiptModule>();
    // Both devices are needed; if either is absent, the drawer stays closed as well.
    if (!host || !receipts) return;
    host->DrawerOpen(CorrectionDrawerStatus(difference));
    receipts->PrintReceipt(CorrectionCashSlipText(FReceiptNo, difference, receipts->Text(), host->PaperCutStr(0)), true);
}

void TRegiMinus::PrintCorrectionReceipt()
{
    auto* host = FModules.Find<TDeviceHost>();
    auto* receipts = FModules.Find<TReceiptModule>();
    if (!host || !receipts) return;
    // This does not depend on the difference, so the drawer is also opened for a correction that
    // moves no cash and in practice mode.
    host->DrawerOpen(dsCheck);
    const QString text = CorrectionReceiptText(ReceiptData(), receipts->Text(), host->GetStamp(), host->PaperCutStr(0));
    receipts->PrintReceipt(text, true);
    if (SystemOption(spDoubleReceipt)) receipts->PrintReceipt(text, false);
}

TCorrectionReceipt TRegiMinus::ReceiptData() const
{
    TCorrectionReceipt r;
    r.Practice = PracticeMode();
    r.ReceiptNumber = FReceiptNo;
    r.RoomName = FInfo.RoomName;
    r.RoomNumber = FInfo.RoomNumber;
    r.Persons = FInfo.Person;
    r.MemberNumber = FInfo.MemberNumber;
    r.MemberClassName = FMemberClassName;
    r.MemberName = FMember.Name;
    r.CheckInText = InTimeText();
    r.CheckOutText = OutTimeText();
    r.StayText = StayText();
    // The casts are looked up by receipt number, from the recorded sale, whereas the order, charge
    // and payment lines below come from the cached slot.
    const TQueryRows casts = FModules.Uriage().CompanionNameQuery2(FReceiptNo);
    for (int i = 0; i < casts.Count(); ++i)
        r.Casts.push_back({casts.Field(i, u"CompanionName"_s).AsString(), casts.Field(i, u"Name"_s).AsString(),
                           int(casts.Field(i, u"Quantity"_s).AsInteger())});
    // Lines with quantity 0 or an item marked as not printed are left out; a negative quantity
    // still prints.
    for (const TRegiMinusOrder& o : FOrders)
        if (o.Quantity != 0 && o.ReceiptPrint) r.Orders.push_back({o.MenuCode, o.ItemName, o.Quantity, o.Price});
    for (const TRegiMinusLine& c : FCharges) r.Charges.push_back({c.Name, c.Price});
    r.Billed = FUriageAmount;
    const TQueryRows tax = TQueryRows::Read(
        FModules.Database(), u"SELECT \"Tax1Include\" FROM \"UriageTax\" WHERE \"ReceiptNo\" = :RNO"_s,
        {{u"RNO"_s, FReceiptNo}});
    // After a commit this is the row of the rewritten sale; in practice mode it is still the one
    // stored before. If the row or its value is absent, TaxInclude keeps its default.
    if (tax.Count() > 0 && !tax.Field(0, u"Tax1Include"_s).IsNull()) r.TaxInclude = tax.Field(0, u"Tax1Include"_s).AsCurrency();
    r.TaxRate = FModules.Sales().GetTaxRate(FReceiptNo, FModules.Tax().TaxPreset.Tax1Rate);
    for (const TRegiMinusLine& p : FPayments) r.Payments.push_back({p.Name, p.Price});
    r.Azukari = Azukari();
    r.Difference = Difference();
    return r;
}
