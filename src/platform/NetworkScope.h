#pragma once
// How far this process's datagrams may go. The program sends them where its settings say; a
// test binary confines them to this machine first thing, so that no test, whatever settings
// it starts a service with, reaches the network (a broadcast to 255.255.255.255 included).
// Every sender of datagrams asks MayReach before it sends and drops what it may not send.

#include <QHostAddress>

// From now on only loopback addresses may be reached.
void ConfineToLoopback();
// Whether a datagram to address may be sent.
bool MayReach(const QHostAddress& address);
