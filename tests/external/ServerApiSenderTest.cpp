// The web posts against HTTP servers on loopback that refuse, drop, stall, trickle and flood:
// what the log says in the system's words, what stays pending in the database, the order kept
// when posts are sent again, and an end of business that waits seconds, not minutes, with the
// posts it could not deliver sent at the next start.

#include "LoopbackServer.h"

#include "external/ServerApiSender.h"
#include "support/SchemaFixture.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

const QString Terminal = u"register-1"_s;

class ServerApiSenderTest : public TSchemaFixture {
protected:
    void TearDown() override
    {
        Sender.reset();
        TSchemaFixture::TearDown();
    }
    // A sender posting to url, bounded by total seconds a post.
    void Open(const QString& url, long totalSeconds = 10)
    {
        Sender.reset();
        Url = url;
        Sender = std::make_unique<TServerApiSender>(Pending, [this] { return Url; },
                                                    [this](const QString& line) { Lines << line; },
                                                    TTransferLimits{.ConnectSeconds = 5, .TotalSeconds = totalSeconds});
    }
    void Settle() { Sender->WaitUntilIdle(); }
    // One post whose answer the log shows.
    static TServerApiJob Job(const QString& command, const QString& body)
    {
        TServerApiPost post(command);
        post.AddText(u"n"_s, body);
        return {TServerApiStep{std::move(post), command + u":"_s, command, {}}};
    }
    QStringList PendingCommands()
    {
        QStringList commands;
        for (const TPendingPost& p : Pending.Posts()) commands << p.Command;
        return commands;
    }
    static QStringList Received(const TLoopbackServer& server)
    {
        QStringList posts;
        for (const QJsonObject& r : server.Requests()) posts << r[u"path"_s].toString() + u' ' + r[u"body"_s].toString();
        return posts;
    }
    // A port on loopback where nobody listens.
    static quint16 ClosedPort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 port = probe.serverPort();
        probe.close();
        return port;
    }

    TPendingSends Pending{Db(), Terminal};
    QString Url;
    std::unique_ptr<TServerApiSender> Sender;
    QStringList Lines;
};

// Every way a post can go wrong, told in the system's words with the cause after them: what
// the service could not take now stays pending, a post it answered with an error does not. An
// answer that floods or trickles is cut and the post counts as taken: the service said 200
// before it.
TEST_F(ServerApiSenderTest, EachFailureIsToldAndWhatMayGoLaterIsKept)
{
    struct TCase {
        const char* Name;
        QStringList Server;     // the loopback server's switches; empty: nobody listens
        const char16_t* Line;   // how the log line starts
        bool Kept;
    };
    const TCase cases[] = {
        {"nobody listens", {}, u"p失敗[サーバーに接続できませんでした（", true},
        {"the connection dropped", {u"--drop"_s}, u"p失敗[通信が途中で切れました（", true},
        {"no answer in time", {u"--hang"_s}, u"p失敗[サーバーが時間内に応答しませんでした（", true},
        {"a server too busy", {u"--fail-path"_s, u"/p"_s, u"--fail-status"_s, u"503"_s},
         u"p失敗[サーバーがエラーを返しました（503）（HTTP/1.1 503", true},
        {"a server error", {u"--fail-path"_s, u"/p"_s}, u"p失敗[サーバーがエラーを返しました（500）（HTTP/1.1 500", false},
        {"an answer a byte at a time", {u"--trickle"_s, u"--answer"_s, u"a+slow+answer"_s}, u"p:a", false},
        // The server said 200 before it flooded: the post is taken, the answer cut.
        {"an endless answer", {u"--flood"_s}, u"p:xxxxxxxxxx", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Lines.clear();
        Exec(u"DELETE FROM \"PendingPost\""_s);
        std::unique_ptr<TLoopbackServer> server;
        if (c.Server.isEmpty()) {
            Open(u"http://127.0.0.1:%1/"_s.arg(ClosedPort()), 2);
        } else {
            server = std::make_unique<TLoopbackServer>(u"loopback_http.py"_s, c.Server);
            ASSERT_GT(server->Port, 0);
            Open(server->Url(u"/"_s), 2);
        }
        QElapsedTimer took;
        took.start();
        Sender->Queue(Job(u"p"_s, u"1"_s));
        Settle();
        ASSERT_FALSE(Lines.isEmpty());
        EXPECT_TRUE(Lines[0].startsWith(QString::fromUtf16(c.Line))) << Lines[0].left(120).toStdString();
        EXPECT_LT(Lines[0].size(), 400) << "a log line stays short";
        EXPECT_EQ(PendingCommands(), c.Kept ? QStringList{u"p"_s} : QStringList());
        EXPECT_LT(took.elapsed(), 30000) << "every post is bounded";
    }
}

// The first post the service cannot take now holds the ones after it; when the service is back
// they go in the order they were made. A post the service answered with an error leaves, the
// rest of its operation is not sent, and the next operation goes.
TEST_F(ServerApiSenderTest, PostsGoInTheirOrderWhenTheServiceIsBack)
{
    QTemporaryDir control;
    const QString status = control.filePath(u"status"_s);
    const auto answer = [&](const QByteArray& code) {
        QFile f(status);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(code);
    };
    answer("503");
    TLoopbackServer server(u"loopback_http.py"_s, {u"--status-file"_s, status, u"--answer"_s, u"ok"_s});
    Open(server.Url(u"/"_s));
    Sender->Queue(Job(u"a"_s, u"1"_s));
    Sender->Queue(Job(u"b"_s, u"2"_s));
    Settle();
    EXPECT_EQ(Received(server), QStringList{u"/a n=1"_s}) << "b waits behind a";
    EXPECT_EQ(PendingCommands(), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(Lines.last(), u"WEBデータ送信 未送信2件を保留（次の送信時刻か次回の起動時に送信し直します）"_s);

    answer("");
    Lines.clear();
    Sender->SendPending();
    Settle();
    EXPECT_EQ(Received(server), (QStringList{u"/a n=1"_s, u"/a n=1"_s, u"/b n=2"_s}));
    EXPECT_EQ(Lines, (QStringList{u"a:ok"_s, u"b:ok"_s}));
    EXPECT_TRUE(PendingCommands().isEmpty());

    TLoopbackServer refusing(u"loopback_http.py"_s, {u"--fail-path"_s, u"/bad"_s, u"--fail-status"_s, u"400"_s});
    Open(refusing.Url(u"/"_s));
    Lines.clear();
    TServerApiJob operation = Job(u"first"_s, u"1"_s);
    for (const QString& c : {u"bad"_s, u"never"_s}) operation.push_back(Job(c, u"1"_s)[0]);
    Sender->Queue(std::move(operation));
    Sender->Queue(Job(u"next"_s, u"2"_s));
    Settle();
    EXPECT_EQ(Received(refusing), (QStringList{u"/first n=1"_s, u"/bad n=1"_s, u"/next n=2"_s}));
    ASSERT_EQ(Lines.size(), 3);
    EXPECT_TRUE(Lines[1].startsWith(u"bad失敗[サーバーがエラーを返しました（400）"_s)) << Lines[1].toStdString();
    EXPECT_TRUE(PendingCommands().isEmpty()) << "sending it again would be refused again";
}

// The end of business against a service that never answers: the posts are in the database
// before they go, the end waits seconds and not the post's minute, and the next start sends
// them all in order.
TEST_F(ServerApiSenderTest, TheEndDoesNotWaitAndTheNextStartSendsWhatWasLeft)
{
    TLoopbackServer silent(u"loopback_http.py"_s, {u"--hang"_s});
    Open(silent.Url(u"/"_s), 60);
    for (const QString& c : {u"a"_s, u"b"_s, u"c"_s}) Sender->Queue(Job(c, u"1"_s));
    ASSERT_TRUE(WaitUntil([&] { return silent.Requests().size() == 1; }));
    EXPECT_EQ(PendingCommands(), (QStringList{u"a"_s, u"b"_s, u"c"_s})) << "nothing is counted as sent before the answer";
    QElapsedTimer ending;
    ending.start();
    Sender.reset();
    EXPECT_LT(ending.elapsed(), 15000) << "the end must not wait for the post's time-out";
    EXPECT_EQ(PendingCommands(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    ASSERT_EQ(Lines.size(), 2);
    EXPECT_TRUE(Lines[0].startsWith(u"a失敗[通信を中止しました（"_s)) << Lines[0].toStdString();
    EXPECT_EQ(Lines[1], u"WEBデータ送信 未送信3件を保留（次の送信時刻か次回の起動時に送信し直します）"_s);

    TLoopbackServer server(u"loopback_http.py"_s, {});
    Open(server.Url(u"/"_s));
    Sender->SendPending();
    Settle();
    EXPECT_EQ(Received(server), (QStringList{u"/a n=1"_s, u"/b n=1"_s, u"/c n=1"_s}));
    EXPECT_TRUE(PendingCommands().isEmpty());
}

} // namespace
