/*
 * Books the change fund of a business day and prints its count. Begin fixes the day and looks up
 * an earlier deposit; Deposit then uses both to decide between a first booking and a correction,
 * so Begin comes first. FEarlier carries that state: when set, the old instant is reused and the
 * change is audited.
 */
#include "devices/cash/ChangeFund.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/ReigaiDataModule.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "devices/SuitouDataModule.h"
#include "devices/cash/CashReceiptLines.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

QString TurisenInReceiptText(const TReceiptText& Text, const TKinshuCount& Count, const QString& PaperCut)
{
    const QString pad = ReceiptPad(Text);
    return Text.ReceiptHeaderString(u"釣り銭入金"_s, false) + u'\n'
           + pad + AnsiFormat(u"%10s   "_s, {u"金種"_s}) + u"数量   "_s + AnsiFormat(u"%20s"_s, {u"金  額"_s}) + u'\n'
           + Text.ReceiptSeparator() + DenominationLines(Text, Count.Kinshu) + Text.ReceiptSeparator()
           + pad + AnsiFormat(u"%20s"_s, {u"釣り銭入金合計"_s}) + WideMoney10(Count.Total()) + u"\n\n"_s
           + TReceiptText::TantoStamp() + PaperCut;
}

TChangeFund::TChangeFund(TDatabase& Database, TSuitouDataModule& Suitou, TReigaiDataModule& Reigai,
                         TReceiptModule& Receipts, TDeviceHost& Devices)
    : FDatabase(Database), FSuitou(Suitou), FReigai(Reigai), FReceipts(Receipts), FDevices(Devices)
{
}

std::optional<TKinshuCount> TChangeFund::Begin()
{
    // The day is fixed when the entry starts, so a count that runs past the change of business day
    // still belongs to the day it was begun on.
    FDay = GetBusinessDate(TClock::Now());
    FEarlier = FSuitou.GetTurisenIn(FDay);
    TKinshuCount count;
    if (FEarlier) {
        if (Prompt().Confirm(u"すでに釣り銭は入金されています。\r入金額・金種を変更しますか？"_s, mbYesNo) != idYes) {
            // Forgets the deposit again, so that ReEntry gives false and PreAmount 0 after the
            // staff decline.
            FEarlier.reset();
            return std::nullopt;
        }
        count = *FEarlier;
    } else {
        count.DataDate = FDay;
    }
    FDevices.DrawerOpen(dsExchangeIn);
    return count;
}

void TChangeFund::Deposit(const std::array<int, 10>& Kinshu)
{
    TKinshuCount count;
    // Falls back to the present business day when Begin has not set one.
    count.DataDate = FDay.isValid() ? FDay : GetBusinessDate(TClock::Now());
    count.Kinshu = Kinshu;
    // The first deposit's time identifies its cash-book row. With a deposit at 17:00 corrected at
    // 18:30, the row stays at 17:00 while the audit record bears 18:30.
    count.ExecTime = FEarlier ? FEarlier->ExecTime : TClock::Now();
    TSuitouRow row{.DateTime = count.ExecTime, .InOutCode = icIn, .Kind = ikTurisen, .Tanto = 0,
                   .Kingaku = count.Total(), .Memo = TurisenMemo, .Tax = 0};
    {
        TTransactionScope unit(FDatabase);
        // The row of the first deposit is rewritten; one deleted in the correction comes anew.
        if (!FSuitou.UpdateSuitou(count.ExecTime, row)) count.ExecTime = FSuitou.AddSuitou(row);
        // Comes after the row, because AddSuitou returns the time the row was booked under and the
        // count must be stored with that same time.
        FSuitou.SaveTurisenIn(count);
        // Needs the old total, so it has to run before FEarlier is replaced below.
        if (FEarlier)
            FReigai.SaveReigaiInfo(TClock::Now(), rgSuitouCorrection,
                                   u"釣銭入金修正 "_s + StoredMoney(u"%.0m"_s, FEarlier->Total()) + u"⇒"_s
                                       + StoredMoney(u"%.0m"_s, count.Total()));
        unit.Commit();
    }
    // Set once the commit has gone through: a failed write keeps the old state, and a further
    // Deposit counts as a correction of this one.
    FEarlier = count;
    FReceipts.PrintReceipt(TurisenInReceiptText(FReceipts.Text(), count, FDevices.PaperCutStr(0)), true);
}
