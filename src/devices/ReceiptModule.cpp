/*
 * Queues receipt and kitchen texts as database rows and leaves the sending to one TPrintQueue per
 * module, which reaches the printers through the functions PrinterOf builds. After the commit, the
 * queue's tick picks up the oldest row from the event loop. The device host's complete and failed
 * signals then come back to the queue, which deletes the row or asks the operator. The receipt
 * side can store the same text in a journal as well, from which the report text is later filtered
 * and cleaned. The device host must outlive both modules, because their destructors still wait for
 * its signals.
 */
#include "devices/ReceiptModule.h"

#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "devices/PrintQueue.h"
#include "devices/PrinterText.h"
#include "devices/DeviceHost.h"
#include "platform/Clock.h"
#include "platform/db/ExecuteBlock.h"
#include "platform/db/GuardedParts.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {

// Milliseconds between polls. The timer stops once no row waits, so these intervals matter mainly
// between waiting rows and for retries.
constexpr int ReceiptInterval = 1000, KitchenInterval = 300;
constexpr int ShutdownWait = 5000;   // ms a text in the printer may take to complete at exit

// The printer calls of a queue: the receipt printer (Addr 0) or kitchen printer Addr.
TPrintQueue::TPrinter PrinterOf(TDeviceHost& devices, bool kitchen)
{
    // Both functions hold the device host by reference and are called for as long as the queue
    // sends.
    return {
        [&devices, kitchen](const QString& text, int addr, int& sentID) {
            // The result goes back unchanged: SendSegment reads 1 as sent and 4 as try again, and
            // gives the row up on anything else. The identifier is fetched right after the call
            // and is used only with result 1, to match the later completion signal.
            const int result = kitchen ? devices.PrintKitchen(text, addr) : devices.PrintReceipt(text);
            sentID = kitchen ? devices.KitchenPrintID(addr) : devices.PrintID();
            return result;
        },
        [&devices, kitchen](int addr, int bitmapNo, int align) {
            if (kitchen)
                devices.PrintBitmap(addr, bitmapNo, align);
            else
                devices.PrintBitmap(bitmapNo, align);
        },
    };
}

// The titles of the printouts the journal report shows.
const QStringList JournalTitles{u"明細書"_s,     u"営業開始"_s,     u"精算取消"_s,       u"来店取消"_s,
                                u"最終締め出金"_s, u"精算レシート"_s, u"延長会計金額"_s, u"現在の会計金額"_s,
                                u"商品ロス"_s};

// The journal report shows text only: the printer's sequences go, except double width.
QString JournalText(QString text, int charCount)
{
    for (const QString& sequence :
         {PosEsc::DrawerKick, PosEsc::DoubleSize, PosEsc::DoubleHigh, PosEsc::Normal, PosEsc::UnderlineOn,
          PosEsc::UnderlineOff, PosEsc::FullCut, u"\x1b" "E1"_s, u"\x1b" "E0"_s, PosEsc::LogoMarker(1, 2) + u'\n', u"\x18"_s})
        text.remove(sequence);
    // Going through bare LF first keeps an existing CR LF from becoming CR CR LF.
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\n', u"\r\n"_s);
    // A text with this title loses its first three lines: "a, b, c, d" on four lines leaves "d".
    // With fewer than three line ends nothing is left, and only an empty line and the closing rule
    // are returned.
    if (text.contains(u"明細書"_s)) {
        qsizetype at = 0;
        for (int line = 0; line < 3 && at >= 0; ++line) {
            at = text.indexOf(u"\r\n"_s, at);
            if (at >= 0) at += 2;
        }
        text = at < 0 ? QString() : text.mid(at);
    }
    if (!text.endsWith(u'\n')) text += u"\r\n"_s;
    return text + QString(charCount, u'=') + u"\r\n"_s;
}

} // namespace

TReceiptModule::TReceiptModule(TDatabase& Database, TDeviceHost& Devices, TPrintTerminal Terminal, QObject* parent)
    : QObject(parent)
    , FDatabase(Database)
    , FTerminal(Terminal)
    , FText(Devices.GetRecLineChars())
    , FQueue(std::make_unique<TPrintQueue>(Database,
                                           TPrintQueue::TTable{u"ReceiptQueue"_s, false, ReceiptInterval, u"ReceiptQueue"_s},
                                           Terminal.ClientNo, PrinterOf(Devices, false)))
{
    // Receipt rows have no address column, so Tick leaves their address at 0, and the 0 given here
    // has to match it or OutputComplete ignores the signal. With the queue as context object, the
    // connection ends when the queue is destroyed.
    connect(&Devices, &TDeviceHost::ReceiptOutputComplete, FQueue.get(),
            [this](int id) { FQueue->OutputComplete(0, id); });
    connect(&Devices, &TDeviceHost::ReceiptOutputFailed, FQueue.get(),
            [this](const QString& question) { FQueue->OutputFailed(0, question); });
    if (FTerminal.MayQueue) FQueue->Resume();
}

TReceiptModule::~TReceiptModule()
{
    // Runs while the members still exist, so a completion arriving during the wait can still
    // delete its row. No new row is started, but the remaining segments of the current one are
    // still sent. A row unfinished after the wait stays in the table.
    FQueue->Drain(ShutdownWait);
}

void TReceiptModule::PrintReceipt(const QString& PrintData, bool Flag)
{
    if (!FTerminal.MayQueue) return;
    // One time for both rows, so the queue and the journal agree on when the text was printed.
    const QDateTime now = TClock::Now();
    enum { QueueRow, JournalRow };
    // The queue row and the journal row in one statement, each standing alone: a journal that
    // cannot be written does not hold the receipt back. In a unit already open (a settlement)
    // they go with its sale, and the text prints once that has committed; a failure of the
    // statement then fails that unit, whose owner tells it once the unit has ended.
    const bool joined = TTransactionScope::InUnit(FDatabase);
    try {
        TTransactionScope scope(FDatabase);
        TGuardedParts rows(scope.Transaction());
        rows.Add(QueueRow, FQueue->RowWrite(PrintData, 0, now));
        if (Flag && PrintData != PosEsc::DrawerKick) {
            TExecuteBlock journal;
            const QString at = journal.Input(u"TIMESTAMP"_s, now);
            const QString text = journal.Input(u"BLOB SUB_TYPE TEXT"_s, ToPrinterText(PrintData));
            journal.Add(u"INSERT INTO \"ReceiptJournal\" (\"PrintDateTime\", \"SerialNo\", \"PrintData\") VALUES (%1, 0, %2)"_s
                            .arg(at, text));
            rows.Add(JournalRow, std::move(journal));
        }
        // A part that fails on its own shows up in Failures() below; a failure of the whole
        // statement is thrown and lands in the catch.
        rows.Flush();
        bool queued = true;
        // Told once the unit has ended, so that no message waits inside it.
        for (const TPartFailure& failure : rows.Failures()) {
            // Copied into the callbacks by value: in a joined unit they run after this method has
            // returned and rows is gone.
            const QString message = failure.Error.Message();
            if (failure.Key == QueueRow) {
                queued = false;
                scope.AfterCommit([message] { Prompt().Error(u"レシート印字待ちファイルの書き込み中に例外発生\r"_s + message); });
            } else {
                scope.AfterCommit([message] { Prompt().Warning(u"ジャーナル用ファイルの書き込み中に例外発生\r"_s + message); });
            }
        }
        // Without a queue row there is nothing new to look for. A failed journal row alone does
        // not stop the printing.
        if (queued) FQueue->LookAfter(scope);
        scope.Commit();
    } catch (const EDatabaseError& e) {
        // joined was read before the scope above opened, so it tells of the caller's unit and not
        // of this one.
        if (joined) throw;
        Prompt().Error(u"レシート印字待ちファイルの書き込み中に例外発生\r"_s + e.Message());
    }
}

QString TReceiptModule::PrintReceiptJournal(const QDateTime& StartDt, const QDateTime& EndDt, bool AibanFlag,
                                            bool KaikeiFlag)
{
    QString journal;
    TTransactionScope scope(FDatabase, {.ReadOnly = true});
    // BETWEEN includes both ends, and PrintIndex gives the order of the texts.
    TQuery rows(scope.Transaction(), u"SELECT \"PrintData\" FROM \"ReceiptJournal\" "
                                     u"WHERE \"PrintDateTime\" BETWEEN :StartDt AND :EndDt ORDER BY \"PrintIndex\""_s);
    rows.Param(u"StartDt"_s).SetDateTime(StartDt);
    rows.Param(u"EndDt"_s).SetDateTime(EndDt);
    rows.Open();
    while (rows.Next()) {
        const QString text = rows.Field(0).AsString();
        const bool titled = std::any_of(JournalTitles.begin(), JournalTitles.end(),
                                        [&](const QString& title) { return text.contains(title); })
                            || (KaikeiFlag && text.contains(u"会計伝票"_s));
        // The flags work in opposite directions: KaikeiFlag lets one more title in, AibanFlag
        // drops texts without its mark. Both are tested on the stored text, before JournalText
        // cuts lines from it.
        if (!titled || (AibanFlag && !text.contains(u"[[@@]]"_s))) continue;
        journal += JournalText(text, CharCount());
    }
    rows.Close();
    scope.Commit();
    return journal;
}

void TReceiptModule::DeleteReceiptJournal(TExecuteBlock& block, const QDateTime& DateTime)
{
    // A row stamped exactly DateTime stays. Nothing is deleted until the caller executes the
    // block.
    block.Add(u"DELETE FROM \"ReceiptJournal\" WHERE \"PrintDateTime\" < "_s + block.Input(u"TIMESTAMP"_s, DateTime));
}

qint64 TReceiptModule::AddReceiptReisuueLog(qint64 ReceiptNo, const QDateTime& DateTime, Currency TotalAmount,
                                            Currency ReceiptAmount, int /*Tanto*/)
{
    try {
        TTransactionScope scope(FDatabase);
        TQuery call(scope.Transaction(),
                    u"EXECUTE PROCEDURE \"AppendReceiptReissueLog\" (:ReceiptNo, :PrintDateTime, :TotalAmount, :ReceiptAmount, :Tanto)"_s);
        call.Param(u"ReceiptNo"_s).SetInteger(ReceiptNo);
        call.Param(u"PrintDateTime"_s).SetDateTime(DateTime);
        call.Param(u"TotalAmount"_s).SetCurrency(TotalAmount);
        call.Param(u"ReceiptAmount"_s).SetCurrency(ReceiptAmount);
        call.Param(u"Tanto"_s).SetInteger(0);   // the issuing person is not recorded
        call.Execute();
        const qint64 serialNo = call.Field(0).AsInteger();
        scope.Commit();
        return serialNo;
    } catch (const EDatabaseError& e) {
        throw std::runtime_error((u"領収証発行記録:"_s + e.Message()).toStdString());
    }
}

void TReceiptModule::ClearReceiptQueue()
{
    TTransactionScope scope(FDatabase);
    // No ClientNo condition, unlike the queue's own delete. A text already loaded by a queue still
    // prints to its last segment, and its delete then finds no row.
    TQuery(scope.Transaction(), u"DELETE FROM \"ReceiptQueue\""_s).Execute();
    scope.Commit();
}

// One queue serves every kitchen printer, so a text in one printer holds back the rows for the
// others until it completes or is given up.
TKitchenModule::TKitchenModule(TDatabase& Database, TDeviceHost& Devices, TPrintTerminal Terminal, QObject* parent)
    : QObject(parent)
    , FTerminal(Terminal)
    , FQueue(std::make_unique<TPrintQueue>(Database,
                                           TPrintQueue::TTable{u"Kitchen1Queue"_s, true, KitchenInterval, u"Kitchen1Queue"_s},
                                           Terminal.ClientNo, PrinterOf(Devices, true)))
{
    // The printer number is passed on because the queue accepts a signal only for the address of
    // its current row.
    connect(&Devices, &TDeviceHost::KitchenOutputComplete, FQueue.get(),
            [this](int addr, int id) { FQueue->OutputComplete(addr, id); });
    connect(&Devices, &TDeviceHost::KitchenOutputFailed, FQueue.get(),
            [this](int addr, const QString& question) { FQueue->OutputFailed(addr, question); });
    if (FTerminal.MayQueue) FQueue->Resume();
}

TKitchenModule::~TKitchenModule()
{
    FQueue->Drain(ShutdownWait);
}

void TKitchenModule::PrintReceipt(const QString& PrintData, int Addr)
{
    if (!FTerminal.MayQueue) return;
    try {
        FQueue->Add(PrintData, Addr, TClock::Now());
    } catch (const EDatabaseError& e) {
        Prompt().Error(u"キッチン印字待ちファイルの書き込み中にトラブル発生\r"_s + e.Message());
    }
}
