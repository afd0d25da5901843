/*
 * Reads and changes the wage advances of one business day, with one set of queries that serves
 * casts or staff through the table names Tables picks. Register and Delete take the same path:
 * LockedAdvance reads the stored amount under a row lock, the advance is written, AddSuitou books
 * the difference and Commit closes the unit. FDay is set once in the constructor and used by each
 * query, so an object kept past the day change goes on working on its old day.
 */
#include "devices/cash/WageAdvances.h"

#include "app/CommonProcedures.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "devices/SuitouDataModule.h"
#include "model/QueryRows.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {
// The table names of a mode; fixed texts, never input.
struct TTables {
    QString Person, Advance, Code, Kintai;
};
TTables Tables(bool staff)
{
    return staff ? TTables{u"Staff"_s, u"StaffHibarai"_s, u"StaffCode"_s, u"StaffKintai"_s}
                 : TTables{u"Companion"_s, u"Hibarai"_s, u"CompanionCode"_s, u"Kintai"_s};
}
}

QString HibaraiReceiptText(const TReceiptText& Text, bool Staff, const QString& Name, Currency Amount,
                           const QString& PaperCut)
{
    // Underline and double size are switched off again after the amount, so that the lines below
    // print plain. The thirteen ideographic spaces are underlined to give the line to sign on.
    return Text.ReceiptHeaderString(u"日払い領収証"_s, false) + u'\n'
           + (Staff ? u"スタッフ名:"_s : u"キャスト名:"_s) + Name + u"\n\n"_s
           + u"  "_s + PosEsc::UnderlineOn + PosEsc::DoubleSize + ToZenkaku(AnsiFormat(u"%8.0m-"_s, {Amount}))
           + PosEsc::Normal + PosEsc::UnderlineOff + u"\n\n"_s
           + u"        上記、金額を受け取りました。\n\n"_s
           + u"  "_s + PosEsc::UnderlineOn + u"サイン"_s + QString(13, QChar(0x3000)) + PosEsc::UnderlineOff + u"\n\n"_s
           + PaperCut;
}

TWageAdvances::TWageAdvances(TDatabase& Database, TSuitouDataModule& Suitou, TReceiptModule& Receipts,
                             TDeviceHost& Devices, bool Staff)
    : FDatabase(Database), FSuitou(Suitou), FReceipts(Receipts), FDevices(Devices), FStaff(Staff),
      FDay(GetBusinessDate(TClock::Now()))
{
}

std::vector<TWageRow> TWageAdvances::Rows() const
{
    const TTables t = Tables(FStaff);
    // EXISTS, unlike a join on the clock-in table, does not repeat a person who has several
    // clock-ins on the day. The left join keeps persons without an advance, whose Amount comes
    // back null.
    const TQueryRows rows = TQueryRows::Read(
        FDatabase,
        u"SELECT P.\"Code\", P.\"Name\", H.\"Amount\" FROM \"%1\" P "
        u"LEFT JOIN \"%2\" H ON H.\"%3\" = P.\"Code\" AND H.\"DataDate\" = :D "
        u"WHERE EXISTS (SELECT 1 FROM \"%4\" K WHERE K.\"%3\" = P.\"Code\" AND K.\"DataDate\" = :D "
        u"AND K.\"StartTime\" IS NOT NULL) ORDER BY P.\"Code\""_s.arg(t.Person, t.Advance, t.Code, t.Kintai),
        {{u"D"_s, FDay}});
    std::vector<TWageRow> wages;
    for (int r = 0; r < rows.Count(); ++r) {
        TWageRow row{int(rows.Field(r, u"Code"_s).AsInteger()), rows.Field(r, u"Name"_s).AsString(), std::nullopt};
        // Null stays nullopt, so a person with no advance differs from one whose advance is stored
        // as zero.
        if (!rows.Field(r, u"Amount"_s).IsNull()) row.Amount = rows.Field(r, u"Amount"_s).AsCurrency();
        wages.push_back(row);
    }
    return wages;
}

// Must run in the transaction that goes on to write: WITH LOCK holds the row until that
// transaction ends, so the amount read here is still the stored one when the difference is booked.
std::optional<Currency> TWageAdvances::LockedAdvance(TTransaction& tr, int Code) const
{
    const TTables t = Tables(FStaff);
    TQuery q(tr, u"SELECT \"Amount\" FROM \"%1\" WHERE \"DataDate\" = :D AND \"%2\" = :C WITH LOCK"_s.arg(t.Advance, t.Code));
    q.Param(u"D"_s).SetDate(FDay);
    q.Param(u"C"_s).SetInteger(Code);
    std::optional<Currency> amount;
    if (q.OpenFirst()) amount = q.Field(0).AsCurrency();
    q.Close();
    return amount;
}

QString TWageAdvances::Memo(bool correction) const
{
    return (FStaff ? u"スタッフ"_s : QString()) + u"日払い"_s + (correction ? u"訂正"_s : QString());
}

void TWageAdvances::Register(int Code, Currency Amount)
{
    const TTables t = Tables(FStaff);
    TTransactionScope unit(FDatabase);
    const Currency before = LockedAdvance(unit.Transaction(), Code).value_or(Currency());
    TQuery put(unit.Transaction(), u"UPDATE OR INSERT INTO \"%1\" (\"DataDate\", \"%2\", \"Amount\") VALUES (:D, :C, :A) "
                                   u"MATCHING (\"DataDate\", \"%2\")"_s.arg(t.Advance, t.Code));
    put.Param(u"D"_s).SetDate(FDay);
    put.Param(u"C"_s).SetInteger(Code);
    put.Param(u"A"_s).SetCurrency(Amount);
    put.Execute();
    // A first advance of 5000 books -5000. Raising it to 8000 gives a change of 3000, booked as an
    // outgoing -3000; lowering it to 6000 then gives -2000, booked as an incoming +2000. The three
    // rows add up to -6000.
    const Currency change = Amount - before;
    const bool back = change < Currency();
    // The correction memo needs a stored amount other than zero; an advance entered over a stored
    // zero gets the plain memo.
    FSuitou.AddSuitou({.DateTime = QDateTime(), .InOutCode = back ? icIn : icOut, .Kind = back ? ikHibaraiCancel : okHibarai, .Tanto = Code,
                       .Kingaku = -change, .Memo = Memo(before != Currency())});
    unit.Commit();
}

void TWageAdvances::Delete(int Code)
{
    const TTables t = Tables(FStaff);
    TTransactionScope unit(FDatabase);
    const std::optional<Currency> before = LockedAdvance(unit.Transaction(), Code);
    if (!before) return;   // gone already, on another terminal
    TQuery remove(unit.Transaction(), u"DELETE FROM \"%1\" WHERE \"DataDate\" = :D AND \"%2\" = :C"_s.arg(t.Advance, t.Code));
    remove.Param(u"D"_s).SetDate(FDay);
    remove.Param(u"C"_s).SetInteger(Code);
    remove.Execute();
    // The full stored amount comes back as one incoming row, which cancels what the earlier rows
    // took out.
    FSuitou.AddSuitou({.DateTime = QDateTime(), .InOutCode = icIn, .Kind = ikHibaraiCancel, .Tanto = Code, .Kingaku = *before,
                       .Memo = (FStaff ? u"スタッフ"_s : QString()) + u"日払い取消"_s});
    unit.Commit();
}

void TWageAdvances::Print(const TWageRow& Row)
{
    FReceipts.PrintReceipt(HibaraiReceiptText(FReceipts.Text(), FStaff, Row.Name, Row.Amount.value_or(Currency()),
                                              FDevices.PaperCutStr(0)),
                           true);
}
