/*
 * Lists the front sales of the day, asks the questions before a cancel, and takes one sale back.
 * Confirm only reads and asks; Cancel starts again from the receipt number and relies on nothing
 * Confirm found. Inside one transaction the sale is copied to the slot at RegiMinusPointer, Gather
 * reads it into a printout, the member's visit is reversed and the sale is deleted. The printout
 * is a plain copy of the data, so it can still be printed after the commit, when the sale is gone.
 */
#include "floor/settlement/FrontSaleCancel.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/PracticeMode.h"
#include "app/PromptService.h"
#include "app/ReigaiDataModule.h"
#include "app/SystemPreset.h"
#include "devices/DataModules.h"
#include "devices/ReceiptText.h"
#include "floor/settlement/CorrectionSlotLock.h"
#include "floor/settlement/MemberVisitReversal.h"
#include "model/MemberDataModule.h"
#include "model/QueryRows.h"
#include "model/RoomInfoDataModule.h"
#include "model/SalesRecordDataModule.h"
#include "model/UnitRefusal.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int CancelAuditCode = 1002;   // "精算取消"

// The day begins at the preset's UpdateTime, not at midnight: business date the 10th with
// UpdateTime 06:00 gives the 10th, 06:00.
QDateTime BusinessDayStart() { return QDateTime(GetBusinessDate(TClock::Now()), SystemPreset.UpdateTime); }

// Serves both the charge and the payment query, so both must return the columns Name, Quantity and
// Price.
std::vector<TCancelBillRow> AmountRows(const TQueryRows& rows)
{
    std::vector<TCancelBillRow> result;
    for (int i = 0; i < rows.Count(); ++i)
        result.push_back({rows.Field(i, u"Name"_s).AsString(), int(rows.Field(i, u"Quantity"_s).AsInteger()),
                          rows.Field(i, u"Price"_s).AsCurrency()});
    return result;
}
} // namespace

QString FrontSaleCancelText(const TFrontSaleCancelPrintout& p, const TReceiptText& text, const QString& paperCut)
{
    QString s = text.ReceiptHeaderString(u"精算取消"_s, false) + u'\n';
    // A practice slip shows no number at all; otherwise the number is zero-padded to eight digits,
    // so 1234 prints as No.00001234.
    s += p.Practice ? u"練習モード\n"_s : u"No."_s + AnsiFormat(u"%8.8d"_s, {p.ReceiptNo}) + u'\n';
    s += CancelSlipGuestLines(p.Guest);
    if (!p.Casts.empty()) {
        // Cast names get 20 columns on 48-character paper and 16 on other paper.
        const int w = text.CharCount() == 48 ? 20 : 16;
        s += AnsiFormat(u"%16.16s"_s, {u"【キャスト】"_s}) + u'\n';
        // w is passed twice, as the least and the greatest width, so short names are padded and
        // long ones cut and the quantities line up. The item name is appended outside the format
        // and is not cut.
        for (const TCancelCastRow& c : p.Casts)
            s += AnsiFormat(u"%*.*s：%2d："_s, {w, w, c.CastName, c.Quantity}) + c.ItemName + u'\n';
        s += u'\n';
    }
    s += CancelSlipOrderLines(p.Orders, text);
    s += CancelSlipAmountLines(p.Bill, text);
    if (!p.Bill.empty()) s += text.ReceiptSeparator();
    s += CancelSlipBilledLine(p.Billed, text);
    s += CancelSlipAmountLines(p.Payments, text);
    return s + paperCut;
}

TFrontSaleCancel::TFrontSaleCancel(TDataModules& modules, std::function<void(const TFrontSaleCancelPrintout&)> print)
    : FModules(modules), FPrint(std::move(print))
{
}

// The outer join keeps sales without a matching member; an inner join would drop them from the
// list.
std::vector<TFrontSaleListRow> TFrontSaleCancel::List() const
{
    const TQueryRows rows = TQueryRows::Read(
        FModules.Database(),
        u"SELECT U.\"ReceiptNo\", U.\"CheckOutTime\", U.\"Person\", U.\"MemberNo\", M.\"Name\", U.\"Rptr\" "
        "FROM \"Uriage\" U LEFT OUTER JOIN \"Member\" M ON U.\"MemberNo\" = M.\"MemberNo\" "
        "WHERE U.\"CheckOutTime\" >= :START_DT AND U.\"Rptr\" >= :FRONT ORDER BY U.\"CheckOutTime\""_s,
        {{u"START_DT"_s, BusinessDayStart()}, {u"FRONT"_s, FrontPointer}});
    std::vector<TFrontSaleListRow> list;
    for (int i = 0; i < rows.Count(); ++i)
        list.push_back({rows.Field(i, u"ReceiptNo"_s).AsInteger(), rows.Field(i, u"CheckOutTime"_s).AsDateTime(),
                        int(rows.Field(i, u"Person"_s).AsInteger()), rows.Field(i, u"MemberNo"_s).AsInteger(),
                        rows.Field(i, u"Name"_s).AsString(), int(rows.Field(i, u"Rptr"_s).AsInteger())});
    return list;
}

std::optional<TFrontSaleCancel::TSale> TFrontSaleCancel::Find(qint64 receiptNo) const
{
    const TQueryRows rows = TQueryRows::Read(
        FModules.Database(),
        u"SELECT \"CheckOutTime\", \"Rptr\", \"MemberNo\", \"Person\" FROM \"Uriage\" WHERE \"ReceiptNo\" = :RNO"_s,
        {{u"RNO"_s, receiptNo}});
    if (rows.Count() == 0) return std::nullopt;
    return TSale{rows.Field(0, u"CheckOutTime"_s).AsDateTime(), int(rows.Field(0, u"Rptr"_s).AsInteger()),
                 rows.Field(0, u"MemberNo"_s).AsInteger(), int(rows.Field(0, u"Person"_s).AsInteger())};
}

// The questions run from the most serious to the routine one, and any answer but idYes ends the
// chain. Nothing is locked or written here.
bool TFrontSaleCancel::Confirm(qint64 receiptNo)
{
    const std::optional<TSale> sale = Find(receiptNo);
    if (!sale) {
        Prompt().Warning(u"その番号のレシートは存在しません。"_s);
        return false;
    }
    // A sale at exactly the day's start belongs to today: with a start of 06:00, 05:59 asks this
    // question and 06:00 does not.
    if (sale->CheckOutTime < BusinessDayStart()
        && Prompt().Warning(u"その番号のレシートは前日以前のものです.\r削除するとその日の現金出納日報に不整合が出ますが\r"
                            "削除してもよろしいですか？"_s,
                            mbYesNo)
               != idYes)
        return false;
    if (sale->Rptr < FrontPointer
        && Prompt().Warning(u"その番号のレシートはフロント販売のものではありません.\r削除してもよろしいですか？"_s, mbYesNo)
               != idYes)
        return false;
    return Prompt().Confirm(u"伝票番号"_s + ToZenkaku(QString::number(receiptNo)) + u"の精算を取り消しますか？"_s, mbYesNo)
           == idYes;
}

// Orders, bill and payments are read from the slot, but the casts by receipt number. It therefore
// has to run after the sale is copied to the slot and before the sale is deleted.
TFrontSaleCancelPrintout TFrontSaleCancel::Gather(qint64 receiptNo, const TRoomInfo& info) const
{
    TFrontSaleCancelPrintout p;
    p.Practice = PracticeMode();
    p.ReceiptNo = receiptNo;
    // The class name is looked up only when there is a member; number 0 means none and leaves it
    // empty.
    p.Guest = {.Rptr = info.Rptr,
               .RoomNumber = info.RoomNumber,
               .Persons = info.Person,
               .MemberNumber = info.MemberNumber,
               .MemberClassName = info.MemberNumber != 0 ? FModules.Members().GetMemberClassName(info.MemberClass)
                                                         : QString(),
               .MemberName = info.MemberName,
               .CheckInTime = info.CheckInTime,
               .CheckOutTime = info.CheckOutTime};
    const TQueryRows casts = FModules.Uriage().CompanionNameQuery2(receiptNo);
    for (int i = 0; i < casts.Count(); ++i)
        p.Casts.push_back({casts.Field(i, u"CompanionName"_s).AsString(), casts.Field(i, u"Name"_s).AsString(),
                           int(casts.Field(i, u"Quantity"_s).AsInteger())});
    const TQueryRows orders = TQueryRows::Read(FModules.Database(), TUriageDataModule::GetMeisaiOrderSQL(true, false),
                                               {{u"RPTR"_s, RegiMinusPointer}});
    for (int i = 0; i < orders.Count(); ++i) {
        TCancelOrderRow r;
        r.MenuCode = int(orders.Field(i, u"MenuCode"_s).AsInteger());
        r.Name = orders.Field(i, u"Name"_s).AsString();
        r.ReceiptPrint = orders.Field(i, u"ReceiptPrint"_s).AsInteger() != 0;
        r.Quantity = int(orders.Field(i, u"Quantity"_s).AsInteger());
        r.Amount = orders.Field(i, u"Price"_s).AsCurrency();
        p.Orders.push_back(r);
    }
    p.Bill = AmountRows(FModules.Uriage().MeisaiChargeQuery(RegiMinusPointer));
    // Price counts once per line and is not multiplied by Quantity: lines of 3,000 and 500 give
    // 3,500 whatever their quantities. Payments are not part of the sum.
    for (const TCancelBillRow& b : p.Bill) p.Billed += b.Price;
    p.Payments = AmountRows(FModules.Uriage().MeisaiSeisanQuery(RegiMinusPointer));
    return p;
}

bool TFrontSaleCancel::Cancel(qint64 receiptNo)
{
    // The slot stays this terminal's until the cancel has ended, also when it fails.
    const auto lock = TCorrectionSlotLock::Take(FModules);
    if (!lock) return false;
    // Both live outside the lambda because they are used after the commit, and because the lambda
    // may run more than once; each attempt overwrites them.
    TFrontSaleCancelPrintout printout;
    int memberNo = 0;
    // A member held by another terminal: everything rolls back, and staff are asked with
    // nothing held whether to try again.
    const bool cancelled = RunAskingWhileMemberBusy([&] {
        TTransactionScope unit(FModules.Database());
        TRoomInfo info;
        // Each attempt starts from a cleared room info, so nothing of a failed attempt carries
        // over.
        TRoomInfoDataModule::ClearRoomInfo(info);
        Currency azukari;
        FModules.Sales().CopyUriageToMeisai(receiptNo, RegiMinusPointer, info, azukari);
        printout = Gather(receiptNo, info);
        memberNo = info.MemberNumber;
        QDateTime lastCome;
        // lastCome may come back invalid; the reversal below then uses the sale's own check-out
        // time instead.
        const Currency urikake = FModules.Sales().GetUrikake(receiptNo, lastCome);
        TMemberVisitReversal(FModules.Members(), FModules.Points())
            .Reverse(ReversedVisitOf(info, RegiMinusPointer, receiptNo,
                                     lastCome.isValid() ? lastCome : info.CheckOutTime, urikake));
        // The delete comes after the copy, the cast query and GetUrikake, which all look the sale
        // up by its receipt number.
        FModules.Sales().DeleteUriageData2(receiptNo);
        // Written before the commit, so the audit record and the deletion stand or fall together.
        // A sale without a member is recorded with number 0.
        FModules.Reigai().SaveReigaiInfo(TClock::Now(), CancelAuditCode, u"フロント販売 会員番号:%1"_s.arg(memberNo));
        unit.Commit();
    });
    // Reached without a commit when the retry was declined, so neither the log line nor the
    // receipt follows.
    if (!cancelled) return false;
    OperationLog().WriteLogFile(u"フロント販売取消 "_s + QString::number(receiptNo));
    // An exception leaving this point would look to the caller like a failed cancel although the
    // sale is already deleted, so it is caught and the result stays true.
    try {
        if (FPrint) FPrint(printout);
    } catch (const std::exception& e) {
        // The cancel stands; only its receipt is missing.
        Prompt().Error(u"フロント販売取消の印刷でトラブルが発生しました。\r"_s + QString::fromUtf8(e.what()));
    }
    return true;
}
