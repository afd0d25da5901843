#pragma once
// The UDP service through which terminals find the server and learn their own address
// (port 12347; answers go to port 22347). Datagrams are text, one character per byte:
//
//     "$$Request @@DatabaseName "     a server answers "$$DatabaseName " + Base64 of its database name
//     "$$Request @@BackupPath "       a server answers "$$BackupPath " + its backup folder
//     "$$Request @@SelfIP " + token   the terminal's own broadcast coming back: its address
//     "$$Request @@ProgramVersion "   a server answers "$$ProgramVersion " + its version (to 12347)
//     "$$Confirm @@Test "             the notice test of the settings screen: an information box
//
// Everything runs in the Qt event loop. A socket the network took away (no route yet at start)
// is bound again every few seconds, and the own-address request sent again.

#include "app/SystemPreset.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QStringList>
#include <memory>

class QUdpSocket;

// Base64 of the UTF-8 bytes with a CR LF after every 76 characters, and back (line breaks ignored).
QByteArray EncodeDatabaseName(const QString& name);
QString DecodeDatabaseName(const QByteArray& text);

// The directed broadcast address of every IPv4 interface of this machine that is up.
QStringList GetBroadcastAddresses();

struct TUdpServiceSettings {
    TSystemType SystemType = stStandAlone;
    QString DatabaseName;
    QString BackupPath;
    QString VersionNo;
    QStringList BroadcastAddresses;
    quint16 Port = 12347;
    quint16 AnswerPort = 22347;
    // Where the terminal's own address request goes: the limited broadcast address.
    QHostAddress SelfIPTarget = QHostAddress(QHostAddress::Broadcast);
    int RebindInterval = 5000;
    int NoticeTestQuietTime = 10000;   // after a notice test's box, further tests are only logged
};

class TUdpService : public QObject {
    Q_OBJECT
public:
    // Starts listening and sends the own-address request; failures are logged.
    explicit TUdpService(TUdpServiceSettings settings, QObject* parent = nullptr);
    ~TUdpService() override;

    // The terminal's own address once its request came back; "0.0.0.0" until then.
    QString SelfIP() const { return FSelfIP; }
    // Reads this service's datagrams until the own-address request has come back or
    // Milliseconds have passed; true when the address is known. The modules created at start
    // take their client number from it.
    bool WaitForSelfIP(int Milliseconds);
    // The version notice of the start: a server announces its version, a client asks for the
    // server's; the other roles send nothing.
    void SendVersionNotice();
    // The port actually listened on (the settings' port, or the one chosen for 0).
    quint16 LocalPort() const;

    static constexpr int MaxDatagramSize = 1024;

private:
    // Binds the socket and asks for the own address; false (and the rebind timer running)
    // when the network is not there.
    bool Bind();
    void Lost();
    void LogFailure(const QString& text);
    void ShowNoticeTest(const QHostAddress& sender);
    void ReadDatagrams();
    void Answer(const QString& text, const QHostAddress& sender);
    void Send(const QByteArray& datagram, const QHostAddress& to, quint16 port);

    TUdpServiceSettings FSettings;
    std::unique_ptr<QUdpSocket> FSocket;
    QString FCheckCommand;
    QString FSelfIP = QStringLiteral("0.0.0.0");
    QString FLastFailure;                  // the failure last logged, until a send goes through
    QTimer FRebindTimer;
    bool FTestShown = false;               // a notice test's box is open
    QDeadlineTimer FTestQuiet;             // expired: a notice test may show its box
};
