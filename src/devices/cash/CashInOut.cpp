/*
 * Records one cash movement at the register and then acts on it. The cash-book row and the audit
 * entry are written in one unit of work, so they become permanent together. The drawer and the
 * receipt follow only after the commit, so a failed write opens nothing and prints nothing.
 */
#include "devices/cash/CashInOut.h"

#include "app/PromptService.h"
#include "app/ReigaiDataModule.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "devices/SuitouDataModule.h"
#include "devices/cash/CashReceiptLines.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {
QString Title(const TCashMovement& m) { return m.Direction == TCashDirection::In ? u"入金"_s : u"出金"_s; }
}

// The amount is printed as given; the title alone tells cash in from cash out.
QString CashMovementReceiptText(const TReceiptText& Text, const TCashMovement& Movement, const QString& PaperCut)
{
    const QString pad = ReceiptPad(Text);
    return Text.ReceiptHeaderString(Title(Movement), false) + u'\n'
           + pad + AnsiFormat(u"%10s  "_s, {Title(Movement)}) + ToZenkaku(AnsiFormat(u"%9.0m"_s, {Movement.Amount}))
           + u"\n\n"_s + pad + AnsiFormat(u"%10s【"_s, {u"摘要"_s}) + Movement.Memo + u"】\n\n\n"_s
           + TReceiptText::TantoStamp() + PaperCut;
}

TCashInOut::TCashInOut(TDatabase& Database, TSuitouDataModule& Suitou, TReigaiDataModule& Reigai, TReceiptModule& Receipts,
                       TDeviceHost& Devices)
    : FDatabase(Database), FSuitou(Suitou), FReigai(Reigai), FReceipts(Receipts), FDevices(Devices)
{
}

bool TCashInOut::Record(const TCashMovement& Movement)
{
    const bool in = Movement.Direction == TCashDirection::In;
    // DateTime stays unset, which the cash book takes as now.
    TSuitouRow row;
    row.InOutCode = in ? icIn : icOut;
    row.Kind = Movement.Kind;
    // The book wants the sign by direction: 5000 paid out is stored as -5000. Amount itself must
    // therefore come without a sign; the book's plain std::invalid_argument for a wrong one passes
    // both handlers below.
    row.Kingaku = in ? Movement.Amount : -Movement.Amount;
    row.Memo = Movement.Memo;
    row.Tax = in ? 0 : Movement.Tax;
    try {
        TTransactionScope unit(FDatabase);
        FSuitou.AddSuitou(row);
        // The audit shows the amount without its sign, also for cash out.
        FReigai.SaveReigaiInfo(TClock::Now(), in ? rgCashIn : rgCashOut, StoredMoney(u"%9.0m"_s, Movement.Amount));
        unit.Commit();
    } catch (const EDatabaseError& e) {
        Prompt().Error(u"現金出納ファイルの書き込み中にトラブル発生\r"_s + e.Message());
        return false;
    } catch (const ESuitouError& e) {
        Prompt().Error(u"現金出納ファイルの書き込み中にトラブル発生\r"_s + e.Message());
        return false;
    }
    FDevices.DrawerOpen(in ? dsCashIn : dsCashOut);
    FReceipts.PrintReceipt(CashMovementReceiptText(FReceipts.Text(), Movement, FDevices.PaperCutStr(0)), true);
    // True means the movement is stored; it says nothing about the drawer or the printer.
    return true;
}
