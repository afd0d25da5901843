// The notice fuzz run: a server terminal's messaging (TCP 4989 notices) and discovery service
// (UDP datagrams) take a stream of random, mutated and flooding notices and datagrams from
// several peers on loopback, while a floor timer measures how long the event loop ever stayed
// away. Each received notice does the work of a reload (a few milliseconds) as on a real floor.
// Built with the sanitizers in a build folder of its own:
//
//     cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
//           -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer"
//     cmake --build build-asan --target notice_fuzz && build-asan/bench/notice_fuzz 100000
//
// The figures: what was sent, what the floor acted on, and the longest pause of the floor.
#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "app/SocketDataModule.h"
#include "app/UdpService.h"
#include "platform/ProcessSetup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A box shown counts; it returns at once (a modal box would hold the run).
class TCountedPrompts : public TPromptService {
public:
    int Show(TPromptKind, const QString&, int) override
    {
        ++Shown;
        return idOK;
    }
    int Shown = 0;
};

// One notice as a peer might send it: a real one, one with a byte changed, or noise.
QByteArray FuzzedNotice(QRandomGenerator& random)
{
    TSocketPacket packet(TMessageCommand(random.bounded(16)), qint32(random.bounded(140)));
    switch (packet.MessageCommand()) {
    case mcFileEdit: packet = TSocketPacket(mcFileEdit); packet.SetSubCommand(TSubCommand(random.bounded(14))); break;
    case mcTimeSet: packet.SetNowTime(QDateTime(QDate(2026, 3, 1), QTime(21, 0))); break;
    case mcOrderReceipt: packet.SetKeyNo(qint32(random.bounded(1, 50))); break;
    case mcRoomAccess:
    case mcReceiptEdit: packet.SetAccessFlag(random.bounded(2) == 1); break;
    default: break;
    }
    QByteArray bytes = packet.ToBytes();
    switch (random.bounded(4)) {
    case 0: bytes[random.bounded(16)] = char(random.bounded(256)); break;        // one byte changed
    case 1: for (char& b : bytes) b = char(random.bounded(256)); break;            // noise
    case 2: bytes = QByteArray(16, '\0'); break;                                   // the all-zero flood
    default: break;                                                                // as sent
    }
    return bytes;
}

QByteArray FuzzedDatagram(QRandomGenerator& random)
{
    static const QByteArray Known[] = {"$$Request @@DatabaseName ", "$$Request @@BackupPath ", "$$Request @@SelfIP 1",
                                       "$$Request @@ProgramVersion ", "$$Confirm @@Test ", "$$ProgramVersion 9.9",
                                       "$$Confirm @@SystemPreset "};
    QByteArray datagram = Known[random.bounded(int(std::size(Known)))];
    switch (random.bounded(4)) {
    case 0: datagram[random.bounded(int(datagram.size()))] = char(random.bounded(256)); break;
    case 1: datagram = QByteArray(int(random.bounded(1, 1500)), '\0'); for (char& b : datagram) b = char(random.bounded(256)); break;
    case 2: datagram += QByteArray(int(random.bounded(2000)), 'x'); break;
    default: break;
    }
    return datagram;
}

} // namespace

int main(int argc, char** argv)
{
    PrepareProcess();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int total = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    QTemporaryDir folder;
    TOperationLog log(folder.path() + u"/"_s);
    SetOperationLog(&log);
    log.SetLogFileName();
    auto prompts = std::make_unique<TCountedPrompts>();
    TCountedPrompts* counted = prompts.get();
    SetPromptService(std::move(prompts));

    TSocketOptions options;
    options.Port = 0;
    TSocketDataModule server(stServer, QString(), options);
    TUdpServiceSettings udp;
    udp.SystemType = stServer;
    udp.Port = 0;
    udp.SelfIPTarget = QHostAddress::LocalHost;
    TUdpService discovery(udp);

    // What the floor does for each notice: a reload of a few milliseconds.
    std::map<QString, int> acted;
    const auto work = [&](const QString& kind, int ms) {
        ++acted[kind];
        QThread::msleep(ms);
    };
    QObject::connect(&server, &TSocketDataModule::FileEditReceived, [&](quint8) { work(u"FileEdit"_s, 5); });
    QObject::connect(&server, &TSocketDataModule::RoomEditReceived, [&](int) { work(u"RoomEdit"_s, 3); });
    QObject::connect(&server, &TSocketDataModule::CompanionCountReceived, [&](int) { work(u"CompanionCount"_s, 1); });
    QObject::connect(&server, &TSocketDataModule::ReserveCheckReceived, [&] { work(u"ReserveCheck"_s, 3); });
    QObject::connect(&server, &TSocketDataModule::MemberInfoReloadReceived, [&] { work(u"MemberInfoReload"_s, 3); });
    QObject::connect(&server, &TSocketDataModule::OrderReceiptReceived, [&](int, int) { work(u"OrderReceipt"_s, 1); });
    QObject::connect(&server, &TSocketDataModule::CheckOutCallReceived, [&](int) { work(u"CheckOutCall"_s, 1); });
    QObject::connect(&server, &TSocketDataModule::RoomAccessReceived, [&](int, bool) { work(u"RoomAccess"_s, 0); });
    QObject::connect(&server, &TSocketDataModule::ReceiptPrintReceived, [&] { work(u"ReceiptPrint"_s, 0); });
    QObject::connect(&server, &TSocketDataModule::TimeSetReceived, [&](const QDateTime&) { work(u"TimeSet"_s, 0); });
    QObject::connect(&server, &TSocketDataModule::ShutDownReceived, [&] { work(u"ShutDown"_s, 0); });

    // The floor: a tick every 20 ms, and the longest time between two.
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longestPause = 0;
    QTimer floor;
    QObject::connect(&floor, &QTimer::timeout, [&] {
        longestPause = std::max(longestPause, sinceTick.restart());
    });
    floor.start(20);

    QRandomGenerator random(20260806);
    constexpr int Peers = 4;
    std::vector<std::unique_ptr<QTcpSocket>> peers;
    for (int i = 0; i < Peers; ++i) {
        peers.push_back(std::make_unique<QTcpSocket>());
        peers.back()->connectToHost(QHostAddress::LocalHost, server.ServerPort());
    }
    QUdpSocket sender;
    sender.bind(QHostAddress(u"127.0.0.2"_s), 0);
    int noticesSent = 0, datagramsSent = 0, reconnects = 0;
    const int datagrams = total / 5;
    const int notices = total - datagrams;
    QTimer feed;
    QObject::connect(&feed, &QTimer::timeout, [&] {
        for (auto& peer : peers) {
            if (peer->state() == QAbstractSocket::UnconnectedState) {   // dropped: comes back
                peer->connectToHost(QHostAddress::LocalHost, server.ServerPort());
                ++reconnects;
                continue;
            }
            if (peer->state() != QAbstractSocket::ConnectedState) continue;
            QByteArray chunk;
            const int count = int(random.bounded(1, 400));
            for (int i = 0; i < count && noticesSent < notices; ++i, ++noticesSent) chunk += FuzzedNotice(random);
            peer->write(chunk);
        }
        for (int i = 0; i < 40 && datagramsSent < datagrams; ++i, ++datagramsSent)
            sender.writeDatagram(FuzzedDatagram(random), QHostAddress::LocalHost, discovery.LocalPort());
        if (noticesSent >= notices && datagramsSent >= datagrams) feed.stop();
    });
    feed.start(2);

    QElapsedTimer run;
    run.start();
    while (feed.isActive() || run.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Let the last bursts be acted on.
    QElapsedTimer drain;
    drain.start();
    while (drain.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    std::printf("sent %d notices from %d peers (%d reconnects) and %d datagrams in %.1f s\n", noticesSent, Peers,
                reconnects, datagramsSent, run.elapsed() / 1000.0);
    for (const auto& [kind, count] : acted) std::printf("  acted on %-16s %d\n", kind.toUtf8().constData(), count);
    std::printf("boxes shown: %d\nlongest pause of the floor: %lld ms\n", counted->Shown, qint64(longestPause));
    SetPromptService(nullptr);
    SetOperationLog(nullptr);
    return longestPause < 1000 ? 0 : 1;
}
