#pragma once
// HTTP(S) and FTP transfers over libcurl with the program's rules: no proxy, a bounded
// connect and total time, HTTPS with the server's certificate verified (VerifyServers,
// platform/CurlTransfer.h) and TLS 1.2 or newer, an HTTP answer other than 2xx a failure, an
// answer read only up to a size no real answer reaches. Blocking: callers run them on a worker
// (TTransferWorker), whose cancel ends them; a connection that broke off is shut, never waited
// on. A failure comes in the system's words (Error) with its technical cause (Cause) for the log.
//
//     const THttpAnswer a = HttpPostForm(url, body, {.Cancel = job.CancelFlag()});
//     if (!a.Ok) log(a.Error + a.Cause);

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>

struct TTransferLimits {
    long ConnectSeconds = 15;
    long TotalSeconds = 60;
    // Slower than LowSpeedBytes a second for LowSpeedSeconds ends the transfer (0: no floor).
    long LowSpeedBytes = 0, LowSpeedSeconds = 0;
    qsizetype MaxAnswerBytes = 1 << 20;   // of an HTTP answer kept in memory
    const std::atomic<bool>* Cancel = nullptr;   // the worker's request to end
};

struct THttpAnswer {
    bool Ok = false;   // the server took the request: it answered 2xx
    long Status = 0;   // 0: no answer came
    QByteArray Body;   // at most MaxAnswerBytes
    bool Cut = false;  // the answer went on beyond that, or broke off: the rest was not read
    QString Error;     // "サーバーに接続できませんでした", "サーバーがエラーを返しました（500）", …
    QString Cause;     // curl's words or the status line of a failed answer
    // The server could not take the request now (no answer, or 408, 429, 502, 503, 504): the
    // same request may go again later. Any other failure is the server's answer to it.
    bool TryLater() const
    {
        return !Ok && (Status == 0 || Status == 408 || Status == 429 || Status == 502 || Status == 503 || Status == 504);
    }
};

// Posts the body as it is (already form-encoded) with the web reporting service's Accept and
// User-Agent headers.
THttpAnswer HttpPostForm(const QString& url, const QByteArray& body, const TTransferLimits& limits);

enum class TFtpMode { Active, Passive };

struct TDownloadResult {
    bool Ok = false;
    bool Refused = false;   // the server sent a file that could not be used (cut short, unproved, refused by the check)
    QString Error;          // in the system's words
    QString Cause;          // for the log
};

// Fetches url into file over TLS with the server verified only: https://, ftps://, or ftp://
// with AUTH TLS required on the control and the data connection; any other address is refused
// before anything is asked of a server. The file is kept only when it is proved whole: the
// server announced its size and exactly that many bytes arrived, their SHA-256 is the one
// published beside it (url + ".sha256", as sha256sum writes it, fetched first: without it the
// file is not fetched), and check (given the file's first bytes) finds nothing against it. It is
// written under a temporary name beside file and renamed over it only then, so a file already in
// place is never replaced by a broken one.
TDownloadResult DownloadFile(const QString& url, const QString& user, const QString& password, TFtpMode mode,
                             const QString& file, const TTransferLimits& limits,
                             const std::function<QString(const QByteArray& head)>& check = {});
