#include "app/SocketListen.h"

#include "platform/db/DatabaseLocation.h"

#include <QNetworkInterface>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// How long a look at this machine's interfaces holds: a peer is checked against it at every
// connection, and a flood must not cost a look each.
constexpr qint64 OwnNetworksLifeMs = 60000;

const QHostAddress OwnLoopback(QHostAddress::LocalHost);

// The address as IPv4 (a v4-mapped IPv6 one included); null for any other.
QHostAddress AsIPv4(const QHostAddress& address)
{
    bool v4 = false;
    const quint32 ip = address.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip) : QHostAddress();
}

QList<QNetworkAddressEntry> OwnIPv4Entries()
{
    QList<QNetworkAddressEntry> entries;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces)
        for (const QNetworkAddressEntry& entry : i.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) entries << entry;
    return entries;
}

// The prefix of the network of the interface address is on: its own entry's, or that of the
// entry whose network holds it (127.0.3.1 is on the loopback's 127.0.0.0/8); 32 for none.
int InterfacePrefix(const QHostAddress& address, const QList<QNetworkAddressEntry>& own)
{
    for (const QNetworkAddressEntry& entry : own)
        if (entry.ip() == address) return entry.prefixLength();
    for (const QNetworkAddressEntry& entry : own)
        if (address.isInSubnet(entry.ip(), entry.prefixLength())) return entry.prefixLength();
    return 32;
}

} // namespace

TSocketListen::TSocketListen(const QString& setting)
{
    const QString text = setting.trimmed();
    if (text.isEmpty()) {
        FEverywhere = true;
        return;
    }
    const QList<QNetworkAddressEntry> own = OwnIPv4Entries();
    const QHostAddress address = AsIPv4(QHostAddress(text.section(u'/', 0, 0)));
    bool prefixGood = true;
    const int prefix = text.contains(u'/') ? text.section(u'/', 1).toInt(&prefixGood) : InterfacePrefix(address, own);
    if (address.isNull() || !prefixGood || prefix < 0 || prefix > 32) {
        FProblem = u"待受アドレスが不正です "_s + text;
    } else {
        const TNetwork network = QHostAddress::parseSubnet(address.toString() + u'/' + QString::number(prefix));
        FNetworks << network;
        if (address == network.first && prefix < 32) {
            // A network: wherever this machine is on it.
            for (const QNetworkAddressEntry& entry : own)
                if (entry.ip().isInSubnet(network)) FAddresses << entry.ip();
            if (FAddresses.isEmpty()) FProblem = u"待受アドレスのネットワークにこのマシンのアドレスがありません "_s + text;
        } else {
            FAddresses << address;
        }
    }
    if (!FProblem.isEmpty()) FNetworks.clear();
    if (!FAddresses.contains(OwnLoopback)) FAddresses << OwnLoopback;
}

bool TSocketListen::Admits(const QHostAddress& peer)
{
    const QHostAddress ip = AsIPv4(peer);
    if (ip.isNull()) return false;
    if (ip == OwnLoopback) return true;
    const QList<TNetwork>& networks = FEverywhere ? OwnNetworks() : FNetworks;
    return std::any_of(networks.begin(), networks.end(), [&ip](const TNetwork& n) { return ip.isInSubnet(n); });
}

const QList<TSocketListen::TNetwork>& TSocketListen::OwnNetworks()
{
    if (FOwnNetworksAge.isValid() && FOwnNetworksAge.elapsed() < OwnNetworksLifeMs) return FOwnNetworks;
    FOwnNetworks.clear();
    const QList<QNetworkAddressEntry> own = OwnIPv4Entries();
    for (const QNetworkAddressEntry& entry : own) FOwnNetworks << TNetwork(entry.ip(), entry.prefixLength());
    FOwnNetworksAge.start();
    return FOwnNetworks;
}

QString ImpliedListenAddress(const QString& setting, const QString& databaseName)
{
    if (!setting.trimmed().isEmpty()) return setting.trimmed();
    // "host", "host/port" or "inet://host:port": the host.
    QString host = ParseDatabaseLocation(databaseName).Server;
    if (const qsizetype scheme = host.indexOf(u"://"_s); scheme >= 0) host = host.mid(scheme + 3).section(u':', 0, 0);
    host = host.section(u'/', 0, 0);
    const QHostAddress address(host);
    if (address.protocol() != QAbstractSocket::IPv4Protocol || address.isLoopback()) return {};
    const QList<QNetworkAddressEntry> own = OwnIPv4Entries();
    const bool ours = std::any_of(own.begin(), own.end(), [&address](const QNetworkAddressEntry& e) { return e.ip() == address; });
    return ours ? address.toString() : QString();
}
