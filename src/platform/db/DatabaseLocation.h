#pragma once
// Where a database name points, read the way the Firebird client reads it: a file here, or a
// database on a server. The server forms:
//
//     host:path                  "192.168.1.10:/var/lib/orvan4/Orvan4.FDB", "server:employee"
//     host/port:path             "127.0.0.1/3051:/var/lib/orvan4/Orvan4.FDB" (or a service name)
//     [ipv6]:path, [ipv6]/port:path
//     protocol://host[:port]/path   "inet://server:3051//var/lib/orvan4/Orvan4.FDB"
//                                   (inet, inet4, inet6, wnet, xnet)
//
// Anything else is a file on this machine: "/home/u/Orvan4.FDB", "Data/Orvan4.FDB", and a
// path whose colon comes after a slash ("/data/a:b.fdb"). There are no drive letters here.

#include <QString>

struct TDatabaseLocation {
    QString Server;   // "host", "host/port", "[ipv6]/port", "inet://host:port"; empty: a file here
    QString Path;     // the database as the machine that opens it sees it

    bool OnServer() const { return !Server.isEmpty(); }
    // The services manager of that machine ("service_mgr" here).
    QString ServiceManager() const;
};

TDatabaseLocation ParseDatabaseLocation(const QString& databaseName);
