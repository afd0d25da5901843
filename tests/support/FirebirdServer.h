#pragma once
// A private Firebird server for tests of several terminals: the installed server program runs
// as a plain process from a root folder of its own (a configuration listening on a free
// loopback port with wire encryption required, as a club's server is set up, a security
// database holding SYSDBA's password, its own lock folder) and is stopped when the object goes.
// No system service is involved.
//
//     TFirebirdServer server;
//     if (!server.Running()) GTEST_SKIP() << server.Error().toStdString();
//     db.Attach(server.ConnectionString(path));

#include "platform/db/Database.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class TFirebirdServer {
public:
    // Prepares the root and starts the server; Error() says why when it could not. password:
    // SYSDBA's on this server, the program's fixed one unless a test gives a site's own.
    explicit TFirebirdServer(const QString& password = DefaultDatabasePassword);
    ~TFirebirdServer();
    TFirebirdServer(const TFirebirdServer&) = delete;
    TFirebirdServer& operator=(const TFirebirdServer&) = delete;

    bool Running() const { return FProcess.state() == QProcess::Running; }
    QString Error() const { return FError; }
    quint16 Port() const { return FPort; }
    // The server program's process, for a probe that stops it from another thread.
    qint64 ProcessId() const { return FProcess.processId(); }
    // "127.0.0.1/port:path": a database of this server as every terminal opens it.
    QString ConnectionString(const QString& path) const;
    // The server going away and coming back (on the same port). Start answers whether it
    // accepts connections again.
    void Stop();
    bool Start();

private:
    bool PrepareRoot(const QString& installed);
    QProcessEnvironment Environment() const;

    QTemporaryDir FRoot;
    QProcess FProcess;
    quint16 FPort = 0;
    QString FError;
    QString FPassword;
};
