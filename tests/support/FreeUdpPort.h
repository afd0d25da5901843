#pragma once
// A loopback UDP port nobody listens on at this moment, for a test's own UDP traffic.

#include <QHostAddress>
#include <QUdpSocket>

inline quint16 FreeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}
