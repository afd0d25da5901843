#pragma once
// The sales data transfer: the whole database of the store, as a backup packed into
// "SendData.zip", mailed with the subject "===売上データ===" to the transfer addresses; the text
// carries the business date with the store number and an MD5 check over both and the archive.
// The backup, the archive and the mail run on the transfer's worker while the screens and the
// minute work go on; the progress and the end come back to the caller's thread. Each failure
// stops the transfer and is told with the system's text (the technical cause goes to the log),
// and the date is recorded as sent ("SendLog", spLastSendTime) only once the server took the
// mail. The closing's transfer is kept among the pending sends until then: a failure, or a
// program ended before the server answered, sends it again at the next start.
//
//     TSalesDataTransfer transfer(db, services);
//     if (transfer.SendSalesData(day)) ...       // waits, with the screens going on
//     transfer.SendPending(pending.Mails());     // at start: what the closing could not send

#include "app/MailAccount.h"
#include "external/PendingSends.h"
#include "platform/TransferWorker.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <set>
#include <stdexcept>
#include <vector>

class TDatabase;

struct TSalesTransferServices {
    QString DataFolder;                                             // where "SendData.zip" is written
    std::function<bool(QString& backupFile, QString& error)> Backup;   // the transfer backup; runs on the worker
    std::function<TMailAccount()> Account;
    std::function<void(const QDateTime& at)> SaveLastSendTime;        // spLastSendTime, in the open unit
    std::function<void()> AfterRecord;                                // the other terminals reload the settings
    std::function<void(const QString& text)> Progress;
    TPendingSends* Pending = nullptr;                                 // where the closing's transfer is kept
    int PopWaitMs = 2000;
};

// A file step of the transfer that failed: what() in the system's words ("SendData.zip を書き込め
// ませんでした（ディスクの空きがありません）"), Cause() the file and the system's error for the log.
class ESalesDataFileError : public std::runtime_error {
public:
    ESalesDataFileError(const QString& text, QString cause) : std::runtime_error(text.toStdString()), FCause(std::move(cause)) {}
    QString Cause() const { return FCause; }

private:
    QString FCause;
};

struct TSendLogRow {
    QDate DataDate;
    QDateTime SendTime;
};

class TSalesDataTransfer {
public:
    TSalesDataTransfer(TDatabase& db, TSalesTransferServices services);
    ~TSalesDataTransfer();

    // The transfer of business date d; true when the server took the mail. Returns at its end
    // while the screens go on. keep (the closing): kept pending until the server took it.
    bool SendSalesData(const QDate& d, bool keep = false);
    // The transfers kept from before among pending (as the start read them with the other kept
    // mails, TPendingSends::Mails()), one after another without waiting; a failure is told.
    void SendPending(const std::vector<TPendingMail>& pending);
    bool Running() const { return FRunning > 0; }
    // The end begins: nothing is told any more, the worker's end runs.
    void Stop();
    // The history, newest date first.
    std::vector<TSendLogRow> SendLog();
    bool AlreadySent(const QDate& d);

    // "2024/05/01 12": line 1 of the text.
    static QString TextLine1(const QDate& d, qint64 storeNo);
    // MD5 in lowercase hex over the Shift-JIS bytes of the salt and line 1, then the archive's
    // bytes in blocks. Throws ESalesDataFileError when the archive cannot be read.
    static QString CalcSendDataHash(const QString& line1, const QString& archive);
    // Writes archive with the single deflated entry named after the file, beside it first and
    // renamed when whole. Throws ESalesDataFileError; nothing is left at archive on failure.
    static void ZipFile(const QString& file, const QString& archive);

    // What became of one transfer on the worker.
    struct TOutcome;

private:
    // Starts the transfer of d on the worker; done hears its end (true: the server took it).
    bool Start(const QDate& d, qint64 pendingKey, std::function<void(bool sent)> done);
    void Finish(const QDate& d, qint64 pendingKey, const TOutcome& outcome);
    void Record(const QDate& d);
    void Progress(const QString& text) const;

    TDatabase& FDb;
    TSalesTransferServices FServices;
    int FRunning = 0;
    bool FEnding = false;
    std::set<qint64> FOnTheirWay;   // pending transfers on the worker now
    TTransferWorker FWorker;
};
