#pragma once
// HTTP(S) and FTP transfers over libcurl with the program's rules: no proxy, a bounded
// connect and total time, HTTPS with the server's certificate verified and TLS 1.2 or newer,
// an HTTP answer other than 2xx a failure. Blocking: callers run them on a worker.
//
//     const THttpAnswer a = HttpPostForm(url, body, {});
//     if (!a.Ok) log(a.Error);

#include <QByteArray>
#include <QString>

struct TTransferLimits {
    long ConnectSeconds = 15;
    long TotalSeconds = 60;
    QString CaFile;   // trusted certificates for HTTPS in place of the system's; empty for those
};

struct THttpAnswer {
    bool Ok = false;
    long Status = 0;
    QByteArray Body;
    QString Error;    // curl's words or the status line of a failed answer
};

// Posts the body as it is (already form-encoded) with the web reporting service's Accept and
// User-Agent headers.
THttpAnswer HttpPostForm(const QString& url, const QByteArray& body, const TTransferLimits& limits);

enum class TFtpMode { Active, Passive };

struct TDownloadResult {
    bool Ok = false;
    QString Error;
};

// Fetches url (ftp://, ftps:// or https://) into file: written to a temporary file beside it
// and renamed over it only when the transfer is complete (curl's success and, where the
// server announced one, that size); an HTTP answer other than 2xx or an HTML page is refused.
TDownloadResult DownloadFile(const QString& url, const QString& user, const QString& password, TFtpMode mode,
                             const QString& file, const TTransferLimits& limits);
