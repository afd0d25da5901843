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
//     TSocketDataModule sockets(stClient, u"192.168.1.10"_s);
//     sockets.SendFileEdit(scMenuItem);              // the others reload their menu items

#include "app/SocketOptions.h"
#include "app/SocketPacket.h"
#include "app/SystemPreset.h"

#include <QDateTime>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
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
    // events are processed until none is left or cancelled() says so.
    void RequestShotDown(const std::function<bool()>& cancelled = {});
    // A client or pantry terminal takes the new address, reconnecting when it was connected.
    void SetServerAddress(const QString& address);

    TSystemType SystemType() const { return FSystemType; }
    // A client's connection to the server is up.
    bool ClientConnected() const;
    // The server's listening port (the option's, or the one chosen for port 0).
    quint16 ServerPort() const;
    // The server's connected terminals.
    int ConnectionCount() const { return int(FConnections.size()); }
    // One of the server's connections carries roomNumber as its user data (0 when accepted).
    bool IsConnected(int roomNumber) const;
    // The other side's addresses of the server's connections, in order.
    QStringList ConnectionAddresses() const;

signals:
    // The connection state changed: the status bar shows it.
    void StatusChanged();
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
        QByteArray Pending;
        int UserData = 0;
    };

    bool IsClientRole() const { return FSystemType == stClient || FSystemType == stPantry; }
    void OpenClient();
    void ClientSocketConnect();
    void ClientSocketDisconnect();
    void ClientSocketRead();
    void ReconnectTimerTimer();
    void ServerSocketClientConnect();
    void ServerSocketClientDisconnect(QTcpSocket* socket);
    void ServerSocketClientRead(QTcpSocket* socket);
    // Cuts whole notices off pending (skipping bytes that cannot start one) and hands each on.
    void TakePackets(QByteArray& pending, QTcpSocket* from);
    void AnalyzeSocketPacket(const TSocketPacket& packet);
    void Relay(const TSocketPacket& packet, QTcpSocket* from);
    TConnection* Find(QTcpSocket* socket);
    bool WriteAll(QTcpSocket* socket, const QByteArray& bytes);
    static QString Describe(const TSocketPacket& packet);

    TSystemType FSystemType;
    QString FServerAddress;
    TSocketOptions FOptions;
    QTimer FReconnectTimer;
    QTimer FDisconnectTimer;
    std::map<int, bool> FReceiptNoList;
    std::unique_ptr<QTcpServer> FServerSocket;
    std::unique_ptr<QTcpSocket> FClientSocket;
    QByteArray FClientPending;
    std::vector<TConnection> FConnections;
};

// The messaging module of the published set of data modules (nullptr when it holds none).
TSocketDataModule* SocketDataModule();
