#pragma once
// The program's mail transport over libcurl: an SMTP session that stays connected between the
// messages of a run (plain, or STARTTLS when the server offers it and the caller allows it;
// with a login when given). A failing reply or a lost connection throws EMailTransportError
// with the server's words, so a run can stop there and say which row it reached.
//
//     TSmtpSession smtp({host, 587, user, password, true});
//     smtp.Send(u"club@example.jp"_s, u"taro@example.jp"_s, ComposedBytes);
//
// Tests and the program reach ports other than the mail ports through the server's Port.

#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>

struct TMailServer {
    QString Host;
    int Port = 25;
    QString User, Password;   // a login when User is not empty
    bool TryStartTls = true;  // STARTTLS when the server offers it
};

class EMailTransportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TSmtpSession {
public:
    explicit TSmtpSession(TMailServer server);
    ~TSmtpSession();   // signs off (QUIT) and closes the connection
    TSmtpSession(const TSmtpSession&) = delete;
    TSmtpSession& operator=(const TSmtpSession&) = delete;

    // One message to one recipient, its bytes as composed (CR LF line ends); the connection is
    // made at the first message and kept for the next.
    void Send(const QString& from, const QString& to, const QByteArray& message);

private:
    struct TCurl;
    TMailServer FServer;
    std::unique_ptr<TCurl> FCurl;
};
