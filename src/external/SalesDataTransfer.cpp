#include "external/SalesDataTransfer.h"

#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "members/MailMessage.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/MailTransport.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <minizip/zip.h>
#include <stdexcept>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

const QString Salt = u"ふきまつえ"_s;
constexpr qint64 BlockSize = 8192;

// Runs work on a thread of its own while this thread keeps serving its events (the minute
// tick, the terminal notices, the screen's repaints).
template <class Work>
void RunBeside(Work&& work)
{
    std::atomic<bool> done = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    });
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

QString ErrorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

// The addresses of spSendToAddress (a list), then spSendToAddress2 and 3.
QStringList Recipients()
{
    QStringList to = ParseAddressList(MailPreset.SendToAddress[1]);
    for (int n = 2; n <= 3; ++n)
        if (!MailPreset.SendToAddress[n].trimmed().isEmpty()) to << MailPreset.SendToAddress[n].trimmed();
    return to;
}

} // namespace

TSalesDataTransfer::TSalesDataTransfer(TDatabase& db, TSalesTransferServices services)
    : FDb(db), FServices(std::move(services))
{
}

void TSalesDataTransfer::Progress(const QString& text) const
{
    if (FServices.Progress) FServices.Progress(text);
}

QString TSalesDataTransfer::ZipFileName() const { return QDir(FServices.DataFolder).filePath(u"SendData.zip"_s); }

QString TSalesDataTransfer::TextLine1(const QDate& d, qint64 storeNo)
{
    return d.toString(u"yyyy/MM/dd"_s) + u' ' + QString::number(storeNo);
}

QString TSalesDataTransfer::CalcSendDataHash(const QString& line1, const QString& archive)
{
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error((archive + u": "_s + file.errorString()).toStdString());
    QCryptographicHash md5(QCryptographicHash::Md5);
    md5.addData(ToShiftJis(Salt + line1));
    while (!file.atEnd()) {
        const QByteArray block = file.read(BlockSize);
        if (block.isEmpty() && file.error() != QFileDevice::NoError)
            throw std::runtime_error((archive + u": "_s + file.errorString()).toStdString());
        md5.addData(block);
    }
    return QString::fromLatin1(md5.result().toHex());
}

void TSalesDataTransfer::ZipFile(const QString& fileName, const QString& archive)
{
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error((fileName + u": "_s + in.errorString()).toStdString());
    const QString part = archive + u".part"_s;
    QFile::remove(part);
    const QByteArray partName = QFile::encodeName(part);
    zipFile zip = zipOpen64(partName.constData(), APPEND_STATUS_CREATE);
    if (!zip) throw std::runtime_error((part + u": 書き込めません"_s).toStdString());
    const QDateTime at = QFileInfo(in).lastModified();
    zip_fileinfo info{};
    info.tmz_date.tm_sec = at.time().second();
    info.tmz_date.tm_min = at.time().minute();
    info.tmz_date.tm_hour = at.time().hour();
    info.tmz_date.tm_mday = at.date().day();
    info.tmz_date.tm_mon = at.date().month() - 1;
    info.tmz_date.tm_year = at.date().year();
    const QByteArray entry = QFileInfo(fileName).fileName().toLocal8Bit();
    bool ok = zipOpenNewFileInZip64(zip, entry.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, in.size() >= 0xFFFFFFFFLL) == ZIP_OK;
    while (ok && !in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        ok = !(block.isEmpty() && in.error() != QFileDevice::NoError)
          && zipWriteInFileInZip(zip, block.constData(), unsigned(block.size())) == ZIP_OK;
    }
    ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok || !(QFile::remove(archive) || !QFile::exists(archive)) || !QFile::rename(part, archive)) {
        QFile::remove(part);
        throw std::runtime_error((archive + u": 圧縮に失敗しました"_s).toStdString());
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
    TQuery q(scope.Transaction(), u"SELECT COUNT(*) FROM \"SendLog\" WHERE \"DataDate\" = :DATA_DATE"_s);
    q.Param(u"DATA_DATE"_s).SetDate(d);
    q.OpenFirst();
    const bool sent = q.Field(0).AsInteger() > 0;
    q.Close();
    scope.Commit();
    return sent;
}

bool TSalesDataTransfer::SendSalesData(const QDate& d)
{
    const QStringList to = Recipients();
    if (to.isEmpty()) {
        Prompt().Info(u"送信先のアドレスが設定されていません"_s);
        return false;
    }
    const auto fail = [this](const QString& text) {
        Prompt().Error(text);
        Progress({});
        return false;
    };

    // 1. The backup and its archive; an older archive never goes out in place of today's.
    Progress(u"売上データ抽出中"_s);
    const QString archive = ZipFileName();
    try {
        if (QFile::exists(archive) && !QFile::remove(archive))
            throw std::runtime_error((archive + u": 削除できません"_s).toStdString());
        QString backupFile, error;
        bool backedUp = false;
        RunBeside([&] { backedUp = FServices.Backup && FServices.Backup(backupFile, error); });
        if (!backedUp) throw std::runtime_error(error.toStdString());
        Progress(u"転送データ圧縮中"_s);
        RunBeside([&] { ZipFile(backupFile, archive); });
    } catch (const std::exception& e) {
        return fail(u"転送データ抽出中にトラブル発生\r"_s + ErrorText(e));
    }

    // 2. The message: line 1, the check line over it and the archive.
    const TMailAccount account = FServices.Account ? FServices.Account() : TMailAccount();
    const QString line1 = TextLine1(d, SystemPreset.StoreNo);
    QByteArray message;
    try {
        QString hash;
        for (int attempt = 1; hash.isEmpty(); ++attempt) {
            try {
                hash = CalcSendDataHash(line1, archive);
            } catch (const std::exception& e) {
                OperationLog().WriteLogFile(u"転送データハッシュチェックエラー：[%1]:"_s.arg(attempt) + ErrorText(e));
                if (attempt == 6) throw;
                QThread::msleep(500);
            }
        }
        QFile zip(archive);
        if (!zip.open(QIODevice::ReadOnly)) throw std::runtime_error(zip.errorString().toStdString());
        message = ComposeReportMail({account.From, to, TClock::Now(), u"===売上データ==="_s, line1 + u"\r\n"_s + hash,
                                     mcIso2022Jp, TMailAttachment{u"SendData.zip"_s, zip.readAll()},
                                     QUuid::createUuid().toByteArray(QUuid::Id128)});
    } catch (const std::exception& e) {
        return fail(u"転送メール作成中にトラブル発生\r"_s + ErrorText(e));
    }

    // 3. POP before SMTP, the connection and the sending, on a worker.
    enum { sPop, sConnect, sSend, sDone } stage = sPop;
    QString error;
    RunBeside([&] {
        try {
            if (account.Authentication == maPopBeforeSmtp) {
                QMetaObject::invokeMethod(qApp, [this] { Progress(u"ＰＯＰ認証中"_s); });
                PopBeforeSmtp(account.Pop3, FServices.PopWaitMs);
            }
            stage = sConnect;
            QMetaObject::invokeMethod(qApp, [this] { Progress(u"送信サーバーに接続中"_s); });
            TSmtpSession smtp(account.Smtp);
            smtp.Connect();
            stage = sSend;
            smtp.Send(account.From, to, message);
            stage = sDone;
        } catch (const std::exception& e) {
            error = ErrorText(e);
        }
    });
    QCoreApplication::sendPostedEvents(qApp);
    switch (stage) {
    case sPop: return fail(u"ＰＯＰ認証に失敗しました"_s);
    case sConnect: return fail(u"送信サーバーに接続できませんでした"_s);
    case sSend: return fail(u"メール送信中にトラブル発生\r"_s + error);
    case sDone: break;
    }
    OperationLog().WriteLogFile(u"売上データ送信完了"_s);

    // 4. The record: the time of the last transfer and the date's history row, in one unit.
    const QDateTime now = TClock::Now();
    try {
        TTransactionScope scope(FDb);
        if (FServices.SaveLastSendTime) FServices.SaveLastSendTime(now);
        TQuery q(scope.Transaction(), u"UPDATE OR INSERT INTO \"SendLog\" (\"DataDate\", \"SendTime\") "
                                      "VALUES (:DATA_DATE, :SEND_TIME) MATCHING (\"DataDate\")"_s);
        q.Param(u"DATA_DATE"_s).SetDate(d);
        q.Param(u"SEND_TIME"_s).SetDateTime(now);
        q.Execute();
        scope.Commit();
        MailPreset.LastSendTime = now;
        if (FServices.AfterRecord) FServices.AfterRecord();
    } catch (const std::exception& e) {
        Prompt().Error(u"送信記録更新中にトラブル発生\r"_s + ErrorText(e));
    }
    Progress(u"転送終了"_s);
    return true;
}
