// The server of the notice channel under a flood of peers on loopback addresses that reconnect
// as fast as they can: terminals that prove themselves are all welcomed, a starting terminal
// has its first notice within two seconds, and the day's log stays small.

#include "app/OperationLog.h"
#include "app/SocketDataModule.h"
#include "platform/JapaneseText.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString FloodPassword = u"Fl7-oodW.ait9"_s;

// What a terminal answers a challenge with: the site password's HMAC-SHA256 of the challenge and
// the terminal's own IPv4 address, cut to a token. Written out here as the wire has it.
QByteArray FloodProof(const QByteArray& challenge, const QHostAddress& own)
{
    QByteArray message = "orvan4 notice channel\n"_ba + challenge;
    const quint32 ip = own.toIPv4Address();
    for (int shift = 24; shift >= 0; shift -= 8) message.append(char((ip >> shift) & 0xFF));
    return QMessageAuthenticationCode::hash(message, FloodPassword.toUtf8(), QCryptographicHash::Sha256)
        .left(TSocketPacket::TokenSize);
}

// What the peers of a flood went through, counted across its thread.
struct TFloodCounts {
    std::atomic<qint64> Connections{0};       // connects the server's machine took
    std::atomic<qint64> Answered{0};          // proofs sent
    std::atomic<qint64> Welcomed{0};          // ... answered with the server's clock
    std::atomic<qint64> LostAfterProof{0};    // ... closed without it
};

// One peer: connects, does what its kind does, and connects again as soon as its connection
// ends. A proving peer leaves as soon as it is welcomed.
class TFloodPeer : public QObject {
public:
    enum TKind { Proving, Noise, WrongProof, Silent };

    TFloodPeer(TKind kind, const QHostAddress& own, quint16 port, TFloodCounts& counts)
        : FKind(kind), FOwn(own), FPort(port), FCounts(counts)
    {
        connect(&FSocket, &QTcpSocket::connected, this, [this] { Connected(); });
        connect(&FSocket, &QTcpSocket::readyRead, this, [this] { Read(); });
        connect(&FSocket, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
            if (state == QAbstractSocket::UnconnectedState) QTimer::singleShot(0, this, [this] { Start(); });
        });
    }
    void Start()
    {
        if (FSocket.state() != QAbstractSocket::UnconnectedState) return;
        if (FAnswered) ++FCounts.LostAfterProof;
        FAnswered = false;
        FPending.clear();
        FSocket.bind(FOwn);
        FSocket.connectToHost(QHostAddress(QHostAddress::LocalHost), FPort);
    }

private:
    void Connected()
    {
        ++FCounts.Connections;
        if (FKind == Noise) FSocket.write(QByteArray(TSocketPacket::Size, char(0xA5)));
        if (FKind == WrongProof) FSocket.write(TSocketPacket::WithToken(QByteArray(TSocketPacket::TokenSize, 'x')).ToBytes());
    }
    void Read()
    {
        FPending += FSocket.readAll();
        if (FKind != Proving || FPending.size() < TSocketPacket::Size) return;
        const TSocketPacket first = TSocketPacket::FromBytes(FPending.constData());
        if (!FAnswered && first.CarriesToken()) {
            FSocket.write(TSocketPacket::WithToken(FloodProof(first.Token(), FOwn)).ToBytes());
            FAnswered = true;
            ++FCounts.Answered;
            FPending.remove(0, TSocketPacket::Size);
        } else if (FAnswered && first.MessageCommand() == mcTimeSet) {
            FAnswered = false;
            ++FCounts.Welcomed;
            FSocket.abort();
        }
    }

    TKind FKind;
    QHostAddress FOwn;
    quint16 FPort;
    TFloodCounts& FCounts;
    QTcpSocket FSocket;
    QByteArray FPending;
    bool FAnswered = false;
};

// The flood's peers, in a thread of their own as other machines would be: 300 peers on 240
// addresses 127.0.0.10 to 127.0.0.249; the first peer of every eighth address proves itself,
// the others send noise, a wrong proof or nothing, in turn.
class TFlood : public QThread {
public:
    TFlood(quint16 port, TFloodCounts& counts) : FPort(port), FCounts(counts) {}
    ~TFlood() override
    {
        quit();
        wait();
    }
    static constexpr int Peers = 300;
    static constexpr int Addresses = 240;
    static constexpr int ProvingPeers = Addresses / 8;

protected:
    void run() override
    {
        std::vector<std::unique_ptr<TFloodPeer>> peers;
        for (int i = 0; i < Peers; ++i) {
            const TFloodPeer::TKind kind = i < Addresses && i % 8 == 0 ? TFloodPeer::Proving : TFloodPeer::TKind(1 + i % 3);
            peers.push_back(std::make_unique<TFloodPeer>(kind, QHostAddress(u"127.0.0.%1"_s.arg(10 + i % Addresses)), FPort, FCounts));
            peers.back()->Start();
        }
        exec();
    }

private:
    quint16 FPort;
    TFloodCounts& FCounts;
};

TEST(SocketFloodRunTest, ProvingTerminalsAreAllWelcomedAndTheLogStaysSmall)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TOperationLog log(folder.path() + u'/');
    log.SetLogFileName();
    SetOperationLog(&log);
    const auto logBytes = [&log] { return QFileInfo(log.LogFileName()).size(); };

    TSocketOptions o;
    o.Port = 0;
    o.SitePassword = FloodPassword;
    o.ListenAddress = u"127.0.0.1/24"_s;
    o.GreetingTimeout = 2000;   // the silent peers come round within the run too
    TSocketDataModule server(stServer, QString(), o);
    ASSERT_NE(server.ServerPort(), 0);
    int serverHeard = 0;
    QObject::connect(&server, &TSocketDataModule::RoomEditReceived, [&serverHeard] { ++serverHeard; });

    TFloodCounts counts;
    const qint64 bytesBefore = logBytes();
    QElapsedTimer run;
    run.start();
    TFlood flood(server.ServerPort(), counts);
    flood.start();
    ASSERT_TRUE(WaitUntil([&] { return counts.Connections >= 2000; }));
    const qint64 rampConnections = counts.Connections;
    const qint64 rampMs = run.elapsed();

    // Terminals start in the middle of it, with the start-up's own retry interval: one whose
    // first connection were lost would wait five seconds for the next.
    TSocketOptions c = o;
    c.ListenAddress.clear();
    QList<qint64> firstNotices;
    for (int start = 2; start <= 6; ++start) {
        c.LocalAddress = QHostAddress(u"127.0.0.%1"_s.arg(start));
        c.Port = server.ServerPort();
        QElapsedTimer took;
        took.start();
        TSocketDataModule terminal(stClient, u"127.0.0.1"_s, c);
        bool clock = false;
        QObject::connect(&terminal, &TSocketDataModule::TimeSetReceived, [&clock] { clock = true; });
        ASSERT_TRUE(WaitUntil([&] { return clock; }, 2000)) << "start from 127.0.0." << start;
        firstNotices << took.elapsed();
        terminal.SendRoomEdit(start);
        ASSERT_TRUE(WaitUntil([&] { return serverHeard == start - 1; })) << "start from 127.0.0." << start;
    }
    ASSERT_TRUE(WaitUntil([&] { return counts.Connections >= rampConnections + 6000 || run.elapsed() > 15000; }, 20000));
    flood.quit();
    flood.wait();
    const qint64 connections = counts.Connections;
    const qint64 seconds = std::max<qint64>(1, run.elapsed() / 1000);
    WaitUntil([&] { return server.ConnectionCount() == 0; }, 5000);
    const qint64 bytesAdded = logBytes() - bytesBefore;
    SetOperationLog(nullptr);
    QFile file(log.LogFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = FromShiftJis(file.readAll());

    std::cout << "flood: " << connections << " connections in " << run.elapsed() << " ms (" << rampConnections * 1000 / std::max<qint64>(1, rampMs)
              << " a second at the start); proofs welcomed " << counts.Welcomed << " of " << counts.Answered
              << "; first notice of the starting terminals (ms):";
    for (qint64 ms : firstNotices) std::cout << ' ' << ms;
    std::cout << "; log " << bytesAdded << " bytes" << std::endl;

    EXPECT_GT(counts.Answered, TFlood::ProvingPeers);   // every proving peer came round more than once
    EXPECT_EQ(counts.LostAfterProof, 0);
    EXPECT_GE(counts.Welcomed, counts.Answered - TFlood::ProvingPeers);   // those cut off by the end of the run aside
    // Each of the five starting terminals and the proving peers logs its first connections, and
    // the refusals come to a line a minute: a few kilobytes where two lines a connection were
    // a megabyte.
    EXPECT_LT(bytesAdded, 24 * 1024) << connections << " connections in " << seconds << " s";
    // What the log still says: each starting terminal came and went, and the refusals by why.
    for (int start = 2; start <= 6; ++start) {
        EXPECT_TRUE(text.contains(u"接続 ADDR 127.0.0.%1\r\n"_s.arg(start))) << start;
        EXPECT_TRUE(text.contains(u"切断 ADDR 127.0.0.%1\r\n"_s.arg(start))) << start;
    }
    EXPECT_TRUE(text.contains(u"接続拒否 "_s)) << text.right(2000).toStdString();
}

} // namespace
