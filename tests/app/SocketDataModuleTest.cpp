#include "app/SocketDataModule.h"
#include "platform/Clock.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values) bytes.append(char(v));
    return bytes;
}

TEST(SocketPacketTest, LayoutIsTheSixteenBytesTheOtherTerminalsRead)
{
    TSocketPacket room(mcRoomEdit, 5);
    EXPECT_EQ(room.ToBytes(), Bytes({1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    TSocketPacket order(mcOrderReceipt, -2);   // Rptr is signed, little-endian
    order.SetKeyNo(0x01020304);
    EXPECT_EQ(order.ToBytes(), Bytes({11, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1, 0, 0, 0, 0}));

    // 5 August 2024 is day 45509 after 30 December 1899; noon adds one half: 45509.5 as a double.
    TSocketPacket time(mcTimeSet);
    time.SetNowTime(QDateTime(QDate(2024, 8, 5), QTime(12, 0)));
    double days = 45509.5;
    QByteArray expected = Bytes({2, 0, 0, 0, 0, 0, 0, 0});
    expected.append(reinterpret_cast<const char*>(&days), 8);
    EXPECT_EQ(time.ToBytes(), expected);
    EXPECT_EQ(TSocketPacket::FromBytes(expected.constData()).NowTime(), QDateTime(QDate(2024, 8, 5), QTime(12, 0)));
}

// Everything a terminal received, in order.
struct TReceived {
    explicit TReceived(TSocketDataModule& m)
    {
        QObject::connect(&m, &TSocketDataModule::FileEditReceived, [this](quint8 s) { Add(u"FileEdit %1"_s.arg(s)); });
        QObject::connect(&m, &TSocketDataModule::RoomEditReceived, [this](int r) { Add(u"RoomEdit %1"_s.arg(r)); });
        QObject::connect(&m, &TSocketDataModule::TimeSetReceived, [this](const QDateTime& t) {
            Add(u"TimeSet "_s + t.toString(u"yyyy/MM/dd hh:mm:ss"_s));
        });
        QObject::connect(&m, &TSocketDataModule::ReceiptPrintReceived, [this] { Add(u"ReceiptPrint"_s); });
        QObject::connect(&m, &TSocketDataModule::ReserveCheckReceived, [this] { Add(u"ReserveCheck"_s); });
        QObject::connect(&m, &TSocketDataModule::RoomAccessReceived,
                         [this](int r, bool f) { Add(u"RoomAccess %1 %2"_s.arg(r).arg(f)); });
        QObject::connect(&m, &TSocketDataModule::ShutDownReceived, [this] { Add(u"ShutDown"_s); });
        QObject::connect(&m, &TSocketDataModule::OrderReceiptReceived,
                         [this](int r, int k) { Add(u"OrderReceipt %1 %2"_s.arg(r).arg(k)); });
        QObject::connect(&m, &TSocketDataModule::MemberInfoReloadReceived, [this] { Add(u"MemberInfoReload"_s); });
        QObject::connect(&m, &TSocketDataModule::CheckOutCallReceived, [this](int r) { Add(u"CheckOutCall %1"_s.arg(r)); });
        QObject::connect(&m, &TSocketDataModule::CompanionCountReceived,
                         [this](int r) { Add(u"CompanionCount %1"_s.arg(r)); });
    }
    void Add(const QString& s) { Notices << s; }
    QStringList Notices;
};

TSocketOptions QuickOptions(const QString& localAddress = {})
{
    TSocketOptions o;
    o.Port = 0;
    o.ReconnectInterval = 50;
    o.ReconnectAfterDropInterval = 100;
    o.LocalAddress = QHostAddress(localAddress);
    return o;
}

// A server and two clients on loopback, each client from its own address (relaying compares
// the addresses), all connected and past the clock notice of their welcome.
class SocketNetworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Server = std::make_unique<TSocketDataModule>(stServer, QString(), QuickOptions());
        ServerSeen = std::make_unique<TReceived>(*Server);
        ClientA = MakeClient(u"127.0.0.2"_s, SeenA);
        ClientB = MakeClient(u"127.0.0.3"_s, SeenB);
        ASSERT_TRUE(WaitUntil([&] { return !SeenA->Notices.isEmpty() && !SeenB->Notices.isEmpty(); }));
        ASSERT_EQ(Server->ConnectionCount(), 2);
        SeenA->Notices.clear();
        SeenB->Notices.clear();
    }

    std::unique_ptr<TSocketDataModule> MakeClient(const QString& local, std::unique_ptr<TReceived>& seen)
    {
        TSocketOptions o = QuickOptions(local);
        o.Port = Server->ServerPort();
        auto client = std::make_unique<TSocketDataModule>(stClient, u"127.0.0.1"_s, o);
        seen = std::make_unique<TReceived>(*client);
        return client;
    }

    TPinnedClock Pin{QDateTime(QDate(2024, 8, 5), QTime(21, 30))};
    std::unique_ptr<TSocketDataModule> Server, ClientA, ClientB;
    std::unique_ptr<TReceived> ServerSeen, SeenA, SeenB;
};

TEST_F(SocketNetworkTest, NewClientTakesTheServersClockFirst)
{
    std::unique_ptr<TReceived> seen;
    auto late = MakeClient(u"127.0.0.4"_s, seen);
    ASSERT_TRUE(WaitUntil([&] { return !seen->Notices.isEmpty(); }));
    EXPECT_EQ(seen->Notices.first(), u"TimeSet 2024/08/05 21:30:00"_s);
}

struct TRelayCase {
    const char* Name;
    std::function<void(TSocketDataModule&)> Send;
    QString Notice;
    bool Relayed;
};

class SocketRelayTest : public SocketNetworkTest, public ::testing::WithParamInterface<TRelayCase> {};

// The server acts on every notice of a client; it passes on only those that concern all terminals.
TEST_P(SocketRelayTest, ServerActsAndPassesOnByKind)
{
    const TRelayCase& c = GetParam();
    c.Send(*ClientA);
    // A room notice sent after it marks the end: the other client has seen all it will see.
    ClientA->SendRoomEdit(99);
    ASSERT_TRUE(WaitUntil([&] { return SeenB->Notices.contains(u"RoomEdit 99"_s); }));
    EXPECT_EQ(ServerSeen->Notices.value(0), c.Notice);
    EXPECT_EQ(SeenB->Notices.size(), c.Relayed ? 2 : 1) << SeenB->Notices.join(u'|').toStdString();
    if (c.Relayed) { EXPECT_EQ(SeenB->Notices.first(), c.Notice); }
    EXPECT_TRUE(SeenA->Notices.isEmpty());   // never back to the sender
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SocketRelayTest,
    ::testing::Values(
        TRelayCase{"FileEdit", [](TSocketDataModule& m) { m.SendFileEdit(scMenuItem); }, u"FileEdit 1"_s, true},
        TRelayCase{"RoomEdit", [](TSocketDataModule& m) { m.SendRoomEdit(5); }, u"RoomEdit 5"_s, true},
        TRelayCase{"ReserveCheck", [](TSocketDataModule& m) { m.AllRoomReserveCheck(); }, u"ReserveCheck"_s, true},
        TRelayCase{"RoomAccess", [](TSocketDataModule& m) { m.SetRoomAccessFlag(7, true); }, u"RoomAccess 7 1"_s, true},
        TRelayCase{"OrderReceipt", [](TSocketDataModule& m) { m.SendOrderReceiptPrint(3, 12); }, u"OrderReceipt 3 12"_s, true},
        TRelayCase{"MemberInfoReload", [](TSocketDataModule& m) { m.SendMemberReloadPacket(); }, u"MemberInfoReload"_s, true},
        // The cast count of a table concerns the server's screen only.
        TRelayCase{"CompanionCount", [](TSocketDataModule& m) { m.SendCompanionCount(4); }, u"CompanionCount 4"_s, false},
        // The receipt print queue runs on the server.
        TRelayCase{"ReceiptPrint", [](TSocketDataModule& m) { m.SendReceiptPrintMessage(); }, u"ReceiptPrint"_s, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SocketNetworkTest, NoticeWhoseWorkFailsOnTheServerStillReachesTheOthers)
{
    // The server's reload of table 5 fails (its database gone, say); the notice behind it too.
    QObject::connect(Server.get(), &TSocketDataModule::RoomEditReceived, [](int r) {
        if (r == 5) throw std::runtime_error("reload failed");
    });
    ClientA->SendRoomEdit(5);
    ClientA->SendRoomEdit(6);
    ASSERT_TRUE(WaitUntil([&] { return SeenB->Notices.contains(u"RoomEdit 6"_s); }));
    EXPECT_EQ(SeenB->Notices, (QStringList{u"RoomEdit 5"_s, u"RoomEdit 6"_s}));
    EXPECT_EQ(ServerSeen->Notices, (QStringList{u"RoomEdit 5"_s, u"RoomEdit 6"_s}));
}

TEST_F(SocketNetworkTest, ReceiptCorrectionLockReachesEveryTerminal)
{
    ClientA->SetReceiptEditFlag(9999, true);
    ASSERT_TRUE(WaitUntil([&] { return ClientB->CheckReceiptEdit(9999); }));
    EXPECT_TRUE(Server->CheckReceiptEdit(9999));
    EXPECT_TRUE(ClientA->CheckReceiptEdit(9999));
    ClientA->SetReceiptEditFlag(9999, false);
    ASSERT_TRUE(WaitUntil([&] { return !ClientB->CheckReceiptEdit(9999); }));
    EXPECT_FALSE(Server->CheckReceiptEdit(9999));
    // Clearing a mark nobody set changes nothing.
    ClientA->SetReceiptEditFlag(1234, false);
    EXPECT_FALSE(ClientA->CheckReceiptEdit(1234));
}

TEST_F(SocketNetworkTest, ServersOwnNoticeReachesEveryClient)
{
    Server->SendFileEdit(scSystemPreset);
    ASSERT_TRUE(WaitUntil([&] { return !SeenA->Notices.isEmpty() && !SeenB->Notices.isEmpty(); }));
    EXPECT_EQ(SeenA->Notices, QStringList{u"FileEdit 9"_s});
    EXPECT_EQ(SeenB->Notices, QStringList{u"FileEdit 9"_s});
    EXPECT_TRUE(ServerSeen->Notices.isEmpty());
}

// One shutdown notice from any terminal opened the end question on the server, and a clock
// notice of any terminal set the server's clock and went on to every client.
TEST_F(SocketNetworkTest, ClockAndShutdownCountOnlyFromTheServer)
{
    TSocketPacket time(mcTimeSet);
    time.SetNowTime(QDateTime(QDate(2030, 1, 1), QTime(3, 0)));
    TSocketPacket shutdown(mcShutDown);
    shutdown.SetShutdownStatus(ssShutdown);
    ClientA->SendSocketPacket(time);
    ClientA->SendSocketPacket(shutdown);
    ClientA->SendRoomEdit(99);
    ASSERT_TRUE(WaitUntil([&] { return SeenB->Notices.contains(u"RoomEdit 99"_s); }));
    EXPECT_EQ(ServerSeen->Notices, QStringList{u"RoomEdit 99"_s});
    EXPECT_EQ(SeenB->Notices, QStringList{u"RoomEdit 99"_s});
    // The server's own word counts.
    Server->SendTimeAdjust();
    ASSERT_TRUE(WaitUntil([&] { return !SeenA->Notices.isEmpty(); }));
    EXPECT_EQ(SeenA->Notices, QStringList{u"TimeSet 2024/08/05 21:30:00"_s});
}

TEST_F(SocketNetworkTest, ShutdownRequestClosesTheClientsAndTheWaitEnds)
{
    // A terminal closes after the notice has been handled, as its main form does.
    QObject::connect(ClientA.get(), &TSocketDataModule::ShutDownReceived, [&] { QTimer::singleShot(0, [&] { ClientA.reset(); }); });
    QObject::connect(ClientB.get(), &TSocketDataModule::ShutDownReceived, [&] { QTimer::singleShot(0, [&] { ClientB.reset(); }); });
    QElapsedTimer waited;
    waited.start();
    Server->RequestShotDown([&] { return waited.elapsed() > 60000; });
    EXPECT_EQ(Server->ConnectionCount(), 0);
}

// A raw connection that writes what it likes to the server.
class SocketStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Server = std::make_unique<TSocketDataModule>(stServer, QString(), QuickOptions());
        Seen = std::make_unique<TReceived>(*Server);
        Raw.connectToHost(u"127.0.0.1"_s, Server->ServerPort());
        ASSERT_TRUE(WaitUntil([&] { return Raw.state() == QAbstractSocket::ConnectedState && Server->ConnectionCount() == 1; }));
    }
    void Send(const QByteArray& bytes)
    {
        Raw.write(bytes);
        Raw.flush();
        // Give the server time to read this piece on its own.
        WaitUntil([] { return false; }, 20);
    }
    const QByteArray Room5 = TSocketPacket(mcRoomEdit, 5).ToBytes();
    const QByteArray Room6 = TSocketPacket(mcRoomEdit, 6).ToBytes();
    std::unique_ptr<TSocketDataModule> Server;
    std::unique_ptr<TReceived> Seen;
    QTcpSocket Raw;
};

TEST_F(SocketStreamTest, NoticeSplitAcrossReadsIsAssembled)
{
    Send(Room5.left(3));
    Send(Room5.mid(3, 9));
    EXPECT_TRUE(Seen->Notices.isEmpty());
    Send(Room5.mid(12));
    ASSERT_TRUE(WaitUntil([&] { return Seen->Notices.size() == 1; }));
    EXPECT_EQ(Seen->Notices, QStringList{u"RoomEdit 5"_s});
}

TEST_F(SocketStreamTest, JoinedNoticesAreTakenOneByOne)
{
    Send(Room5 + Room6 + Room5.left(4));
    ASSERT_TRUE(WaitUntil([&] { return Seen->Notices.size() == 2; }));
    Send(Room5.mid(4));
    ASSERT_TRUE(WaitUntil([&] { return Seen->Notices.size() == 3; }));
    EXPECT_EQ(Seen->Notices, (QStringList{u"RoomEdit 5"_s, u"RoomEdit 6"_s, u"RoomEdit 5"_s}));
}

// Noise was skipped a byte at a time until it looked like a notice: the first record here,
// read one byte on, is a notice for table 9.
TEST_F(SocketStreamTest, ARecordThatCannotBeANoticeIsDroppedWhole)
{
    Send(Bytes({7, 1, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})        // filler not zero
         + Bytes({1, 0, 0, 0, 0x10, 0x27, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})  // table 10000
         + Bytes({0, 0, 0, 0, 0, 0, 0, 0, 99, 0, 0, 0, 0, 0, 0, 0})       // no such sub-command
         + Bytes({11, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})       // an order slip of no order
         + Room5);
    ASSERT_TRUE(WaitUntil([&] { return !Seen->Notices.isEmpty(); }));
    WaitUntil([] { return false; }, 100);
    EXPECT_EQ(Seen->Notices, QStringList{u"RoomEdit 5"_s});
}

// 20,000 all-zero notices (a reload of the table presets each) kept a server's floor frozen for
// 379 s: what a burst asks for is done once.
TEST_F(SocketStreamTest, AFloodOfNoticesIsActedOnOncePerBurst)
{
    QByteArray flood;
    for (int i = 0; i < 20000; ++i) flood += TSocketPacket(mcFileEdit).ToBytes();
    for (int i = 0; i < 1000; ++i) flood += Room5;
    flood += Room6;   // the last one: everything before it has been read
    Raw.write(flood);
    Raw.flush();
    ASSERT_TRUE(WaitUntil([&] { return Seen->Notices.contains(u"RoomEdit 6"_s); }, 30000));
    const auto times = [&](const QString& notice) { return Seen->Notices.count(notice); };
    EXPECT_GE(times(u"FileEdit 0"_s), 1);
    EXPECT_LT(times(u"FileEdit 0"_s), 100);   // one per burst of reads, not one per notice
    EXPECT_LT(times(u"RoomEdit 5"_s), 100);
}

TEST_F(SocketStreamTest, UnknownCommandsAndATruncatedNoticeChangeNothing)
{
    Send(Bytes({200, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) + TSocketPacket(mcStartUp).ToBytes() + Room6.left(10));
    Raw.disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return Server->ConnectionCount() == 0; }));
    EXPECT_TRUE(Seen->Notices.isEmpty());
}

// 300 idle connections took every place and a real terminal got no greeting: a crowd from one
// address holds no more than two waiting places, the rest are turned away.
TEST(SocketFloodTest, SilentConnectionsNeverKeepATerminalOut)
{
    TSocketOptions o = QuickOptions();
    o.MaxWaiting = 4;
    TSocketDataModule server(stServer, QString(), o);
    TReceived seen(server);
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    for (int i = 0; i < 40; ++i) {
        flood.push_back(std::make_unique<QTcpSocket>());
        flood.back()->connectToHost(u"127.0.0.1"_s, server.ServerPort());
    }
    ASSERT_TRUE(WaitUntil([&] {
        return std::count_if(flood.begin(), flood.end(), [](const auto& s) { return s->state() == QAbstractSocket::UnconnectedState; }) == 38;
    }));
    EXPECT_EQ(server.ConnectionCount(), 2);

    TSocketOptions c = QuickOptions(u"127.0.0.2"_s);
    c.Port = server.ServerPort();
    TSocketDataModule terminal(stClient, u"127.0.0.1"_s, c);
    TReceived welcomed(terminal);
    ASSERT_TRUE(WaitUntil([&] { return !welcomed.Notices.isEmpty(); }));
    EXPECT_TRUE(welcomed.Notices.first().startsWith(u"TimeSet "_s));
    terminal.SendRoomEdit(1);
    ASSERT_TRUE(WaitUntil([&] { return seen.Notices.size() == 1; }));
    EXPECT_EQ(server.ConnectionCount(), 3);
}

// A greeting is a well-formed notice, and one terminal number holds one place: 300 peers
// greeting with any bytes held every place, and a real terminal was refused 30 times out of 30.
TEST(SocketFloodTest, GreetingPeersNeverKeepATerminalOut)
{
    TSocketDataModule server(stServer, QString(), QuickOptions());
    TReceived seen(server);
    std::vector<std::unique_ptr<QTcpSocket>> peers;
    for (int i = 0; i < 300; ++i) {
        // 200 send a start-up notice, ten from each of 20 addresses; 100 send noise, each from
        // an address of its own. All addresses are of the server's own network (127.0.0.0/8).
        peers.push_back(std::make_unique<QTcpSocket>());
        QTcpSocket* peer = peers.back().get();
        const bool noise = i >= 200;
        peer->bind(QHostAddress(noise ? u"127.0.2.%1"_s.arg(i - 199) : u"127.0.1.%1"_s.arg(i % 20 + 1)));
        QObject::connect(peer, &QTcpSocket::connected, peer, [peer, noise] {
            peer->write(noise ? QByteArray(TSocketPacket::Size, char(0xFF)) : TSocketPacket(mcStartUp).ToBytes());
        });
        peer->connectToHost(u"127.0.0.1"_s, server.ServerPort());
    }
    // Every greeting heard: of each number's greeters the last one stays, the others were closed.
    ASSERT_TRUE(WaitUntil([&] {
        return std::count_if(peers.begin(), peers.begin() + 200,
                             [](const auto& p) { return p->state() != QAbstractSocket::UnconnectedState; })
            == 20;
    }));

    TSocketOptions c = QuickOptions(u"127.0.0.2"_s);
    c.Port = server.ServerPort();
    TSocketDataModule terminal(stClient, u"127.0.0.1"_s, c);
    TReceived welcomed(terminal);
    ASSERT_TRUE(WaitUntil([&] { return !welcomed.Notices.isEmpty(); }));
    EXPECT_TRUE(welcomed.Notices.first().startsWith(u"TimeSet "_s));
    terminal.SendRoomEdit(1);
    ASSERT_TRUE(WaitUntil([&] { return seen.Notices.size() == 1; }));
    EXPECT_EQ(seen.Notices, QStringList{u"RoomEdit 1"_s});
    EXPECT_TRUE(terminal.ClientConnected());
    // Each greeting number holds one place (20, the terminal's among them); the noise never greets.
    EXPECT_TRUE(WaitUntil([&] { return server.ConnectionCount() <= 20 + 100; })) << server.ConnectionCount();
}

// A client terminal of server (on its port) with the options given.
std::unique_ptr<TSocketDataModule> TerminalOf(const TSocketDataModule& server, TSocketOptions options)
{
    options.Port = server.ServerPort();
    return std::make_unique<TSocketDataModule>(stClient, u"127.0.0.1"_s, options);
}

QTcpSocket* Greeter(std::vector<std::unique_ptr<QTcpSocket>>& peers, const QString& address, quint16 port,
                    const QByteArray& greeting = TSocketPacket(mcStartUp).ToBytes())
{
    peers.push_back(std::make_unique<QTcpSocket>());
    QTcpSocket* peer = peers.back().get();
    peer->bind(QHostAddress(address));
    QObject::connect(peer, &QTcpSocket::connected, peer, [peer, greeting] { peer->write(greeting); });
    peer->connectToHost(u"127.0.0.1"_s, port);
    return peer;
}

bool Settled(const std::vector<std::unique_ptr<QTcpSocket>>& peers)
{
    return std::none_of(peers.begin(), peers.end(), [](const auto& p) {
        return p->state() == QAbstractSocket::ConnectingState || p->state() == QAbstractSocket::HostLookupState
            || p->bytesToWrite() > 0;
    });
}

// 253 peers of one device, each greeting from an address of its own, held every place but one,
// and a real terminal was answered 1 time out of 30. Places are the terminals' numbers: the
// terminal takes its own over from whoever greeted with it, every time it comes.
TEST(SocketFloodTest, ATerminalAlwaysHasThePlaceOfItsNumber)
{
    TSocketDataModule server(stServer, QString(), QuickOptions());
    TReceived seen(server);
    std::vector<std::unique_ptr<QTcpSocket>> peers;
    for (int i = 1; i <= 253; ++i) Greeter(peers, u"127.0.4.%1"_s.arg(i), server.ServerPort());
    ASSERT_TRUE(WaitUntil([&] { return Settled(peers) && server.ConnectionCount() == 253; })) << server.ConnectionCount();

    for (int round = 1; round <= 30; ++round) {
        const auto terminal = TerminalOf(server, QuickOptions(u"127.0.0.2"_s));
        ASSERT_TRUE(WaitUntil([&] { return terminal->ClientConnected(); })) << "round " << round;
        terminal->SendRoomEdit(round);
        ASSERT_TRUE(WaitUntil([&] { return seen.Notices.contains(u"RoomEdit %1"_s.arg(round)); })) << "round " << round;
        EXPECT_TRUE(terminal->ClientConnected()) << "round " << round;
        seen.Notices.clear();
    }
    // 127.0.4.2 gave number 2 up; the terminal's own earlier connections went as it came back.
    EXPECT_TRUE(WaitUntil([&] { return server.ConnectionCount() <= 253; })) << server.ConnectionCount();
    EXPECT_EQ(peers[1]->state(), QAbstractSocket::UnconnectedState);
}

// ---- Terminals that prove they belong ----

TSocketOptions ProvingOptions(const QString& localAddress = {})
{
    TSocketOptions o = QuickOptions(localAddress);
    o.SitePassword = u"Ks7-vR2.pQ9x"_s;
    return o;
}

// With a site password a peer that greets without the proof is closed at once and holds
// nothing: 300 of them greeting alongside never keep a real terminal out, 30 times out of 30.
TEST(SocketProofTest, UnprovedPeersHoldNothingAndATerminalIsGreetedEveryTime)
{
    TSocketDataModule server(stServer, QString(), ProvingOptions());
    TReceived seen(server);
    std::vector<std::unique_ptr<QTcpSocket>> peers;
    for (int round = 1; round <= 30; ++round) {
        // Ten peers greet as a terminal of an older set-up does, each from an address of its
        // own, one of them with the terminal's number, all at the moment the terminal comes.
        for (int i = 0; i < 10; ++i) {
            const int n = (round - 1) * 10 + i;
            Greeter(peers, i == 0 ? u"127.0.7.2"_s : u"127.0.%1.%2"_s.arg(8 + n / 250).arg(n % 250 + 3), server.ServerPort());
        }
        const auto terminal = TerminalOf(server, ProvingOptions(u"127.0.0.2"_s));
        TReceived welcomed(*terminal);
        ASSERT_TRUE(WaitUntil([&] { return terminal->ClientConnected() && !welcomed.Notices.isEmpty(); })) << "round " << round;
        EXPECT_TRUE(welcomed.Notices.first().startsWith(u"TimeSet "_s));
        terminal->SendRoomEdit(round);
        ASSERT_TRUE(WaitUntil([&] { return seen.Notices.contains(u"RoomEdit %1"_s.arg(round)); })) << "round " << round;
        EXPECT_TRUE(terminal->ClientConnected());
        ASSERT_TRUE(WaitUntil([&] { return Settled(peers); }));
        EXPECT_EQ(server.ConnectionCount(), 1) << "round " << round;
    }
    EXPECT_EQ(peers.size(), 300u);
    EXPECT_TRUE(WaitUntil([&] {
        return std::all_of(peers.begin(), peers.end(), [](const auto& p) { return p->state() == QAbstractSocket::UnconnectedState; });
    }));
    EXPECT_EQ(seen.Notices.size(), 30);   // the terminal's notices, nothing of the peers
}

// Before its proof a connection learns nothing (not even the clock) and is told nothing; a plain
// greeting (as a terminal without the password sends), a wrong proof or a notice closes it.
TEST(SocketProofTest, BeforeItsProofAConnectionHearsOnlyItsChallenge)
{
    TSocketDataModule server(stServer, QString(), ProvingOptions());
    TReceived seen(server);
    const auto terminal = TerminalOf(server, ProvingOptions(u"127.0.0.2"_s));
    ASSERT_TRUE(WaitUntil([&] { return terminal->ClientConnected() && server.ConnectionCount() == 1; }));

    for (const QByteArray& answer : {TSocketPacket(mcStartUp).ToBytes(), TSocketPacket::WithToken(QByteArray(12, 'x')).ToBytes(),
                                     TSocketPacket(mcRoomEdit, 1).ToBytes()}) {
        QTcpSocket raw;
        raw.bind(QHostAddress(u"127.0.0.9"_s));
        raw.connectToHost(u"127.0.0.1"_s, server.ServerPort());
        ASSERT_TRUE(WaitUntil([&] { return raw.bytesAvailable() >= TSocketPacket::Size; }));
        const TSocketPacket challenge = TSocketPacket::FromBytes(raw.read(TSocketPacket::Size).constData());
        EXPECT_TRUE(challenge.CarriesToken());
        // A notice the server passes on to every terminal it counts.
        seen.Notices.clear();
        terminal->SendRoomEdit(3);
        ASSERT_TRUE(WaitUntil([&] { return seen.Notices.contains(u"RoomEdit 3"_s); }));
        raw.write(answer);
        ASSERT_TRUE(WaitUntil([&] { return raw.state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_EQ(raw.bytesAvailable(), 0) << raw.readAll().toHex().toStdString();
        EXPECT_EQ(server.ConnectionCount(), 1);
    }
    const QStringList addresses = server.ConnectionAddresses();
    EXPECT_EQ(addresses.size(), 1);
    EXPECT_EQ(addresses.filter(u"127.0.0.2"_s).size(), 1) << addresses.join(u' ').toStdString();
}

// The password is set on every terminal of a club one by one: a terminal that has it already
// still greets a server that does not yet, and the two work as before.
TEST(SocketProofTest, ATerminalWithThePasswordGreetsAServerWithout)
{
    TSocketDataModule server(stServer, QString(), QuickOptions());
    TReceived seen(server);
    const auto terminal = TerminalOf(server, ProvingOptions(u"127.0.0.2"_s));
    TReceived welcomed(*terminal);
    ASSERT_TRUE(WaitUntil([&] { return terminal->ClientConnected() && !welcomed.Notices.isEmpty(); }));
    EXPECT_TRUE(welcomed.Notices.first().startsWith(u"TimeSet "_s));
    terminal->SendRoomEdit(4);
    ASSERT_TRUE(WaitUntil([&] { return seen.Notices.contains(u"RoomEdit 4"_s); }));
}

// Proved terminals hear each other as before, and one that comes back replaces its old place.
TEST(SocketProofTest, ProvedTerminalsRelayAndComeBack)
{
    TSocketDataModule server(stServer, QString(), ProvingOptions());
    const auto watching = TerminalOf(server, ProvingOptions(u"127.0.0.3"_s));
    TReceived seen(*watching);
    for (int round = 0; round < 2; ++round) {
        const auto working = TerminalOf(server, ProvingOptions(u"127.0.0.2"_s));
        ASSERT_TRUE(WaitUntil([&] { return working->ClientConnected() && watching->ClientConnected(); }));
        working->SendRoomEdit(7 + round);
        ASSERT_TRUE(WaitUntil([&] { return seen.Notices.contains(u"RoomEdit %1"_s.arg(7 + round)); }));
    }
    EXPECT_TRUE(WaitUntil([&] { return server.ConnectionCount() <= 2; })) << server.ConnectionCount();
}

// A connection that never greets, or greets and falls silent, goes; a terminal keeps its
// connection alive however quiet its floor.
TEST(SocketIdleTest, TheServerDropsSilentConnectionsAndKeepsItsTerminals)
{
    TSocketOptions o = QuickOptions();
    o.GreetingTimeout = 300;
    o.IdleTimeout = 600;
    o.KeepAliveInterval = 150;
    TSocketDataModule server(stServer, QString(), o);
    TSocketOptions c = QuickOptions(u"127.0.0.2"_s);
    c.Port = server.ServerPort();
    c.KeepAliveInterval = 150;
    TSocketDataModule terminal(stClient, u"127.0.0.1"_s, c);
    QTcpSocket silent, greetedOnce;
    silent.bind(QHostAddress(u"127.0.0.4"_s));
    greetedOnce.bind(QHostAddress(u"127.0.0.5"_s));
    silent.connectToHost(u"127.0.0.1"_s, server.ServerPort());
    greetedOnce.connectToHost(u"127.0.0.1"_s, server.ServerPort());
    ASSERT_TRUE(WaitUntil([&] { return greetedOnce.state() == QAbstractSocket::ConnectedState; }));
    greetedOnce.write(TSocketPacket(mcStartUp).ToBytes());
    ASSERT_TRUE(WaitUntil([&] { return silent.state() == QAbstractSocket::UnconnectedState; }));
    ASSERT_TRUE(WaitUntil([&] { return greetedOnce.state() == QAbstractSocket::UnconnectedState; }));
    WaitUntil([] { return false; }, 700);   // longer than the silence the server allows
    EXPECT_TRUE(terminal.ClientConnected());
    EXPECT_EQ(server.ConnectionCount(), 1);
}

TEST(SocketReconnectTest, ClientComesBackWhenTheServerDoes)
{
    auto server = std::make_unique<TSocketDataModule>(stServer, QString(), QuickOptions());
    const quint16 port = server->ServerPort();
    TSocketOptions o = QuickOptions();
    o.Port = port;
    TSocketDataModule client(stClient, u"127.0.0.1"_s, o);
    ASSERT_TRUE(WaitUntil([&] { return client.ClientConnected(); }));
    int reconnected = 0;
    QObject::connect(&client, &TSocketDataModule::Reconnected, [&] { ++reconnected; });

    server.reset();
    ASSERT_TRUE(WaitUntil([&] { return !client.ClientConnected(); }));
    client.SendRoomEdit(3);   // cannot go now; the terminal goes on
    client.SetRoomAccessFlag(3, true);   // a mark goes now or never: an old one would undo a newer
    client.SendOrderReceiptPrint(3, 1);  // a slip prints once at most

    TSocketOptions back = QuickOptions();
    back.Port = port;
    TSocketDataModule again(stServer, QString(), back);
    TReceived seen(again);
    ASSERT_TRUE(WaitUntil([&] { return client.ClientConnected(); }));
    EXPECT_EQ(reconnected, 1);   // the client reads its floor again
    client.SendRoomEdit(4);
    ASSERT_TRUE(WaitUntil([&] { return seen.Notices.contains(u"RoomEdit 4"_s); }));
    EXPECT_EQ(seen.Notices, (QStringList{u"RoomEdit 3"_s, u"RoomEdit 4"_s}));
}

// A server held up longer than it allows for a greeting (a long reload, a loaded machine) took
// its terminals for silent and dropped them, with the notice one had just sent.
TEST(SocketIdleTest, TheTimeTheServerWasHeldUpIsNobodysSilence)
{
    TSocketOptions o = QuickOptions();
    o.GreetingTimeout = 200;
    o.IdleTimeout = 400;
    TSocketDataModule server(stServer, QString(), o);
    TSocketOptions c = QuickOptions(u"127.0.0.2"_s);
    c.Port = server.ServerPort();
    TSocketDataModule sending(stClient, u"127.0.0.1"_s, c);
    c.LocalAddress = QHostAddress(u"127.0.0.3"_s);
    TSocketDataModule watching(stClient, u"127.0.0.1"_s, c);
    TReceived seen(watching);
    int reconnected = 0;
    QObject::connect(&sending, &TSocketDataModule::Reconnected, [&] { ++reconnected; });
    QObject::connect(&watching, &TSocketDataModule::Reconnected, [&] { ++reconnected; });
    ASSERT_TRUE(WaitUntil([&] { return sending.ClientConnected() && watching.ClientConnected(); }));

    QThread::msleep(1000);   // the whole process held up: no event is handled meanwhile
    sending.SendRoomEdit(5);
    ASSERT_TRUE(WaitUntil([&] { return seen.Notices.contains(u"RoomEdit 5"_s); }));
    EXPECT_EQ(reconnected, 0);
    EXPECT_EQ(server.ConnectionCount(), 2);
}

TEST(SocketStandAloneTest, OpensNoSocketAndSendsNothing)
{
    TSocketDataModule alone(stStandAlone, u"127.0.0.1"_s, QuickOptions());
    alone.SendRoomEdit(1);
    alone.SetReceiptEditFlag(9999, true);
    EXPECT_TRUE(alone.CheckReceiptEdit(9999));
    EXPECT_FALSE(alone.ClientConnected());
    EXPECT_EQ(alone.ServerPort(), 0);
}

} // namespace
