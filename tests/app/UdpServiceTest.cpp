#include "app/OperationLog.h"
#include "app/SearchDatabaseServerForm.h"
#include "app/UdpService.h"
#include "platform/JapaneseText.h"
#include "platform/NetworkScope.h"
#include "support/FreeUdpPort.h"
#include "support/RecordedPrompts.h"
#include "support/WaitUntil.h"

#include <QNetworkDatagram>
#include <QPushButton>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct TNameCase {
    const char* Name;
    QString Path;
    bool Wrapped;
};

class DatabaseNameCodingTest : public ::testing::TestWithParam<TNameCase> {};

TEST_P(DatabaseNameCodingTest, DecodesBackToTheExactPath)
{
    const QByteArray coded = EncodeDatabaseName(GetParam().Path);
    EXPECT_EQ(coded.contains("\r\n"), GetParam().Wrapped);
    EXPECT_EQ(DecodeDatabaseName(coded), GetParam().Path);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DatabaseNameCodingTest,
    ::testing::Values(TNameCase{"Ascii", u"/srv/orvan4/Orvan4.FDB"_s, false},
                      // UTF-8 bytes of the Japanese folder name, not the code page's.
                      TNameCase{"Japanese", u"/srv/データ/Orvan4.FDB"_s, false},
                      // 58 bytes give 80 Base64 characters: a line break after the 76th.
                      TNameCase{"LongerThan57Bytes", u"/srv/"_s + QString(49, u'x') + u".FDB"_s, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// A free UDP port of the loopback for the answers.
class UdpServiceTest : public ::testing::Test {
protected:
    std::unique_ptr<TUdpService> Start(TSystemType type)
    {
        TUdpServiceSettings s;
        s.SystemType = type;
        s.DatabaseName = u"/srv/データ/Orvan4.FDB"_s;
        s.BackupPath = u"/srv/バックアップ/"_s;
        s.Port = 0;
        s.AnswerPort = Requester.localPort();
        s.SelfIPTarget = QHostAddress::LocalHost;
        auto service = std::make_unique<TUdpService>(s);
        EXPECT_TRUE(WaitUntil([&] { return service->SelfIP() == u"127.0.0.1"_s; }));
        return service;
    }
    void SetUp() override { Requester.bind(QHostAddress::LocalHost, 0); }
    // The answers to datagram: the expected ones are awaited however long a loaded machine takes,
    // then a moment more for any others (no answer is also an answer).
    QStringList Request(TUdpService& service, const QByteArray& datagram, int expected = 0)
    {
        Requester.writeDatagram(datagram, QHostAddress::LocalHost, service.LocalPort());
        QStringList answers;
        const auto take = [&] {
            while (Requester.hasPendingDatagrams()) answers << QString::fromLatin1(Requester.receiveDatagram().data());
            return answers.size() >= expected;
        };
        WaitUntil(take, 60000);
        WaitUntil([&] {
            take();
            return false;
        }, 100);
        return answers;
    }
    QUdpSocket Requester;
};

TEST_F(UdpServiceTest, OwnAddressIsAwaitedWithoutTheEventLoopAndTheWaitIsBounded)
{
    TUdpServiceSettings s;
    s.SystemType = stClient;
    s.Port = 0;
    s.SelfIPTarget = QHostAddress::LocalHost;
    TUdpService service(s);
    EXPECT_TRUE(service.WaitForSelfIP(60000));   // ends as soon as the answer is in
    EXPECT_EQ(service.SelfIP(), u"127.0.0.1"_s);

    // A request that never comes back: an IPv6 address the IPv4 socket cannot send to, so
    // that nothing leaves the machine.
    s.SelfIPTarget = QHostAddress(QHostAddress::LocalHostIPv6);
    TUdpService unanswered(s);
    EXPECT_FALSE(unanswered.WaitForSelfIP(100));
    EXPECT_EQ(unanswered.SelfIP(), u"0.0.0.0"_s);
}

TEST_F(UdpServiceTest, DefaultTargetsAreOutOfReachOfATest)
{
    // Started with the program's defaults (the own-address request to 255.255.255.255, the
    // version notice to this machine's broadcast addresses), a service in a test sends nothing:
    // on a machine with a network the request would come back with its LAN address.
    TUdpServiceSettings s;
    s.SystemType = stServer;
    s.Port = 0;
    s.BroadcastAddresses = GetBroadcastAddresses() << u"255.255.255.255"_s;
    TUdpService service(s);
    service.SendVersionNotice();
    EXPECT_FALSE(service.WaitForSelfIP(200));
    EXPECT_EQ(service.SelfIP(), u"0.0.0.0"_s);
}

struct TReachCase {
    const char* Name;
    QHostAddress Address;
    bool Reachable;
};

class ReachInTestsTest : public ::testing::TestWithParam<TReachCase> {};

TEST_P(ReachInTestsTest, OnlyLoopbackIsReachable)
{
    EXPECT_EQ(MayReach(GetParam().Address), GetParam().Reachable);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ReachInTestsTest,
    ::testing::Values(TReachCase{"LimitedBroadcast", QHostAddress(QHostAddress::Broadcast), false},
                      TReachCase{"DirectedBroadcast", QHostAddress(u"192.168.1.255"_s), false},
                      TReachCase{"LanHost", QHostAddress(u"10.0.0.5"_s), false},
                      TReachCase{"Loopback", QHostAddress(QHostAddress::LocalHost), true},
                      TReachCase{"OtherLoopback", QHostAddress(u"127.0.0.2"_s), true},
                      TReachCase{"Ipv6Loopback", QHostAddress(QHostAddress::LocalHostIPv6), true},
                      // An IPv4 sender on a dual-stack socket.
                      TReachCase{"MappedLoopback", QHostAddress(u"::ffff:127.0.0.1"_s), true},
                      TReachCase{"MappedLan", QHostAddress(u"::ffff:10.0.0.5"_s), false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(UdpServiceTest, ServerNamesItsDatabaseAndBackupFolder)
{
    auto server = Start(stServer);
    const QStringList answers = Request(*server, "$$Request @@DatabaseName ", 1);
    ASSERT_EQ(answers.size(), 1);
    ASSERT_TRUE(answers[0].startsWith(u"$$DatabaseName "_s));
    EXPECT_EQ(DecodeDatabaseName(answers[0].mid(15).toLatin1()), u"/srv/データ/Orvan4.FDB"_s);
    // Answers are 7-bit text: each character beyond it is a "?".
    EXPECT_EQ(Request(*server, "$$Request @@BackupPath ", 1), QStringList{u"$$BackupPath /srv/"_s + QString(6, u'?') + u'/'});
}

TEST_F(UdpServiceTest, OnlyAServerAnswers)
{
    auto client = Start(stClient);
    EXPECT_TRUE(Request(*client, "$$Request @@DatabaseName ").isEmpty());
    EXPECT_TRUE(Request(*client, "$$Request @@BackupPath ").isEmpty());
}

TEST_F(UdpServiceTest, MalformedAndOversizedDatagramsAreIgnored)
{
    TPromptsInstalled prompts;
    auto server = Start(stServer);
    QByteArray oversized("$$Request @@DatabaseName ");
    oversized.append(QByteArray(2000, 'x'));
    EXPECT_TRUE(Request(*server, oversized).isEmpty());
    EXPECT_TRUE(Request(*server, QByteArray("\0\xff$$Req", 7)).isEmpty());
    EXPECT_TRUE(Request(*server, "$$Request @@SelfIP 1").isEmpty());   // a foreign token
    EXPECT_EQ(server->SelfIP(), u"127.0.0.1"_s);
    // The service still works.
    EXPECT_EQ(Request(*server, "$$Request @@DatabaseName ", 1).size(), 1);
    EXPECT_TRUE(prompts->Prompts.empty());
}

TEST_F(UdpServiceTest, NoticeTestFromAnotherTerminalIsShownOwnIsNot)
{
    TPromptsInstalled prompts;
    auto client = Start(stClient);
    Request(*client, "$$Confirm @@Test ");   // from 127.0.0.1: this terminal itself
    EXPECT_TRUE(prompts->Prompts.empty());
    QUdpSocket other;
    other.bind(QHostAddress(u"127.0.0.2"_s), 0);
    other.writeDatagram("$$Confirm @@Test ", QHostAddress::LocalHost, client->LocalPort());
    ASSERT_TRUE(WaitUntil([&] { return !prompts->Prompts.empty(); }));
    EXPECT_EQ(prompts->Prompts[0].Text, u"127.0.0.2からの通知を受信しました"_s);
}

// A box that keeps the event loop running while it is open, as a message box does.
class TOpenBoxPrompts : public TPromptService {
public:
    int Show(TPromptKind, const QString& text, int) override
    {
        Texts << text;
        WaitUntil([] { return false; }, 300);
        return idOK;
    }
    QStringList Texts;
};

// Every test datagram opened a box of its own: a stream of them stacked boxes on the floor.
TEST_F(UdpServiceTest, NoticeTestsShowOneBoxAtATime)
{
    auto client = Start(stClient);
    auto prompts = std::make_unique<TOpenBoxPrompts>();
    TOpenBoxPrompts* shown = prompts.get();
    auto previous = SetPromptService(std::move(prompts));
    QUdpSocket other;
    other.bind(QHostAddress(u"127.0.0.2"_s), 0);
    for (int i = 0; i < 5; ++i) other.writeDatagram("$$Confirm @@Test ", QHostAddress::LocalHost, client->LocalPort());
    WaitUntil([&] { return false; }, 500);
    EXPECT_EQ(shown->Texts, QStringList{u"127.0.0.2からの通知を受信しました"_s});
    SetPromptService(std::move(previous));
}

// The first send at start failed (no route yet) and took the socket with it for good; the
// retries meanwhile wrote their failure to the log once, not once a retry.
TEST_F(UdpServiceTest, TheServiceBindsAgainOnceTheNetworkIsThere)
{
    QTemporaryDir folder;
    TOperationLog log(folder.path() + u"/"_s);
    SetOperationLog(&log);
    // A thread in a network namespace of its own, whose loopback is down: nothing can be sent.
    // (The namespace is the thread's: the rest of the tests keep the machine's.)
    enum TOutcome { Running, NoNamespace, AnsweredAtOnce, Learned, NeverLearned };
    std::atomic<int> outcome{Running};
    QString why;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        if (::unshare(CLONE_NEWNET) != 0) {
            why = QString::fromLocal8Bit(std::strerror(errno));
            outcome = NoNamespace;
            return;
        }
        TUdpServiceSettings s;
        s.SystemType = stClient;
        s.Port = 0;
        s.SelfIPTarget = QHostAddress::LocalHost;
        s.RebindInterval = 50;
        TUdpService service(s);
        if (service.WaitForSelfIP(100)) {
            outcome = AnsweredAtOnce;
            return;
        }
        // Some twenty retries without a network.
        QEventLoop retries;
        const QDeadlineTimer down(1000);
        while (!down.hasExpired()) retries.processEvents(QEventLoop::AllEvents, 50);
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        ifreq request {};
        std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
        ::ioctl(fd, SIOCGIFFLAGS, &request);
        request.ifr_flags = short(request.ifr_flags | IFF_UP);
        ::ioctl(fd, SIOCSIFFLAGS, &request);
        ::close(fd);
        QEventLoop loop;
        const QDeadlineTimer deadline(60000);
        while (service.SelfIP() != u"127.0.0.1"_s && !deadline.hasExpired()) {
            loop.processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(5);
        }
        outcome = service.SelfIP() == u"127.0.0.1"_s ? Learned : NeverLearned;
    }));
    thread->start();
    thread->wait();
    SetOperationLog(nullptr);
    if (outcome == NoNamespace) GTEST_SKIP() << "no network namespace: " << why.toStdString();
    EXPECT_EQ(outcome, Learned);
    QFile file(log.LogFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = FromShiftJis(file.readAll());
    EXPECT_EQ(text.count(u"サーバー問い合わせ受付"_s), 1) << text.toStdString();
}

class ServerSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TUdpServiceSettings s;
        s.SystemType = stServer;
        s.DatabaseName = u"/srv/データ/Orvan4.FDB"_s;
        s.Port = 0;
        s.AnswerPort = FreeUdpPort();
        Server = std::make_unique<TUdpService>(s);
        Settings.BroadcastAddresses = {u"127.0.0.1"_s};
        Settings.RequestPort = Server->LocalPort();
        Settings.ListenPort = s.AnswerPort;
        Settings.RetryInterval = 20;
    }
    std::unique_ptr<TUdpService> Server;
    TServerSearchSettings Settings;
};

TEST_F(ServerSearchTest, FirstAnswerThatOpensGivesTheConnectionString)
{
    QStringList tried;
    Settings.TestOpen = [&](const QString& name) { tried << name; return true; };
    TSearchDatabaseServerForm form(nullptr, Settings);
    QString name = u"unchanged"_s;
    EXPECT_EQ(form.Execute(name), TSearchDatabaseServerForm::mrOk);
    EXPECT_EQ(name, u"127.0.0.1:/srv/データ/Orvan4.FDB"_s);
    EXPECT_EQ(tried, QStringList{name});
}

TEST_F(ServerSearchTest, AnswersThatDoNotOpenUseUpTheTries)
{
    int tries = 0;
    Settings.TestOpen = [&](const QString&) { ++tries; return false; };
    TSearchDatabaseServerForm form(nullptr, Settings);
    QString name = u"unchanged"_s;
    EXPECT_EQ(form.Execute(name), TSearchDatabaseServerForm::mrAbort);
    EXPECT_EQ(name, u"unchanged"_s);
    EXPECT_LE(tries, 5);   // each failed answer costs one of the five tries
}

TEST_F(ServerSearchTest, NoServerEndsAfterFiveTriesAndCancelLeavesTheNameAlone)
{
    Server.reset();
    {
        TSearchDatabaseServerForm form(nullptr, Settings);
        QString name = u"unchanged"_s;
        EXPECT_EQ(form.Execute(name), TSearchDatabaseServerForm::mrAbort);
    }
    Settings.RetryInterval = 60000;
    TSearchDatabaseServerForm form(nullptr, Settings);
    QTimer::singleShot(50, [&] { form.findChild<QPushButton*>(u"BitBtn1"_s)->click(); });
    QString name = u"unchanged"_s;
    EXPECT_EQ(form.Execute(name), TSearchDatabaseServerForm::mrCancel);
    EXPECT_EQ(name, u"unchanged"_s);
}

} // namespace
