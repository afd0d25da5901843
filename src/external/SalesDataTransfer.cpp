/*
 * Backs up the database, packs the backup into a zip, mails it with a check line and records the
 * date as sent. SendSalesData and SendPending both go through Start, which copies the settings
 * into a TTransferInput and queues Transfer on the worker. Its TOutcome comes back through Deliver
 * to Finish, which logs, prompts, calls Record on success and settles the pending row.
 * SendSalesData waits for that end in a local event loop, while SendPending just queues. FRunning,
 * FOnTheirWay and FEnding are used in the caller's functions and the delivered callbacks, not
 * inside Transfer.
 */
#include "external/SalesDataTransfer.h"

#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "external/ReportMailSender.h"
#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/JapaneseText.h"
#include "platform/MailTransport.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"
#include "platform/mail/MailMessage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <minizip/zip.h>

using namespace Qt::StringLiterals;

// Stage names the step that failed; its default Sent makes an empty outcome mean success, which is
// what Transfer returns at its end.
struct TSalesDataTransfer::TOutcome {
    enum TStage { Sent, Extract, Compose, Pop, Connect, Send } Stage = Sent;
    QString Reason;          // in the system's words
    QString Cause;           // for the log
    bool Refused = false;    // the server refused the mail for good
};

namespace {

using TOutcome = TSalesDataTransfer::TOutcome;

const QString Salt = u"ふきまつえ"_s;
// A 20000-byte archive is read as 8192, 8192 and 3616 bytes. The size affects memory use, not the
// digest.
constexpr qint64 BlockSize = 8192;

[[noreturn]] void FileFailure(const QString& words, const QString& file, int error)
{
    throw ESalesDataFileError(words + u"（"_s + FileErrorReason(error) + u"）"_s, file + u": "_s + FileErrorCause(error));
}

// The addresses of spSendToAddress (a list), then spSendToAddress2 and 3.
QStringList Recipients()
{
    QStringList to = ParseAddressList(MailPreset.SendToAddress[1]);
    for (int n = 2; n <= 3; ++n)
        if (!MailPreset.SendToAddress[n].trimmed().isEmpty()) to << MailPreset.SendToAddress[n].trimmed();
    return to;
}

// What the worker needs, copied on the caller's thread.
struct TTransferInput {
    QString Line1;
    QStringList To;
    TMailAccount Account;
    QString Archive;
    std::function<bool(QString& backupFile, QString& error)> Backup;
    int PopWaitMs = 2000;
};

// Where the worker's progress and log lines go (delivered to the caller's thread).
struct TTransferOutput {
    std::function<void(const QString& text)> Progress, Log;
};

TOutcome Failure(TOutcome::TStage stage, const std::exception& e)
{
    // In a file error what() already holds the staff's words and Cause() the technical part;
    // otherwise what() is the technical part and the words come from MailFailureText. A file error
    // does not count as a refusal, so a kept transfer stays pending after it.
    if (const auto* file = dynamic_cast<const ESalesDataFileError*>(&e))
        return {stage, QString::fromStdString(e.what()), file->Cause(), false};
    return {stage, MailFailureText(e), QString::fromUtf8(e.what()), MailRefusedForGood(e)};
}

// The transfer's steps, on the worker.
TOutcome Transfer(TTransferInput in, const TTransferOutput& out, TTransferJob& job)
{
    // 1. The backup and its archive; an older archive never goes out in place of today's.
    QString backupFile;
    try {
        // Cleared first so that a value left by an earlier call is not reported as this failure's
        // reason.
        errno = 0;
        if (QFile::exists(in.Archive) && !QFile::remove(in.Archive))
            FileFailure(u"前回の転送データを削除できませんでした"_s, in.Archive, errno);
        QString error;
        if (!in.Backup || !in.Backup(backupFile, error))
            return {TOutcome::Extract, u"データベースのバックアップを作れませんでした"_s, error, false};
        if (job.Cancelled()) return {TOutcome::Extract, u"転送を中止しました"_s, u"cancelled"_s, false};
        out.Progress(u"転送データ圧縮中"_s);
        TSalesDataTransfer::ZipFile(backupFile, in.Archive);
    } catch (const std::exception& e) {
        return Failure(TOutcome::Extract, e);
    }

    // 2. The message: line 1, the check line over it and the archive.
    QByteArray message;
    try {
        QString hash;
        // Up to six tries, 500 ms apart, so a briefly unreadable file costs about 2.5 seconds of
        // waiting at most. The sixth failure, or a Wait that returns false, rethrows to the outer
        // catch and ends as Compose.
        for (int attempt = 1; hash.isEmpty(); ++attempt) {
            try {
                hash = TSalesDataTransfer::CalcSendDataHash(in.Line1, in.Archive);
            } catch (const ESalesDataFileError& e) {
                out.Log(u"転送データハッシュチェックエラー：[%1]:"_s.arg(attempt) + QString::fromStdString(e.what())
                        + u" "_s + e.Cause());
                if (attempt == 6 || !job.Wait(500)) throw;
            }
        }
        QFile zip(in.Archive);
        errno = 0;
        if (!zip.open(QIODevice::ReadOnly)) FileFailure(u"転送データを読めませんでした"_s, in.Archive, errno);
        message = ComposeReportMail({in.Account.From, in.To, TClock::Now(), u"===売上データ==="_s,
                                     in.Line1 + u"\r\n"_s + hash, mcIso2022Jp,
                                     TMailAttachment{u"SendData.zip"_s, zip.readAll()},
                                     QUuid::createUuid().toByteArray(QUuid::Id128)});
    } catch (const std::exception& e) {
        return Failure(TOutcome::Compose, e);
    }

    // 3. POP before SMTP, the connection and the sending.
    if (in.Account.Authentication == maPopBeforeSmtp) {
        out.Progress(u"ＰＯＰ認証中"_s);
        try {
            PopBeforeSmtp(in.Account.Pop3, in.PopWaitMs, job.CancelFlag());
        } catch (const std::exception& e) {
            return Failure(TOutcome::Pop, e);
        }
    }
    out.Progress(u"送信サーバーに接続中"_s);
    try {
        TSmtpSession smtp(in.Account.Smtp, job.CancelFlag());
        // The inner try tells a failed connection from a failed sending, since FailureText words
        // the two stages differently.
        try {
            smtp.Connect();
        } catch (const std::exception& e) {
            return Failure(TOutcome::Connect, e);
        }
        smtp.Send(in.Account.From, in.To, message);
    } catch (const std::exception& e) {
        return Failure(TOutcome::Send, e);
    }
    return {};
}

// The staff's message of a failed transfer (its first line the system's fixed text).
QString FailureText(const TOutcome& o)
{
    // Pop and Connect give their fixed text without the reason; Finish adds the reason to the log
    // line for these two.
    switch (o.Stage) {
    case TOutcome::Extract: return u"転送データ抽出中にトラブル発生\r"_s + o.Reason;
    case TOutcome::Compose: return u"転送メール作成中にトラブル発生\r"_s + o.Reason;
    case TOutcome::Pop: return u"ＰＯＰ認証に失敗しました"_s;
    case TOutcome::Connect: return u"送信サーバーに接続できませんでした"_s;
    case TOutcome::Send: return u"メール送信中にトラブル発生\r"_s + o.Reason;
    case TOutcome::Sent: break;
    }
    return {};
}

} // namespace

TSalesDataTransfer::TSalesDataTransfer(TDatabase& db, TSalesTransferServices services)
    : FDb(db), FServices(std::move(services))
{
}

TSalesDataTransfer::~TSalesDataTransfer() { Stop(); }

void TSalesDataTransfer::Stop()
{
    FEnding = true;
    FWorker.Stop();
}

void TSalesDataTransfer::Progress(const QString& text) const
{
    if (FServices.Progress) FServices.Progress(text);
}

QString TSalesDataTransfer::TextLine1(const QDate& d, qint64 storeNo)
{
    return d.toString(u"yyyy/MM/dd"_s) + u' ' + QString::number(storeNo);
}

QString TSalesDataTransfer::CalcSendDataHash(const QString& line1, const QString& archive)
{
    QFile file(archive);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) FileFailure(u"転送データを読めませんでした"_s, archive, errno);
    QCryptographicHash md5(QCryptographicHash::Md5);
    md5.addData(ToShiftJis(Salt + line1));
    while (!file.atEnd()) {
        errno = 0;
        const QByteArray block = file.read(BlockSize);
        // An empty block alone may just be the end of the file. With an error set it is a failed
        // read, which must not pass as a shorter archive with a digest of its own.
        if (block.isEmpty() && file.error() != QFileDevice::NoError)
            FileFailure(u"転送データを読めませんでした"_s, archive, errno);
        md5.addData(block);
    }
    return QString::fromLatin1(md5.result().toHex());
}

void TSalesDataTransfer::ZipFile(const QString& fileName, const QString& archive)
{
    QFile in(fileName);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly)) FileFailure(u"バックアップファイルを読めませんでした"_s, fileName, errno);
    const QString part = archive + u".part"_s;
    QFile::remove(part);
    const QByteArray partName = QFile::encodeName(part);
    errno = 0;
    zipFile zip = zipOpen64(partName.constData(), APPEND_STATUS_CREATE);
    if (!zip) FileFailure(u"転送データを書き込めませんでした"_s, part, errno);
    const QDateTime at = QFileInfo(in).lastModified();
    zip_fileinfo info{};
    info.tmz_date.tm_sec = at.time().second();
    info.tmz_date.tm_min = at.time().minute();
    info.tmz_date.tm_hour = at.time().hour();
    info.tmz_date.tm_mday = at.date().day();
    // The zip date counts months from 0, so May is stored as 4.
    info.tmz_date.tm_mon = at.date().month() - 1;
    info.tmz_date.tm_year = at.date().year();
    const QByteArray entry = QFileInfo(fileName).fileName().toLocal8Bit();
    errno = 0;
    // The last argument turns on Zip64 for inputs of 4294967295 bytes or more, whose size does not
    // fit the format's 32-bit fields.
    bool ok = zipOpenNewFileInZip64(zip, entry.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, in.size() >= 0xFFFFFFFFLL) == ZIP_OK;
    while (ok && !in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        ok = !(block.isEmpty() && in.error() != QFileDevice::NoError)
          && zipWriteInFileInZip(zip, block.constData(), unsigned(block.size())) == ZIP_OK;
    }
    // The close calls stand left of && so that they run even after a failed write; in the other
    // order the zip handle would stay open.
    ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    const int error = errno;
    // QFile::rename does not overwrite, so an existing archive has to go first; a missing one
    // passes the test too. After a failed write neither step runs, and the errno saved above is
    // reported.
    if (!ok || !(QFile::remove(archive) || !QFile::exists(archive)) || !QFile::rename(part, archive)) {
        const int renameError = ok ? errno : error;
        QFile::remove(part);
        FileFailure(u"転送データを書き込めませんでした"_s, archive, renameError);
    }
}

std::vector<TSendLogRow> TSalesDataTransfer::SendLog()
{
    std::vector<TSendLogRow> rows;
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT \"DataDate\", \"SendTime\" FROM \"SendLog\" ORDER BY \"DataDate\" DESC"_s);
    q.Open();
    while (q.Next()) rows.push_back({q.Field(0).AsDate(), q.Field(1).AsDateTime()});
    q.Close();
    scope.Commit();
    return rows;
}

bool TSalesDataTransfer::AlreadySent(const QDate& d)
{
    TTransactionScope scope(FDb, {.ReadOnly = true});
    // COUNT(*) gives one row even for a date without history, so field 0 can be read without
    // testing for a row.
    TQuery q(scope.Transaction(), u"SELECT COUNT(*) FROM \"SendLog\" WHERE \"DataDate\" = :DATA_DATE"_s);
    q.Param(u"DATA_DATE"_s).SetDate(d);
    q.OpenFirst();
    const bool sent = q.Field(0).AsInteger() > 0;
    q.Close();
    scope.Commit();
    return sent;
}

bool TSalesDataTransfer::SendSalesData(const QDate& d, bool keep)
{
    if (FEnding) return false;
    if (Recipients().isEmpty()) {
        Prompt().Info(u"送信先のアドレスが設定されていません"_s);
        return false;
    }
    // A waiting row for the same date is used again, so repeated tries for one day do not pile up
    // rows; one whose transfer is still under way is passed over and a new row added. On a
    // database error key stays 0 and the transfer goes out without being kept.
    qint64 key = 0;
    if (keep && FServices.Pending) {
        try {
            for (const TPendingMail& row : FServices.Pending->Mails(pmSalesData))
                if (row.DataDate == d && !FOnTheirWay.contains(row.Key)) key = row.Key;
            if (!key) key = FServices.Pending->AddMail({0, pmSalesData, {}, {}, {}, {}, d});
        } catch (const EDatabaseError& e) {
            OperationLog().WriteLogFile(u"売上データ送信 未送信の記録に失敗 "_s + e.Message());
        }
    }
    QEventLoop loop;
    bool sent = false, ended = false;
    if (!Start(d, key, [&](bool ok) {
            sent = ok;
            ended = true;
            loop.quit();
        }))
        return false;
    // The callback holds this function's locals by reference, so the function must not return
    // before it has run. Had it run before this point, quit() would have found no running loop and
    // exec() would wait for good; ended prevents that.
    if (!ended) loop.exec();
    return sent;
}

void TSalesDataTransfer::SendPending(const std::vector<TPendingMail>& pending)
{
    // Start's result is ignored: when it returns false the row is neither marked nor removed and
    // remains for a later call.
    for (const TPendingMail& row : pending)
        if (row.Kind == pmSalesData && !FOnTheirWay.contains(row.Key)) Start(row.DataDate, row.Key, {});
}

bool TSalesDataTransfer::Start(const QDate& d, qint64 pendingKey, std::function<void(bool sent)> done)
{
    // Checked here as well because SendPending arrives without SendSalesData's test; here the lack
    // is logged, not prompted.
    const QStringList to = Recipients();
    if (to.isEmpty()) {
        // A kept transfer stays kept: the addresses may come back.
        OperationLog().WriteLogFile(u"売上データ送信 送信先のアドレスが設定されていません"_s);
        return false;
    }
    TTransferInput in{TextLine1(d, SystemPreset.StoreNo), to, FServices.Account ? FServices.Account() : TMailAccount(),
                      QDir(FServices.DataFolder).filePath(u"SendData.zip"_s), FServices.Backup, FServices.PopWaitMs};
    // Counted and marked before queueing, so that Running() and the duplicate tests hold from now
    // on. The delivered callback undoes both before it calls Finish; a key of 0 is not stored, and
    // erasing it does nothing.
    ++FRunning;
    if (pendingKey) FOnTheirWay.insert(pendingKey);
    Progress(u"売上データ抽出中"_s);
    FWorker.Queue([this, in = std::move(in), d, pendingKey, done = std::move(done)](TTransferJob& job) {
        const TTransferOutput out{
            [&job, this](const QString& text) { job.Deliver([this, text] { Progress(text); }); },
            [&job](const QString& line) { job.Deliver([line] { OperationLog().WriteLogFile(line); }); }};
        const TOutcome outcome = Transfer(in, out, job);
        job.Deliver([this, d, pendingKey, outcome, done] {
            --FRunning;
            FOnTheirWay.erase(pendingKey);
            Finish(d, pendingKey, outcome);
            if (done) done(outcome.Stage == TOutcome::Sent);
        });
    });
    return true;
}

void TSalesDataTransfer::Finish(const QDate& d, qint64 pendingKey, const TOutcome& outcome)
{
    const bool sent = outcome.Stage == TOutcome::Sent;
    if (!sent) {
        const QString text = FailureText(outcome);
        const bool fixedText = outcome.Stage == TOutcome::Pop || outcome.Stage == TOutcome::Connect;
        OperationLog().WriteLogFile(u"売上データ送信失敗 "_s + d.toString(u"yyyy/MM/dd"_s) + u" "_s
                                    + QString(text).replace(u'\r', u' ') + (fixedText ? u" "_s + outcome.Reason : QString())
                                    + u"（"_s + outcome.Cause + u"）"_s);
        Progress({});
        // A mail refused for good would be refused again, so it is not kept: with key 7 and
        // Refused set, the early return is skipped and row 7 is removed below. With key 7 and a
        // failed connection the row stays and the prompt announces the next try.
        const bool kept = pendingKey && !outcome.Refused;
        if (!FEnding) Prompt().Error(text + (kept ? u"\r次回の起動時に送信し直します"_s : QString()));
        if (!pendingKey || kept) return;
    } else {
        OperationLog().WriteLogFile(u"売上データ送信完了"_s);
        // Record handles its own exceptions, so the pending row is removed even when the date
        // could not be recorded: the server already has the mail.
        Record(d);
    }
    if (pendingKey && FServices.Pending) {
        try {
            FServices.Pending->RemoveMail(pendingKey);
        } catch (const EDatabaseError& e) {
            OperationLog().WriteLogFile(u"売上データ送信 未送信の記録の削除に失敗 "_s + e.Message());
        }
    }
    if (sent) Progress(u"転送終了"_s);
}

// The time of the last transfer and the date's history row, in one unit.
void TSalesDataTransfer::Record(const QDate& d)
{
    const QDateTime now = TClock::Now();
    try {
        // SaveLastSendTime runs while this scope is open. An exception from it or from the SendLog
        // write skips the Commit and also leaves MailPreset.LastSendTime unchanged.
        TTransactionScope scope(FDb);
        if (FServices.SaveLastSendTime) FServices.SaveLastSendTime(now);
        // MATCHING keeps one row per date: a second transfer of the same day overwrites SendTime
        // instead of adding a row.
        TQuery q(scope.Transaction(), u"UPDATE OR INSERT INTO \"SendLog\" (\"DataDate\", \"SendTime\") "
                                      "VALUES (:DATA_DATE, :SEND_TIME) MATCHING (\"DataDate\")"_s);
        q.Param(u"DATA_DATE"_s).SetDate(d);
        q.Param(u"SEND_TIME"_s).SetDateTime(now);
        q.Execute();
        scope.Commit();
        MailPreset.LastSendTime = now;
        if (FServices.AfterRecord) FServices.AfterRecord();
    } catch (const std::exception& e) {
        const QString text = u"送信記録更新中にトラブル発生\r"_s + QString::fromUtf8(e.what());
        if (FEnding) OperationLog().WriteLogFile(text);
        else Prompt().Error(text);
    }
}
