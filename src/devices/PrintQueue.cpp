#include "devices/PrintQueue.h"

#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "devices/PrinterText.h"
#include "platform/db/ExecuteBlock.h"
#include "platform/db/TransactionScope.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

using namespace Qt::StringLiterals;

namespace {
// The longest queued text, in bytes, read in its row rather than as a blob.
constexpr int ShortPrintText = 4000;
} // namespace

std::vector<TPrintSegment> SplitAtLogoMarkers(const QString& Text)
{
    static const QString marker = u"\x1cp"_s;
    std::vector<TPrintSegment> segments(1);
    qsizetype from = 0;
    for (qsizetype at = Text.indexOf(marker); at >= 0 && at + 4 <= Text.size(); at = Text.indexOf(marker, from)) {
        segments.back().Text = Text.mid(from, at - from);
        segments.push_back({Text[at + 2].unicode(), Text[at + 3].unicode(), {}});
        from = at + 4;
    }
    segments.back().Text = Text.mid(from);
    return segments;
}

TPrintQueue::TPrintQueue(TDatabase& Database, TTable Table, int ClientNo, TPrinter Printer, QObject* parent)
    : QObject(parent)
    , FDatabase(Database)
    , FTable(std::move(Table))
    , FClientNo(ClientNo)
    , FPrinter(std::move(Printer))
{
    FTimer.setInterval(FTable.IntervalMs);
    connect(&FTimer, &QTimer::timeout, this, &TPrintQueue::Tick);
}

TPrintQueue::~TPrintQueue() = default;

void TPrintQueue::Log(const QString& text) const
{
    OperationLog().WriteLogFile(FTable.LogName + u' ' + text);
}

void TPrintQueue::Drain(int Milliseconds)
{
    FDraining = true;
    FTimer.stop();
    QDeadlineTimer deadline(Milliseconds);
    while (FRunning && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    FTimer.stop();
}

void TPrintQueue::Add(const QString& Text, int Addr, const QDateTime& At)
{
    TTransactionScope scope(FDatabase);
    RowWrite(Text, Addr, At).Execute(scope.Transaction());
    LookAfter(scope);
    scope.Commit();
}

TExecuteBlock TPrintQueue::RowWrite(const QString& Text, int Addr, const QDateTime& At) const
{
    TExecuteBlock row;
    const QString client = row.Input(u"INTEGER"_s, FClientNo);
    const QString at = row.Input(u"TIMESTAMP"_s, At);
    const QString text = row.Input(u"BLOB SUB_TYPE TEXT"_s, ToPrinterText(Text));
    if (FTable.HasAddress)
        row.Add(u"INSERT INTO \"%1\" (\"ClientNo\", \"PrintDateTime\", \"SerialNo\", \"PrintData\", \"Address\") "
                u"VALUES (%2, %3, 0, %4, %5)"_s.arg(FTable.Name, client, at, text, row.Input(u"INTEGER"_s, Addr)));
    else
        row.Add(u"INSERT INTO \"%1\" (\"ClientNo\", \"PrintDateTime\", \"SerialNo\", \"PrintData\") "
                u"VALUES (%2, %3, 0, %4)"_s.arg(FTable.Name, client, at, text));
    return row;
}

void TPrintQueue::LookAfter(TTransactionScope& unit)
{
    // The text goes to the printer as soon as the caller is back in the event loop, not a poll
    // interval later: a slip printed just before the program ends would otherwise stay queued.
    unit.AfterCommit([this] {
        FTimer.start();
        QTimer::singleShot(0, this, &TPrintQueue::Tick);
    });
}

void TPrintQueue::Resume()
{
    // One poll an interval later finds the rows waiting, if any, and goes idle when there are
    // none: the start of a terminal does not wait for that read.
    FTimer.start();
}

void TPrintQueue::Tick()
{
    if (FRunning || FDraining) return;
    FTimer.stop();

    qint64 index = 0;
    int addr = 0;
    QString text;
    try {
        TTransactionScope scope(FDatabase, {.ReadOnly = true});
        // Rows queued in the same millisecond keep the order they were queued in. A text that
        // fits in ShortPrintText bytes comes as a string in the row; only a longer one is read
        // as a blob, which costs its own open, read and close across a LAN.
        TQuery first(scope.Transaction(),
                     u"SELECT FIRST 1 \"PrintIndex\", "
                     u"IIF(OCTET_LENGTH(\"PrintData\") <= %3, CAST(\"PrintData\" AS VARCHAR(%3)), NULL) AS \"ShortData\", "
                     u"IIF(OCTET_LENGTH(\"PrintData\") > %3, \"PrintData\", NULL) AS \"LongData\"%2 FROM \"%1\" "
                     u"WHERE \"ClientNo\" = :ClientNo ORDER BY \"PrintDateTime\", \"PrintIndex\""_s
                         .arg(FTable.Name, FTable.HasAddress ? u", \"Address\""_s : QString())
                         .arg(ShortPrintText));
        first.Param(u"ClientNo"_s).SetInteger(FClientNo);
        if (!first.OpenFirst()) {
            FCurrent.reset();
            FPollFailed = false;
            return;   // idle until the next row is queued
        }
        index = first.Field(u"PrintIndex"_s).AsInteger();
        const TField& shortText = first.Field(u"ShortData"_s);
        text = shortText.IsNull() ? first.Field(u"LongData"_s).AsString() : shortText.AsString();
        if (FTable.HasAddress) addr = int(first.Field(u"Address"_s).AsInteger());
        first.Close();
        scope.Commit();
    } catch (const EDatabaseError& e) {
        // The database is out of reach (a lost server): the waiting rows are still there, so
        // the queue keeps polling and goes on once the connection is back. Logged once.
        if (!FPollFailed) Log(e.FailureText(u"PrintQueue"_s));
        FPollFailed = true;
        FTimer.start();
        return;
    }
    if (FPollFailed) Log(u"resumed"_s);
    FPollFailed = false;

    if (FFinishedIndex == index) {
        DeleteCurrent();
        FTimer.start();
        return;
    }
    // A row met again after a failure goes on from its failed segment.
    if (!FCurrent || FCurrent->PrintIndex != index) FCurrent = TCurrent{index, addr, {}, 0, 0};
    if (FCurrent->Segments.empty())
        for (TPrintSegment& segment : SplitAtLogoMarkers(text)) FCurrent->Segments.push_back(std::move(segment));
    SendSegment();
    if (!FRunning) FTimer.start();
}

void TPrintQueue::SendSegment()
{
    // A part without text sends its logo only: a text that begins (or ends) with a logo would
    // otherwise leave an empty printout of its own, and an empty text nothing but that.
    while (FCurrent->Segments[FCurrent->Next].Text.isEmpty()) {
        const TPrintSegment& empty = FCurrent->Segments[FCurrent->Next];
        if (empty.BitmapNo > 0) FPrinter.PrintBitmap(FCurrent->Addr, empty.BitmapNo, empty.Align);
        if (++FCurrent->Next == FCurrent->Segments.size()) {
            FFinishedIndex = FCurrent->PrintIndex;
            DeleteCurrent();
            return;
        }
    }
    const TPrintSegment& segment = FCurrent->Segments[FCurrent->Next];
    if (segment.BitmapNo > 0) FPrinter.PrintBitmap(FCurrent->Addr, segment.BitmapNo, segment.Align);
    int id = 0;
    switch (FPrinter.PrintText(segment.Text, FCurrent->Addr, id)) {
    case 1:
        FRunning = true;
        FCurrent->OutputID = id;
        break;
    case 4:
        break;   // the row stays; the next tick sends this segment again
    default:
        Log(u"PrintIndex %1 not printed"_s.arg(FCurrent->PrintIndex));
        FFinishedIndex = FCurrent->PrintIndex;
        DeleteCurrent();
    }
}

void TPrintQueue::DeleteCurrent()
{
    const qint64 index = *FFinishedIndex;
    try {
        TTransactionScope scope(FDatabase);
        TQuery remove(scope.Transaction(),
                      u"DELETE FROM \"%1\" WHERE \"PrintIndex\" = :PrintIndex AND \"ClientNo\" = :ClientNo"_s.arg(FTable.Name));
        remove.Param(u"PrintIndex"_s).SetInteger(index);
        remove.Param(u"ClientNo"_s).SetInteger(FClientNo);
        remove.Execute();
        scope.Commit();
    } catch (const EDatabaseError& e) {
        // The next tick deletes it instead of printing it again.
        Log(e.FailureText(u"PrintEnd"_s));
        return;
    }
    FFinishedIndex.reset();
    FCurrent.reset();
}

void TPrintQueue::OutputComplete(int Addr, int OutputID)
{
    if (!FRunning || !FCurrent || FCurrent->Addr != Addr || FCurrent->OutputID != OutputID) return;
    FRunning = false;
    if (++FCurrent->Next < FCurrent->Segments.size()) {
        SendSegment();
    } else {
        FFinishedIndex = FCurrent->PrintIndex;
        DeleteCurrent();
    }
    if (!FRunning) FTimer.start();
}

void TPrintQueue::OutputFailed(int Addr, const QString& Question)
{
    if (!FRunning || !FCurrent || FCurrent->Addr != Addr) return;
    FRunning = false;
    if (Prompt().Confirm(Question, mbRetryCancel) == idRetry) {
        Log(u"PrintIndex %1 retry from part %2"_s.arg(FCurrent->PrintIndex).arg(FCurrent->Next + 1));
    } else {
        Log(u"PrintIndex %1 cancelled"_s.arg(FCurrent->PrintIndex));
        FFinishedIndex = FCurrent->PrintIndex;
        DeleteCurrent();
    }
    FTimer.start();
}
