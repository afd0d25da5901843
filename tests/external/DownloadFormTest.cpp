// The program download against servers on loopback: active and passive FTP from an FTP
// server with an account, HTTPS from a server whose test certificate the downloader is told
// to trust; an existing "$Orvan4$.exe" replaced; a refused connection, an HTML answer and an
// untrusted certificate leaving no file and saying "サーバーに接続できませんでした".

#include "LoopbackServer.h"

#include "external/DownloadForm.h"
#include "support/FormTestSupport.h"
#include "support/RecordedPrompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray Program = QByteArray("MZ") + QByteArray(200000, '\x5a') + QByteArray("end");

// The base forms ask the access module: the program's modules on a database of the test's own.
class DownloadFormTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        QFile file(Served.filePath(u"Orvan4.exe"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Program);
    }
    QString Target() const { return Folder.filePath(u"$Orvan4$.exe"_s); }
    QByteArray Fetched() const
    {
        QFile file(Target());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    int Run(const TDownloadSettings& settings, TDownloadProtocol protocol)
    {
        TDownloadForm form(settings, nullptr, Folder.path());
        return form.Execute(protocol);
    }
    QStringList Errors() const
    {
        QStringList texts;
        for (const TRecordedPrompt& p : Prompts->Prompts) texts << p.Text;
        return texts;
    }
    // A self-signed certificate for 127.0.0.1 in the served folder.
    void MakeCertificate()
    {
        QProcess::execute(u"openssl"_s, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s,
                                         u"2"_s, u"-subj"_s, u"/CN=127.0.0.1"_s, u"-addext"_s,
                                         u"subjectAltName=IP:127.0.0.1"_s, u"-keyout"_s, Served.filePath(u"key.pem"_s),
                                         u"-out"_s, Served.filePath(u"cert.pem"_s)});
    }

    QTemporaryDir Folder, Served;
    TPromptsInstalled Prompts;
};

TEST_F(DownloadFormTest, FtpActiveAndPassive)
{
    TLoopbackServer ftp(u"loopback_ftp.py"_s, {u"--root"_s, Served.path(), u"--user"_s, u"club"_s, u"--password"_s, u"s3cret"_s});
    ASSERT_GT(ftp.Port, 0) << "python3-pyftpdlib is needed";
    const TDownloadSettings settings{.FtpServer = u"127.0.0.1:%1"_s.arg(ftp.Port), .FtpUser = u"club"_s,
                                     .FtpPassword = u"s3cret"_s};
    for (const TDownloadProtocol protocol : {dpActiveFTP, dpPassiveFTP}) {
        QFile old(Target());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier download");
        old.close();
        EXPECT_EQ(Run(settings, protocol), 1) << protocol;
        EXPECT_EQ(Fetched(), Program) << "replaced whole, protocol " << protocol;
    }
    EXPECT_TRUE(Errors().isEmpty());
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files), QStringList{u"$Orvan4$.exe"_s}) << "no temporary file left";
}

TEST_F(DownloadFormTest, HttpsWithATrustedCertificate)
{
    MakeCertificate();
    TLoopbackServer https(u"loopback_http.py"_s, {u"--tls"_s, Served.filePath(u"cert.pem"_s), Served.filePath(u"key.pem"_s),
                                                  u"--serve"_s, Served.filePath(u"Orvan4.exe"_s)});
    ASSERT_GT(https.Port, 0);
    TDownloadSettings settings{.HttpsHost = https.Url({}, u"https"_s), .CaFile = Served.filePath(u"cert.pem"_s)};
    EXPECT_EQ(Run(settings, dpHTTP), 1);
    EXPECT_EQ(Fetched(), Program);
    ASSERT_EQ(https.Requests().size(), 1u);
    EXPECT_EQ(https.Requests()[0][u"path"_s].toString(), u"/download/download4.php"_s);

    // Without the certificate trusted the host is refused, and the earlier file stays.
    settings.CaFile.clear();
    EXPECT_EQ(Run(settings, dpHTTP), 2);
    EXPECT_EQ(Fetched(), Program);
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].startsWith(u"サーバーに接続できませんでした\r"_s));
}

TEST_F(DownloadFormTest, AnHtmlPageIsNoProgram)
{
    MakeCertificate();
    TLoopbackServer https(u"loopback_http.py"_s, {u"--tls"_s, Served.filePath(u"cert.pem"_s), Served.filePath(u"key.pem"_s),
                                                  u"--serve"_s, Served.filePath(u"Orvan4.exe"_s), u"--content-type"_s,
                                                  u"text/html"_s});
    const TDownloadSettings settings{.HttpsHost = https.Url({}, u"https"_s), .CaFile = Served.filePath(u"cert.pem"_s)};
    EXPECT_EQ(Run(settings, dpHTTP), 2);
    EXPECT_FALSE(QFile::exists(Target()));
    EXPECT_TRUE(QDir(Folder.path()).entryList(QDir::Files).isEmpty()) << "no temporary file left";
}

TEST_F(DownloadFormTest, ARefusedConnection)
{
    // A port nobody listens on.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    const TDownloadSettings settings{.FtpServer = u"127.0.0.1:%1"_s.arg(port), .FtpUser = u"club"_s, .FtpPassword = u"x"_s};
    // The dialog as it shows while the transfer starts.
    QTimer::singleShot(100, [] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            QDir().mkpath(u"gallery"_s);
            w->grab().save(u"gallery/DownloadForm.png"_s);
        }
    });
    EXPECT_EQ(Run(settings, dpPassiveFTP), 2);
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].startsWith(u"サーバーに接続できませんでした\r"_s)) << Errors()[0].toStdString();
    EXPECT_FALSE(Errors()[0].contains(u"club"_s)) << "no account in the message";
    EXPECT_FALSE(QFile::exists(Target()));
}

TEST_F(DownloadFormTest, TheSettingsComeFromTheLocalFile)
{
    const QString ini = Folder.filePath(u"Orvan4Local.ini"_s);
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Download]\nFtpServer=dl.example.jp\nFtpUser=club\nFtpPassword=pw\nHttpsHost=https://dl.example.jp\n");
    file.close();
    const TDownloadSettings s = DownloadSettings(ini);
    EXPECT_EQ(s.FtpServer, u"dl.example.jp"_s);
    EXPECT_EQ(s.FtpUser, u"club"_s);
    EXPECT_EQ(s.FtpPassword, u"pw"_s);
    EXPECT_EQ(s.HttpsHost, u"https://dl.example.jp"_s);
}

} // namespace
