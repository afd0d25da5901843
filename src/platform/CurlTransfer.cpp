/*
 * Gives a curl easy handle sockets that its owner can shut, and supplies the settings and texts
 * that go with its transfers. Curl makes and closes each socket through OpenSocket and
 * CloseSocket, which record it in TSockets under a lock. Abandon and the destructor's watcher
 * thread use that record to end a wait on a silent server. The remaining functions set up
 * certificate checks and cancelling on a handle, and turn a result code into words.
 */
#include "platform/CurlTransfer.h"

#include <QByteArray>
#include <condition_variable>
#include <mutex>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Lock guards all the other fields. The callbacks hold a raw pointer to this object, so it must
// outlive the curl handle; the destructor cleans up the handle in its body, before the member is
// destroyed.
struct TCurlEasy::TSockets {
    std::mutex Lock;
    std::condition_variable CleanedUp;
    std::set<curl_socket_t> Open;
    bool OneOnly = false, Opened = false, Done = false;

    // Under Lock: curl closes a socket only under it, so no number is shut after its reuse.
    void ShutAll()
    {
        // Shut but not closed: the descriptor stays curl's, which closes it through CloseSocket,
        // and only there does it leave the set.
        for (const curl_socket_t s : Open) shutdown(s, SHUT_RDWR);
    }
};

namespace {

curl_socket_t OpenSocket(void* user, curlsocktype, curl_sockaddr* address)
{
    auto& sockets = *static_cast<TCurlEasy::TSockets*>(user);
    std::lock_guard lock(sockets.Lock);
    // Opened is never reset, so the refusal still holds after the first socket has closed.
    if (sockets.OneOnly && sockets.Opened) return CURL_SOCKET_BAD;
    const curl_socket_t s = socket(address->family, address->socktype, address->protocol);
    if (s == CURL_SOCKET_BAD) return s;
    sockets.Opened = true;
    sockets.Open.insert(s);
    return s;
}

int CloseSocket(void* user, curl_socket_t s)
{
    auto& sockets = *static_cast<TCurlEasy::TSockets*>(user);
    std::lock_guard lock(sockets.Lock);
    sockets.Open.erase(s);
    return close(s);
}

int Watch(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

} // namespace

TCurlEasy::TCurlEasy() : FSockets(std::make_unique<TSockets>())
{
    // Once for the program, before any handle: curl's own first-use set-up is not thread-safe.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(initialised);
    FHandle = curl_easy_init();
    // FSockets exists even without a handle, so Abandon then merely walks an empty set.
    if (!FHandle) return;
    curl_easy_setopt(FHandle, CURLOPT_OPENSOCKETFUNCTION, OpenSocket);
    curl_easy_setopt(FHandle, CURLOPT_OPENSOCKETDATA, FSockets.get());
    curl_easy_setopt(FHandle, CURLOPT_CLOSESOCKETFUNCTION, CloseSocket);
    curl_easy_setopt(FHandle, CURLOPT_CLOSESOCKETDATA, FSockets.get());
}

TCurlEasy::~TCurlEasy()
{
    if (!FHandle) return;
    bool connected;
    {
        // The lock ends with this block, because the clean-up below calls CloseSocket, which takes
        // the same non-recursive mutex.
        std::lock_guard lock(FSockets->Lock);
        connected = !FSockets->Open.empty();
    }
    if (!connected) {
        curl_easy_cleanup(FHandle);
        return;
    }
    // curl waits for the answer to its sign-off as long as a command's answer may take (minutes):
    // a server that keeps silent has its connection shut after the short wait instead.
    std::thread watch([this] {
        std::unique_lock lock(FSockets->Lock);
        // The wait releases the lock, so CloseSocket can run meanwhile. Testing Done covers a
        // clean-up that finishes before this thread starts waiting. An answer after 300 ms ends
        // the wait with nothing shut; silence for 2000 ms shuts the sockets, which lets
        // curl_easy_cleanup return.
        if (!FSockets->CleanedUp.wait_for(lock, SignOffWait, [this] { return FSockets->Done; })) FSockets->ShutAll();
    });
    curl_easy_cleanup(FHandle);
    {
        std::lock_guard lock(FSockets->Lock);
        FSockets->Done = true;
    }
    FSockets->CleanedUp.notify_all();
    // The watcher uses FSockets, so it must end before the members are destroyed.
    watch.join();
}

void TCurlEasy::Abandon()
{
    std::lock_guard lock(FSockets->Lock);
    FSockets->ShutAll();
}

void TCurlEasy::OneConnectionOnly()
{
    std::lock_guard lock(FSockets->Lock);
    // A socket opened before this call counts as the one allowed.
    FSockets->OneOnly = true;
}

void VerifyServers(CURL* curl)
{
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = qgetenv("ORVAN_CA_FILE");
    // curl copies the string, so caFile may go out of scope.
    if (!caFile.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
}

void WatchCancel(CURL* curl, const std::atomic<bool>* cancel)
{
    if (!cancel) return;
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Watch);
    // curl keeps only the pointer: the flag must outlive the handle's transfers. Watch just reads
    // it, so casting const away is harmless.
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
    // Without this curl never calls the progress function, and a cancel would go unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

QString CurlFailureText(CURLcode code)
{
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return u"送信先のアドレスが正しくありません"_s;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return u"サーバーが見つかりませんでした"_s;
    case CURLE_COULDNT_CONNECT:
        return u"サーバーに接続できませんでした"_s;
    case CURLE_OPERATION_TIMEDOUT:
        return u"サーバーが時間内に応答しませんでした"_s;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return u"通信が途中で切れました"_s;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
        return u"サーバーの応答が正しくありません"_s;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return u"サーバーとの暗号化通信を始められませんでした"_s;
    case CURLE_LOGIN_DENIED:
        return u"サーバーにログインできませんでした"_s;
    case CURLE_REMOTE_ACCESS_DENIED:
        return u"サーバーに拒否されました"_s;
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return u"サーバーにファイルがありません"_s;
    case CURLE_ABORTED_BY_CALLBACK:
        return u"通信を中止しました"_s;
    case CURLE_WRITE_ERROR:
        return u"受信したデータを書き込めませんでした"_s;
    case CURLE_FILESIZE_EXCEEDED:
        return u"受信したデータが大きすぎます"_s;
    default:
        return u"通信に失敗しました"_s;
    }
}

QString CurlCause(CURLcode code, const char* errors)
{
    return QString::fromUtf8(errors && errors[0] ? errors : curl_easy_strerror(code));
}
