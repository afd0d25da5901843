#pragma once
// Terminal messaging: the server terminal listens on TCP 4989, every client and pantry terminal
// keeps one connection to it, a stand-alone terminal opens no socket. Notices are 16-byte
// TSocketPackets. A client sends its notices to the server; the server acts on each notice it
// receives, passes the kinds that concern every terminal on to its other clients, and sends its
// own notices to all. Everything runs in the Qt event loop.
//
// What a received notice means for the floor lies in the layers above: this module emits one
// signal per kind, which the start-up connects to the model. It keeps the receipt edit marks
// itself.
//
// A terminal keeps answering whatever its peers send: a notice that cannot be real is dropped
// whole, the reloads a burst of notices asks for are done once each, a clock or shutdown notice
// counts only from the server, and the server drops connections that never greet it (a client
// greets with mcStartUp when it connects and whenever it has been quiet for a while) or fall
// silent. The server listens where the club's terminals are (TSocketListen) and refuses at once
// a connection from any other network. A greeting counts only as a well-formed notice. A
// greeted connection holds the place of its terminal's number (the last part of its IPv4
// address): a newcomer of the same number takes the place over, the connection it replaces
// goes. Connections that have not greeted yet are held up to a limit, and a few from one
// address; a newcomer beyond them is refused, never one that came before it. The time the
// server's own event loop was held up is nobody's silence. What a flood writes to the log is
// counted, not written line by line (TSocketLogTally).
//
// With a site password (TSocketOptions::SitePassword) a greeting must prove it: the server
// sends each new connection a random challenge, the terminal answers with the password's
// HMAC-SHA256 of the challenge and its own address, and anything else closes the connection at
// once. Only then does the server count it and give it its clock. Without a site password the
// wire is as it always was.
//
// A notice can be lost with a dropped connection: a client sends the reloads it announced
// again whenever it connects, and after a drop reads its floor again (Reconnected).
//
//     TSocketDataModule sockets(stClient, u"192.168.1.10"_s);
//     sockets.SendFileEdit(scMenuItem);              // the others reload their menu items

#include "app/SocketListen.h"
#include "app/SocketLogTally.h"
#include "app/SocketOptions.h"
#include "app/SocketPacket.h"
#include "app/SystemPreset.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

class TSocketDataModule : public QObject {
    Q_OBJECT
public:
    // Starts the role's side: a client connects (asynchronously), a server listens.
    TSocketDataModule(TSystemType systemType, const QString& serverAddress, TSocketOptions options = {},
                      QObject* parent = nullptr);
    ~TSocketDataModule() override;
    TSocketDataModule(const TSocketDataModule&) = delete;
    TSocketDataModule& operator=(const TSocketDataModule&) = delete;

    // Sends one notice by the role (a client to the server, the server to every connection,
    // stand-alone nowhere) and logs it; a failure is logged, never raised.
    void SendSocketPacket(const TSocketPacket& packet);
    void SendFileEdit(TSubCommand subCommand);
    void SendRoomEdit(int rptr);
    void SendCompanionCount(int rptr);
    void SendOrderReceiptPrint(int rptr, int keyNo);
    void SendMemberReloadPacket();
    void SendTimeAdjust();
    void AllRoomReserveCheck();
    void SetRoomAccessFlag(int rptr, bool flag);
    // Sends the mark and applies it here as a received one would.
    void SetReceiptEditFlag(int receiptNo, bool flag);
    bool CheckReceiptEdit(int receiptNo) const;
    // mcReceiptPrint straight over the client connection, without a log line.
    void SendReceiptPrintMessage();
    // The server's request that every client closes: mcShutDown to each connection, then
    // events are processed until none is left, cancelled() says so or the options' shutdown
    // wait has passed. Returns the addresses of the terminals still connected (also logged).
    QStringList RequestShotDown(const std::function<bool()>& cancelled = {});
    // A client or pantry terminal takes the new address, reconnecting when it was connected.
    void SetServerAddress(const QString& address);

    TSystemType SystemType() const { return FSystemType; }
    // A client's connection to the server is up and has greeted it.
    bool ClientConnected() const;
    // The server's listening port (the option's, or the one chosen for port 0).
    quint16 ServerPort() const;
    // The server's connected terminals (with a site password: those that proved they belong).
    int ConnectionCount() const;
    // One of the server's connections carries roomNumber as its user data (0 when accepted).
    bool IsConnected(int roomNumber) const;
    // The other side's addresses of the server's connections, in order.
    QStringList ConnectionAddresses() const;

signals:
    // The connection state changed: the status bar shows it.
    void StatusChanged();
    // A client's connection came back after a drop: what the others announced meanwhile may
    // not have arrived, so the floor is read again.
    void Reconnected();
    // One signal per received notice that concerns the layers above.
    void FileEditReceived(quint8 subCommand);
    void RoomEditReceived(int rptr);
    void TimeSetReceived(const QDateTime& nowTime);
    void ReceiptPrintReceived();
    void ReserveCheckReceived();
    void RoomAccessReceived(int rptr, bool flag);
    void ShutDownReceived();
    void OrderReceiptReceived(int rptr, int keyNo);
    void MemberInfoReloadReceived();
    void CheckOutCallReceived(int rptr);
    void CompanionCountReceived(int rptr);

private:
    struct TConnection {
        QTcpSocket* Socket;
        QString Peer;                      // the other side's address
        QByteArray Pending;
        int UserData = 0;
        bool Greeted = false;              // holds its terminal number's place
        bool Told = false;                 // its connect was logged: so is its end
        QDeadlineTimer Silence;            // expires when the connection has said nothing too long
        QByteArray Challenge;              // what it must answer, with a site password
    };
    // A notice waiting for the end of its burst, and the address of the terminal it came from
    // (empty from the server).
    struct TPendingNotice {
        TSocketPacket Packet;
        QString Sender;
    };

    bool IsClientRole() const { return FSystemType == stClient || FSystemType == stPantry; }
    // Terminals prove they belong (a site password is set).
    bool Proving() const { return !FOptions.SitePassword.isEmpty(); }
    void OpenClient();
    void ClientSocketConnect();
    // The client greets: plainly, or with the answer to the server's challenge; then it sends
    // again what it announced while away.
    void ClientGreet(const TSocketPacket* challenge);
    void ClientSocketDisconnect();
    void ClientSocketRead();
    void ReconnectTimerTimer();
    // Keeps a notice that asks for a reload, to send it again when the connection comes back.
    void KeepForResend(const TSocketPacket& packet);
    // Listens where the options say, every listening socket on the one port.
    void Listen();
    // Listens on every address, on the options' port; false when port 0's choice was taken on
    // a later address and lastTry is not set (the sockets made so far are kept).
    bool ListenOn(const QList<QHostAddress>& addresses, bool lastTry);
    void ServerSocketClientConnect(QTcpServer* server);
    // Why a newcomer from peer gets no waiting place (empty: it gets one).
    QString Refusal(const QHostAddress& address, const QString& peer);
    // Closes a connection that never counted; the tally keeps it.
    void Refuse(QTcpSocket* socket, const QString& peer, const QString& why);
    void ServerSocketClientDisconnect(QTcpSocket* socket);
    void ServerSocketClientRead(QTcpSocket* socket);
    // Cuts whole notices off pending and hands each on: a mark at once, the others at the end
    // of the burst, a repeat of one still waiting not at all.
    void TakePackets(QByteArray& pending, QTcpSocket* from);
    // Whether this terminal takes packet from that side (nullptr: the server's connection).
    bool Accepted(const TSocketPacket& packet, QTcpSocket* from) const;
    // Acts on the notices of the burst (and the server passes them on), a slice at a time so
    // that the floor keeps answering.
    void FlushBurst();
    // Acts on one notice (its failure logged) and, on the server, passes it on.
    void Act(const TPendingNotice& notice);
    // Runs work caused by the network; a database connection found lost is attached again and
    // the work runs once more; a failure is logged under what.
    void Work(const QString& what, const std::function<void()>& work);
    void AnalyzeSocketPacket(const TSocketPacket& packet);
    void Relay(const TSocketPacket& packet, const QString& sender);
    // The server's check of its connections' greetings and silence; a client's keep-alive.
    void IdleTimerTimer();
    // A well-formed notice came on the connection: false when the connection was closed for it.
    bool Heard(QTcpSocket* socket);
    // The first record of a connection that has to prove itself: true when it answered its
    // challenge (it then holds its place and has its welcome); otherwise it is closed.
    bool Answered(QTcpSocket* socket, const TSocketPacket& packet);
    // The connection counts from now on: it takes its terminal number's place, closing
    // whoever held it, and its connect is logged.
    void TakePlace(QTcpSocket* socket);
    // The server's welcome: its clock.
    void Welcome(QTcpSocket* socket);
    // Notices go to the connection: it greeted, or nobody has to prove anything.
    bool Hears(const TConnection& connection) const;
    void CloseConnection(QTcpSocket* socket, const QString& why);
    TConnection* Find(QTcpSocket* socket);
    bool WriteAll(QTcpSocket* socket, const QByteArray& bytes);
    static QString Describe(const TSocketPacket& packet);

    TSystemType FSystemType;
    QString FServerAddress;
    TSocketOptions FOptions;
    QTimer FReconnectTimer;
    QTimer FDisconnectTimer;
    QTimer FIdleTimer;
    QTimer FBurstTimer;
    QElapsedTimer FIdleTick;               // since the server's last look at its connections
    std::deque<TPendingNotice> FBurst;
    QSet<QByteArray> FBurstKeys;           // the notices in FBurst
    QDeadlineTimer FClientSilence;         // a client's time until it greets again
    qint64 FDropped = 0;                   // implausible notices not yet logged
    std::map<int, bool> FReceiptNoList;
    TSocketListen FListen;
    TSocketLogTally FTally;
    std::vector<std::unique_ptr<QTcpServer>> FServerSockets;
    std::unique_ptr<QTcpSocket> FClientSocket;
    QByteArray FClientPending;
    bool FClientGreeted = false;           // the client's connection is up and has greeted
    bool FEverConnected = false;
    std::vector<TSocketPacket> FResend;    // the distinct reload notices this client has sent
    std::vector<TConnection> FConnections;
};
