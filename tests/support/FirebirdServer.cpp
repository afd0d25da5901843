/*
 * Builds a private Firebird installation in a temporary folder and runs the server program from it
 * as a child process. The constructor locates the installed files, lets PrepareRoot fill the
 * folder and calls Start only if that succeeded. A step that fails leaves its reason in FError and
 * no server running, so callers ask Running() first. PrepareRoot picks FPort once; the
 * configuration, the readiness probe and ConnectionString all use it, so a Stop followed by Start
 * comes back on the same port.
 */
#include "support/FirebirdServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

const QString ServerProgram = u"/usr/sbin/firebird"_s;
const QString Isql = u"/usr/bin/isql-fb"_s;

// The installed server's root (plugins, messages, character sets): /usr/lib/<arch>/firebird/3.0.
QString InstalledRoot()
{
    const QDir lib(u"/usr/lib"_s);
    for (const QString& arch : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString root = lib.filePath(arch + u"/firebird/3.0"_s);
        // The engine plugin decides which architecture folder counts; an empty result means no
        // installation was found.
        if (QFile::exists(root + u"/plugins/libEngine12.so"_s)) return root;
    }
    return {};
}

// Binding to port 0 makes the system choose a free port; the probe closes on return, leaving it
// for the server to bind.
quint16 FreeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

TFirebirdServer::TFirebirdServer(const QString& password) : FPassword(password)
{
    const QString installed = InstalledRoot();
    if (!QFile::exists(ServerProgram) || !QFile::exists(Isql) || installed.isEmpty()) {
        FError = u"the Firebird server is not installed (scripts/install-deps)"_s;
        return;
    }
    if (!FRoot.isValid()) {
        FError = u"no temporary folder for the server"_s;
        return;
    }
    if (PrepareRoot(installed)) Start();
}

TFirebirdServer::~TFirebirdServer() { Stop(); }

// Shared by isql and the server, so that both read the configuration in the private root.
QProcessEnvironment TFirebirdServer::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"FIREBIRD"_s, FRoot.path());
    env.insert(u"FIREBIRD_LOCK"_s, FRoot.path() + u"/lock"_s);
    env.insert(u"FIREBIRD_TMP"_s, FRoot.path() + u"/lock"_s);
    return env;
}

bool TFirebirdServer::PrepareRoot(const QString& installed)
{
    const QDir root(FRoot.path());
    for (const QString& name : {u"plugins"_s, u"lib"_s, u"plugins.conf"_s, u"firebird.msg"_s})
        QFile::link(installed + u'/' + name, root.filePath(name));
    root.mkpath(u"lock"_s);
    // The character sets (CP943C among them) load only from real files in the root's own
    // intl folder: through links the server reports them as not installed.
    root.mkpath(u"intl"_s);
    for (const QString& name : {u"intl/fbintl.conf"_s, u"intl/libfbintl.so"_s})
        if (!QFile::copy(installed + u'/' + name, root.filePath(name))) {
            FError = u"cannot copy "_s + installed + u'/' + name;
            return false;
        }
    FPort = FreeLoopbackPort();
    QFile conf(root.filePath(u"firebird.conf"_s));
    // Nothing is written here: opening it is enough to create an empty databases.conf.
    QFile aliases(root.filePath(u"databases.conf"_s));
    if (!conf.open(QIODevice::WriteOnly) || !aliases.open(QIODevice::WriteOnly)) {
        FError = u"cannot write the server's configuration"_s;
        return false;
    }
    conf.write(u"RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2\nServerMode = Super\n"
               u"WireCrypt = Required\n"_s
                   .arg(FPort)
                   .arg(root.filePath(u"security3.fdb"_s))
                   .toUtf8());
    // Closing flushes the buffered text to disk before isql, started next, looks for it.
    conf.close();

    // A security database of its own, in which SYSDBA has the server's password.
    QProcess isql;
    isql.setProcessEnvironment(Environment());
    isql.start(Isql, {u"-q"_s});
    // The path names no host, so isql opens it through the embedded engine and needs no running
    // server.
    isql.write(u"create database '%1' user 'SYSDBA';\ncreate or alter user SYSDBA password '%2' using plugin Srp;\ncommit;\n"_s
                   .arg(root.filePath(u"security3.fdb"_s), FPassword)
                   .toUtf8());
    // End of input makes isql exit; without it the wait below would run into its 30 seconds.
    isql.closeWriteChannel();
    if (!isql.waitForFinished(30000) || isql.exitCode() != 0) {
        FError = u"the security database was not made: "_s + QString::fromLocal8Bit(isql.readAllStandardError());
        return false;
    }
    return true;
}

bool TFirebirdServer::Start()
{
    if (Running()) return true;
    FProcess.setProcessEnvironment(Environment());
    FProcess.setProcessChannelMode(QProcess::ForwardedChannels);
    FProcess.start(ServerProgram, {});
    if (!FProcess.waitForStarted(10000)) {
        FError = u"the server program did not start"_s;
        return false;
    }
    // Ready once it accepts connections (a loaded machine may take its time).
    const QDeadlineTimer deadline(60000);
    // A server that exits early ends the loop before the 60 seconds are up.
    while (!deadline.hasExpired() && FProcess.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, FPort);
        if (probe.waitForConnected(200)) return true;
        QThread::msleep(20);
    }
    FError = u"the server does not accept connections on port "_s + QString::number(FPort);
    // A process that runs but cannot be reached is ended too, so Running() agrees with the false
    // returned.
    Stop();
    return false;
}

// Asks politely first and kills after 10 seconds; waiting lets the process end before the
// destructor removes its folder.
void TFirebirdServer::Stop()
{
    if (FProcess.state() == QProcess::NotRunning) return;
    FProcess.terminate();
    if (!FProcess.waitForFinished(10000)) {
        FProcess.kill();
        FProcess.waitForFinished(5000);
    }
}

QString TFirebirdServer::ConnectionString(const QString& path) const
{
    // The path goes in last, so a percent sign in it is not taken for a place marker.
    return u"127.0.0.1/%1:%2"_s.arg(FPort).arg(path);
}
