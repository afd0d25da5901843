/*
 * Collects a member's receivable. Bills stand in BillLog as positive rows and collections as
 * negative ones, so the sum of the rows not yet flagged is what the member owes. Collect checks
 * the amount against that sum, adds the negative row, flags the rows once nothing is left and
 * stores the remainder in the member's Urikake, all in one transaction. Cash also goes into the
 * cash book there, and only after the commit come the drawer and the receipt.
 */
#include "devices/cash/ReceivableCollection.h"

#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "devices/SuitouDataModule.h"
#include "devices/cash/CashReceiptLines.h"
#include "model/MemberDataModule.h"
#include "model/QueryRows.h"
#include "model/StampedInsert.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

// The amount is padded to nine characters before ToZenkaku, so the width is counted on the
// unconverted text. PaperCut has to stay at the end, after everything to be printed.
QString CollectionReceiptText(const TReceiptText& Text, int MemberNo, Currency Amount, const QString& PaperCut)
{
    const QString pad = ReceiptPad(Text);
    return Text.ReceiptHeaderString(u"売掛回収"_s, false) + u'\n'
           + pad + AnsiFormat(u"%10s  "_s, {u"入金"_s}) + ToZenkaku(AnsiFormat(u"%9.0m"_s, {Amount})) + u"\n\n"_s
           + pad + AnsiFormat(u"%10s【"_s, {u"摘要"_s}) + u"会員番号："_s + QString::number(MemberNo) + u"】\n\n\n"_s
           + TReceiptText::TantoStamp() + PaperCut;
}

TReceivableCollection::TReceivableCollection(TDatabase& Database, TMemberDataModule& Members, TSuitouDataModule& Suitou,
                                             TReceiptModule& Receipts, TDeviceHost& Devices)
    : FDatabase(Database), FMembers(Members), FSuitou(Suitou), FReceipts(Receipts), FDevices(Devices)
{
}

bool TReceivableCollection::Load(int MemberNo, TMemberRecord& Member) const
{
    return FMembers.GetMemberRecord(MemberNo, Member);
}

// Without All, the rows Collect flagged when a balance was paid in full are left out. Collections
// appear as rows with a negative Bill.
std::vector<TBillLogRow> TReceivableCollection::Ledger(qint64 StoreNo, int MemberNo, bool All) const
{
    const TQueryRows rows = TQueryRows::Read(
        FDatabase,
        u"SELECT \"DateTime\", \"Bill\", \"DeleteFlag\" FROM \"BillLog\" WHERE \"StoreNo\" = :S AND \"MemberNo\" = :M"_s
            + (All ? QString() : u" AND \"DeleteFlag\" = 0"_s) + u" ORDER BY \"DateTime\""_s,
        {{u"S"_s, StoreNo}, {u"M"_s, qint64(MemberNo)}});
    std::vector<TBillLogRow> ledger;
    for (int r = 0; r < rows.Count(); ++r)
        ledger.push_back({rows.Field(r, u"DateTime"_s).AsDateTime(), rows.Field(r, u"Bill"_s).AsCurrency(),
                          rows.Field(r, u"DeleteFlag"_s).AsInteger() != 0});
    return ledger;
}

// Flagged rows are skipped, so a ledger read with All gives the same balance as one read without
// it.
Currency TReceivableCollection::Balance(const std::vector<TBillLogRow>& Rows)
{
    Currency balance;
    for (const TBillLogRow& row : Rows)
        if (!row.Collected) balance += row.Bill;
    return balance;
}

std::vector<TCardCompany> TReceivableCollection::CardCompanies() const
{
    const TQueryRows rows = TQueryRows::Read(
        FDatabase, u"SELECT \"Code\", \"Name\" FROM \"SeisanClass\" WHERE \"Code\" BETWEEN 101 AND 199 ORDER BY \"Code\""_s);
    std::vector<TCardCompany> companies;
    for (int r = 0; r < rows.Count(); ++r)
        companies.push_back({int(rows.Field(r, u"Code"_s).AsInteger()), rows.Field(r, u"Name"_s).AsString()});
    return companies;
}

// With a balance of 9000, 9000 passes, 9001 is too much and 0 asks for an amount. Collect runs
// this again on the balance it reads inside its transaction, as an earlier reading may be out of
// date.
std::optional<QString> TReceivableCollection::Refusal(Currency Amount, Currency Balance)
{
    if (Amount > Balance) return u"回収金額が多すぎます"_s;
    // Nothing or a negative amount collects nothing: it would raise the receivable instead.
    if (Amount <= Currency()) return u"回収金額を入力してください"_s;
    return std::nullopt;
}

// Example: bills of 10000 and 5000 give a balance of 15000. Collecting 6000 adds a row of -6000
// and sets Urikake to 9000, with all rows left open. Collecting 9000 then adds -9000, the open
// rows sum to 0, all four are flagged and Urikake becomes 0. Throws ECollectionRefused when
// Refusal objects.
void TReceivableCollection::Collect(const TMemberRecord& Member, Currency Amount, int ClassCode)
{
    QDateTime t = TClock::Now();
    const qint64 memberNo = Member.Number;
    {
        TTransactionScope unit(FDatabase);
        TTransaction& tr = unit.Transaction();
        // The balance as stored now, the member's row held against another terminal's collection.
        TQuery lock(tr, u"UPDATE \"Member\" SET \"Urikake\" = \"Urikake\" WHERE \"StoreNo\" = :S AND \"MemberNo\" = :M"_s);
        lock.Param(u"S"_s).SetInteger(Member.StoreNo);
        lock.Param(u"M"_s).SetInteger(memberNo);
        // Has to run before the sum, or two terminals could both read 9000 and each collect it in
        // full.
        lock.Execute();
        TQuery sum(tr, u"SELECT SUM(\"Bill\") FROM \"BillLog\" WHERE \"StoreNo\" = :S AND \"MemberNo\" = :M AND \"DeleteFlag\" = 0"_s);
        sum.Param(u"S"_s).SetInteger(Member.StoreNo);
        sum.Param(u"M"_s).SetInteger(memberNo);
        sum.OpenFirst();
        // SUM over no rows is null; as a balance of 0 it makes Refusal turn down whatever amount
        // was given.
        const Currency balance = sum.Field(0).IsNull() ? Currency() : sum.Field(0).AsCurrency();
        sum.Close();
        if (const std::optional<QString> refusal = Refusal(Amount, balance)) throw ECollectionRefused(*refusal);

        // Two collections of one member in one millisecond: the second moves on by one.
        TQuery insert(tr, u"INSERT INTO \"BillLog\" (\"StoreNo\", \"MemberNo\", \"DateTime\", \"Bill\", \"Tanto\", "
                          u"\"DeleteFlag\", \"ClassCode\") VALUES (:S, :M, :T, :Bill, 0, 0, :Class)"_s);
        insert.Param(u"S"_s).SetInteger(Member.StoreNo);
        insert.Param(u"M"_s).SetInteger(memberNo);
        insert.Param(u"Bill"_s).SetCurrency(-Amount);
        insert.Param(u"Class"_s).SetInteger(ClassCode);
        // The time may have been moved on, so the statements below must use the returned t to find
        // this row and to agree with it.
        t = InsertStamped(insert, u"T"_s, t);
        TQuery stamp(tr, u"UPDATE \"BillLog\" SET \"DeleteTime\" = :T WHERE \"StoreNo\" = :S AND \"MemberNo\" = :M "
                         u"AND \"DateTime\" = :T"_s);
        stamp.Param(u"T"_s).SetDateTime(t);
        stamp.Param(u"S"_s).SetInteger(Member.StoreNo);
        stamp.Param(u"M"_s).SetInteger(memberNo);
        stamp.Execute();
        // This runs after the insert, so the new collection row is flagged with the bills it
        // settles. COALESCE keeps the DeleteTime that collection rows received when they were
        // added; rows without one get t.
        if (Amount == balance) {
            TQuery mark(tr, u"UPDATE \"BillLog\" SET \"DeleteFlag\" = 1, \"DeleteTime\" = COALESCE(\"DeleteTime\", :T) "
                            u"WHERE \"StoreNo\" = :S AND \"MemberNo\" = :M AND \"DeleteFlag\" = 0"_s);
            mark.Param(u"T"_s).SetDateTime(t);
            mark.Param(u"S"_s).SetInteger(Member.StoreNo);
            mark.Param(u"M"_s).SetInteger(memberNo);
            mark.Execute();
        }
        TQuery update(tr, u"UPDATE \"Member\" SET \"Urikake\" = :U WHERE \"StoreNo\" = :S AND \"MemberNo\" = :M"_s);
        update.Param(u"U"_s).SetCurrency(balance - Amount);
        update.Param(u"S"_s).SetInteger(Member.StoreNo);
        update.Param(u"M"_s).SetInteger(memberNo);
        update.Execute();
        // The cash book takes the amount as positive, unlike the ledger row. Other class codes
        // bring no cash and make no entry.
        if (ClassCode == ckCash)
            FSuitou.AddSuitou({.DateTime = t, .InOutCode = icIn, .Kind = ikBillCollection, .Tanto = 0, .Kingaku = Amount,
                               .Memo = u"#"_s + QString::number(memberNo)});
        unit.Commit();
    }
    // Reached only once the commit is through, so a refused or failed collection neither opens the
    // drawer nor prints.
    if (ClassCode != ckCash) return;
    FDevices.DrawerOpen(dsCollectionBill);
    FReceipts.PrintReceipt(CollectionReceiptText(FReceipts.Text(), Member.Number, Amount, FDevices.PaperCutStr(0)), true);
}
