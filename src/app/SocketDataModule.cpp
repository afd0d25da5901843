#include "app/SocketDataModule.h"

#include "app/OperationLog.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// The notices the server passes on to its other clients. The receipt edit mark (15) goes to
// every terminal too: the correction lock it carries is meant for the whole system. The clock
// is the server's own to give.
bool Relayed(quint8 command)
{
    switch (command) {
    case mcFileEdit:
    case mcRoomEdit:
    case mcMaxRoom:
    case mcReserveCheck:
    case mcRoomAccess:
    case mcOrderReceipt:
    case mcMemberInfoReload:
    case mcReceiptEdit: return true;
    default: return false;
    }
}

// The event names of the socket error lines.
QString EventName(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::NetworkError: return QStringLiteral("Connect");
    case QAbstractSocket::RemoteHostClosedError: return QStringLiteral("Disconnect");
    case QAbstractSocket::HostNotFoundError: return QStringLiteral("Lookup");
    default: return QStringLiteral("General");
    }
}

// Marks take effect in the order they come; every other notice asks for work that doing twice
// in a row adds nothing to.
bool ActsAtOnce(quint8 command) { return command == mcRoomAccess || command == mcReceiptEdit; }

// The notices that only ask the others to read something again: sending one twice costs a
// reload, losing one leaves a floor stale. Marks are left out (an old mark sent again would
// undo a newer one of another terminal), and so are order slips (printed twice) and the beep.
bool SentAgain(const TSocketPacket& packet)
{
    switch (packet.MessageCommand()) {
    case mcFileEdit: return packet.SubCommand() != scBeep;
    case mcRoomEdit:
    case mcCompanionCount:
    case mcReserveCheck:
    case mcMemberInfoReload: return true;
    default: return false;
    }
}

// The longest a burst's work holds the event loop before the floor gets its turn.
constexpr int SliceMilliseconds = 50;

// Connections the system holds for the server until it accepts them.
constexpr int ListenBacklog = 1024;

// A terminal's number: the last part of its IPv4 address; -1 for any other address.
int TerminalNumber(const QHostAddress& address)
{
    bool v4 = false;
    const quint32 ip = address.toIPv4Address(&v4);
    return v4 ? int(ip & 0xFF) : -1;
}

// The answer to a challenge: the site password's HMAC-SHA256 of the challenge and the
// terminal's IPv4 address as the server sees it (an answer overheard is worth nothing from
// another address), cut to a token.
QByteArray Proof(const QString& password, const QByteArray& challenge, const QHostAddress& terminal)
{
    bool v4 = false;
    const quint32 ip = terminal.toIPv4Address(&v4);
    QByteArray message = QByteArrayLiteral("orvan4 notice channel\n") + challenge;
    for (int shift = 24; shift >= 0; shift -= 8) message.append(char(v4 ? (ip >> shift) & 0xFF : 0));
    return QMessageAuthenticationCode::hash(message, password.toUtf8(), QCryptographicHash::Sha256)
        .left(TSocketPacket::TokenSize);
}

QByteArray NewChallenge()
{
    quint32 words[TSocketPacket::TokenSize / 4];
    QRandomGenerator::system()->fillRange(words);
    QByteArray challenge(reinterpret_cast<const char*>(words), TSocketPacket::TokenSize);
    challenge[0] = char(challenge[0] | 1);   // never all zero: that is a plain greeting
    return challenge;
}

// Compares in a time that does not tell where two tokens differ.
bool SameToken(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

TSocketDataModule::TSocketDataModule(TSystemType systemType, const QString& serverAddress, TSocketOptions options,
                                     QObject* parent)
    : QObject(parent)
    , FSystemType(systemType)
    , FServerAddress(serverAddress)
    , FOptions(options)
    , FListen(systemType == stServer ? options.ListenAddress : QString())
{
    FReconnectTimer.setInterval(FOptions.ReconnectInterval);
    connect(&FReconnectTimer, &QTimer::timeout, this, &TSocketDataModule::ReconnectTimerTimer);
    FDisconnectTimer.setInterval(1000);
    FDisconnectTimer.setSingleShot(true);
    connect(&FDisconnectTimer, &QTimer::timeout, this, &TSocketDataModule::StatusChanged);
    FBurstTimer.setSingleShot(true);
    connect(&FBurstTimer, &QTimer::timeout, this, &TSocketDataModule::FlushBurst);
    FIdleTimer.setInterval(std::max(50, std::min(FOptions.GreetingTimeout, FOptions.KeepAliveInterval) / 4));
    connect(&FIdleTimer, &QTimer::timeout, this, &TSocketDataModule::IdleTimerTimer);
    FIdleTick.start();

    FClientSocket = std::make_unique<QTcpSocket>();
    connect(FClientSocket.get(), &QTcpSocket::connected, this, &TSocketDataModule::ClientSocketConnect);
    connect(FClientSocket.get(), &QTcpSocket::disconnected, this, &TSocketDataModule::ClientSocketDisconnect);
    connect(FClientSocket.get(), &QTcpSocket::readyRead, this, &TSocketDataModule::ClientSocketRead);
    connect(FClientSocket.get(), &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        OperationLog().WriteLogFile(QStringLiteral("ClientSocketError ") + EventName(error) + QStringLiteral(" Code:")
                                    + QString::number(int(error)));
    });

    FReconnectTimer.start();
    if (IsClientRole()) {
        OpenClient();
    } else if (FSystemType == stServer) {
        Listen();
    }
    if (FSystemType != stStandAlone) FIdleTimer.start();
}

TSocketDataModule::~TSocketDataModule()
{
    FReconnectTimer.stop();
    FClientSocket->disconnect(this);
    FClientSocket->abort();
    for (TConnection& c : FConnections) {
        c.Socket->disconnect(this);
        c.Socket->abort();
        c.Socket->deleteLater();
    }
    FConnections.clear();
    for (const auto& server : FServerSockets) server->close();
}

// ------------------------------------------------------------------ client side

void TSocketDataModule::OpenClient()
{
    FClientPending.clear();
    FClientGreeted = false;
    if (!FOptions.LocalAddress.isNull()) FClientSocket->bind(FOptions.LocalAddress);
    FClientSocket->connectToHost(FServerAddress, FOptions.Port);
}

bool TSocketDataModule::ClientConnected() const
{
    return FClientGreeted && FClientSocket->state() == QAbstractSocket::ConnectedState;
}

void TSocketDataModule::ClientSocketConnect()
{
    FReconnectTimer.stop();
    FClientGreeted = false;
    OperationLog().WriteLogFile(QStringLiteral("接続 ADDR ") + FServerAddress);
    if (!Proving()) {
        ClientGreet(nullptr);
        return;
    }
    // The server's first record tells how to greet: a challenge to answer, or (a server without
    // a site password) its clock, after which a plain greeting does.
    FClientSilence.setRemainingTime(FOptions.GreetingTimeout);
}

void TSocketDataModule::ClientGreet(const TSocketPacket* challenge)
{
    // The greeting: the server keeps only connections that say who they are.
    FClientGreeted = true;
    WriteAll(FClientSocket.get(),
             challenge ? TSocketPacket::WithToken(Proof(FOptions.SitePassword, challenge->Token(), FClientSocket->localAddress()))
                             .ToBytes()
                       : TSocketPacket(mcStartUp).ToBytes());
    // What this terminal announced while it was away, or just before its connection dropped,
    // may never have reached the others.
    for (const TSocketPacket& packet : FResend) {
        WriteAll(FClientSocket.get(), packet.ToBytes());
        OperationLog().WriteLogFile(QStringLiteral("SendSocketPacket再送 ") + Describe(packet));
    }
    emit StatusChanged();
    // ... and what the others announced meanwhile may not have reached this one.
    if (FEverConnected) Work(QStringLiteral("再接続後の再読込失敗"), [this] { emit Reconnected(); });
    FEverConnected = true;
}

void TSocketDataModule::KeepForResend(const TSocketPacket& packet)
{
    if (!IsClientRole() || !SentAgain(packet)) return;
    const QByteArray bytes = packet.ToBytes();
    std::erase_if(FResend, [&bytes](const TSocketPacket& kept) { return kept.ToBytes() == bytes; });
    FResend.push_back(packet);
}

void TSocketDataModule::ClientSocketDisconnect()
{
    FClientGreeted = false;
    if (FReconnectTimer.isActive()) return;
    QApplication::beep();
    FReconnectTimer.setInterval(FOptions.ReconnectAfterDropInterval);
    FReconnectTimer.start();
    emit StatusChanged();
}

void TSocketDataModule::ReconnectTimerTimer()
{
    if (!IsClientRole()) {
        FReconnectTimer.stop();
        return;
    }
    if (FClientSocket->state() == QAbstractSocket::UnconnectedState) OpenClient();
    FReconnectTimer.setInterval(FOptions.ReconnectInterval);
}

void TSocketDataModule::ClientSocketRead()
{
    FClientPending += FClientSocket->readAll();
    if (!FClientGreeted) {
        if (FClientPending.size() < TSocketPacket::Size) return;
        const TSocketPacket first = TSocketPacket::FromBytes(FClientPending.constData());
        if (first.CarriesToken()) {
            FClientPending.remove(0, TSocketPacket::Size);
            ClientGreet(&first);
        } else {
            ClientGreet(nullptr);
        }
    }
    TakePackets(FClientPending, nullptr);
}

void TSocketDataModule::SetServerAddress(const QString& address)
{
    if (!IsClientRole()) return;
    const bool wasOpen = FClientSocket->state() != QAbstractSocket::UnconnectedState;
    if (wasOpen) {
        // A change of server is no lost connection: no beep, no delayed retry.
        FReconnectTimer.stop();
        FClientSocket->blockSignals(true);
        FClientSocket->abort();
        FClientSocket->blockSignals(false);
    }
    FServerAddress = address;
    if (wasOpen) OpenClient();
    FReconnectTimer.setInterval(FOptions.ReconnectInterval);
    FReconnectTimer.start();
}

// ------------------------------------------------------------------ server side

void TSocketDataModule::Listen()
{
    if (!FListen.Problem().isEmpty()) OperationLog().WriteLogFile(QStringLiteral("ServerSocketError Listen ") + FListen.Problem());
    QList<QHostAddress> addresses = FListen.Addresses();
    if (addresses.isEmpty()) addresses << QHostAddress(QHostAddress::Any);
    // Port 0 takes a free port of the first address for the others too; one that a socket of
    // another program holds on a later address is given up for another free port.
    constexpr int FreePortTries = 20;
    for (int tries = FOptions.Port == 0 ? FreePortTries : 1; tries > 0; --tries) {
        if (ListenOn(addresses, tries == 1)) return;
        FServerSockets.clear();
    }
}

bool TSocketDataModule::ListenOn(const QList<QHostAddress>& addresses, bool lastTry)
{
    quint16 port = FOptions.Port;
    for (const QHostAddress& address : addresses) {
        auto server = std::make_unique<QTcpServer>();
        server->setMaxPendingConnections(FOptions.MaxWaiting);
        // A flood comes faster than a busy event loop accepts: the system keeps it waiting
        // rather than dropping a terminal's connect, which would cost the terminal seconds.
        server->setListenBacklogSize(ListenBacklog);
        if (!server->listen(address, port)) {
            if (FOptions.Port == 0 && port != 0 && !lastTry) return false;
            OperationLog().WriteLogFile(QStringLiteral("ServerSocketError Listen ") + address.toString() + u' '
                                        + server->errorString());
            continue;
        }
        port = server->serverPort();   // the one chosen for port 0, for the other addresses too
        QTcpServer* raw = server.get();
        connect(raw, &QTcpServer::newConnection, this, [this, raw] { ServerSocketClientConnect(raw); });
        // Out of descriptors for a moment (a flood): the socket stops accepting until told again.
        connect(raw, &QTcpServer::acceptError, this, [this, raw](QAbstractSocket::SocketError) {
            FTally.Refused(QStringLiteral("受付失敗 ") + raw->errorString(), QString());
            QTimer::singleShot(100, raw, &QTcpServer::resumeAccepting);
        });
        FServerSockets.push_back(std::move(server));
    }
    return true;
}

quint16 TSocketDataModule::ServerPort() const { return FServerSockets.empty() ? 0 : FServerSockets.front()->serverPort(); }

TSocketDataModule::TConnection* TSocketDataModule::Find(QTcpSocket* socket)
{
    for (TConnection& c : FConnections)
        if (c.Socket == socket) return &c;
    return nullptr;
}

bool TSocketDataModule::Hears(const TConnection& connection) const { return connection.Greeted || !Proving(); }

QString TSocketDataModule::Refusal(const QHostAddress& address, const QString& peer)
{
    if (!FListen.Admits(address)) return QStringLiteral("許可外");
    int waiting = 0, waitingHere = 0;
    for (const TConnection& c : FConnections) {
        if (c.Greeted) continue;
        ++waiting;
        if (c.Peer == peer) ++waitingHere;
    }
    if (waitingHere >= std::max(1, FOptions.MaxWaitingPerAddress) || waiting >= std::max(1, FOptions.MaxWaiting))
        return QStringLiteral("接続待ち超過");
    return {};
}

void TSocketDataModule::Refuse(QTcpSocket* socket, const QString& peer, const QString& why)
{
    FTally.Refused(why, peer);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void TSocketDataModule::ServerSocketClientConnect(QTcpServer* server)
{
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        const QHostAddress address = socket->peerAddress();
        const QString peer = address.toString();
        // Waiting places go to those who came first, a few to an address: a crowd of
        // newcomers is turned away at the door, never anyone already inside.
        if (const QString why = Refusal(address, peer); !why.isEmpty()) {
            Refuse(socket, peer, why);
            continue;
        }
        FConnections.push_back({socket, peer, {}, 0, false, false, QDeadlineTimer(FOptions.GreetingTimeout),
                                Proving() ? NewChallenge() : QByteArray()});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ServerSocketClientRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { ServerSocketClientDisconnect(socket); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
            // The disconnect says a closed connection; one that never counted says nothing.
            const TConnection* connection = Find(socket);
            if (error == QAbstractSocket::RemoteHostClosedError || !connection || !connection->Told) return;
            OperationLog().WriteLogFile(QStringLiteral("ADDR ") + connection->Peer + u' ' + EventName(error)
                                        + QStringLiteral(" Error Code:") + QString::number(int(error)));
        });
        if (Proving()) {
            // Nothing but the challenge until the connection has answered it.
            WriteAll(socket, TSocketPacket::WithToken(FConnections.back().Challenge).ToBytes());
            continue;
        }
        Welcome(socket);
        emit StatusChanged();
        QApplication::beep();
    }
}

void TSocketDataModule::Welcome(QTcpSocket* socket)
{
    // The new terminal takes the server's clock before anything else.
    TSocketPacket time(mcTimeSet);
    time.SetNowTime(TClock::Now());
    WriteAll(socket, time.ToBytes());
}

void TSocketDataModule::ServerSocketClientDisconnect(QTcpSocket* socket)
{
    const TConnection* connection = Find(socket);
    if (!connection) return;
    if (connection->Told)
        OperationLog().WriteLogFile(QStringLiteral("切断 ADDR ") + connection->Peer);
    else if (!connection->Greeted)
        FTally.Refused(QStringLiteral("通知前切断"), connection->Peer);
    const bool counted = Hears(*connection);
    std::erase_if(FConnections, [socket](const TConnection& c) { return c.Socket == socket; });
    socket->deleteLater();
    FDisconnectTimer.start();
    if (counted) QApplication::beep();
}

bool TSocketDataModule::Heard(QTcpSocket* socket)
{
    TConnection* connection = Find(socket);
    if (!connection) return false;
    if (!connection->Greeted) {
        TakePlace(socket);
        connection = Find(socket);
    }
    connection->Silence.setRemainingTime(FOptions.IdleTimeout);
    return true;
}

bool TSocketDataModule::Answered(QTcpSocket* socket, const TSocketPacket& packet)
{
    const TConnection* connection = Find(socket);
    if (!connection) return false;
    if (!packet.CarriesToken()
        || !SameToken(packet.Token(), Proof(FOptions.SitePassword, connection->Challenge, socket->peerAddress()))) {
        CloseConnection(socket, QStringLiteral("認証失敗"));
        return false;
    }
    TakePlace(socket);
    Find(socket)->Silence.setRemainingTime(FOptions.IdleTimeout);
    Welcome(socket);
    emit StatusChanged();
    QApplication::beep();
    return true;
}

void TSocketDataModule::TakePlace(QTcpSocket* socket)
{
    // One place per terminal number: a terminal that connects again replaces the connection it
    // left behind, and a crowd of addresses holds no more places than it has numbers.
    const int number = TerminalNumber(socket->peerAddress());
    std::vector<QTcpSocket*> held;
    for (const TConnection& c : FConnections)
        if (c.Socket != socket && TerminalNumber(c.Socket->peerAddress()) == number) held.push_back(c.Socket);
    for (QTcpSocket* s : held) CloseConnection(s, QStringLiteral("再接続"));
    TConnection* connection = Find(socket);
    connection->Greeted = true;
    connection->Told = FTally.TellsConnect(connection->Peer);
    if (connection->Told) OperationLog().WriteLogFile(QStringLiteral("接続 ADDR ") + connection->Peer);
}

void TSocketDataModule::CloseConnection(QTcpSocket* socket, const QString& why)
{
    if (const TConnection* connection = Find(socket); connection && connection->Told)
        OperationLog().WriteLogFile(QStringLiteral("切断 ") + why + QStringLiteral(" ADDR ") + connection->Peer);
    else if (connection && !connection->Greeted)
        FTally.Refused(why, connection->Peer);
    socket->disconnect(this);
    std::erase_if(FConnections, [socket](const TConnection& c) { return c.Socket == socket; });
    socket->abort();
    socket->deleteLater();
    FDisconnectTimer.start();
}

void TSocketDataModule::IdleTimerTimer()
{
    if (IsClientRole()) {
        if (ClientConnected() && FClientSilence.hasExpired()) {
            WriteAll(FClientSocket.get(), TSocketPacket(mcStartUp).ToBytes());
            FClientSilence.setRemainingTime(FOptions.KeepAliveInterval);
        } else if (!FClientGreeted && FClientSocket->state() == QAbstractSocket::ConnectedState
                   && FClientSilence.hasExpired()) {
            // Neither a challenge nor a clock came: that is no server of ours; try again.
            OperationLog().WriteLogFile(QStringLiteral("接続応答なし ADDR ") + FServerAddress);
            FClientSocket->abort();
        }
        return;
    }
    FTally.Tick();
    // A tick that comes late means this process was held up (a long reload, a loaded machine):
    // nothing could be heard meanwhile, so that time is no connection's silence.
    if (const qint64 late = FIdleTick.restart() - FIdleTimer.interval(); late > 0)
        for (TConnection& c : FConnections) c.Silence += late;
    std::vector<std::pair<QTcpSocket*, QString>> expired;
    for (const TConnection& c : FConnections)
        if (c.Silence.hasExpired())
            expired.emplace_back(c.Socket, c.Greeted ? QStringLiteral("無通信") : QStringLiteral("接続通知なし"));
    for (const auto& [socket, why] : expired) CloseConnection(socket, why);
}

void TSocketDataModule::ServerSocketClientRead(QTcpSocket* socket)
{
    TConnection* connection = Find(socket);
    if (!connection) return;
    QByteArray pending = connection->Pending + socket->readAll();
    TakePackets(pending, socket);
    // Acting on a notice may have changed the list: look the connection up again.
    if (TConnection* still = Find(socket)) still->Pending = pending;
}

int TSocketDataModule::ConnectionCount() const
{
    return int(std::count_if(FConnections.begin(), FConnections.end(), [this](const TConnection& c) { return Hears(c); }));
}

bool TSocketDataModule::IsConnected(int roomNumber) const
{
    return std::any_of(FConnections.begin(), FConnections.end(),
                       [this, roomNumber](const TConnection& c) { return Hears(c) && c.UserData == roomNumber; });
}

QStringList TSocketDataModule::ConnectionAddresses() const
{
    QStringList addresses;
    for (const TConnection& c : FConnections)
        if (Hears(c)) addresses << c.Peer;
    return addresses;
}

void TSocketDataModule::Relay(const TSocketPacket& packet, const QString& sender)
{
    if (!Relayed(packet.MessageCommand())) return;
    const QByteArray bytes = packet.ToBytes();
    for (const TConnection& c : FConnections)
        if (Hears(c) && c.Peer != sender) WriteAll(c.Socket, bytes);
}

QStringList TSocketDataModule::RequestShotDown(const std::function<bool()>& cancelled)
{
    TSocketPacket packet(mcShutDown);
    packet.SetShutdownStatus(ssShutdown);
    for (auto it = FConnections.rbegin(); it != FConnections.rend(); ++it)
        if (Hears(*it)) WriteAll(it->Socket, packet.ToBytes());
    QTimer tick;   // wakes the wait for the cancel check and the time limit
    tick.start(50);
    const QDeadlineTimer limit(FOptions.ShutdownWait);
    try {
        while (ConnectionCount() > 0 && !(cancelled && cancelled()) && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    } catch (const std::exception& e) {
        OperationLog().WriteLogFile(QStringLiteral("RequestShotDown ") + QString::fromUtf8(e.what()));
    }
    const QStringList remaining = ConnectionAddresses();
    for (const QString& address : remaining)
        OperationLog().WriteLogFile(QStringLiteral("終了要求に応答なし ADDR ") + address);
    return remaining;
}

// ------------------------------------------------------------------ receiving

void TSocketDataModule::TakePackets(QByteArray& pending, QTcpSocket* from)
{
    const TConnection* connection = from ? Find(from) : nullptr;
    const QString sender = connection ? connection->Peer : QString();
    bool heard = false;   // the connection counts: a terminal's, still open
    qsizetype at = 0;
    for (; pending.size() - at >= TSocketPacket::Size; at += TSocketPacket::Size) {
        const TSocketPacket packet = TSocketPacket::FromBytes(pending.constData() + at);
        if (from && !heard && Proving()) {
            // A connection's first word must be the answer to its challenge.
            if (const TConnection* c = Find(from); c && !c->Greeted) {
                if (!Answered(from, packet)) {
                    at = pending.size();
                    break;
                }
                heard = true;
                continue;
            }
        }
        // A record that no terminal sends is dropped whole: the stream keeps its 16-byte step,
        // and sliding a byte at a time would sooner or later read noise as a notice. Only a
        // well-formed notice greets, and only a terminal's notices count.
        if (!packet.Plausible() || !Accepted(packet, from) || (from && !heard && !(heard = Heard(from)))) {
            ++FDropped;
            continue;
        }
        if (packet.MessageCommand() == mcStartUp) continue;   // a greeting: nothing to do
        if (ActsAtOnce(packet.MessageCommand())) {
            Act({packet, sender});
            continue;
        }
        const QByteArray bytes = packet.ToBytes();
        if (!FBurstKeys.contains(bytes)) {
            FBurstKeys.insert(bytes);
            FBurst.push_back({packet, sender});
        }
    }
    pending.remove(0, at);
    if ((!FBurst.empty() || FDropped > 0) && !FBurstTimer.isActive()) FBurstTimer.start(FOptions.BurstWindow);
}

// The work failed here (the database away, say): nobody here asked for it, so the log says why,
// and the other terminals and the notices behind it still go on. A connection to the database
// found lost is attached again by the next transaction, so the first work after the server came
// back is done once more instead of being lost.
void TSocketDataModule::Work(const QString& what, const std::function<void()>& work)
{
    for (bool retried = false;;) {
        try {
            work();
        } catch (const EDatabaseError& e) {
            if (!retried && IsConnectionLost(e.ErrorCode())) {
                retried = true;
                continue;
            }
            OperationLog().WriteLogFile(what + u'\n' + QString::fromUtf8(e.what()));
        } catch (const std::exception& e) {
            OperationLog().WriteLogFile(what + u'\n' + QString::fromUtf8(e.what()));
        }
        break;
    }
}

void TSocketDataModule::Act(const TPendingNotice& notice)
{
    OperationLog().WriteLogFile(QStringLiteral("AnalyzeSocketPacket ") + Describe(notice.Packet)
                                + (notice.Sender.isEmpty() ? QString() : QStringLiteral(" ADDR ") + notice.Sender));
    Work(QStringLiteral("AnalyzeSocketPacket失敗 ") + Describe(notice.Packet), [&] { AnalyzeSocketPacket(notice.Packet); });
    if (!notice.Sender.isEmpty() && FSystemType == stServer) Relay(notice.Packet, notice.Sender);
}

bool TSocketDataModule::Accepted(const TSocketPacket& packet, QTcpSocket* from) const
{
    // The clock and the end of business are the server's word: a client takes them from its
    // server's connection, the server from nobody.
    const quint8 command = packet.MessageCommand();
    if (command != mcTimeSet && command != mcShutDown) return true;
    return from == nullptr && IsClientRole();
}

void TSocketDataModule::FlushBurst()
{
    if (FDropped > 0) {
        FTally.Dropped(FDropped * TSocketPacket::Size);
        FDropped = 0;
    }
    QElapsedTimer slice;
    slice.start();
    while (!FBurst.empty()) {
        if (slice.elapsed() >= SliceMilliseconds) {
            // The rest after the floor's own events; what arrives meanwhile joins it.
            FBurstTimer.start(0);
            return;
        }
        const TPendingNotice notice = FBurst.front();
        FBurst.pop_front();
        FBurstKeys.remove(notice.Packet.ToBytes());
        Act(notice);
    }
}

void TSocketDataModule::AnalyzeSocketPacket(const TSocketPacket& packet)
{
    switch (packet.MessageCommand()) {
    case mcFileEdit: emit FileEditReceived(packet.SubCommand()); break;
    case mcRoomEdit: emit RoomEditReceived(packet.Rptr()); break;
    case mcTimeSet:
        if (const QDateTime now = packet.NowTime(); now.isValid()) emit TimeSetReceived(now);
        break;
    case mcReceiptPrint: emit ReceiptPrintReceived(); break;
    case mcReserveCheck: emit ReserveCheckReceived(); break;
    case mcRoomAccess: emit RoomAccessReceived(packet.Rptr(), packet.AccessFlag()); break;
    case mcShutDown: emit ShutDownReceived(); break;
    case mcOrderReceipt: emit OrderReceiptReceived(packet.Rptr(), packet.KeyNo()); break;
    case mcMemberInfoReload: emit MemberInfoReloadReceived(); break;
    case mcCheckOutCall: emit CheckOutCallReceived(packet.Rptr()); break;
    case mcCompanionCount: emit CompanionCountReceived(packet.Rptr()); break;
    case mcReceiptEdit:
        if (packet.AccessFlag())
            FReceiptNoList[packet.Rptr()] = true;
        else
            FReceiptNoList.erase(packet.Rptr());
        break;
    default: break;   // mcStartUp, mcMaxRoom, the free-order flags and unknown values mean nothing here
    }
}

// ------------------------------------------------------------------ sending

bool TSocketDataModule::WriteAll(QTcpSocket* socket, const QByteArray& bytes)
{
    if (socket == FClientSocket.get()) {
        // Until it has greeted, a client's connection is not up: nothing else may go first.
        if (!FClientGreeted) return false;
        FClientSilence.setRemainingTime(FOptions.KeepAliveInterval);
    }
    return socket->state() == QAbstractSocket::ConnectedState && socket->write(bytes) == bytes.size();
}

QString TSocketDataModule::Describe(const TSocketPacket& packet)
{
    QString text = QStringLiteral("Rptr=") + QString::number(packet.Rptr()) + u',' + MessageCommandName(packet.MessageCommand());
    switch (packet.MessageCommand()) {
    case mcFileEdit: text += u',' + SubCommandName(packet.SubCommand()); break;
    case mcTimeSet: text += u',' + packet.NowTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")); break;
    case mcMaxRoom: text += QStringLiteral(",RoomCoount=") + QString::number(packet.KeyNo()); break;
    case mcRoomAccess: text += QStringLiteral(",Flag=") + (packet.AccessFlag() ? QStringLiteral("True") : QStringLiteral("False")); break;
    case mcOrderReceipt: text += QStringLiteral(",KeyNo=") + QString::number(packet.KeyNo()); break;
    default: break;
    }
    return text;
}

void TSocketDataModule::SendSocketPacket(const TSocketPacket& packet)
{
    const QByteArray bytes = packet.ToBytes();
    KeepForResend(packet);
    QString failure;
    if (IsClientRole()) {
        if (!WriteAll(FClientSocket.get(), bytes)) failure = FClientSocket->errorString();
    } else if (FSystemType == stServer) {
        for (const TConnection& c : FConnections)
            if (Hears(c) && !WriteAll(c.Socket, bytes)) failure = c.Peer + u' ' + c.Socket->errorString();
    }
    // The notice is lost; the terminals catch up at their next reload.
    if (!failure.isEmpty())
        OperationLog().WriteLogFile(QStringLiteral("SendSocketPacket失敗 ") + Describe(packet) + u'\n' + failure);
    else
        OperationLog().WriteLogFile(QStringLiteral("SendSocketPacket ") + Describe(packet));
}

void TSocketDataModule::SendFileEdit(TSubCommand subCommand)
{
    TSocketPacket packet(mcFileEdit);
    packet.SetSubCommand(subCommand);
    SendSocketPacket(packet);
}

void TSocketDataModule::SendRoomEdit(int rptr) { SendSocketPacket(TSocketPacket(mcRoomEdit, rptr)); }

void TSocketDataModule::SendCompanionCount(int rptr) { SendSocketPacket(TSocketPacket(mcCompanionCount, rptr)); }

void TSocketDataModule::SendOrderReceiptPrint(int rptr, int keyNo)
{
    TSocketPacket packet(mcOrderReceipt, rptr);
    packet.SetKeyNo(keyNo);
    SendSocketPacket(packet);
}

void TSocketDataModule::SendMemberReloadPacket() { SendSocketPacket(TSocketPacket(mcMemberInfoReload)); }

void TSocketDataModule::SendTimeAdjust()
{
    TSocketPacket packet(mcTimeSet);
    packet.SetNowTime(TClock::Now());
    SendSocketPacket(packet);
}

void TSocketDataModule::AllRoomReserveCheck() { SendSocketPacket(TSocketPacket(mcReserveCheck)); }

void TSocketDataModule::SetRoomAccessFlag(int rptr, bool flag)
{
    TSocketPacket packet(mcRoomAccess, rptr);
    packet.SetAccessFlag(flag);
    SendSocketPacket(packet);
}

void TSocketDataModule::SetReceiptEditFlag(int receiptNo, bool flag)
{
    TSocketPacket packet(mcReceiptEdit, receiptNo);
    packet.SetAccessFlag(flag);
    SendSocketPacket(packet);
    AnalyzeSocketPacket(packet);
}

bool TSocketDataModule::CheckReceiptEdit(int receiptNo) const
{
    const auto it = FReceiptNoList.find(receiptNo);
    return it != FReceiptNoList.end() && it->second;
}

void TSocketDataModule::SendReceiptPrintMessage()
{
    if (IsClientRole()) WriteAll(FClientSocket.get(), TSocketPacket(mcReceiptPrint).ToBytes());
}
