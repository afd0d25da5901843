// Where the server's notice channel listens and whom it takes, and the places of those that have
// not proved themselves yet.

#include "app/OperationLog.h"
#include "app/SocketDataModule.h"
#include "app/SocketListen.h"
#include "platform/JapaneseText.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct TListenCase {
    const char* Name;
    QString Setting;
    QStringList Addresses;     // listened on
    QStringList Admitted;
    QStringList Refused;
    bool Problem;
};

class SocketListenSettingTest : public ::testing::TestWithParam<TListenCase> {};

TEST_P(SocketListenSettingTest, ListensThereAndTakesTerminalsFromThatNetworkAndThisMachine)
{
    const TListenCase& c = GetParam();
    TSocketListen listen(c.Setting);
    QStringList addresses;
    for (const QHostAddress& a : listen.Addresses()) addresses << a.toString();
    EXPECT_EQ(addresses, c.Addresses);
    EXPECT_EQ(!listen.Problem().isEmpty(), c.Problem) << listen.Problem().toStdString();
    for (const QString& peer : c.Admitted) EXPECT_TRUE(listen.Admits(QHostAddress(peer))) << peer.toStdString();
    for (const QString& peer : c.Refused) EXPECT_FALSE(listen.Admits(QHostAddress(peer))) << peer.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SocketListenSettingTest,
    ::testing::Values(
        // As scripts/setup-server prints it: this machine's address and the club's network.
        TListenCase{"AddressAndNetwork", u"127.0.3.1/24"_s, {u"127.0.3.1"_s, u"127.0.0.1"_s},
                    {u"127.0.3.200"_s, u"::ffff:127.0.3.5"_s, u"127.0.0.1"_s}, {u"127.0.4.1"_s, u"127.0.0.2"_s, u"::1"_s}, false},
        // The address alone: the network of the interface it is on (the loopback's 127.0.0.0/8).
        TListenCase{"AddressAlone", u"127.0.3.1"_s, {u"127.0.3.1"_s, u"127.0.0.1"_s}, {u"127.9.9.9"_s}, {u"203.0.113.1"_s}, false},
        // A network this machine has no address in: nothing to listen on but its own loopback.
        TListenCase{"NetworkNotHere", u"198.51.100.0/24"_s, {u"127.0.0.1"_s}, {u"127.0.0.1"_s}, {u"127.0.0.2"_s}, true},
        TListenCase{"NoAddress", u"the club"_s, {u"127.0.0.1"_s}, {u"127.0.0.1"_s}, {u"127.0.0.2"_s, u"203.0.113.1"_s}, true},
        TListenCase{"BadPrefix", u"127.0.3.1/33"_s, {u"127.0.0.1"_s}, {u"127.0.0.1"_s}, {u"127.0.3.2"_s}, true},
        // No setting: every address, terminals from this machine's own networks, IPv4 only.
        TListenCase{"Everywhere", QString(), {}, {u"127.0.0.1"_s, u"127.0.5.5"_s}, {u"203.0.113.1"_s, u"::1"_s}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// An address of this machine's other than the loopback, if it has one.
QString OwnAddress()
{
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
    return {};
}

TEST(SocketListenImpliedTest, ASettingWinsAndOtherwiseTheDatabaseHostWhenItIsThisMachine)
{
    EXPECT_EQ(ImpliedListenAddress(u" 192.168.1.10/24 "_s, u"192.168.1.99:/var/lib/orvan4/Orvan4.FDB"_s), u"192.168.1.10/24"_s);
    // A database here, on the loopback or on another machine says nothing of the club's network.
    for (const QString& name : {u"/home/u/.local/share/Orvan4/Data/Orvan4.FDB"_s, u"localhost:/var/lib/orvan4/Orvan4.FDB"_s,
                                u"127.0.0.1/3050:/var/lib/orvan4/Orvan4.FDB"_s, u"203.0.113.1:/var/lib/orvan4/Orvan4.FDB"_s,
                                u"server:/var/lib/orvan4/Orvan4.FDB"_s})
        EXPECT_EQ(ImpliedListenAddress(QString(), name), QString()) << name.toStdString();
    const QString own = OwnAddress();
    if (own.isEmpty()) GTEST_SKIP() << "this machine has no address but the loopback";
    for (const QString& name : {own + u":/var/lib/orvan4/Orvan4.FDB"_s, own + u"/3050:/var/lib/orvan4/Orvan4.FDB"_s,
                                u"inet://"_s + own + u":3050//var/lib/orvan4/Orvan4.FDB"_s})
        EXPECT_EQ(ImpliedListenAddress(QString(), name), own) << name.toStdString();
}

// A raw peer from address to the server's port on target.
std::unique_ptr<QTcpSocket> RawPeer(const QString& address, const QString& target, quint16 port)
{
    auto peer = std::make_unique<QTcpSocket>();
    peer->bind(QHostAddress(address));
    peer->connectToHost(QHostAddress(target), port);
    return peer;
}

bool Closed(const QTcpSocket& peer) { return peer.state() == QAbstractSocket::UnconnectedState; }

// The server listens on the club's address and its own loopback only; a peer from outside the
// club's network is closed at once, before it is told anything, and the log says so.
TEST(SocketListenServerTest, OnlyTheClubsNetworkAndThisMachineAreHeard)
{
    QTemporaryDir folder;
    TOperationLog log(folder.path() + u'/');
    log.SetLogFileName();
    SetOperationLog(&log);
    TSocketOptions o;
    o.Port = 0;
    o.ListenAddress = u"127.0.3.1/24"_s;
    TSocketDataModule server(stServer, QString(), o);
    const quint16 port = server.ServerPort();
    ASSERT_NE(port, 0);

    TSocketOptions c;
    c.Port = port;
    c.ReconnectInterval = 50;
    c.LocalAddress = QHostAddress(u"127.0.3.9"_s);
    TSocketDataModule terminal(stClient, u"127.0.3.1"_s, c);
    ASSERT_TRUE(WaitUntil([&] { return terminal.ClientConnected(); }));

    const auto own = RawPeer(u"127.0.0.1"_s, u"127.0.0.1"_s, port);
    ASSERT_TRUE(WaitUntil([&] { return own->bytesAvailable() >= TSocketPacket::Size; }));   // its clock

    for (const QString& target : {u"127.0.3.1"_s, u"127.0.0.1"_s}) {
        const auto outsider = RawPeer(u"127.0.4.9"_s, target, port);
        ASSERT_TRUE(WaitUntil([&] { return Closed(*outsider); })) << target.toStdString();
        EXPECT_EQ(outsider->bytesAvailable(), 0) << target.toStdString();
    }
    // Nothing listens on the other addresses of this machine.
    const auto elsewhere = RawPeer(u"127.0.3.9"_s, u"127.0.5.1"_s, port);
    ASSERT_TRUE(WaitUntil([&] { return Closed(*elsewhere); }));
    EXPECT_EQ(elsewhere->error(), QAbstractSocket::ConnectionRefusedError);

    EXPECT_EQ(server.ConnectionCount(), 2);
    EXPECT_TRUE(terminal.ClientConnected());
    SetOperationLog(nullptr);
    QFile file(log.LogFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = FromShiftJis(file.readAll());
    EXPECT_TRUE(text.contains(u"許可外"_s)) << text.toStdString();
}

// Places for connections that have not proved themselves go to those who came first, two to an
// address: a crowd that comes later is turned away at the door and never pushes anyone out.
TEST(SocketListenServerTest, NewcomersBeyondTheWaitingPlacesAreRefusedNotTheEarlierOnes)
{
    TSocketOptions o;
    o.Port = 0;
    o.MaxWaiting = 4;
    o.SitePassword = u"Ks7-vR2.pQ9x"_s;
    TSocketDataModule server(stServer, QString(), o);
    const quint16 port = server.ServerPort();
    std::vector<std::unique_ptr<QTcpSocket>> first;
    const auto challenged = [](const QTcpSocket& p) { return p.bytesAvailable() >= TSocketPacket::Size; };
    for (const QString& address : {u"127.0.0.8"_s, u"127.0.0.8"_s, u"127.0.0.9"_s, u"127.0.0.9"_s}) {
        first.push_back(RawPeer(address, u"127.0.0.1"_s, port));
        ASSERT_TRUE(WaitUntil([&] { return challenged(*first.back()); }));
    }
    for (const QString& address : {u"127.0.0.8"_s, u"127.0.0.7"_s}) {
        const auto late = RawPeer(address, u"127.0.0.1"_s, port);
        ASSERT_TRUE(WaitUntil([&] { return Closed(*late); })) << address.toStdString();
        EXPECT_FALSE(challenged(*late)) << address.toStdString();
    }
    WaitUntil([] { return false; }, 100);
    for (const auto& p : first) EXPECT_EQ(p->state(), QAbstractSocket::ConnectedState);

    // The one from 127.0.0.9 that leaves frees its place for the next comer.
    first.back()->abort();
    TSocketOptions c = o;
    c.Port = port;
    c.ReconnectInterval = 50;
    c.ReconnectAfterDropInterval = 50;   // turned away while the server has not yet heard of the leaving
    c.LocalAddress = QHostAddress(u"127.0.0.2"_s);
    TSocketDataModule terminal(stClient, u"127.0.0.1"_s, c);
    ASSERT_TRUE(WaitUntil([&] { return terminal.ClientConnected() && server.ConnectionCount() == 1; }));
}

} // namespace
