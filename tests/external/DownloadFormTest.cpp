// The program download against servers on loopback: active and passive FTP from an FTP
// server with an account, HTTPS from a server whose test certificate the downloader is told
// to trust; an existing "$Orvan4$.exe" replaced by a program proved whole; a refused connection
// and an untrusted certificate saying "サーバーに接続できませんでした"; a file sent without its
// size, cut short, or of the right size but no program of this machine refused with the reason,
// the earlier download left as it was and nothing offered for installation.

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

// A program of this machine: the header of the test's own program file, then filler.
QByteArray ThisMachinesProgram()
{
    QFile self(u"/proc/self/exe"_s);
    return (self.open(QIODevice::ReadOnly) ? self.read(64) : QByteArray()) + QByteArray(200000, '\x5a') + QByteArray("end");
}
const QByteArray Program = ThisMachinesProgram();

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

// A download is kept only when it is proved whole and is a program of this machine; otherwise
// the staff are told why, the earlier download stays and the caller offers nothing.
TEST_F(DownloadFormTest, WhatIsNotProvedWholeIsRefusedAndTheEarlierDownloadStays)
{
    // A Windows program of exactly the right size, an HTML page of the same size.
    const QByteArray windows = QByteArray("MZ") + QByteArray(Program.size() - 2, '\x90');
    const QByteArray html = QByteArray("<html><body>") + QByteArray(Program.size() - 12, ' ');
    struct TCase {
        const char* Name;
        QStringList Server;
        QByteArray Bytes;
        const char16_t* Told;
    };
    const TCase cases[] = {
        // Without a size the end of the connection looks like the end of the file.
        {"no size announced", {u"--no-length"_s}, Program,
         u"新しいプログラムを使えません\rサーバーがファイルの大きさを知らせなかったため、受け取ったファイルが完全か確かめられません"},
        {"cut short", {u"--cut"_s, u"100000"_s}, Program, u"新しいプログラムを使えません\rファイルを最後まで受け取れませんでした"},
        {"another machine's program", {}, windows,
         u"新しいプログラムを使えません\r受け取ったファイルはこのコンピュータのプログラムではありません"},
        {"a web page", {u"--content-type"_s, u"text/html"_s}, html,
         u"新しいプログラムを使えません\r受け取ったファイルはこのコンピュータのプログラムではありません"},
    };
    const QByteArray earlier = Program + QByteArray("an earlier good download");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Prompts->Prompts.clear();
        QFile old(Target());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(earlier);
        old.close();
        QFile served(Served.filePath(u"served.exe"_s));
        ASSERT_TRUE(served.open(QIODevice::WriteOnly));
        served.write(c.Bytes);
        served.close();
        TLoopbackServer http(u"loopback_http.py"_s, QStringList{u"--serve"_s, served.fileName()} + c.Server);
        ASSERT_GT(http.Port, 0);
        EXPECT_EQ(Run({.HttpsHost = http.Url({})}, dpHTTP), 2) << "nothing is offered for installation";
        EXPECT_EQ(Errors(), QStringList{QString::fromUtf16(c.Told)});
        EXPECT_EQ(Fetched(), earlier) << "the earlier download is never replaced by a bad one";
        EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files), QStringList{u"$Orvan4$.exe"_s}) << "no temporary file left";
    }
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
