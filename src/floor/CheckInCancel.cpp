/*
 * Shows what a visit has run up and then undoes it. Load refreshes the open bill and reads the
 * table, the ordered items and the bill lines into members; the getters and Printout serve from
 * those members. Cancel works from the same snapshot, so Load must have run first for that table.
 * Inside one transaction it releases the table, writes the reversal lines and books the stock, and
 * after the commit it logs and prints.
 */
#include "floor/CheckInCancel.h"

#include "app/OperationLog.h"
#include "app/PracticeMode.h"
#include "app/PromptService.h"
#include "app/SystemPresetDataModule.h"
#include "devices/DataModules.h"
#include "devices/ReceiptText.h"
#include "floor/BillRefresh.h"
#include "model/MemberDataModule.h"
#include "model/QueryRows.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/StockControlDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

// Builds the slip from top to bottom out of the CancelSlip helpers. The separator belongs to the
// bill block, so a visit without bill lines goes straight from the orders to the billed amount.
// paperCut is appended last, after everything printable.
QString CheckInCancelText(const TCheckInCancelPrintout& p, const TReceiptText& text, const QString& paperCut)
{
    QString s = text.ReceiptHeaderString(p.StandBy ? u"待機取消"_s : u"来店取消"_s, false) + u'\n';
    if (p.Practice) s += u"練習モード\n"_s;
    s += CancelSlipGuestLines({.Rptr = p.Rptr,
                               .RoomNumber = p.RoomNumber,
                               .Persons = p.Persons,
                               .MemberNumber = p.MemberNumber,
                               .MemberClassName = p.MemberClassName,
                               .MemberName = p.MemberName,
                               .CheckInTime = p.CheckInTime,
                               .CheckOutTime = p.CheckOutTime});
    s += CancelSlipOrderLines(p.Orders, text);
    s += CancelSlipAmountLines(p.Bill, text);
    if (!p.Bill.empty()) s += text.ReceiptSeparator();
    return s + CancelSlipBilledLine(p.Billed, text) + paperCut;
}

TCheckInCancel::TCheckInCancel(TDataModules& modules, std::function<void(const TCheckInCancelPrintout&)> printCancel,
                               std::function<void(int)> printSlips)
    : FModules(modules)
    , FPrintCancel(std::move(printCancel))
    , FPrintSlips(std::move(printSlips))
    , FClientNo(modules.Settings().GetClientNo())
{
}

// Can be called again for the same table: both lists and the total are reset before they are
// filled, so nothing is counted twice. The bill is recomputed before the reads, otherwise they
// would return the charges of an earlier moment.
void TCheckInCancel::Load(int rptr)
{
    FRptr = rptr;
    // The bill as it stands now, as the table data screen shows it.
    RecomputeOpenBill(FModules, rptr);
    FModules.Rooms().GetRoomInfo(rptr, FInfo);
    FOrders.clear();
    FBill.clear();
    const TQueryRows orders = TQueryRows::Read(FModules.Database(), TUriageDataModule::GetMeisaiOrderSQL(true, false),
                                               {{u"RPTR"_s, rptr}});
    for (int i = 0; i < orders.Count(); ++i) {
        TCancelOrderRow r;
        r.Quantity = int(orders.Field(i, u"Quantity"_s).AsInteger());
        // Items taken back completely (or more) are not shown and not reversed.
        if (r.Quantity <= 0) continue;
        r.MenuCode = int(orders.Field(i, u"MenuCode"_s).AsInteger());
        r.Name = orders.Field(i, u"Name"_s).AsString();
        r.ReceiptPrint = orders.Field(i, u"ReceiptPrint"_s).AsInteger() != 0;
        r.Tanto = int(orders.Field(i, u"Tanto"_s).AsInteger());
        r.TantoRank = int(orders.Field(i, u"TantoRank"_s).AsInteger());
        r.CompanionName = orders.Field(i, u"CompanionName"_s).AsString();
        r.Amount = orders.Field(i, u"Price"_s).AsCurrency();
        FOrders.push_back(r);
    }
    const TQueryRows bill = FModules.Uriage().MeisaiChargeQuery(rptr);
    // The total is the sum of the lines read here, so the amount on the slip agrees with the lines
    // above it. Without bill lines it stays zero.
    FBilled = Currency();
    for (int i = 0; i < bill.Count(); ++i) {
        TCancelBillRow b;
        b.Name = bill.Field(i, u"Name"_s).AsString();
        b.Quantity = int(bill.Field(i, u"Quantity"_s).AsInteger());
        b.Price = bill.Field(i, u"Price"_s).AsCurrency();
        FBilled += b.Price;
        FBill.push_back(b);
    }
}

int TCheckInCancel::TableNumber() const
{
    // Pointers from FrontPointer up have no preset number: one ending in 004 is shown as 5.
    // Smaller pointers take the number from the room presets.
    if (FRptr >= FrontPointer) return FRptr % 1000 + 1;
    return FModules.RoomPresets().GetRoomNumber(FRptr);
}

QString TCheckInCancel::MemberClassName() const
{
    return FInfo.MemberNumber != 0 ? FModules.Members().GetMemberClassName(FInfo.MemberClass) : QString();
}

TCheckInCancelPrintout TCheckInCancel::Printout() const
{
    TCheckInCancelPrintout p;
    p.StandBy = StandBy();
    p.Practice = PracticeMode();
    p.Rptr = FRptr;
    p.RoomNumber = TableNumber();
    p.Persons = FInfo.Person;
    p.MemberNumber = FInfo.MemberNumber;
    p.MemberClassName = MemberClassName();
    p.MemberName = FInfo.MemberName;
    p.CheckInTime = FInfo.CheckInTime;
    p.CheckOutTime = TClock::Now();
    p.Orders = FOrders;
    p.Bill = FBill;
    p.Billed = FBilled;
    return p;
}

void TCheckInCancel::Cancel()
{
    // Taken before the transaction from what Load read, so the slip and the log line describe the
    // visit as it was before the table was released.
    const TCheckInCancelPrintout printout = Printout();
    const QString logLine = (StandBy() ? u"待機取消 "_s : u"来店取消 "_s) + QString::number(TableNumber());
    {
        TTransactionScope unit(FModules.Database());
        // The table first: a visit another terminal changed is refused before anything is written.
        FModules.Rooms().SetRoomCheckInCancel(FRptr);
        // DecrementStock works on the pending lines, so whatever this terminal still had there
        // goes first; otherwise it would be booked together with the reversal. The delete belongs
        // to the transaction and is undone with it on a failure.
        TQuery clear(unit.Transaction(), u"DELETE FROM \"OrderTemp\" WHERE \"ClientNo\" = :CLIENT_NO"_s);
        clear.Param(u"CLIENT_NO"_s).SetInteger(FClientNo);
        clear.Execute();
        TQuery reverse(unit.Transaction(), u"EXECUTE PROCEDURE \"AppendOrderTemp\"(:CLIENT_NO, :CODE, :QTY, :PRICE, 0, "
                                           ":DT, :TANTO, :RANK, '')"_s);
        const QDateTime now = TClock::Now();
        for (const TCancelOrderRow& o : FOrders) {
            reverse.Param(u"CLIENT_NO"_s).SetInteger(FClientNo);
            reverse.Param(u"CODE"_s).SetInteger(o.MenuCode);
            reverse.Param(u"QTY"_s).SetInteger(-o.Quantity);
            // The amount covers the whole line, while the procedure takes a price per piece: 3
            // pieces for 3000 yen become quantity -3 at 1000 yen. The division needs a quantity
            // above zero, which Load ensures by skipping the other rows.
            reverse.Param(u"PRICE"_s).SetCurrency(Currency::FromScaled(o.Amount.Scaled() / o.Quantity));
            reverse.Param(u"DT"_s).SetDateTime(now);
            reverse.Param(u"TANTO"_s).SetInteger(o.Tanto);
            reverse.Param(u"RANK"_s).SetInteger(o.TantoRank);
            reverse.Execute();
        }
        // The negative quantities give the items back to stock.
        FModules.Stock().DecrementStock(dsOrderEntry);
        unit.Commit();
    }
    OperationLog().WriteLogFile(logLine);
    try {
        // Either callback may be empty, which leaves that printout out. The order slips are also
        // skipped when there was nothing to reverse.
        if (FPrintCancel) FPrintCancel(printout);
        if (FPrintSlips && !FOrders.empty()) FPrintSlips(FRptr);
    } catch (const std::exception& e) {
        // The cancel stands; only its printouts are missing.
        Prompt().Error(u"来店取消の印刷でトラブルが発生しました。\r"_s + QString::fromStdString(e.what()));
    }
    // Reached after a printer failure too, because the handler above ends with the message and
    // does not throw again.
    FModules.Rooms().OutCallCheck();
}
