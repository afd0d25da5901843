#pragma once
// The sales data transfer: the whole database of the store, as a backup packed into
// "SendData.zip", mailed with the subject "===売上データ===" to the transfer addresses; the text
// carries the business date with the store number and an MD5 check over both and the archive.
// The backup and the mail run on a worker while the screens and the minute work go on; each
// failure is told with the system's text and stops the transfer, and the date is recorded as
// sent ("SendLog", spLastSendTime) only once the mail went out.
//
//     TSalesDataTransfer transfer(db, services);
//     if (transfer.SendSalesData(day)) ...

#include "members/MailAccount.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

class TDatabase;

struct TSalesTransferServices {
    QString DataFolder;                                             // where "SendData.zip" is written
    std::function<bool(QString& backupFile, QString& error)> Backup;   // the transfer backup; runs on a worker
    std::function<TMailAccount()> Account;
    std::function<void(const QDateTime& at)> SaveLastSendTime;        // spLastSendTime, in the open unit
    std::function<void()> AfterRecord;                                // the other terminals reload the settings
    std::function<void(const QString& text)> Progress;
    int PopWaitMs = 2000;
};

struct TSendLogRow {
    QDate DataDate;
    QDateTime SendTime;
};

class TSalesDataTransfer {
public:
    TSalesDataTransfer(TDatabase& db, TSalesTransferServices services);

    // The transfer of business date d; true when the mail went out.
    bool SendSalesData(const QDate& d);
    // The history, newest date first.
    std::vector<TSendLogRow> SendLog();
    bool AlreadySent(const QDate& d);

    // "2024/05/01 12": line 1 of the text.
    static QString TextLine1(const QDate& d, qint64 storeNo);
    // MD5 in lowercase hex over the Shift-JIS bytes of the salt and line 1, then the archive's
    // bytes in blocks. Throws std::runtime_error when the archive cannot be read.
    static QString CalcSendDataHash(const QString& line1, const QString& archive);
    // Writes archive with the single deflated entry named after the file, beside it first and
    // renamed when whole. Throws std::runtime_error; nothing is left at archive on failure.
    static void ZipFile(const QString& file, const QString& archive);

private:
    void Progress(const QString& text) const;
    QString ZipFileName() const;

    TDatabase& FDb;
    TSalesTransferServices FServices;
};
