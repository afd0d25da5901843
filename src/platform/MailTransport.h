#pragma once
// The program's mail transport over libcurl: an SMTP session that stays connected between the
// messages of a run (plain, or STARTTLS when the server offers it and the caller allows it;
// with a login when given), and a POP3 session that counts, retrieves and deletes the mails of
// a mailbox over one connection and signs off at its end. A failing reply or a lost connection
// throws EMailTransportError with the server's words, so a run can stop there and say which
// row it reached.
//
//     TSmtpSession smtp({host, 587, user, password, true});
//     smtp.Send(u"club@example.jp"_s, u"taro@example.jp"_s, ComposedBytes);
//
// On a worker (TTransferWorker) a session takes the job's cancel flag: an exchange under way
// ends soon after it is set. A session never waits long on a server that keeps silent: an
// exchange that broke off (no answer within the transfer's limit, a cancel, a lost connection)
// shuts its connection without a sign-off, and the sign-off at the session's end waits a
// second or two for its answer (TCurlEasy).
//
// Tests and the program reach ports other than the mail ports through the server's Port. TLS
// trusts the servers VerifyServers (platform/CurlTransfer.h) does.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <stdexcept>

struct TMailServer {
    QString Host;
    int Port = 25;
    QString User, Password;   // a login when User is not empty
    bool TryStartTls = true;  // STARTTLS when the server offers it
    bool RequireTls = false;  // no exchange in clear: a server without STARTTLS is an error
};

class EMailTransportError : public std::runtime_error {
public:
    enum TKind {
        mkFailed,             // the exchange failed: a refusal, a lost connection, an answer out of turn
        mkUnreached,          // the server was never reached or did not let us in
        mkRecipientRefused,   // a 5xx answer to RCPT TO: that address's failure, not the server's
    };
    // what: the technical cause (curl's words), for the log; text: the system's words for the
    // staff, the kind's own when empty.
    explicit EMailTransportError(const std::string& what, TKind kind = mkFailed, QString text = {})
        : std::runtime_error(what), FKind(kind), FText(std::move(text)) {}
    TKind Kind() const { return FKind; }
    bool ConnectFailed() const { return FKind == mkUnreached; }
    bool RecipientRefused() const { return FKind == mkRecipientRefused; }
    // What happened, in the staff's words.
    QString Text() const;

private:
    TKind FKind;
    QString FText;
};

// What a mailing sends through: the SMTP session in the program, a fake in logic tests.
class TMailSender {
public:
    virtual ~TMailSender() = default;
    // Throws when the message was not taken.
    virtual void Send(const QString& from, const QString& to, const QByteArray& message) = 0;
};

class TSmtpSession : public TMailSender {
public:
    struct TCurl;   // the easy handle a session keeps (its connection lives in it)
    explicit TSmtpSession(TMailServer server, const std::atomic<bool>* cancel = nullptr);
    ~TSmtpSession() override;   // signs off (QUIT), unless the connection broke off, and closes it
    TSmtpSession(const TSmtpSession&) = delete;
    TSmtpSession& operator=(const TSmtpSession&) = delete;

    // Opens the connection (greeting, STARTTLS, login) before any message: a server that
    // cannot be reached fails here, with ConnectFailed, and not at a recipient.
    void Connect();
    // One message to one recipient, its bytes as composed (CR LF line ends); the connection is
    // made at the first message and kept for the next.
    void Send(const QString& from, const QString& to, const QByteArray& message) override;
    // One message to every address of to at once; a refused address fails the whole message.
    void Send(const QString& from, const QStringList& to, const QByteArray& message);

private:
    void Prepare(const QByteArray& url, const QByteArray& user, const QByteArray& password);

    TMailServer FServer;
    const std::atomic<bool>* FCancel;
    std::unique_ptr<TCurl> FCurl;
};

class TPop3Session {
public:
    // More than any mail a mailbox takes: a bigger one fails the exchange.
    static constexpr qsizetype MaxMailBytes = 64 * 1024 * 1024;

    explicit TPop3Session(TMailServer server, const std::atomic<bool>* cancel = nullptr);
    // Signs off (QUIT): the deletions take effect. A session that broke off ends without it, and
    // its deletions with it.
    ~TPop3Session();
    TPop3Session(const TPop3Session&) = delete;
    TPop3Session& operator=(const TPop3Session&) = delete;

    int Count();                      // STAT: the mails waiting
    // RETR: the mail's bytes as received (from 1), then NOOP: a mail whose connection closed
    // before its end counts as a failure, not as a mail. The session never logs in again on a
    // new connection: a dropped one fails it.
    QByteArray Retrieve(int number);
    void Delete(int number);          // DELE

private:
    QByteArray Run(const QByteArray& path, const QByteArray& command, bool body);

    TMailServer FServer;
    const std::atomic<bool>* FCancel;
    std::unique_ptr<TSmtpSession::TCurl> FCurl;
};

// POP before SMTP: a login to the mailbox and its sign-off, then the wait the mail server
// needs to let this address send (cut short by the cancel). Throws when the login fails.
void PopBeforeSmtp(const TMailServer& pop3, int waitMs = 2000, const std::atomic<bool>* cancel = nullptr);
