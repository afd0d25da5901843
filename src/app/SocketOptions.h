#pragma once
// The port, timing and key of the terminal messaging (TSocketDataModule); tests choose their own.

#include <QHostAddress>
#include <QString>

struct TSocketOptions {
    quint16 Port = 4989;
    int ReconnectInterval = 5000;          // attempts while not connected
    int ReconnectAfterDropInterval = 15000; // the first attempt after a lost connection
    // Connections not greeted yet held at once, and of them from one address. A newcomer
    // beyond either is refused: one that came earlier is never pushed out, so a terminal that
    // connects proves itself whatever crowds the server. Two an address leave a terminal room
    // to come back while its last attempt is still waiting, and on a club's /24 network the
    // whole is never reached.
    int MaxWaiting = 512;
    int MaxWaitingPerAddress = 2;
    QHostAddress LocalAddress;             // a client's own address when the machine has several
    int GreetingTimeout = 10000;           // the server drops a connection that said nothing by then
    int IdleTimeout = 180000;              // ... or that has been silent this long
    int KeepAliveInterval = 60000;         // a client greets again after this long without sending
    int BurstWindow = 20;                  // the notices arriving within it are acted on together
    int ShutdownWait = 30000;              // the server's shutdown request waits this long for its clients
    // The club's site password. Set, a terminal proves it belongs before it holds a place: it
    // answers the server's challenge with the password's HMAC of it. Empty, greetings are taken
    // on their word, as every terminal of an older set-up greets.
    QString SitePassword;
    // Where a server listens and whom it takes for terminals (TSocketListen): this machine's
    // address on the club's network with the network ("192.168.1.10/24"), and 127.0.0.1.
    // Empty: every address, terminals from this machine's own networks.
    QString ListenAddress;
};
