#pragma once
// One print queue table worked through by this terminal: its own rows (by client number),
// oldest first by (PrintDateTime, PrintIndex), one at a time. A row stays until its whole
// text has printed or the operator gives it up; a text with logo markers is sent in
// segments (text, then logo and the text after it …) and a retry resends from the segment
// that failed, so nothing printed is printed again unless the operator asks for it. The
// rows outlive the program: the next start goes on with them.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

class TDatabase;
class TExecuteBlock;
class TTransactionScope;

// A part of a text: the logo printed before it (BitmapNo 0: none) and the text itself.
struct TPrintSegment {
    int BitmapNo = 0;
    int Align = 0;
    QString Text;
};
// Splits a text at its logo markers (FS "p", picture, alignment): the text before the first
// marker, then per marker its logo and the text up to the next one.
std::vector<TPrintSegment> SplitAtLogoMarkers(const QString& Text);

class TPrintQueue : public QObject {
    Q_OBJECT
public:
    // The printer the queue sends to. PrintText returns 1 (sent; the output identifier in
    // SentID), 2 (not printed: the row goes) or 4 (retry at the next tick).
    struct TPrinter {
        std::function<int(const QString& Text, int Addr, int& SentID)> PrintText;
        std::function<void(int Addr, int BitmapNo, int Align)> PrintBitmap;
    };
    struct TTable {
        QString Name;          // "ReceiptQueue" or "Kitchen1Queue"
        bool HasAddress;       // rows carry the kitchen printer number
        int IntervalMs;        // poll interval
        QString LogName;       // how the log names the queue
    };

    TPrintQueue(TDatabase& Database, TTable Table, int ClientNo, TPrinter Printer, QObject* parent = nullptr);
    ~TPrintQueue() override;

    // Inserts a row of this client at At in a unit of work (joining an open one); once that
    // commits, the queue looks at its rows at once and then polls. EDatabaseError reaches the
    // caller.
    void Add(const QString& Text, int Addr, const QDateTime& At);
    // The same row as a write to go with others in one statement, and the queue's look at its
    // rows once unit commits: Add in two steps.
    TExecuteBlock RowWrite(const QString& Text, int Addr, const QDateTime& At) const;
    void LookAfter(TTransactionScope& unit);
    // Polls once more, an interval later, and on while rows of this client are waiting (after a
    // restart, or a pause).
    void Resume();
    void Stop() { FTimer.stop(); }
    // Stops polling and waits, processing events, up to Milliseconds for the text in the
    // printer to complete, so that the next start does not print it again.
    void Drain(int Milliseconds);

    // The printer reports the text with OutputID on printer Addr complete, or a failure
    // (Question is put to the operator when a text of this queue was in the printer).
    void OutputComplete(int Addr, int OutputID);
    void OutputFailed(int Addr, const QString& Question);

    bool ThreadRunning() const { return FRunning; }
    // Nothing of this client waits or prints.
    bool Idle() const { return !FRunning && !FTimer.isActive(); }
    // One poll step (the timer's work).
    void Tick();

private:
    struct TCurrent {
        qint64 PrintIndex = 0;
        int Addr = 0;
        std::vector<TPrintSegment> Segments;
        size_t Next = 0;       // the segment to send (or being printed)
        int OutputID = 0;
    };

    void SendSegment();
    // Deletes the finished row (a failure is logged and retried at the next tick).
    void DeleteCurrent();
    void Log(const QString& text) const;

    TDatabase& FDatabase;
    TTable FTable;
    int FClientNo;
    TPrinter FPrinter;
    QTimer FTimer;
    bool FRunning = false;
    bool FDraining = false;   // closing down: nothing new is sent
    bool FPollFailed = false; // the last poll could not read the table (logged once)
    std::optional<TCurrent> FCurrent;
    // The row done with (printed, or given up), until its delete has gone through: the next
    // tick deletes it rather than printing it again.
    std::optional<qint64> FFinishedIndex;
};
