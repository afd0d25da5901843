#pragma once
// The tests' real SMTP server on loopback (tests/support/smtp_server.py over aiosmtpd), run
// for the life of the object: the messages it took are read back from its folder as received
// (Message(n), from 1) with the envelope it saw (Envelope(n): "from …", "to …", "tls",
// "login …" lines). With Tls it offers STARTTLS under a certificate of its own, which the
// transport is told to trust through ORVAN_CA_FILE. Silent ("greeting", "rcpt", "data") keeps
// every connection open without a word more after that step (a message it fell silent after is
// still in its folder).
//
//     TLoopbackSmtpServer smtp({.Tls = true, .Login = "club:secret"});
//     … send to 127.0.0.1:smtp.Port …
//     EXPECT_TRUE(smtp.Envelope(1).contains("tls"));

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

struct TLoopbackSmtpOptions {
    bool Tls = false;
    QString Login;   // "user:password" offers a login
    QString Silent;  // the step after which it never answers again
};

class TLoopbackSmtpServer {
public:
    explicit TLoopbackSmtpServer(TLoopbackSmtpOptions options = {})
    {
        QStringList args{QStringLiteral(ORVAN_TEST_SUPPORT_DIR "/smtp_server.py"), QStringLiteral("--folder"), Folder()};
        if (options.Tls) args << QStringLiteral("--tls");
        if (!options.Login.isEmpty()) args << QStringLiteral("--login") << options.Login;
        if (!options.Silent.isEmpty()) args << QStringLiteral("--silent") << options.Silent;
        FProcess.start(QStringLiteral("/usr/bin/python3"), args);
        FProcess.setReadChannel(QProcess::StandardOutput);
        while (!FProcess.canReadLine() && FProcess.waitForReadyRead(20000)) {
        }
        const QByteArray line = FProcess.readLine().trimmed();
        if (!line.startsWith("PORT ")) {
            ADD_FAILURE() << "the test SMTP server did not start: " << FProcess.readAllStandardError().toStdString();
            return;
        }
        Port = line.mid(5).toInt();
        if (options.Tls) qputenv("ORVAN_CA_FILE", (Folder() + QStringLiteral("/cert.pem")).toLocal8Bit());
    }
    ~TLoopbackSmtpServer()
    {
        qunsetenv("ORVAN_CA_FILE");
        FProcess.terminate();
        if (!FProcess.waitForFinished(5000)) FProcess.kill();
        FProcess.waitForFinished();
    }

    int Port = 0;
    QString Folder() const { return FDir.path(); }
    int Count() const { return int(QDir(Folder()).entryList({QStringLiteral("*.eml")}).size()); }
    // A Silent server has fallen silent.
    bool Silenced() const { return QFile::exists(Folder() + QStringLiteral("/silent")); }
    QByteArray Message(int n) const { return Read(n, ".eml"); }
    QByteArray Envelope(int n) const { return Read(n, ".txt"); }

private:
    QByteArray Read(int n, const char* ending) const
    {
        QFile f(Folder() + QLatin1Char('/') + QString::number(n) + QLatin1StringView(ending));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir FDir;
    QProcess FProcess;
};
