/*
 * Takes back a table's settlement: deletes its sale, sets the table's state back, reverses the
 * member's visit and prints a cancel slip. Open must succeed first. It loads the table record,
 * member, orders and charges, and stores the slip's contents in FSlip. Cancel then runs
 * WriteCancel as one database unit on that same record, and only afterwards logs, prints the
 * stored slip and checks the out-calls. The receipt number and the settlement time read by Open
 * identify the sale throughout.
 */
#include "floor/settlement/CheckOutCancel.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/PracticeMode.h"
#include "app/PromptService.h"
#include "devices/DataModules.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "devices/SuitouDataModule.h"
#include "floor/settlement/MemberVisitReversal.h"
#include "model/ChargePresetDataModule.h"
#include "model/PointDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/SalesRecordDataModule.h"
#include "model/UnitRefusal.h"
#include "model/UriageDataModule.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {

// The open bill's orders, one line per item and cast, as the screen and the slip list them.
const QString OrderSql =
    u"SELECT MO.\"MenuCode\", MI.\"Name\", MI.\"ReceiptPrint\", MO.\"Tanto\", MO.\"TantoRank\", "
    "CO.\"Name\" AS \"CompanionName\", SUM(MO.\"Quantity\") AS \"Quantity\", MIN(MO.\"KeyNo\") AS \"KeyNo\", "
    "SUM(MO.\"Quantity\" * MO.\"Price\") AS \"Price\" "
    "FROM \"MeisaiOrder\" MO LEFT OUTER JOIN \"Companion\" CO ON CO.\"Code\" = MO.\"Tanto\" "
    "JOIN \"MenuItem\" MI ON MI.\"Code\" = MO.\"MenuCode\" "
    "WHERE MO.\"Rptr\" = :RPTR "
    "GROUP BY MO.\"MenuCode\", MI.\"Name\", MI.\"ReceiptPrint\", MO.\"Tanto\", MO.\"TantoRank\", CO.\"Name\" "
    "HAVING SUM(MO.\"Quantity\") > 0 ORDER BY 8"_s;

// Rows keep the query's order, and an empty result gives an empty list. The query must deliver the
// columns Name and Price; both the charge lines and the payment lines come through here.
std::vector<TReceiptAmount> Amounts(const TQueryRows& rows)
{
    std::vector<TReceiptAmount> amounts;
    for (int i = 0; i < rows.Count(); ++i)
        amounts.push_back({rows.Field(i, u"Name"_s).AsString(), rows.Field(i, u"Price"_s).AsCurrency()});
    return amounts;
}

} // namespace

QString CheckOutCancelLogText(int roomNumber)
{
    return u"精算取消 "_s + QString::number(roomNumber);
}

TCheckOutCancel::TCheckOutCancel(TDataModules& modules) : FModules(modules) {}

int TCheckOutCancel::TableNumber() const
{
    // From FrontPointer upwards the number comes from the pointer itself: one ending in 004 shows
    // as table 5. Below that it is the record's RoomNumber, which Open fills from the presets for
    // floor tables.
    return FRptr >= FrontPointer ? FRptr % 1000 + 1 : FInfo.RoomNumber;
}

bool TCheckOutCancel::ShowPoints() const
{
    return HasMember() && FModules.Points().PointUnit != puNone;
}

QString TCheckOutCancel::StayText() const
{
    // Open has replaced the record's check-out time with the settlement's, so the stay ends there
    // and does not grow with the clock. 125 minutes give " 2:05".
    const int minutes = SignedMinutesBetween(FInfo.CheckOutTime, FInfo.CheckInTime);
    if (minutes < 0) return u"**:**"_s;
    return AnsiFormat(u"%2d:%.2d"_s, {minutes / 60, minutes % 60});
}

bool TCheckOutCancel::Open(int rptr)
{
    FRptr = rptr;
    FModules.Rooms().GetRoomInfo(rptr, FInfo);
    // The table must still name its settlement's receipt, and the sale must still be there.
    QDateTime settledAt;
    // A table still staying, or one without a receipt number, skips the lookup and leaves
    // settledAt invalid, so the single test below refuses these cases too.
    if (FInfo.Condition != rcStaying && FInfo.PreReceiptNo > 0)
        FModules.Sales().GetUrikake(FInfo.PreReceiptNo, settledAt);
    if (!settledAt.isValid()) {
        Prompt().Warning(u"このテーブルは精算取消できません。"_s);
        return false;
    }
    // The record's check-out time moves on with the clock after the settlement; the sale keeps
    // the settlement's own.
    FInfo.CheckOutTime = settledAt;
    if (rptr <= LastFloorPointer) {
        FInfo.RoomNumber = FModules.RoomPresets().GetRoomNumber(rptr);
        FRoomName = FModules.RoomPresets().GetRoomName(rptr);
        FChargeRankName = FModules.Charges().GetChargeRankName(FInfo.ChargeRank);
    }
    // Cleared first, so that opening a bill without a member does not keep the name, class or memo
    // of the one opened before.
    FMember = {};
    FMemberClassName.clear();
    FMemberMemo.clear();
    if (HasMember()) {
        TMemberDataModule& members = FModules.Members();
        members.GetMemberRecord(FInfo.MemberNumber, FMember);
        FMemberClassName = members.GetMemberClassName(FInfo.MemberClass);
        FMemberMemo = members.GetMemberMemo(FInfo.MemberNumber);
    }
    TUriageDataModule& uriage = FModules.Uriage();
    FCharges = uriage.MeisaiChargeQuery(rptr);
    // Quantities are netted per item and cast: rows of 3 and -1 at 500 give one line of 2 for
    // 1000, while 3 and -3 net to 0 and drop out. ORDER BY 8 sorts by the smallest KeyNo of each
    // line.
    FOrders = TQueryRows::Read(FModules.Database(), OrderSql, {{u"RPTR"_s, rptr}});
    FBilled = {};
    for (int i = 0; i < FCharges.Count(); ++i) FBilled += FCharges.Field(i, u"Price"_s).AsCurrency();
    FTatekae = uriage.TotalMeisaiTatekae(rptr);
    // Comes last because it copies the fields filled above. The slip is gathered now since it is
    // printed only after the cancel has deleted the sale.
    ReadSlip();
    return true;
}

void TCheckOutCancel::ReadSlip()
{
    TCancelSlip& s = FSlip;
    s = {};
    s.ReceiptNumber = FInfo.PreReceiptNo;
    s.Rptr = FRptr;
    s.RoomName = FRoomName;
    s.RoomNumber = TableNumber();
    s.Persons = FInfo.Person;
    s.MemberNumber = FInfo.MemberNumber;
    s.MemberClassName = FMemberClassName;
    s.MemberName = FMember.Name;
    s.CheckInTime = FInfo.CheckInTime;
    s.CheckOutTime = FInfo.CheckOutTime;
    // Casts are looked up by receipt number, whereas the orders, charges and payments are found by
    // the table's pointer.
    const TQueryRows casts = FModules.Uriage().CompanionNameQuery2(FInfo.PreReceiptNo);
    for (int i = 0; i < casts.Count(); ++i)
        s.Casts.push_back({casts.Field(i, u"CompanionName"_s).AsString(), casts.Field(i, u"Name"_s).AsString(),
                           int(casts.Field(i, u"Quantity"_s).AsInteger())});
    // A bill whose first line has no item (code 0) lists no orders.
    if (FOrders.Count() > 0 && FOrders.Field(0, u"MenuCode"_s).AsInteger() != 0)
        for (int i = 0; i < FOrders.Count(); ++i)
            if (FOrders.Field(i, u"ReceiptPrint"_s).AsInteger() != 0)
                s.Orders.push_back({int(FOrders.Field(i, u"MenuCode"_s).AsInteger()),
                                    AnsiTruncate(FOrders.Field(i, u"Name"_s).AsString(), 20),
                                    int(FOrders.Field(i, u"Quantity"_s).AsInteger()),
                                    FOrders.Field(i, u"Price"_s).AsCurrency()});
    s.Charges = Amounts(FCharges);
    s.Billed = FBilled;
    s.TatekaeTotal = FTatekae;
    s.Payments = Amounts(FModules.Uriage().MeisaiSeisanQuery(FRptr));
}

TCheckOutCancelOutcome TCheckOutCancel::Cancel()
{
    if (PracticeMode()) {
        Prompt().Info(u"練習モードのため精算取消は行われません。"_s);
        return coPractice;
    }
    try {
        // WriteCancel opens its own transaction, so each run of it starts a unit of its own. A
        // false result means the cancel was not carried out.
        if (!RunAskingWhileMemberBusy([this] { WriteCancel(); })) return coFailed;
    } catch (const std::exception& e) {
        // The order matters: a refusal ends here without a second message, then database errors
        // get their own failure text, and anything else shows its plain message.
        if (SayRefusal(e)) return coFailed;
        if (const auto* db = dynamic_cast<const EDatabaseError*>(&e)) Prompt().Error(db->FailureText(u"精算取消"_s));
        else Prompt().Error(u"精算取消で問題が発生しました\r"_s + QString::fromUtf8(e.what()));
        return coFailed;
    }
    OperationLog().WriteLogFile(CheckOutCancelLogText(TableNumber()));
    // The cancel is already committed here, so a printing failure is only reported: the out-call
    // check still runs and the outcome remains coCancelled.
    try {
        PrintCancelSlip();
    } catch (const std::exception& e) {
        Prompt().Error(u"レシート印刷中にトラブル発生\r"_s + QString::fromUtf8(e.what()));
    }
    FModules.Rooms().OutCallCheck();
    return coCancelled;
}

void TCheckOutCancel::WriteCancel()
{
    const qint64 receipt = FInfo.PreReceiptNo;
    TTransactionScope unit(FModules.Database());
    // The table first: its row stays locked for the unit, so that a second terminal's cancel of
    // the same settlement waits for this one and then finds the sale gone.
    FModules.Rooms().SetRoomCheckOutCancel(FRptr, receipt, FBilled);
    QDateTime settledAt;
    const Currency urikake = FModules.Sales().GetUrikake(receipt, settledAt);
    // Compared with the time Open read, so a sale that has gone or carries another time stops the
    // unit before anything is deleted. The message pads the number to eight digits: 1234 reads
    // 00001234.
    if (settledAt != FInfo.CheckOutTime)
        throw ESalesRecordError(AnsiFormat(u"伝票番号%.8dの売上がありません。"_s, {receipt}));
    FModules.Sales().DeleteUriageData(FRptr, receipt);
    if (FModules.Uriage().TotalMeisaiTatekae(FRptr) > Currency()) FModules.Suitou().DeleteTatekae(receipt);
    // Uses the receivable amount and time read before the sale was deleted, and runs inside the
    // unit so that the member's data changes together with the sale.
    TMemberVisitReversal(FModules.Members(), FModules.Points())
        .Reverse(ReversedVisitOf(FInfo, FRptr, receipt, settledAt, urikake));
    // An exception in any step above skips this commit.
    unit.Commit();
}

void TCheckOutCancel::PrintCancelSlip() const
{
    auto* receipts = FModules.Find<TReceiptModule>();
    auto* host = FModules.Find<TDeviceHost>();
    // Without a receipt module or device host the slip is left out silently, and the cancel still
    // counts as done.
    if (!receipts || !host) return;
    receipts->PrintReceipt(CancelSlipText(FSlip, receipts->Text(), host->PaperCutStr(0)), true);
}
