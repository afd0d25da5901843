/*
 * Counts the register at the end of the business day, books the closing pay-out and starts the
 * day's reports. Open fixes the business day in FDay and gathers the sums, so it has to run before
 * SaveCount and Close, which use that day. Close asks and checks first, lets Book write the rows
 * in one transaction, and prints and sends after the commit. The receipt and mail texts are put
 * together from the same few helpers, so their figures agree.
 */
#include "devices/cash/ClosingCount.h"

#include "app/PracticeMode.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "devices/cash/CashReceiptLines.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The sales label is a parameter because the check receipt words it differently from the closing
// texts.
QString Totals(const TReceiptText& text, const TClosingFigures& f, const QString& salesLabel)
{
    return LabelledAmountLine(text, u"釣り銭入金"_s, f.Sums.Turisen) + LabelledAmountLine(text, u"入金合計"_s, f.Sums.InCash)
           + LabelledAmountLine(text, u"出金合計"_s, f.Sums.OutCash) + LabelledAmountLine(text, salesLabel, f.Sums.UriageTotal)
           + LabelledAmountLine(text, u"現金売上"_s, f.Sums.UriageCash);
}

QString Counts(const TReceiptText& text, const TClosingFigures& f)
{
    return text.ReceiptSeparator() + DenominationLines(text, f.Kinshu) + text.ReceiptSeparator();
}

// The difference line is left out when the count matches. For a closing, 150,000 counted with a
// reserve of 50,000 prints a pay-out of 150,000, a reserve of 50,000 and 100,000 to be banked.
QString Result(const TReceiptText& text, const TClosingFigures& f, bool closing)
{
    QString lines = LabelledAmountLine(text, u"レジ内現金"_s, f.Counted());
    const Currency difference = f.Difference();
    if (difference != Currency())
        lines += LabelledAmountLine(text, difference >= Currency() ? u"現金過剰分"_s : u"現金不足分"_s, difference);
    if (closing)
        lines += LabelledAmountLine(text, u"締め出金"_s, f.Counted()) + LabelledAmountLine(text, u"翌日釣銭準備金"_s, f.Junbikin)
                 + LabelledAmountLine(text, u"預入金"_s, f.Counted() - f.Junbikin) + u'\n';
    return lines;
}

QString Header(const TReceiptText& text, const QString& title, const QString& store)
{
    return text.ReceiptHeaderString(title, false) + text.Centering(store) + u"\n\n"_s;
}

const QString Seal = u"    印\n\n"_s;
// Close puts the message of the exception straight after the line break at the end.
const QString WriteFailure = u"現金出納ファイルの書き込み中にトラブル発生\r"_s;
const QString ReceiptsPendingText = u"レシートの印刷が終わっていません。\r\nプリンターを確認してください。\r\n\r\n"
                                   "もう一度印刷の終わりを待ちますか？\r\n（いいえ：待たずに売上データを転送します）"_s;

} // namespace

Currency TClosingFigures::Counted() const
{
    // Goes through TKinshuCount so that the total is worked out by the same Total as for a stored
    // count.
    TKinshuCount count;
    count.Kinshu = Kinshu;
    return count.Total();
}

QString SimeCheckReceiptText(const TReceiptText& Text, const QString& StoreName, const TClosingFigures& Figures,
                             const QString& PaperCut)
{
    // A practice count is marked as such; it is only ever checked, never closed.
    const QString practice = PracticeMode() ? u"練習モード\n"_s : QString();
    return Header(Text, u"点検レシート"_s, StoreName) + practice + Totals(Text, Figures, u"売上合計"_s) + Counts(Text, Figures)
           + Result(Text, Figures, false) + u'\n' + TReceiptText::TantoStamp() + Seal + PaperCut;
}

QString SimeClosingReceiptText(const TReceiptText& Text, const QString& StoreName, const TClosingFigures& Figures,
                               const QString& PaperCut)
{
    return Header(Text, u"精算レシート"_s, StoreName) + Totals(Text, Figures, u"当日売上"_s) + Counts(Text, Figures)
           + Result(Text, Figures, true) + TReceiptText::TantoStamp() + Seal + PaperCut;
}

QString SimeShukkinDocumentText(const TReceiptText& Text, const TClosingFigures& Figures)
{
    // Carries no title, store name, seal line or paper cut, as it is sent as a mail and not
    // printed.
    QString document = Text.ReceiptSeparator() + Totals(Text, Figures, u"当日売上"_s) + Counts(Text, Figures)
                       + Result(Text, Figures, true) + TReceiptText::TantoStamp();
    // The receipt helpers end lines with a bare line feed; the document is converted as a whole at
    // the end.
    return document.replace(u"\n"_s, u"\r\n"_s);
}

TClosingCount::TClosingCount(TDatabase& Database, TSuitouDataModule& Suitou, TReceiptModule& Receipts,
                             TDeviceHost& Devices, QString StoreName, TClosingSends Sends)
    : FDatabase(Database), FSuitou(Suitou), FReceipts(Receipts), FDevices(Devices), FStoreName(std::move(StoreName)),
      FSends(std::move(Sends))
{
}

// A failed read is logged and not shown, and the count still opens. What could not be read is
// noticed in Close, through Sums.Read.
TClosingFigures TClosingCount::Open()
{
    FDay = GetBusinessDate(TClock::Now());
    TClosingFigures figures;
    TClosingSums& sums = figures.Sums;
    try {
        sums.Turisen = FSuitou.CashSum(TCashSum::Turisen, FDay);
        sums.InCash = FSuitou.CashSum(TCashSum::InCash, FDay);
        sums.OutCash = FSuitou.CashSum(TCashSum::OutCash, FDay);
        sums.UriageTotal = FSuitou.CashSum(TCashSum::UriageTotal, FDay);
        sums.UriageCash = FSuitou.CashSum(TCashSum::UriageCash, FDay);
        // One pay-out row on the day is enough to count it as closed.
        sums.Done = !FSuitou.SuitouRows(FDay, icSimeShukkin).empty();
        // Set last, so a read that fails halfway does not mark the sums as complete.
        sums.Read = true;
    } catch (const EDatabaseError& e) {
        OperationLog().WriteLogFile(e.FailureText(u"締め出金集計"_s));
    }
    // A try of its own: failing to read the stored count costs the prefilled numbers but leaves
    // the sums usable.
    try {
        if (const std::optional<TKinshuCount> stored = FSuitou.GetSimeShukkin(FDay)) figures.Kinshu = stored->Kinshu;
    } catch (const EDatabaseError& e) {
        OperationLog().WriteLogFile(e.FailureText(u"締め出金金種"_s));
    }
    // Opened even when the reads failed, since the cash can be counted without them.
    FDevices.DrawerOpen(dsAmountCheck);
    return figures;
}

void TClosingCount::PrintCheck(const TClosingFigures& Figures)
{
    FReceipts.PrintReceipt(SimeCheckReceiptText(FReceipts.Text(), FStoreName, Figures, FDevices.PaperCutStr(0)), true);
}

// Keeps the count without closing the day, so that Open can show it again. A failure is logged and
// goes no further: the caller is not told. The day is the one Open fixed, not the one at the time
// of saving.
void TClosingCount::SaveCount(const std::array<int, 10>& Kinshu)
{
    TKinshuCount count;
    count.DataDate = FDay;
    count.ExecTime = TClock::Now();
    count.Kinshu = Kinshu;
    try {
        FSuitou.SaveSimeShukkin(count);
    } catch (const std::exception& e) {
        OperationLog().WriteLogFile(u"TSimeShukkinForm.OnClose:"_s + QString::fromUtf8(e.what()));
    }
}

QString TClosingCount::Document(const TClosingFigures& Figures) const
{
    return SimeShukkinDocumentText(FReceipts.Text(), Figures);
}

// Declined means the staff answered no, Refused that a rule forbids the closing, Failed that the
// write went wrong; in these three cases nothing is booked, printed or sent.
TClosingResult TClosingCount::Close(const TClosingFigures& Figures)
{
    // The second button is the default, so pressing Enter by habit does not close the day.
    if (Prompt().Confirm(u"この処理は営業終了時に行う作業です。\r\n翌日釣銭準備金を残して\r\nレジ内金を全額出金しますか？"_s,
                         mbYesNo | mbDefButton2)
        != idYes)
        return TClosingResult::Declined;
    // Tested before Done, which says nothing when the sums were not read.
    if (!Figures.Sums.Read) {
        Prompt().Warning(u"売上・現金出納の集計を読み込めませんでした。\r締め出金は記録できません"_s);
        return TClosingResult::Refused;
    }
    if (Figures.Sums.Done) {
        Prompt().Warning(u"※本日は既に締め出金済みです"_s);
        return TClosingResult::Refused;
    }
    // A reserve equal to the cash counted is allowed: 80,000 out of 80,000 leaves nothing to bank.
    // A negative reserve is refused with the same message.
    if (Figures.Junbikin > Figures.Counted() || Figures.Junbikin < Currency()) {
        Prompt().Warning(u"翌日釣銭準備金がレジ内現金を超えています"_s);
        return TClosingResult::Refused;
    }
    // A difference does not block the closing, but the staff must accept it, as Book writes it
    // into the cash book as a row of its own.
    if (Figures.Difference() != Currency()
        && Prompt().Confirm(u"現金過不足があります。\r\nこのまま記録しますか？"_s, mbYesNo) != idYes)
        return TClosingResult::Declined;
    try {
        Book(Figures);
    } catch (const EDatabaseError& e) {
        Prompt().Error(WriteFailure + e.Message());
        // The transaction was left without a commit, so the closing can be tried again.
        // ESuitouError takes the same way out, for instance when Book finds the day already
        // closed.
        return TClosingResult::Failed;
    } catch (const ESuitouError& e) {
        Prompt().Error(WriteFailure + e.Message());
        return TClosingResult::Failed;
    }
    // From here on the day is closed in the database; the printing and the sends do not change the
    // result.
    FReceipts.PrintReceipt(SimeClosingReceiptText(FReceipts.Text(), FStoreName, Figures, FDevices.PaperCutStr(0)), true);
    SendReports(Figures);
    return TClosingResult::Closed;
}

// Example: 150,000 counted, 500 short, reserve 50,000, at 02:00:00. The rows are -500 as cash out
// at 02:00:00, -150,000 as the pay-out at 02:00:01 and 50,000 as cash in at 02:00:02. With no
// difference the first row is dropped and the others move up to 02:00:00 and 02:00:01.
void TClosingCount::Book(const TClosingFigures& Figures)
{
    const QDateTime now = TClock::Now();
    TTransactionScope unit(FDatabase);
    // Another terminal may have closed the day since this one opened its count.
    if (!FSuitou.SuitouRows(FDay, icSimeShukkin).empty()) throw ESuitouError(u"※本日は既に締め出金済みです"_s);
    // The time of the pay-out; it stays at now unless a difference row takes that second.
    QDateTime t = now;
    const Currency difference = Figures.Difference();
    if (difference != Currency()) {
        // The sign picks the code and the memo, and the amount is stored with its sign, so a
        // shortage is a negative amount.
        const bool excess = difference > Currency();
        FSuitou.AddSuitou({.DateTime = now, .InOutCode = excess ? icIn : icOut, .Kind = 0, .Tanto = 0,
                           .Kingaku = difference, .Memo = excess ? u"最終締め 現金過剰分"_s : u"最終締め 現金不足分"_s});
        t = now.addSecs(1);   // the pay-out after the difference, as the report lists them
    }
    // The amount is negated because the whole count leaves the register; the part staying for the
    // next day comes back as the reserve row.
    FSuitou.AddSuitou({.DateTime = t, .InOutCode = icSimeShukkin, .Kind = -1, .Tanto = std::nullopt, .Kingaku = -Figures.Counted(),
                       .Memo = u"最終締め 全額出金"_s});
    // A reserve of 0 gets no cash-book row, though SaveJunbikin below still stores the 0.
    if (Figures.Junbikin > Currency())
        FSuitou.AddSuitou({.DateTime = t.addSecs(1), .InOutCode = icIn, .Kind = -1, .Tanto = std::nullopt, .Kingaku = Figures.Junbikin,
                           .Memo = u"翌日釣銭準備金"_s});
    FSuitou.SaveJunbikin(GetBusinessDate(now), Figures.Junbikin);
    // Written in the same unit as the rows, so the stored count is the one the pay-out was booked
    // from.
    FSuitou.SaveSimeShukkin({.DataDate = FDay, .ExecTime = now, .Kinshu = Figures.Kinshu});
    unit.Commit();
}

// Runs after the commit, so what is sent describes a closing that is already booked. A send that
// is not set is skipped, and the mails also depend on their presets. The sales data go last, being
// the one send that asks the staff and may wait for the printer.
void TClosingCount::SendReports(const TClosingFigures& Figures)
{
    const QDate today = GetBusinessDate(TClock::Now());
    if (MailPreset.SendReportWhenTerminate && FSends.ReportMail) {
        OperationLog().WriteLogFile(u"売上報告メール送信 締め処理"_s);
        FSends.ReportMail(Document(Figures));
    }
    if (SystemPreset.SendCompanionMail && FSends.OrderBackMails) {
        OperationLog().WriteLogFile(u"オーダーバック通知メール送信 締め処理"_s);
        FSends.OrderBackMails();
    }
    if (FSends.WebData) FSends.WebData(today, 6);
    if (FSends.WebKaikei) FSends.WebKaikei(today);
    // The order matters: the address is looked up when there is something to send with, and the
    // staff are asked when an address is set.
    if (FSends.SalesData && FSends.SalesDataAddress && FSends.SalesDataAddress()
        && Prompt().Confirm(u"売上データを転送しますか？"_s, mbYesNo) == idYes) {
        WaitForReceipts();
        // Success is announced here; a false result passes without a message from this method.
        if (FSends.SalesData(today)) Prompt().Info(u"売上データを転送しました"_s);
    }
}

// Returns when the queue is idle or when the staff choose not to wait longer; either way the
// transfer follows. With no queue test set there is nothing to wait for.
void TClosingCount::WaitForReceipts()
{
    // The day's last receipts go out before the database is sent; a printer that holds them
    // does not hold the closing: after the wait the staff choose to wait again or to go on.
    if (!FSends.ReceiptQueueIdle) return;
    for (;;) {
        // Made anew in each round, so choosing to wait again gives the full time once more.
        const QDeadlineTimer deadline(FSends.ReceiptQueueWait);
        // Events are processed during the wait, so work that depends on this thread's event loop
        // can go on. The time passed is the smaller of 100 ms and what is left: with 40 ms to go
        // it is 40.
        while (!FSends.ReceiptQueueIdle() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, int(std::min<qint64>(100, deadline.remainingTime())));
        // Asked once more, because the queue may have become idle just as the time ran out.
        if (FSends.ReceiptQueueIdle()) return;
        OperationLog().WriteLogFile(u"締め処理 レシート印刷待ち時間切れ"_s);
        if (Prompt().Confirm(ReceiptsPendingText, mbYesNo) != idYes) return;
    }
}
