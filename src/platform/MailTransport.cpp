#include "platform/MailTransport.h"

#include "platform/CurlTransfer.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstring>
#include <string>

struct TSmtpSession::TCurl {
    TCurlEasy Easy;
    char Errors[CURL_ERROR_SIZE] = {};
};

namespace {

struct TUpload {
    const QByteArray& Bytes;
    qsizetype At = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto& upload = *static_cast<TUpload*>(user);
    const size_t n = std::min(size * count, size_t(upload.Bytes.size() - upload.At));
    std::memcpy(buffer, upload.Bytes.constData() + upload.At, n);
    upload.At += qsizetype(n);
    return n;
}

size_t Collect(char* data, size_t size, size_t count, void* user)
{
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
    return size * count;
}

// What a POP3 exchange receives, up to what a mail may be: a server that sends without end
// fails the exchange instead of filling the memory.
struct TReceived {
    QByteArray Bytes;
    bool Over = false;
};

size_t CollectMail(char* data, size_t size, size_t count, void* user)
{
    auto& received = *static_cast<TReceived*>(user);
    if (received.Bytes.size() + qsizetype(size * count) > TPop3Session::MaxMailBytes) {
        received.Over = true;
        return 0;   // curl ends the transfer
    }
    received.Bytes.append(data, qsizetype(size * count));
    return size * count;
}

// The TLS options both protocols share: STARTTLS as the server allows, bounded waits.
void SetSecurity(CURL* curl, const TMailServer& server, const std::atomic<bool>* cancel)
{
    const long tls = server.RequireTls ? CURLUSESSL_ALL : server.TryStartTls ? CURLUSESSL_TRY : CURLUSESSL_NONE;
    curl_easy_setopt(curl, CURLOPT_USE_SSL, tls);
    VerifyServers(curl);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    WatchCancel(curl, cancel);
}

// The server answered in its words (a refusal, an answer curl cannot use): the exchange is still
// in step and the connection may go on. Anything else (no answer in time, a cancel, a lost
// connection, a mail cut off at its limit) leaves the connection in the middle of an exchange.
bool AnsweredInStep(CURLcode code, long reply)
{
    switch (code) {
    case CURLE_SEND_ERROR: return reply >= 400;   // curl's code for a refused recipient
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED: return true;
    default: return false;
    }
}

// Throws the failure of a transfer on curl: its kind, the system's words and curl's for the log.
// curl tells a refused recipient only in its words ("RCPT failed: 550"); the answer's code,
// which it keeps, says whether the refusal is for good. A connection left in the middle of an
// exchange is shut: nothing more is said on it, its sign-off included.
void Check(TSmtpSession::TCurl& session, CURLcode code, bool connecting = false)
{
    if (code == CURLE_OK) return;
    CURL* curl = session.Easy.Handle();
    long reply = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    if (!AnsweredInStep(code, reply)) session.Easy.Abandon();
    const QString cause = CurlCause(code, session.Errors);
    if (code == CURLE_SEND_ERROR && reply >= 500 && reply < 600 && cause.startsWith(QLatin1String("RCPT failed")))
        throw EMailTransportError(cause.toStdString(), EMailTransportError::mkRecipientRefused);
    const bool unreached = connecting || code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST
                           || code == CURLE_OPERATION_TIMEDOUT || code == CURLE_LOGIN_DENIED;
    // A message the server answered with an error (curl calls a refused text a weird reply) was
    // refused, whatever curl's code; a refused login keeps its own words.
    const QString words = reply >= 400 && code != CURLE_LOGIN_DENIED ? QStringLiteral("サーバーに送信を拒否されました")
                                                                       : CurlFailureText(code);
    throw EMailTransportError(cause.toStdString(), unreached ? EMailTransportError::mkUnreached : EMailTransportError::mkFailed,
                              words);
}

} // namespace

QString EMailTransportError::Text() const
{
    if (!FText.isEmpty()) return FText;
    switch (FKind) {
    case mkUnreached: return QStringLiteral("サーバーに接続できませんでした");
    case mkRecipientRefused: return QStringLiteral("宛先のアドレスが受け付けられませんでした");
    default: return QStringLiteral("サーバーとの通信に失敗しました");
    }
}

TSmtpSession::TSmtpSession(TMailServer server, const std::atomic<bool>* cancel)
    : FServer(std::move(server)), FCancel(cancel), FCurl(std::make_unique<TCurl>())
{
    if (!FCurl->Easy.Handle()) throw EMailTransportError("curl_easy_init");
}

TSmtpSession::~TSmtpSession() = default;

void TSmtpSession::Prepare(const QByteArray& url, const QByteArray& user, const QByteArray& password)
{
    CURL* curl = FCurl->Easy.Handle();
    FCurl->Errors[0] = 0;
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, FCurl->Errors);
    SetSecurity(curl, FServer, FCancel);
    if (!FServer.User.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
}

void TSmtpSession::Connect()
{
    // Without recipients and upload the transfer is the one command NOOP: what remains of it
    // is the open connection, which the messages reuse.
    CURL* curl = FCurl->Easy.Handle();
    const QByteArray url = QStringLiteral("smtp://%1:%2").arg(FServer.Host).arg(FServer.Port).toUtf8();
    const QByteArray user = FServer.User.toUtf8(), password = FServer.Password.toUtf8();
    QByteArray reply;   // the NOOP's answer, not wanted
    Prepare(url, user, password);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "NOOP");
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, nullptr);
    Check(*FCurl, code, true);
}

void TSmtpSession::Send(const QString& from, const QString& to, const QByteArray& message)
{
    Send(from, QStringList{to}, message);
}

void TSmtpSession::Send(const QString& from, const QStringList& to, const QByteArray& message)
{
    CURL* curl = FCurl->Easy.Handle();
    const QByteArray url = QStringLiteral("smtp://%1:%2").arg(FServer.Host).arg(FServer.Port).toUtf8();
    const QByteArray mailFrom = '<' + from.toUtf8() + '>';
    const QByteArray user = FServer.User.toUtf8(), password = FServer.Password.toUtf8();
    curl_slist* recipients = nullptr;
    for (const QString& address : to) recipients = curl_slist_append(recipients, ('<' + address.toUtf8() + '>').constData());
    TUpload upload{message};
    Prepare(url, user, password);
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, mailFrom.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, nullptr);
    Check(*FCurl, code);
}

TPop3Session::TPop3Session(TMailServer server, const std::atomic<bool>* cancel)
    : FServer(std::move(server)), FCancel(cancel), FCurl(std::make_unique<TSmtpSession::TCurl>())
{
    if (!FCurl->Easy.Handle()) throw EMailTransportError("curl_easy_init");
    // The numbers of the mails and their deletions belong to the session's one connection: when
    // the server drops it, curl would log in again on a new one and go on there.
    FCurl->Easy.OneConnectionOnly();
}

TPop3Session::~TPop3Session() = default;

QByteArray TPop3Session::Run(const QByteArray& path, const QByteArray& command, bool body)
{
    CURL* curl = FCurl->Easy.Handle();
    const QByteArray url = QStringLiteral("pop3://%1:%2/").arg(FServer.Host).arg(FServer.Port).toUtf8() + path;
    const QByteArray user = FServer.User.toUtf8(), password = FServer.Password.toUtf8();
    TReceived received, replies;
    FCurl->Errors[0] = 0;
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, FCurl->Errors);
    SetSecurity(curl, FServer, FCancel);
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, command.isEmpty() ? nullptr : command.constData());
    curl_easy_setopt(curl, CURLOPT_NOBODY, long(!body));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectMail);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectMail);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &replies);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
    if (received.Over || replies.Over) {
        FCurl->Easy.Abandon();   // the rest of the mail is still on its way
        throw EMailTransportError("more than " + std::to_string(MaxMailBytes) + " bytes received",
                                  EMailTransportError::mkFailed, QStringLiteral("メールが大きすぎるため受信できませんでした"));
    }
    Check(*FCurl, code);
    return body ? received.Bytes : replies.Bytes;
}

int TPop3Session::Count()
{
    // The last reply line: "+OK <count> <size>".
    const QList<QByteArray> lines = Run({}, "STAT", false).trimmed().split('\n');
    const QList<QByteArray> words = lines.back().simplified().split(' ');
    bool ok = false;
    const int count = words.size() >= 2 && words[0] == "+OK" ? words[1].toInt(&ok) : 0;
    if (!ok) throw EMailTransportError("STAT: " + lines.back().toStdString(), EMailTransportError::mkFailed,
                                       CurlFailureText(CURLE_WEIRD_SERVER_REPLY));
    return count;
}

QByteArray TPop3Session::Retrieve(int number)
{
    QByteArray mail = Run(QByteArray::number(number), {}, true);
    // curl takes a connection closed in the middle of a mail for its end: the mail counts as
    // whole only while the connection still answers.
    Run({}, "NOOP", false);
    return mail;
}

void TPop3Session::Delete(int number)
{
    Run(QByteArray::number(number), "DELE", false);
}

void PopBeforeSmtp(const TMailServer& pop3, int waitMs, const std::atomic<bool>* cancel)
{
    {
        TPop3Session pop(pop3, cancel);
        pop.Count();
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (std::chrono::steady_clock::now() < until && !(cancel && *cancel))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}
