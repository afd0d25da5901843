#include "external/HttpTransfer.h"

#include <QFile>
#include <QSaveFile>
#include <curl/curl.h>
#include <memory>

namespace {

const char* const Accept = "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
const char* const UserAgent = "Mozilla/3.0 (compatible; Indy Library)";

struct TCurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct TSListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using TCurlPtr = std::unique_ptr<CURL, TCurlDeleter>;
using TSListPtr = std::unique_ptr<curl_slist, TSListDeleter>;

size_t Collect(char* data, size_t size, size_t count, void* target)
{
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// The last status line of the answer ("HTTP/1.1 500 Internal Server Error").
size_t StatusLine(char* data, size_t size, size_t count, void* target)
{
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/")) *static_cast<QByteArray*>(target) = line;
    return size * count;
}

size_t WriteFile(char* data, size_t size, size_t count, void* target)
{
    auto* file = static_cast<QSaveFile*>(target);
    return file->write(data, qint64(size * count)) == qint64(size * count) ? size * count : 0;
}

TCurlPtr Easy(const QByteArray& url, const TTransferLimits& limits, char* errors)
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(initialised);
    TCurlPtr curl(curl_easy_init());
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.ConnectSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, limits.TotalSeconds);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https,ftp,ftps");
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!limits.CaFile.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, QFile::encodeName(limits.CaFile).constData());
    return curl;
}

QString CurlError(CURLcode code, const char* errors)
{
    return QString::fromUtf8(errors[0] ? errors : curl_easy_strerror(code));
}

} // namespace

THttpAnswer HttpPostForm(const QString& url, const QByteArray& body, const TTransferLimits& limits)
{
    THttpAnswer answer;
    char errors[CURL_ERROR_SIZE] = {};
    const QByteArray target = url.toUtf8();
    TCurlPtr curl = Easy(target, limits, errors);
    CURL* c = curl.get();
    TSListPtr headers(curl_slist_append(nullptr, Accept));
    curl_slist_append(headers.get(), "Content-Type: application/x-www-form-urlencoded");
    curl_slist_append(headers.get(), "Expect:");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_USERAGENT, UserAgent);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(body.size()));
    QByteArray status;
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer.Body);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, StatusLine);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &status);
    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.Status);
    if (code != CURLE_OK)
        answer.Error = CurlError(code, errors);
    else if (answer.Status < 200 || answer.Status > 299)
        answer.Error = QString::fromLatin1(status);
    else
        answer.Ok = true;
    return answer;
}

TDownloadResult DownloadFile(const QString& url, const QString& user, const QString& password, TFtpMode mode,
                             const QString& file, const TTransferLimits& limits)
{
    TDownloadResult result;
    char errors[CURL_ERROR_SIZE] = {};
    TCurlPtr curl = Easy(url.toUtf8(), limits, errors);
    CURL* c = curl.get();
    const QByteArray userName = user.toUtf8(), secret = password.toUtf8();
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, userName.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, secret.constData());
    }
    // Binary transfer; active mode lets the server connect back to this host.
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(c, CURLOPT_FTPPORT, mode == TFtpMode::Active ? "-" : nullptr);
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 0L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, UserAgent);
    TSListPtr headers(curl_slist_append(nullptr, Accept));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    QSaveFile target(file);
    if (!target.open(QIODevice::WriteOnly)) {
        result.Error = target.errorString();
        return result;
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteFile);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &target);
    const CURLcode code = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t announced = -1, received = 0;
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    curl_easy_getinfo(c, CURLINFO_SIZE_DOWNLOAD_T, &received);
    char* type = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type);
    const bool http = url.startsWith(QLatin1String("http"), Qt::CaseInsensitive);
    if (code != CURLE_OK)
        result.Error = CurlError(code, errors);
    else if (http && (status < 200 || status > 299))
        result.Error = QStringLiteral("HTTP %1").arg(status);
    else if (http && type && QByteArray(type).toLower().startsWith("text/html"))
        result.Error = QStringLiteral("HTML page in place of the program");
    else if (announced >= 0 && announced != received)
        result.Error = QStringLiteral("%1 of %2 bytes received").arg(received).arg(announced);
    if (!result.Error.isEmpty()) {
        target.cancelWriting();
        return result;
    }
    result.Ok = target.commit();
    if (!result.Ok) result.Error = target.errorString();
    return result;
}
