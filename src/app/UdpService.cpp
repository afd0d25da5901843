#include "app/UdpService.h"

#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "platform/NetworkScope.h"

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QPointer>
#include <QUdpSocket>

namespace {

// Answers go out as 7-bit text.
QByteArray SevenBit(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text) bytes.append(c.unicode() < 0x80 ? char(c.unicode()) : '?');
    return bytes;
}

} // namespace

QByteArray EncodeDatabaseName(const QString& name)
{
    const QByteArray plain = name.toUtf8().toBase64();
    QByteArray lines;
    for (qsizetype i = 0; i < plain.size(); i += 76) {
        if (i > 0) lines.append("\r\n");
        lines.append(plain.mid(i, 76));
    }
    return lines;
}

QString DecodeDatabaseName(const QByteArray& text)
{
    QByteArray plain = text;
    plain.replace('\r', QByteArray()).replace('\n', QByteArray());
    return QString::fromUtf8(QByteArray::fromBase64(plain));
}

QStringList GetBroadcastAddresses()
{
    QStringList addresses;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (!(i.flags() & QNetworkInterface::IsUp) || (i.flags() & QNetworkInterface::IsLoopBack)) continue;
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.broadcast().isNull())
                addresses << e.broadcast().toString();
    }
    return addresses;
}

TUdpService::TUdpService(TUdpServiceSettings settings, QObject* parent)
    : QObject(parent), FSettings(std::move(settings)), FSocket(std::make_unique<QUdpSocket>())
{
    connect(FSocket.get(), &QUdpSocket::readyRead, this, &TUdpService::ReadDatagrams);
    FRebindTimer.setInterval(FSettings.RebindInterval);
    connect(&FRebindTimer, &QTimer::timeout, this, &TUdpService::Bind);
    FCheckCommand = QString::number(QDeadlineTimer::current().deadline());
    Bind();
}

bool TUdpService::Bind()
{
    if (FSocket->state() != QAbstractSocket::BoundState
        && !FSocket->bind(QHostAddress::AnyIPv4, FSettings.Port, QUdpSocket::ShareAddress)) {
        LogFailure(QStringLiteral("サーバー問い合わせ受付 ") + FSocket->errorString());
        FRebindTimer.start();
        return false;
    }
    FRebindTimer.stop();
    // A send that fails (no route yet) starts the timer again.
    if (FSelfIP == u"0.0.0.0")
        Send(QByteArrayLiteral("$$Request @@SelfIP ") + FCheckCommand.toLatin1(), FSettings.SelfIPTarget, LocalPort());
    return FSocket->state() == QAbstractSocket::BoundState;
}

void TUdpService::Lost()
{
    // The network is not there yet (at start, say): the socket may have gone with the send, and
    // the own-address request went nowhere. Both are tried again until it is.
    if (!FRebindTimer.isActive()) FRebindTimer.start();
}

TUdpService::~TUdpService() = default;

quint16 TUdpService::LocalPort() const { return FSocket->localPort(); }

void TUdpService::Send(const QByteArray& datagram, const QHostAddress& to, quint16 port)
{
    if (!MayReach(to)) {
        OperationLog().WriteLogFile(QStringLiteral("サーバー問い合わせ受付 送信先外 ") + to.toString());
        return;
    }
    if (FSocket->writeDatagram(datagram, to, port) < 0) {
        LogFailure(QStringLiteral("サーバー問い合わせ受付 ") + FSocket->errorString());
        Lost();
    } else {
        FLastFailure.clear();
    }
}

void TUdpService::LogFailure(const QString& text)
{
    // Without a network the rebind retries every few seconds all night: the same failure is
    // written once, and again only after something went through in between.
    if (text == FLastFailure) return;
    FLastFailure = text;
    OperationLog().WriteLogFile(text);
}

void TUdpService::SendVersionNotice()
{
    QByteArray datagram;
    if (FSettings.SystemType == stServer)
        datagram = QByteArrayLiteral("$$ProgramVersion ") + SevenBit(FSettings.VersionNo);
    else if (FSettings.SystemType == stClient)
        datagram = QByteArrayLiteral("$$Request @@ProgramVersion ");
    else
        return;
    const QString failure = FSettings.SystemType == stServer ? QStringLiteral("バージョン通知 ")
                                                              : QStringLiteral("バージョン問い合わせ ");
    for (const QString& address : FSettings.BroadcastAddresses)
        if (MayReach(QHostAddress(address)) && FSocket->writeDatagram(datagram, QHostAddress(address), FSettings.Port) < 0) {
            LogFailure(failure + FSocket->errorString());
            Lost();
        }
}

bool TUdpService::WaitForSelfIP(int Milliseconds)
{
    const QDeadlineTimer deadline(Milliseconds);
    while (FSelfIP == u"0.0.0.0" && !deadline.hasExpired()) {
        if (FSocket->state() != QAbstractSocket::BoundState) {
            // No network yet: the rebind timer keeps trying after the start.
            if (!Bind()) break;
        }
        if (FSocket->waitForReadyRead(int(deadline.remainingTime()))) ReadDatagrams();
    }
    return FSelfIP != u"0.0.0.0";
}

void TUdpService::ReadDatagrams()
{
    while (FSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = FSocket->receiveDatagram(MaxDatagramSize + 1);
        const QByteArray data = datagram.data();
        if (data.size() > MaxDatagramSize) {
            OperationLog().WriteLogFile(QStringLiteral("UDP 受信データ破棄 ADDR ") + datagram.senderAddress().toString());
            continue;
        }
        Answer(QString::fromLatin1(data), datagram.senderAddress());
    }
}

void TUdpService::Answer(const QString& text, const QHostAddress& sender)
{
    // An IPv4 sender on a dual-stack socket reads as ::ffff:a.b.c.d.
    const QHostAddress from(sender.toIPv4Address());
    const QString topic = text.mid(10);
    const bool server = FSettings.SystemType == stServer;
    if (text.contains(u"$$Request ")) {
        if (topic.contains(u"@@DatabaseName ")) {
            if (server) Send(QByteArrayLiteral("$$DatabaseName ") + EncodeDatabaseName(FSettings.DatabaseName), from, FSettings.AnswerPort);
        } else if (topic.contains(u"@@BackupPath ")) {
            if (server) Send(QByteArrayLiteral("$$BackupPath ") + SevenBit(FSettings.BackupPath), from, FSettings.AnswerPort);
        } else if (topic.contains(u"@@SelfIP ")) {
            if (topic.mid(9) == FCheckCommand) FSelfIP = from.toString();
        } else if (topic.contains(u"@@ProgramVersion ")) {
            if (server) Send(QByteArrayLiteral("$$ProgramVersion ") + SevenBit(FSettings.VersionNo), from, LocalPort());
        }
    } else if (text.contains(u"$$Confirm ")) {
        if (!topic.contains(u"@@SystemPreset ") && topic.contains(u"@@Test ") && from.toString() != FSelfIP)
            ShowNoticeTest(from);
    }
}

void TUdpService::ShowNoticeTest(const QHostAddress& sender)
{
    // One box for a test: it reaches a terminal once per broadcast address of its sender, and a
    // stream of them must not put box after box on the floor. What comes while the box is open
    // or shortly after it closed is only logged.
    if (FTestShown || !FTestQuiet.hasExpired()) {
        OperationLog().WriteLogFile(QStringLiteral("通知テスト受信 ") + sender.toString());
        return;
    }
    FTestShown = true;
    const QPointer<TUdpService> self(this);   // the box runs the event loop: the start-up may end meanwhile
    Prompt().Info(sender.toString() + QStringLiteral("からの通知を受信しました"));
    if (!self) return;
    FTestShown = false;
    FTestQuiet.setRemainingTime(FSettings.NoticeTestQuietTime);
}
