#include "external/HttpTransfer.h"

#include "platform/CurlTransfer.h"
#include "platform/FileError.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const char* const Accept = "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
const char* const UserAgent = "Mozilla/3.0 (compatible; Indy Library)";
constexpr qsizetype HeadBytes = 64;

struct TCurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct TSListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using TCurlPtr = std::unique_ptr<CURL, TCurlDeleter>;
using TSListPtr = std::unique_ptr<curl_slist, TSListDeleter>;

// The answer up to its cap; beyond it the transfer ends (a write error curl reports).
struct TAnswerBuffer {
    QByteArray& Body;
    qsizetype Max;
    bool& Cut;
};

size_t Collect(char* data, size_t size, size_t count, void* target)
{
    auto& buffer = *static_cast<TAnswerBuffer*>(target);
    const qsizetype n = qsizetype(size * count);
    if (buffer.Body.size() + n > buffer.Max) {
        buffer.Body.append(data, buffer.Max - buffer.Body.size());
        buffer.Cut = true;
        return 0;
    }
    buffer.Body.append(data, n);
    return size * count;
}

// The last status line of the answer ("HTTP/1.1 500 Internal Server Error").
size_t StatusLine(char* data, size_t size, size_t count, void* target)
{
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/")) *static_cast<QByteArray*>(target) = line;
    return size * count;
}

struct TDownloadTarget {
    QSaveFile File;
    QByteArray Head;        // the first bytes, for the check
    qint64 Written = 0;
    int WriteErrno = 0;
    explicit TDownloadTarget(const QString& name) : File(name) {}
};

size_t WriteFile(char* data, size_t size, size_t count, void* target)
{
    auto& t = *static_cast<TDownloadTarget*>(target);
    const qint64 n = qint64(size * count);
    if (t.Head.size() < HeadBytes) t.Head.append(data, qsizetype(std::min<qint64>(n, HeadBytes - t.Head.size())));
    errno = 0;
    if (t.File.write(data, n) != n) {
        t.WriteErrno = errno;
        return 0;
    }
    t.Written += n;
    return size * count;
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
    if (limits.LowSpeedSeconds > 0) {
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, limits.LowSpeedBytes);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.LowSpeedSeconds);
    }
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https,ftp,ftps");
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!limits.CaFile.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, QFile::encodeName(limits.CaFile).constData());
    WatchCancel(c, limits.Cancel);
    return curl;
}

QString WriteFailure(int error) { return u"ファイルを書き込めませんでした（"_s + FileErrorReason(error) + u"）"_s; }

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
    TAnswerBuffer buffer{answer.Body, limits.MaxAnswerBytes, answer.Cut};
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &buffer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, StatusLine);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &status);
    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.Status);
    if (answer.Status >= 200 && answer.Status <= 299) {
        // The server took the post once it said so: an answer beyond the cap, or one that broke
        // off afterwards, is only the answer's loss.
        answer.Ok = true;
        answer.Cut = answer.Cut || code != CURLE_OK;
    } else if (answer.Status != 0) {
        answer.Error = u"サーバーがエラーを返しました（%1）"_s.arg(answer.Status);
        answer.Cause = code == CURLE_OK || answer.Cut ? QString::fromLatin1(status) : CurlCause(code, errors);
    } else {
        answer.Error = CurlFailureText(code);
        answer.Cause = CurlCause(code, errors);
    }
    return answer;
}

TDownloadResult DownloadFile(const QString& url, const QString& user, const QString& password, TFtpMode mode,
                             const QString& file, const TTransferLimits& limits,
                             const std::function<QString(const QByteArray& head)>& check)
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
    TDownloadTarget target(file);
    errno = 0;
    if (!target.File.open(QIODevice::WriteOnly)) {
        const int error = errno;
        result.Error = WriteFailure(error);
        result.Cause = file + u": "_s + FileErrorCause(error);
        return result;
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteFile);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &target);
    const CURLcode code = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t announced = -1;
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    const bool http = url.startsWith(QLatin1String("http"), Qt::CaseInsensitive);
    if (code == CURLE_WRITE_ERROR && target.WriteErrno != 0) {
        result.Error = WriteFailure(target.WriteErrno);
        result.Cause = file + u": "_s + FileErrorCause(target.WriteErrno);
    } else if (code == CURLE_PARTIAL_FILE) {
        result.Refused = true;
        result.Error = u"ファイルを最後まで受け取れませんでした"_s;
        result.Cause = CurlCause(code, errors);
    } else if (code != CURLE_OK) {
        result.Error = CurlFailureText(code);
        result.Cause = CurlCause(code, errors);
    } else if (http && (status < 200 || status > 299)) {
        result.Error = u"サーバーがエラーを返しました（%1）"_s.arg(status);
        result.Cause = u"HTTP %1"_s.arg(status);
    } else if (announced < 0) {
        result.Refused = true;
        // Without an announced size a connection that broke off looks like the end of the file.
        result.Error = u"サーバーがファイルの大きさを知らせなかったため、受け取ったファイルが完全か確かめられません"_s;
        result.Cause = u"no size announced, %1 bytes received"_s.arg(target.Written);
    } else if (announced != target.Written) {
        result.Refused = true;
        result.Error = u"ファイルを最後まで受け取れませんでした"_s;
        result.Cause = u"%1 of %2 bytes received"_s.arg(target.Written).arg(announced);
    } else if (const QString refused = check ? check(target.Head) : QString(); !refused.isEmpty()) {
        result.Refused = true;
        result.Error = refused;
        result.Cause = u"%1 bytes refused, first bytes %2"_s.arg(target.Written).arg(QString::fromLatin1(target.Head.left(16).toHex(' ')));
    }
    if (!result.Error.isEmpty()) {
        target.File.cancelWriting();
        return result;
    }
    errno = 0;
    result.Ok = target.File.commit();
    if (!result.Ok) {
        const int error = errno;
        result.Error = WriteFailure(error);
        result.Cause = file + u": "_s + FileErrorCause(error) + u" ("_s + target.File.errorString() + u')';
    }
    return result;
}
