#pragma once
// The tests' servers on loopback: a python3 program of this folder run in a process of its
// own, listening on a port it picks and writes to a file; the HTTP one records every request.
// TTestCertificate makes the certificate their TLS serves under and has the program trust it.
//
//     TLoopbackServer http(u"loopback_http.py"_s, {u"--answer"_s, u"OK"_s});
//     const QString url = http.Url(u"/api/"_s);
//     http.Requests();   // one JSON object per request
//     TTestCertificate certificate(folder);
//     TLoopbackServer https(u"loopback_http.py"_s, QStringList{…} + certificate.TlsArguments());

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

// A self-signed certificate for 127.0.0.1 (cert.pem and key.pem in folder, made by openssl),
// which the program trusts through ORVAN_CA_FILE while the object lives.
class TTestCertificate {
public:
    explicit TTestCertificate(const QString& folder)
        : Certificate(folder + QStringLiteral("/cert.pem")), Key(folder + QStringLiteral("/key.pem"))
    {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-keyout"), Key, QStringLiteral("-out"), Certificate});
        openssl.waitForFinished(60000);
        qputenv("ORVAN_CA_FILE", QFile::encodeName(Certificate));
    }
    ~TTestCertificate() { qunsetenv("ORVAN_CA_FILE"); }
    TTestCertificate(const TTestCertificate&) = delete;
    TTestCertificate& operator=(const TTestCertificate&) = delete;

    bool Made() const { return QFile::exists(Certificate); }
    QStringList TlsArguments() const { return {QStringLiteral("--tls"), Certificate, Key}; }

    const QString Certificate, Key;
};

class TLoopbackServer {
public:
    TLoopbackServer(const QString& script, QStringList arguments)
    {
        arguments << QStringLiteral("--port-file") << Folder.filePath(QStringLiteral("port"));
        if (script.endsWith(QStringLiteral("http.py"))) arguments << QStringLiteral("--log") << LogFile();
        // The system's python, where the Debian packages of the servers are.
        FProcess.start(QStringLiteral("/usr/bin/python3"),
                       QStringList{QStringLiteral(ORVAN_TEST_SOURCE_DIR "/") + script} + arguments);
        for (int i = 0; i < 200 && Port == 0; ++i) {
            QFile port(Folder.filePath(QStringLiteral("port")));
            if (port.open(QIODevice::ReadOnly)) Port = port.readAll().toInt();
            else QTest::qWait(25);
        }
    }
    ~TLoopbackServer()
    {
        FProcess.kill();
        FProcess.waitForFinished(5000);
    }

    QString Url(const QString& path, const QString& scheme = QStringLiteral("http")) const
    {
        return scheme + QStringLiteral("://127.0.0.1:") + QString::number(Port) + path;
    }
    QString LogFile() const { return Folder.filePath(QStringLiteral("requests.jsonl")); }
    std::vector<QJsonObject> Requests() const
    {
        std::vector<QJsonObject> requests;
        QFile log(LogFile());
        if (log.open(QIODevice::ReadOnly))
            for (const QByteArray& line : log.readAll().split('\n'))
                if (!line.isEmpty()) requests.push_back(QJsonDocument::fromJson(line).object());
        return requests;
    }

    QTemporaryDir Folder;
    int Port = 0;

private:
    QProcess FProcess;
};
