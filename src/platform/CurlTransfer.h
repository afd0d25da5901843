#pragma once
// What the program's libcurl transfers share: the easy handle that never holds its owner on a
// silent server (TCurlEasy), the check of the servers' certificates, the watch that ends a
// transfer when its worker asks (TTransferJob::CancelFlag), and the system's words for a failed
// transfer. The staff see the words; curl's own text is the technical cause, for the log.
//
//     TCurlEasy easy;
//     VerifyServers(easy.Handle());
//     WatchCancel(easy.Handle(), job.CancelFlag());
//     if (code != CURLE_OK) { easy.Abandon(); fail(CurlFailureText(code), CurlCause(code, errors)); }

#include <QString>
#include <atomic>
#include <chrono>
#include <curl/curl.h>
#include <memory>

// An easy handle whose connections end without waiting on their server. curl opens and closes
// their sockets through it, so it can shut them: Abandon at once, when an exchange broke off (no
// answer in time, a cancel, a lost connection) and no word to the server is worth waiting for;
// and at the clean-up, when the sign-off curl sends there (QUIT of SMTP, POP3, FTP) has not been
// answered within SignOffWait. The next transfer on an abandoned handle opens a new connection.
class TCurlEasy {
public:
    static constexpr std::chrono::milliseconds SignOffWait{2000};

    TCurlEasy();    // Handle() is null when curl could not make one
    ~TCurlEasy();   // the sign-off, bounded by SignOffWait
    TCurlEasy(const TCurlEasy&) = delete;
    TCurlEasy& operator=(const TCurlEasy&) = delete;

    CURL* Handle() const { return FHandle; }
    // Shuts the open connections without a word to the server.
    void Abandon();
    // The handle's transfers share one connection for its life: a second one is refused, so an
    // exchange whose connection was dropped fails instead of going on over a new one.
    void OneConnectionOnly();

    struct TSockets;   // what curl's socket callbacks keep

private:
    std::unique_ptr<TSockets> FSockets;
    CURL* FHandle = nullptr;
};

// TLS goes only to a server whose certificate is verified, host name included, against the
// system's certificate authorities, or those of the file $ORVAN_CA_FILE names (a private host's,
// a test server's own); off unless set.
void VerifyServers(CURL* curl);

// The transfer ends with CURLE_ABORTED_BY_CALLBACK within about a second of *cancel turning
// true. Nothing when cancel is null.
void WatchCancel(CURL* curl, const std::atomic<bool>* cancel);

// "サーバーに接続できませんでした", "サーバーが時間内に応答しませんでした", … .
QString CurlFailureText(CURLcode code);
// curl's words for the failure: its error buffer when filled, else the code's text.
QString CurlCause(CURLcode code, const char* errors);
