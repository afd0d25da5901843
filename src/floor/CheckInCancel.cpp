#include "floor/CheckInCancel.h"

#include "app/OperationLog.h"
#include "app/PracticeMode.h"
#include "app/PromptService.h"
#include "app/SystemPresetDataModule.h"
#include "devices/DataModules.h"
#include "devices/ReceiptText.h"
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

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {
// The yen sign of the currency format is the byte 0x5C in the printer's code page.
QString Money(Currency amount) { return AnsiFormat(u"%10.0m"_s, {amount}).replace(QChar(0x00A5), u'\\'); }
QString Indent(const TReceiptText& text) { return QString(text.CharCount() >= 48 ? 8 : 2, u' '); }
QString Clock(const QDateTime& t) { return t.toString(u"h:mm"_s); }
QString Zenkaku(int n) { return ToZenkaku(QString::number(n)); }
} // namespace

QString CheckInCancelText(const TCheckInCancelPrintout& p, const TReceiptText& text, const QString& paperCut)
{
    QString s = text.ReceiptHeaderString(p.StandBy ? u"待機取消"_s : u"来店取消"_s, false) + u'\n';
    if (p.Practice) s += u"練習モード\n"_s;
    s += p.Rptr == FrontPointer ? u"フロント販売 "_s : u"テーブル番号 "_s + Zenkaku(p.RoomNumber);
    s += u"  人数 "_s + Zenkaku(p.Persons) + u"名\n"_s;
    if (p.MemberNumber != 0)
        s += u"会員番号 "_s + ToZenkaku(AnsiFormat(u"%.8d"_s, {p.MemberNumber})) + u'\n' + u"会員区分 "_s
             + p.MemberClassName + u'\n' + (p.MemberName.isEmpty() ? u"上  様"_s : p.MemberName + u" 様"_s) + u'\n';
    else
        s += u"上  様\n"_s;
    const int stay = int(p.CheckInTime.secsTo(p.CheckOutTime) / 60);
    s += u"来店 "_s + Clock(p.CheckInTime) + u"  "_s + u"精算 "_s + Clock(p.CheckOutTime) + u"  "_s + u"滞在 "_s
         + AnsiFormat(u"%d:%.2d"_s, {stay / 60, std::abs(stay % 60)}) + u'\n';
    if (!p.Orders.empty() && p.Orders.front().MenuCode != 0) {
        bool headed = false;
        for (const TCancelOrderRow& o : p.Orders) {
            if (!o.ReceiptPrint) continue;
            if (!headed) {
                s += u"No.  商  品  名          "_s + Indent(text) + u"数量     金  額\n"_s + text.ReceiptSeparator();
                headed = true;
            }
            s += AnsiFormat(u"%.4d "_s, {o.MenuCode}) + AnsiFormat(u"%-20.20s"_s, {o.Name}) + Indent(text)
                 + AnsiFormat(u"%4d "_s, {o.Quantity}) + Money(o.Amount) + u'\n';
        }
        if (headed) s += text.ReceiptSeparator();
    }
    for (const TCancelBillRow& b : p.Bill)
        s += AnsiFormat(u"%-20.20s"_s, {b.Name}) + Indent(text) + ToZenkaku(AnsiFormat(u"%10.0m"_s, {b.Price})) + u'\n';
    if (!p.Bill.empty()) s += text.ReceiptSeparator();
    s += AnsiFormat(u"%-20.20s"_s, {u"請求金額"_s}) + Indent(text) + ToZenkaku(AnsiFormat(u"%10.0m"_s, {p.Billed})) + u'\n';
    return s + paperCut;
}

TCheckInCancel::TCheckInCancel(TDataModules& modules, std::function<void(const TCheckInCancelPrintout&)> printCancel,
                               std::function<void(int)> printSlips)
    : FModules(modules)
    , FPrintCancel(std::move(printCancel))
    , FPrintSlips(std::move(printSlips))
    , FClientNo(modules.Settings().GetClientNo())
{
}

void TCheckInCancel::Load(int rptr)
{
    FRptr = rptr;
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
    const TCheckInCancelPrintout printout = Printout();
    const QString logLine = (StandBy() ? u"待機取消 "_s : u"来店取消 "_s) + QString::number(TableNumber());
    {
        TTransactionScope unit(FModules.Database());
        // The table first: a visit another terminal changed is refused before anything is written.
        FModules.Rooms().SetRoomCheckInCancel(FRptr);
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
        if (FPrintCancel) FPrintCancel(printout);
        if (FPrintSlips && !FOrders.empty()) FPrintSlips(FRptr);
    } catch (const std::exception& e) {
        // The cancel stands; only its printouts are missing.
        Prompt().Error(u"来店取消の印刷でトラブルが発生しました。\r"_s + QString::fromStdString(e.what()));
    }
    FModules.Rooms().OutCallCheck();
}
