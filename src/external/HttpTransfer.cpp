/*
 * Runs blocking libcurl transfers: a form post whose answer is kept in memory, and a download that
 * reaches its final name only once it is proved whole. Both set up their handle through Prepare,
 * and curl hands incoming bytes to the callbacks Collect, StatusLine and WriteFile, which fill
 * buffers on the caller's stack. A download first fetches the published digest, then streams the
 * file to disk while hashing it, and finally compares size, digest and first bytes before
 * committing. Buffers, header lists and error texts must therefore outlive curl_easy_perform.
 */
#include "external/HttpTransfer.h"

#include "platform/CurlTransfer.h"
#include "platform/FileError.h"

#include <QCryptographicHash>
#include <QSaveFile>
#include <QUrl>
#include <cerrno>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const char* const Accept = "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
const char* const UserAgent = "Mozilla/3.0 (compatible; Indy Library)";
constexpr qsizetype HeadBytes = 64;
// More than a digest file holds ("<64 hex digits>  <name>").
constexpr qsizetype DigestFileBytes = 1024;

// curl keeps only the pointer to a header list, so the owner of this pointer has to live until the
// transfer has ended.
struct TSListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using TSListPtr = std::unique_ptr<curl_slist, TSListDeleter>;

// The answer up to its cap; beyond it the transfer ends (a write error curl reports).
struct TAnswerBuffer {
    // Body and Cut refer to the caller's variables, so what arrived is already in place there when
    // the transfer fails.
    QByteArray& Body;
    qsizetype Max;
    bool& Cut;
};

// Returning fewer bytes than curl delivered makes it stop with CURLE_WRITE_ERROR; Cut tells that
// case from a real failure. With a cap of 1024, 1000 bytes held and 100 arriving, 24 are kept and
// Cut is set. An answer of exactly 1024 bytes is not cut.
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
    // curl passes one header line at a time, without a terminating zero, so the length has to be
    // given. A later status line replaces an interim one.
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/")) *static_cast<QByteArray*>(target) = line;
    return size * count;
}

// QSaveFile writes to a temporary file and drops it unless commit is called, so leaving
// DownloadFile early keeps the file already in place. The digest grows with each block, which
// saves reading the file again.
struct TDownloadTarget {
    QSaveFile File;
    QByteArray Head;        // the first bytes, for the check
    QCryptographicHash Digest{QCryptographicHash::Sha256};
    qint64 Written = 0;
    int WriteErrno = 0;
    explicit TDownloadTarget(const QString& name) : File(name) {}
};

size_t WriteFile(char* data, size_t size, size_t count, void* target)
{
    auto& t = *static_cast<TDownloadTarget*>(target);
    const qint64 n = qint64(size * count);
    // Blocks can be smaller than the head: after one of 40 bytes, the next gives at most 24 more.
    if (t.Head.size() < HeadBytes) t.Head.append(data, qsizetype(std::min<qint64>(n, HeadBytes - t.Head.size())));
    // Cleared first, so that a failed write does not report the error of some earlier call.
    errno = 0;
    if (t.File.write(data, n) != n) {
        t.WriteErrno = errno;
        return 0;
    }
    // Hashed and counted only after the write succeeded, so digest and count cover the same bytes.
    t.Digest.addData(QByteArrayView(data, qsizetype(n)));
    t.Written += n;
    return size * count;
}

// Sets what posts and downloads have in common. errors must hold CURL_ERROR_SIZE bytes and stay
// valid for the whole transfer; the address may be a temporary, since curl copies string options.
// Numeric options are read as long through a variadic call, hence the long types and casts.
void Prepare(CURL* c, const QByteArray& url, const TTransferLimits& limits, char* errors)
{
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
    // Keeps curl from using signals for its timeouts, which would not work reliably on worker
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // An empty string, unlike a null pointer, also overrides proxies set in the environment.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.ConnectSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, limits.TotalSeconds);
    if (limits.LowSpeedSeconds > 0) {
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, limits.LowSpeedBytes);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.LowSpeedSeconds);
    }
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // This value is the lowest version accepted, so newer ones are still negotiated.
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    VerifyServers(c);
    WatchCancel(c, limits.Cancel);
}

QString WriteFailure(int error) { return u"ファイルを書き込めませんでした（"_s + FileErrorReason(error) + u"）"_s; }

// A download's transfers: only over TLS with the server verified (an ftp:// address with
// AUTH TLS on both of its connections), in binary, with the account when one is given.
struct TDownloadRequest {
    // Url and Limits are references, so a request must not outlive the arguments of DownloadFile.
    // One header list serves both the digest's and the file's transfer.
    const QString& Url;
    QByteArray User, Password;
    TFtpMode Mode;
    const TTransferLimits& Limits;
    TSListPtr Headers{curl_slist_append(nullptr, Accept)};
};

// Must call Prepare first, because the protocol list set here replaces the one set there.
void PrepareDownload(CURL* c, const QString& url, const TDownloadRequest& request, char* errors)
{
    Prepare(c, url.toUtf8(), request.Limits, errors);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https,ftp,ftps");
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (!request.User.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, request.User.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, request.Password.constData());
    }
    // Binary transfer; active mode lets the server connect back to this host.
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    // "-" selects active mode with this host's own default address; a null pointer selects passive
    // mode.
    curl_easy_setopt(c, CURLOPT_FTPPORT, request.Mode == TFtpMode::Active ? "-" : nullptr);
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 0L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, UserAgent);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, request.Headers.get());
}

bool OverHttps(const QString& url) { return QUrl(url).scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0; }

// Only a server whose certificate can be verified hands out a program.
bool VerifiedScheme(const QString& url)
{
    // ftp passes here only because PrepareDownload demands TLS for it; plain http has no such
    // upgrade and is refused.
    const QString scheme = QUrl(url).scheme().toLower();
    return scheme == u"https"_s || scheme == u"ftp"_s || scheme == u"ftps"_s;
}

// The SHA-256 a release publishes beside its file, in "<file>.sha256" as sha256sum writes it
// (the hexadecimal digest, then the file's name): 32 bytes, or empty with why.
struct TPublishedDigest {
    QByteArray Sha256;
    bool Missing = false;   // the server has none, or none that reads as a digest
    QString Error, Cause;   // the transfer failed
};

// Ends in one of three ways: a digest of 32 bytes, Missing when the server answered without a
// usable one, or Error when the transfer itself failed. DownloadFile goes on only with the first.
TPublishedDigest FetchDigest(const TDownloadRequest& request)
{
    TPublishedDigest digest;
    const QString url = request.Url + u".sha256"_s;
    char errors[CURL_ERROR_SIZE] = {};
    TCurlEasy easy;
    CURL* c = easy.Handle();
    PrepareDownload(c, url, request, errors);
    QByteArray body;
    bool cut = false;
    TAnswerBuffer buffer{body, DigestFileBytes, cut};
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &buffer);
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) easy.Abandon();
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    const bool https = OverHttps(url);
    // "AB12…  setup.exe" becomes "ab12…": runs of blanks shrink to one, the first word is taken
    // and lowered for the comparison below.
    const QByteArray hex = body.simplified().split(' ').value(0).toLower();
    // An absent file shows as a curl error over FTP, but as a successful transfer with status 404
    // over HTTPS.
    if (code == CURLE_REMOTE_FILE_NOT_FOUND || (https && code == CURLE_OK && status == 404)) {
        digest.Missing = true;
        digest.Cause = url + u": not found"_s;
    } else if (code != CURLE_OK && !cut) {
        digest.Error = CurlFailureText(code);
        digest.Cause = url + u": "_s + CurlCause(code, errors);
    } else if (https && (status < 200 || status > 299)) {
        digest.Error = u"サーバーがエラーを返しました（%1）"_s.arg(status);
        digest.Cause = url + u": HTTP %1"_s.arg(status);
    } else if (cut || hex.size() != 64 || QByteArray::fromHex(hex).toHex() != hex) {
        // Percent-encoding keeps line breaks and binary bytes of the answer out of the log.
        digest.Missing = true;
        digest.Cause = url + u": no SHA-256 in \""_s + QString::fromLatin1(body.left(80).toPercentEncoding(" ")) + u'"';
    } else {
        digest.Sha256 = QByteArray::fromHex(hex);
    }
    return digest;
}

} // namespace

// The status decides first: 2xx is success whatever happened to the body, any other status is the
// server's refusal, and status 0 means no answer came, which TryLater counts as worth repeating.
THttpAnswer HttpPostForm(const QString& url, const QByteArray& body, const TTransferLimits& limits)
{
    THttpAnswer answer;
    char errors[CURL_ERROR_SIZE] = {};
    TCurlEasy easy;
    CURL* c = easy.Handle();
    Prepare(c, url.toUtf8(), limits, errors);
    TSListPtr headers(curl_slist_append(nullptr, Accept));
    // Appending to a list that is not empty returns the same head, so the result need not be kept.
    curl_slist_append(headers.get(), "Content-Type: application/x-www-form-urlencoded");
    // A header name without a value removes the header, so curl does not wait for a "100 Continue"
    // before sending a larger body.
    curl_slist_append(headers.get(), "Expect:");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_USERAGENT, UserAgent);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // curl does not copy the body, so it must stay unchanged until the transfer ends; the explicit
    // size allows zero bytes in it.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(body.size()));
    QByteArray status;
    TAnswerBuffer buffer{answer.Body, limits.MaxAnswerBytes, answer.Cut};
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &buffer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, StatusLine);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &status);
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) easy.Abandon();
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.Status);
    if (answer.Status >= 200 && answer.Status <= 299) {
        // The server took the post once it said so: an answer beyond the cap, or one that broke
        // off afterwards, is only the answer's loss.
        answer.Ok = true;
        answer.Cut = answer.Cut || code != CURLE_OK;
    } else if (answer.Status != 0) {
        answer.Error = u"サーバーがエラーを返しました（%1）"_s.arg(answer.Status);
        // When the answer came whole or was cut at the cap, the status line says more than curl's
        // write error would.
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
    // Checked before any handle exists, so neither the digest nor the account goes out to such an
    // address.
    if (!VerifiedScheme(url)) {
        result.Error = u"暗号化されていないアドレスには接続しません（https://で始まるアドレスが必要です）"_s;
        result.Cause = u"refused without TLS: "_s + url;
        return result;
    }
    const TDownloadRequest request{url, user.toUtf8(), password.toUtf8(), mode, limits};
    // The digest first: a file it cannot prove whole is not fetched at all.
    const TPublishedDigest digest = FetchDigest(request);
    if (digest.Missing) {
        result.Refused = true;
        result.Error = u"サーバーにファイルの確認値がないため、ファイルが完全か確かめられません"_s;
        result.Cause = digest.Cause;
        return result;
    }
    if (!digest.Error.isEmpty()) {
        result.Error = digest.Error;
        result.Cause = digest.Cause;
        return result;
    }

    char errors[CURL_ERROR_SIZE] = {};
    TCurlEasy easy;
    CURL* c = easy.Handle();
    PrepareDownload(c, url, request, errors);
    TDownloadTarget target(file);
    errno = 0;
    // Opened only after the digest arrived, so a missing digest leaves no temporary file.
    if (!target.File.open(QIODevice::WriteOnly)) {
        const int error = errno;
        result.Error = WriteFailure(error);
        result.Cause = file + u": "_s + FileErrorCause(error);
        return result;
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteFile);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &target);
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) easy.Abandon();
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // curl also reports -1 when the server gave no size.
    curl_off_t announced = -1;
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    const QByteArray received = target.Digest.result();
    // The order matters: local write errors come first, since curl reports them only as its own
    // write error, then broken transfers, and the proofs only for a transfer that ended well.
    // Refused marks the cases where the file itself could not be accepted.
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
    } else if (OverHttps(url) && (status < 200 || status > 299)) {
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
    } else if (received != digest.Sha256) {
        result.Refused = true;
        result.Error = u"受け取ったファイルがサーバーの確認値と一致しません"_s;
        result.Cause = u"%1 bytes of SHA-256 %2, published %3"_s.arg(target.Written)
                           .arg(QString::fromLatin1(received.toHex()), QString::fromLatin1(digest.Sha256.toHex()));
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
    // Buffered data can reach the disk only now, so a full disk may first show here although each
    // write succeeded.
    result.Ok = target.File.commit();
    if (!result.Ok) {
        const int error = errno;
        result.Error = WriteFailure(error);
        result.Cause = file + u": "_s + FileErrorCause(error) + u" ("_s + target.File.errorString() + u')';
    }
    return result;
}
