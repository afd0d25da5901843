#pragma once
// Where the server terminal's notice channel listens, and whose connections it takes for
// terminals'. A club's set-up names this machine's address on the club's network
// ("ListenAddress" in [SYSTEM] of the server terminal's settings, as scripts/setup-server
// prints it): the channel listens there and on 127.0.0.1 (this machine's own use) only, as the
// database server does, and takes terminals from that network and 127.0.0.1 only. Without a
// setting it listens on every address and takes terminals from every IPv4 network of this
// machine's own, as older set-ups did.
//
//     TSocketListen listen(u"192.168.1.10/24"_s);   // listens on 192.168.1.10 and 127.0.0.1
//     listen.Admits(QHostAddress(u"192.168.1.23"_s));   // true; 192.168.2.5: false

#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

class TSocketListen {
public:
    // The setting: "192.168.1.10/24" (this machine's address and the club's network),
    // "192.168.1.10" (the address with the network of its interface) or "192.168.1.0/24"
    // (this machine's addresses in that network); empty: everywhere.
    explicit TSocketListen(const QString& setting);

    // The addresses to listen on, 127.0.0.1 last; empty: every address.
    const QList<QHostAddress>& Addresses() const { return FAddresses; }
    // What is wrong with the setting (it names no IPv4 address or network of this machine's),
    // for the log; the channel then listens on 127.0.0.1 alone. Empty when the setting is good.
    const QString& Problem() const { return FProblem; }
    // A connection from peer may be a terminal's.
    bool Admits(const QHostAddress& peer);

private:
    using TNetwork = QPair<QHostAddress, int>;
    // The IPv4 networks of this machine's interfaces, looked up again now and then: an
    // address a machine gets later counts from then on.
    const QList<TNetwork>& OwnNetworks();

    bool FEverywhere = false;
    QList<QHostAddress> FAddresses;
    QList<TNetwork> FNetworks;            // the club's, when a setting names it
    QString FProblem;
    QList<TNetwork> FOwnNetworks;
    QElapsedTimer FOwnNetworksAge;
};

// The setting a server terminal listens by: its own, or without one the host of its database
// name when that is an IPv4 address of this machine's (the club's terminals reach the
// database there, so they are on its network); otherwise none (everywhere).
QString ImpliedListenAddress(const QString& setting, const QString& databaseName);
