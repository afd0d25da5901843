#pragma once
// The receipt print queue of this terminal with the receipt journal, the formal-receipt
// reissue log and the text functions every receipt-printer printout is built with. Texts
// are queued in the database ("ReceiptQueue", one row per printout and terminal) and sent
// to the receipt printer one at a time; see TPrintQueue.

#include "devices/ReceiptText.h"
#include "platform/Currency.h"
#include "platform/db/ExecuteBlock.h"

#include <QDateTime>
#include <QObject>
#include <memory>

class TDatabase;
class TPrintQueue;
class TDeviceHost;

// Who this terminal is to the print queues.
struct TPrintTerminal {
    int ClientNo = 0;
    // A counter terminal (normal, front sale or lounge, not pantry) queues printouts; other
    // terminals print nothing.
    bool MayQueue = true;
};

class TReceiptModule : public QObject {
    Q_OBJECT
public:
    // Takes the line width from the device host once, and goes on with the rows an earlier
    // run left.
    TReceiptModule(TDatabase& Database, TDeviceHost& Devices, TPrintTerminal Terminal, QObject* parent = nullptr);
    ~TReceiptModule() override;

    // Queues a text; Flag also keeps it in the journal (not the bare drawer kick). Failures
    // are shown; the caller goes on.
    void PrintReceipt(const QString& PrintData, bool Flag);
    // The journal texts of StartDt..EndDt that carry one of the journal titles, as the text
    // the journal report reads line by line (CR LF lines, each text closed by a line of "="):
    // only those of tables with co-serving casts when AibanFlag, the account slips too when
    // KaikeiFlag. Handed over in memory, so two terminals never share a file.
    QString PrintReceiptJournal(const QDateTime& StartDt, const QDateTime& EndDt, bool AibanFlag, bool KaikeiFlag);
    // Adds to block the deletion of the journal rows before DateTime.
    static void DeleteReceiptJournal(TExecuteBlock& block, const QDateTime& DateTime);
    // A ReceiptReissueLog row; its SerialNo. Throws std::runtime_error "領収証発行記録:" + the error.
    qint64 AddReceiptReisuueLog(qint64 ReceiptNo, const QDateTime& DateTime, Currency TotalAmount,
                                Currency ReceiptAmount, int Tanto);
    // The clear-print-queue key: every terminal's receipt rows go. Errors reach the caller.
    void ClearReceiptQueue();

    // This terminal queues printouts (a counter terminal); elsewhere PrintReceipt does nothing.
    bool Queues() const { return FTerminal.MayQueue; }
    int CharCount() const { return FText.CharCount(); }
    const TReceiptText& Text() const { return FText; }
    QString ReceiptHeaderString(const QString& Title, bool CheckNoPrintCheckOutTimeFlag) const
    {
        return FText.ReceiptHeaderString(Title, CheckNoPrintCheckOutTimeFlag);
    }
    QString ReceiptSeparator() const { return FText.ReceiptSeparator(); }
    static QString ReceiptSeparator42() { return TReceiptText::ReceiptSeparator42(); }
    static QString TantoStamp() { return TReceiptText::TantoStamp(); }
    QString Centering(const QString& Text) const { return FText.Centering(Text); }

    TPrintQueue& Queue() { return *FQueue; }

private:
    TDatabase& FDatabase;
    TPrintTerminal FTerminal;
    TReceiptText FText;
    std::unique_ptr<TPrintQueue> FQueue;
};

// The kitchen print queue ("Kitchen1Queue") for the five kitchen printers of this terminal.
class TKitchenModule : public QObject {
    Q_OBJECT
public:
    // Terminal.MayQueue must already include the terminal's kitchen-printer option.
    TKitchenModule(TDatabase& Database, TDeviceHost& Devices, TPrintTerminal Terminal, QObject* parent = nullptr);
    ~TKitchenModule() override;

    // Queues a text for kitchen printer Addr (1 to 5); never journaled.
    void PrintReceipt(const QString& PrintData, int Addr);

    TPrintQueue& Queue() { return *FQueue; }

private:
    TPrintTerminal FTerminal;
    std::unique_ptr<TPrintQueue> FQueue;
};
