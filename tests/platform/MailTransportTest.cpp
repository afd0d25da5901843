// The SMTP session against a small server of the test on loopback: the commands and the
// message bytes on the wire, a login, one connection for several messages, and a refused
// recipient reported in the server's words; STARTTLS against a real server on loopback, and POP
// before SMTP; a server that falls silent at any step never holds the end of its worker, and a
// connection that broke off is never used again.

#include "platform/MailTransport.h"
#include "platform/TransferWorker.h"
#include "support/LineServer.h"
#include "support/LoopbackSmtpServer.h"
#include "support/WaitUntil.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// An SMTP server offering a PLAIN login; "RCPT TO" of an address beginning "bad" is refused for
// good, one beginning "later" for now, and the message to one beginning "spam" is refused at DATA.
struct TTestSmtpServer {
    QByteArray Credentials;   // of the login, Base64 as sent
    bool Data = false, AwaitCredentials = false, Spam = false;
    TTestLineServer Server{"220 test ESMTP\r\n", [this](const QByteArray& line, bool& close) -> QByteArray {
        if (Data) {
            if (line == ".") Data = false;
            return line == "." ? "250 queued\r\n" : "";
        }
        if (AwaitCredentials) {   // the PLAIN response after its challenge
            Credentials = line;
            AwaitCredentials = false;
            return "235 ok\r\n";
        }
        const QByteArray upper = line.toUpper();
        if (upper.startsWith("EHLO")) return "250-test\r\n250 AUTH PLAIN\r\n";
        if (upper == "AUTH PLAIN") {
            AwaitCredentials = true;
            return "334 \r\n";
        }
        if (upper.startsWith("AUTH PLAIN ")) {
            Credentials = line.mid(11);
            return "235 ok\r\n";
        }
        if (upper.startsWith("RCPT TO:<BAD")) return "550 no such user here\r\n";
        if (upper.startsWith("RCPT TO:<LATER")) return "451 try again later\r\n";
        if (upper.startsWith("RCPT TO:<SPAM")) Spam = true;
        if (upper.startsWith("DATA") && Spam) return "554 rejected as spam\r\n";
        if (upper.startsWith("DATA")) {
            Data = true;
            return "354 go on\r\n";
        }
        close = upper.startsWith("QUIT");
        return close ? "221 bye\r\n" : "250 ok\r\n";
    }};
    const QList<QByteArray>& Lines() const { return Server.Lines; }
};

TEST(MailTransportTest, TheMessagesGoOverOneConnectionAsComposed)
{
    TTestSmtpServer server;
    {
        TSmtpSession smtp({u"127.0.0.1"_s, server.Server.Port, u"club"_s, u"secret"_s, true});
        smtp.Send(u"club@example.jp"_s, u"taro@example.jp"_s, "Subject: a\r\n\r\nline\r\n.dot\r\n");
        smtp.Send(u"club@example.jp"_s, u"hanako@example.jp"_s, "Subject: b\r\n\r\nx\r\n");
    }
    EXPECT_EQ(server.Server.Connections, 1);
    const QByteArray plain = QByteArray("\0club\0secret", 12).toBase64();
    EXPECT_EQ(server.Credentials, plain) << "the login";
    EXPECT_FALSE(server.Lines().contains("STARTTLS")) << "none where the server offers none";
    const qsizetype first = server.Lines().indexOf("MAIL FROM:<club@example.jp>");
    ASSERT_GE(first, 0);
    EXPECT_EQ(server.Lines().mid(first, 8),
              (QList<QByteArray>{"MAIL FROM:<club@example.jp>", "RCPT TO:<taro@example.jp>", "DATA", "Subject: a", "",
                                 "line", "..dot", "."}))
        << "a line starting with a dot is doubled on the wire";
    EXPECT_TRUE(server.Lines().contains("RCPT TO:<hanako@example.jp>"));
    EXPECT_EQ(server.Lines().back(), "QUIT");
}

// Connecting first: a server that is not there fails at the connection, not at a recipient;
// one that is serves the messages over that connection, one message to several addresses.
TEST(MailTransportTest, TheConnectionIsMadeBeforeTheMessages)
{
    TTestSmtpServer server;
    {
        TSmtpSession smtp({u"127.0.0.1"_s, server.Server.Port, {}, {}, false});
        smtp.Connect();
        smtp.Send(u"club@example.jp"_s, QStringList{u"a@example.jp"_s, u"b@example.jp"_s}, "Subject: a\r\n\r\nx\r\n");
    }
    EXPECT_EQ(server.Server.Connections, 1);
    const qsizetype noop = server.Lines().indexOf("NOOP");
    ASSERT_GE(noop, 0);
    EXPECT_EQ(server.Lines().mid(noop + 1, 3),
              (QList<QByteArray>{"MAIL FROM:<club@example.jp>", "RCPT TO:<a@example.jp>", "RCPT TO:<b@example.jp>"}));

    TSmtpSession nowhere({u"127.0.0.1"_s, 1, {}, {}, false});
    try {
        nowhere.Connect();
        ADD_FAILURE() << "no server listens there";
    } catch (const EMailTransportError& e) {
        EXPECT_TRUE(e.ConnectFailed());
    }
}

// Only a 5xx answer to the recipient's RCPT is her address's failure; anything else the server
// refuses is the server's. Each failure carries the server's words for the log and the system's
// for the staff.
TEST(MailTransportTest, AFailureSaysWhetherTheRecipientOrTheServerRefused)
{
    const struct {
        QString To;
        EMailTransportError::TKind Kind;
        QString Words;
        const char* Cause;
    } cases[] = {
        {u"bad@example.jp"_s, EMailTransportError::mkRecipientRefused, u"宛先のアドレスが受け付けられませんでした"_s, "550"},
        {u"later@example.jp"_s, EMailTransportError::mkFailed, u"サーバーに送信を拒否されました"_s, "451"},
        {u"spam@example.jp"_s, EMailTransportError::mkFailed, u"サーバーに送信を拒否されました"_s, "554"},
    };
    for (const auto& c : cases) {
        TTestSmtpServer server;
        TSmtpSession smtp({u"127.0.0.1"_s, server.Server.Port, {}, {}, false});
        try {
            smtp.Send(u"club@example.jp"_s, c.To, "Subject: a\r\n\r\nx\r\n");
            ADD_FAILURE() << c.To.toStdString() << " must throw";
        } catch (const EMailTransportError& e) {
            EXPECT_EQ(e.Kind(), c.Kind) << c.To.toStdString();
            EXPECT_EQ(e.Text(), c.Words) << c.To.toStdString();
            EXPECT_NE(std::string(e.what()).find(c.Cause), std::string::npos) << e.what();
        }
        if (c.Kind == EMailTransportError::mkRecipientRefused) {
            EXPECT_FALSE(server.Lines().contains("DATA")) << "no message after a refused address";
        }
        EXPECT_TRUE(std::none_of(server.Lines().begin(), server.Lines().end(), [](const QByteArray& l) { return l.startsWith("AUTH"); }))
            << "no login without a user";
    }
    // A server that turns every client away at its greeting was not reached.
    TTestLineServer closed("554 no service here\r\n", [](const QByteArray&, bool& close) -> QByteArray {
        close = true;
        return "221 bye\r\n";
    });
    TSmtpSession smtp({u"127.0.0.1"_s, closed.Port, {}, {}, false});
    try {
        smtp.Connect();
        ADD_FAILURE() << "a greeting of 554 must throw";
    } catch (const EMailTransportError& e) {
        EXPECT_EQ(e.Kind(), EMailTransportError::mkUnreached) << e.what();
        EXPECT_FALSE(e.Text().isEmpty());
    }
}

TEST(MailTransportTest, NoServerIsAnErrorNotAHang)
{
    int port;
    {
        TTestSmtpServer gone;
        port = gone.Server.Port;
    }
    TSmtpSession smtp({u"127.0.0.1"_s, port, {}, {}, false});
    EXPECT_THROW(smtp.Send(u"a@b.jp"_s, u"c@d.jp"_s, "x\r\n"), EMailTransportError);
}

// STAT, RETR and DELE on one connection, then QUIT: the deletions take effect at the sign-off.
TEST(MailTransportTest, ThePop3MailboxIsCountedReadAndEmptiedOnOneConnection)
{
    const QByteArray mail = "Subject: x\r\n\r\nbody\r\n";
    TTestLineServer server("+OK ready\r\n", [&](const QByteArray& line, bool& close) -> QByteArray {
        const QByteArray upper = line.toUpper();
        if (upper.startsWith("USER") || upper.startsWith("PASS") || upper.startsWith("DELE") || upper == "NOOP") return "+OK\r\n";
        if (upper == "STAT") return "+OK 2 " + QByteArray::number(2 * mail.size()) + "\r\n";
        if (upper.startsWith("RETR")) return "+OK\r\n" + mail + ".\r\n";
        close = upper == "QUIT";
        return close ? "+OK bye\r\n" : "-ERR\r\n";
    });
    {
        TPop3Session pop({u"127.0.0.1"_s, server.Port, u"club"_s, u"secret"_s, false});
        ASSERT_EQ(pop.Count(), 2);
        EXPECT_EQ(pop.Retrieve(1), mail);
        pop.Delete(1);
        EXPECT_EQ(pop.Retrieve(2), mail);
        pop.Delete(2);
    }
    EXPECT_EQ(server.Connections, 1);
    QList<QByteArray> commands;
    for (const QByteArray& line : server.Lines)
        if (!line.startsWith("CAPA")) commands << line;
    EXPECT_EQ(commands, (QList<QByteArray>{"USER club", "PASS secret", "STAT", "RETR 1", "NOOP", "DELE 1", "RETR 2", "NOOP",
                                           "DELE 2", "QUIT"}))
        << "a NOOP after each mail proves it came whole";
}

// A real SMTP server offering STARTTLS under its own certificate: the session takes TLS before
// its login, so the password and the message never cross in clear.
TEST(MailTransportTest, StartTlsIsTakenWhenOfferedAndTheLoginFollowsIt)
{
    TLoopbackSmtpServer server({.Tls = true, .Login = u"club:secret"_s});
    ASSERT_NE(server.Port, 0);
    {
        TSmtpSession smtp({u"127.0.0.1"_s, server.Port, u"club"_s, u"secret"_s, true});
        smtp.Send(u"club@example.jp"_s, u"taro@example.jp"_s, "Subject: a\r\n\r\nline\r\n");
    }
    ASSERT_EQ(server.Count(), 1);
    EXPECT_EQ(server.Envelope(1), "from club@example.jp\nto taro@example.jp\ntls\nlogin club\n");
    EXPECT_EQ(server.Message(1), "Subject: a\r\n\r\nline\r\n") << "the bytes as composed";
}

// A setting that requires TLS refuses a server that offers none, before any login.
TEST(MailTransportTest, RequiredTlsRefusesAServerWithoutIt)
{
    TLoopbackSmtpServer server;
    TMailServer account{u"127.0.0.1"_s, server.Port, u"club"_s, u"secret"_s, true};
    account.RequireTls = true;
    TSmtpSession smtp(account);
    EXPECT_THROW(smtp.Send(u"club@example.jp"_s, u"taro@example.jp"_s, "x\r\n"), EMailTransportError);
    EXPECT_EQ(server.Count(), 0);
}

// POP before SMTP: the mailbox login and its sign-off, on one connection, before the wait.
TEST(MailTransportTest, PopBeforeSmtpLogsInAndSignsOff)
{
    TTestLineServer pop("+OK ready\r\n", [](const QByteArray& line, bool& close) -> QByteArray {
        const QByteArray upper = line.toUpper();
        if (upper.startsWith("USER") || upper.startsWith("PASS")) return "+OK\r\n";
        if (upper == "STAT") return "+OK 0 0\r\n";
        close = upper == "QUIT";
        return close ? "+OK bye\r\n" : "-ERR\r\n";
    });
    PopBeforeSmtp({u"127.0.0.1"_s, pop.Port, u"club"_s, u"secret"_s, false}, 0);
    EXPECT_EQ(pop.Connections, 1);
    EXPECT_TRUE(pop.Lines.contains("PASS secret"));
    EXPECT_EQ(pop.Lines.back(), "QUIT");

    TTestLineServer refusing("+OK ready\r\n", [](const QByteArray& line, bool& close) -> QByteArray {
        close = line.toUpper().startsWith("PASS");
        return line.toUpper().startsWith("USER") ? "+OK\r\n" : "-ERR denied\r\n";
    });
    EXPECT_THROW(PopBeforeSmtp({u"127.0.0.1"_s, refusing.Port, u"club"_s, u"wrong"_s, false}, 0), EMailTransportError)
        << "a refused login is the failure the sender reports";
}

// An SMTP server of the test that answers as a server does until the line the case names
// ("EHLO", "RCPT", "." the message's end, "QUIT") and from then on keeps that connection open
// without a word; OnSilent runs on the server's thread as it falls silent. It falls silent once:
// a later connection is answered again.
struct TSilentSmtpServer {
    QByteArray After;
    std::function<void()> OnSilent;
    std::atomic<bool> Silent{false};
    int SilentConnection = 0;
    bool Data = false;
    TTestLineServer Server{"220 test ESMTP\r\n", [this](const QByteArray& line, bool&) -> QByteArray {
        if (SilentConnection == Server.Connections) return {};
        const QByteArray upper = line.toUpper();
        if (!Silent && (Data ? line == After : upper.startsWith(After))) {
            SilentConnection = Server.Connections;
            Data = false;
            Silent = true;
            if (OnSilent) OnSilent();
            return {};
        }
        if (Data) {
            Data = line != ".";
            return Data ? QByteArray() : "250 queued\r\n";
        }
        if (upper.startsWith("EHLO")) return "250 test\r\n";
        Data = upper == "DATA";
        if (Data) return "354 go on\r\n";
        return upper == "QUIT" ? "221 bye\r\n" : "250 ok\r\n";
    }};
    const QList<QByteArray>& Lines() const { return Server.Lines; }
};

// A server that accepts and then never answers, after the greeting, after a recipient, after the
// message or only at the sign-off: the end of the worker whose job holds the session takes
// seconds (its own short wait, the cancel, a sign-off cut short), where curl alone waits two
// minutes for each answer. A message whose end the server never answered is not taken, and no
// word more goes to a server that fell silent in the middle of an exchange.
TEST(MailTransportTest, ASilentServerNeverHoldsTheEndOfTheWorker)
{
    const struct {
        const char* After;
        bool Taken;   // the message counts as sent
    } cases[] = {{"EHLO", false}, {"RCPT", false}, {".", false}, {"QUIT", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.After);
        TSilentSmtpServer server{c.After};
        std::optional<EMailTransportError> failure;
        bool taken = false;
        QElapsedTimer ending;
        {
            TTransferWorker worker(std::chrono::milliseconds(100));
            worker.Queue([&](TTransferJob& job) {
                TSmtpSession smtp({u"127.0.0.1"_s, server.Server.Port, {}, {}, false}, job.CancelFlag());
                try {
                    smtp.Send(u"club@example.jp"_s, u"taro@example.jp"_s, "Subject: a\r\n\r\nx\r\n");
                    taken = true;
                } catch (const EMailTransportError& e) {
                    failure = e;
                }
            });
            ASSERT_TRUE(WaitUntil([&] { return server.Silent.load(); }));
            ending.start();
        }
        EXPECT_LT(ending.elapsed(), 15000) << "the end must not wait for the server's answer";
        EXPECT_EQ(taken, c.Taken);
        if (!c.Taken) {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->Text(), u"通信を中止しました"_s) << failure->what();
            EXPECT_FALSE(server.Lines().contains("QUIT")) << "no sign-off on a connection that broke off";
        }
    }
}

// The session goes on after a message whose end was never answered (the worker's cancel ended
// it): the next message goes over a new connection, never in the middle of the old exchange,
// where the late answer would be taken for the new message's.
TEST(MailTransportTest, AConnectionThatBrokeOffIsNotUsedAgain)
{
    std::atomic<bool> cancel = false;
    TSilentSmtpServer server{".", [&] { cancel = true; }};
    {
        TSmtpSession smtp({u"127.0.0.1"_s, server.Server.Port, {}, {}, false}, &cancel);
        EXPECT_THROW(smtp.Send(u"club@example.jp"_s, u"taro@example.jp"_s, "Subject: a\r\n\r\nx\r\n"), EMailTransportError);
        cancel = false;
        smtp.Send(u"club@example.jp"_s, u"hanako@example.jp"_s, "Subject: b\r\n\r\ny\r\n");
    }
    EXPECT_EQ(server.Server.Connections, 2);
    EXPECT_EQ(std::count(server.Lines().begin(), server.Lines().end(), QByteArray("QUIT")), 1) << "the second connection's only";
    EXPECT_EQ(server.Lines().back(), "QUIT");
}

} // namespace
