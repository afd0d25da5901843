// The SMTP session against a small server of the test on loopback: the commands and the
// message bytes on the wire, a login, one connection for several messages, and a refused
// recipient reported in the server's words.

#include "platform/MailTransport.h"

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// One SMTP server on a free loopback port, serving connections one after another on its own
// thread and keeping every line it received; "RCPT TO" of an address beginning "bad" is refused.
class TTestSmtpServer {
public:
    TTestSmtpServer()
    {
        FListen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(FListen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(FListen, reinterpret_cast<sockaddr*>(&address), &length);
        Port = ntohs(address.sin_port);
        listen(FListen, 4);
        FThread = std::thread([this] { Serve(); });
    }
    ~TTestSmtpServer()
    {
        shutdown(FListen, SHUT_RDWR);
        close(FListen);
        FThread.join();
    }

    int Port = 0;
    QList<QByteArray> Lines;   // what the client sent, line by line, without CR LF
    QByteArray Credentials;    // of the login, Base64 as sent
    int Connections = 0;

private:
    void Serve()
    {
        for (;;) {
            const int client = accept(FListen, nullptr, nullptr);
            if (client < 0) return;
            ++Connections;
            Talk(client);
            close(client);
        }
    }
    static void Say(int client, const char* reply) { (void)!write(client, reply, strlen(reply)); }
    void Talk(int client)
    {
        Say(client, "220 test ESMTP\r\n");
        QByteArray pending;
        bool data = false, credentials = false;
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(client, buffer, sizeof buffer);
            if (n <= 0) return;
            pending.append(buffer, n);
            qsizetype end;
            while ((end = pending.indexOf("\r\n")) >= 0) {
                const QByteArray line = pending.left(end);
                pending.remove(0, end + 2);
                Lines << line;
                if (data) {
                    if (line == ".") {
                        data = false;
                        Say(client, "250 queued\r\n");
                    }
                    continue;
                }
                if (credentials) {   // the PLAIN response after its challenge
                    Credentials = line;
                    credentials = false;
                    Say(client, "235 ok\r\n");
                    continue;
                }
                const QByteArray upper = line.toUpper();
                if (upper.startsWith("EHLO")) Say(client, "250-test\r\n250 AUTH PLAIN\r\n");
                else if (upper == "AUTH PLAIN") {
                    credentials = true;
                    Say(client, "334 \r\n");
                } else if (upper.startsWith("AUTH PLAIN ")) {
                    Credentials = line.mid(11);
                    Say(client, "235 ok\r\n");
                }
                else if (upper.startsWith("RCPT TO:<BAD")) Say(client, "550 no such user here\r\n");
                else if (upper.startsWith("DATA")) {
                    data = true;
                    Say(client, "354 go on\r\n");
                } else if (upper.startsWith("QUIT")) {
                    Say(client, "221 bye\r\n");
                    return;
                } else Say(client, "250 ok\r\n");
            }
        }
    }

    int FListen;
    std::thread FThread;
};

TEST(MailTransportTest, TheMessagesGoOverOneConnectionAsComposed)
{
    TTestSmtpServer server;
    {
        TSmtpSession smtp({u"127.0.0.1"_s, server.Port, u"club"_s, u"secret"_s, true});
        smtp.Send(u"club@example.jp"_s, u"taro@example.jp"_s, "Subject: a\r\n\r\nline\r\n.dot\r\n");
        smtp.Send(u"club@example.jp"_s, u"hanako@example.jp"_s, "Subject: b\r\n\r\nx\r\n");
    }
    EXPECT_EQ(server.Connections, 1);
    const QByteArray plain = QByteArray("\0club\0secret", 12).toBase64();
    EXPECT_EQ(server.Credentials, plain) << "the login";
    EXPECT_FALSE(server.Lines.contains("STARTTLS")) << "none where the server offers none";
    const qsizetype first = server.Lines.indexOf("MAIL FROM:<club@example.jp>");
    ASSERT_GE(first, 0);
    EXPECT_EQ(server.Lines.mid(first, 8),
              (QList<QByteArray>{"MAIL FROM:<club@example.jp>", "RCPT TO:<taro@example.jp>", "DATA", "Subject: a", "",
                                 "line", "..dot", "."}))
        << "a line starting with a dot is doubled on the wire";
    EXPECT_TRUE(server.Lines.contains("RCPT TO:<hanako@example.jp>"));
    EXPECT_EQ(server.Lines.back(), "QUIT");
}

TEST(MailTransportTest, ARefusedRecipientThrowsTheServersWords)
{
    TTestSmtpServer server;
    TSmtpSession smtp({u"127.0.0.1"_s, server.Port, {}, {}, false});
    try {
        smtp.Send(u"club@example.jp"_s, u"bad@example.jp"_s, "Subject: a\r\n\r\nx\r\n");
        FAIL() << "a refused recipient must throw";
    } catch (const EMailTransportError& e) {
        EXPECT_NE(std::string(e.what()).find("550"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(server.Lines.contains("DATA"));
    EXPECT_TRUE(std::none_of(server.Lines.begin(), server.Lines.end(), [](const QByteArray& l) { return l.startsWith("AUTH"); }))
        << "no login without a user";
}

TEST(MailTransportTest, NoServerIsAnErrorNotAHang)
{
    int port;
    {
        TTestSmtpServer gone;
        port = gone.Port;
    }
    TSmtpSession smtp({u"127.0.0.1"_s, port, {}, {}, false});
    EXPECT_THROW(smtp.Send(u"a@b.jp"_s, u"c@d.jp"_s, "x\r\n"), EMailTransportError);
}

} // namespace
