// The program download against servers on loopback: passive FTP over TLS from an FTP server
// with an account, HTTPS, each under a test certificate the downloader is told to
// trust; an existing "$Orvan4$.exe" replaced by a program proved whole; a refused connection, an
// untrusted certificate, an FTP server without TLS and a plain http:// address saying
// "サーバーに接続できませんでした" (the plain address before anything is asked of it); a file sent
// without its size, cut short, without a published digest, with bytes other than the digest
// says, or of the right size but no program of this machine refused with the reason, the
// earlier download left as it was and nothing offered for installation.

#include "LoopbackServer.h"

#include "external/DownloadForm.h"
#include "support/FormTestSupport.h"
#include "support/RecordedPrompts.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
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

// What a release publishes beside its file, as sha256sum writes it.
QByteArray DigestLine(const QByteArray& bytes, const char* name)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + "  " + name + "\n";
}

void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The base forms ask the access module: the program's modules on a database of the test's own.
// The servers' certificate is made for each test and trusted.
class DownloadFormTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        WriteFile(Served.filePath(u"Orvan4.exe"_s), Program);
        WriteFile(Served.filePath(u"Orvan4.exe.sha256"_s), DigestLine(Program, "Orvan4.exe"));
        ASSERT_TRUE(Trusted.Made()) << "openssl is needed";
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
    QStringList Tls() const { return Trusted.TlsArguments(); }
    // Writes what an earlier download left in place.
    void Earlier(const QByteArray& bytes) const { WriteFile(Target(), bytes); }
    QStringList FilesLeft() const { return QDir(Folder.path()).entryList(QDir::Files); }

    QTemporaryDir Folder, Served;
    TTestCertificate Trusted{Served.path()};
    TPromptsInstalled Prompts;
};

// Passive FTP over TLS replaces an earlier download with the program proved whole. (Active
// FTP over TLS is left out: the libcurl of Debian 12, 7.88, cannot secure a data connection the
// server opens.)
TEST_F(DownloadFormTest, PassiveFtpOverTls)
{
    TLoopbackServer ftp(u"loopback_ftp.py"_s,
                        QStringList{u"--root"_s, Served.path(), u"--user"_s, u"club"_s, u"--password"_s, u"s3cret"_s} + Tls());
    ASSERT_GT(ftp.Port, 0) << "python3-pyftpdlib and python3-openssl are needed";
    Earlier("an earlier download");
    EXPECT_EQ(Run({.FtpServer = u"127.0.0.1:%1"_s.arg(ftp.Port), .FtpUser = u"club"_s, .FtpPassword = u"s3cret"_s},
                  dpPassiveFTP),
              1);
    EXPECT_EQ(Fetched(), Program) << "replaced whole";
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u'|').toStdString();
    EXPECT_EQ(FilesLeft(), QStringList{u"$Orvan4$.exe"_s}) << "no temporary file left";
}

// The program never comes over a connection whose server is not verified: an FTP server
// without TLS, an HTTPS server whose certificate is not trusted, a plain http:// address
// (refused before it is asked for anything). The earlier download stays.
TEST_F(DownloadFormTest, OnlyAVerifiedServerIsAsked)
{
    TLoopbackServer plainFtp(u"loopback_ftp.py"_s,
                             {u"--root"_s, Served.path(), u"--user"_s, u"club"_s, u"--password"_s, u"s3cret"_s});
    TLoopbackServer https(u"loopback_http.py"_s, QStringList{u"--serve"_s, Served.filePath(u"Orvan4.exe"_s)} + Tls());
    TLoopbackServer http(u"loopback_http.py"_s, {u"--serve"_s, Served.filePath(u"Orvan4.exe"_s)});
    ASSERT_GT(plainFtp.Port, 0);
    ASSERT_GT(https.Port, 0);
    ASSERT_GT(http.Port, 0);
    struct TCase {
        const char* Name;
        TDownloadSettings Settings;
        TDownloadProtocol Protocol;
        bool Trusted;
        const char16_t* Told;
    };
    const TCase cases[] = {
        {"FTP without TLS", {.FtpServer = u"127.0.0.1:%1"_s.arg(plainFtp.Port), .FtpUser = u"club"_s, .FtpPassword = u"s3cret"_s},
         dpPassiveFTP, true, u"サーバーに接続できませんでした\rサーバーとの暗号化通信を始められませんでした"},
        {"an untrusted certificate", {.HttpsHost = https.Url({}, u"https"_s)}, dpHTTP, false,
         u"サーバーに接続できませんでした\rサーバーとの暗号化通信を始められませんでした"},
        {"a plain address", {.HttpsHost = http.Url({})}, dpHTTP, true,
         u"サーバーに接続できませんでした\r暗号化されていないアドレスには接続しません（https://で始まるアドレスが必要です）"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Prompts->Prompts.clear();
        Earlier(Program + "an earlier good download");
        if (!c.Trusted) qunsetenv("ORVAN_CA_FILE");
        EXPECT_EQ(Run(c.Settings, c.Protocol), 2) << "nothing is offered for installation";
        qputenv("ORVAN_CA_FILE", QFile::encodeName(Trusted.Certificate));
        EXPECT_EQ(Errors(), QStringList{QString::fromUtf16(c.Told)});
        EXPECT_EQ(Fetched(), Program + "an earlier good download");
        EXPECT_EQ(FilesLeft(), QStringList{u"$Orvan4$.exe"_s}) << "no temporary file left";
    }
    EXPECT_TRUE(http.Requests().empty()) << "the plain address was never asked";
}

TEST_F(DownloadFormTest, HttpsWithATrustedCertificate)
{
    TLoopbackServer https(u"loopback_http.py"_s, QStringList{u"--serve"_s, Served.filePath(u"Orvan4.exe"_s)} + Tls());
    ASSERT_GT(https.Port, 0);
    EXPECT_EQ(Run({.HttpsHost = https.Url({}, u"https"_s)}, dpHTTP), 1);
    EXPECT_EQ(Fetched(), Program);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u'|').toStdString();
    ASSERT_EQ(https.Requests().size(), 2u);
    EXPECT_EQ(https.Requests()[0][u"path"_s].toString(), u"/download/download4.php.sha256"_s) << "the digest first";
    EXPECT_EQ(https.Requests()[1][u"path"_s].toString(), u"/download/download4.php"_s);
}

// A download is kept only when it is proved whole and is a program of this machine; otherwise
// the staff are told why, the earlier download stays and the caller offers nothing.
TEST_F(DownloadFormTest, WhatIsNotProvedWholeIsRefusedAndTheEarlierDownloadStays)
{
    // A Windows program of exactly the right size, an HTML page of the same size; this
    // machine's header followed by bytes other than the release's, at the release's size.
    const QByteArray windows = QByteArray("MZ") + QByteArray(Program.size() - 2, '\x90');
    const QByteArray html = QByteArray("<html><body>") + QByteArray(Program.size() - 12, ' ');
    QByteArray garbled = Program;
    for (qsizetype i = 64; i < garbled.size(); i += 4096) garbled[i] = char(garbled[i] ^ 0x5a);
    struct TCase {
        const char* Name;
        QStringList Server;
        QByteArray Bytes;
        QByteArray Digest;   // published beside it; none when empty
        const char16_t* Told;
    };
    const QByteArray digest = DigestLine(Program, "Orvan4.exe");
    const TCase cases[] = {
        // Without a size the end of the connection looks like the end of the file.
        {"no size announced", {u"--no-length"_s}, Program, digest,
         u"新しいプログラムを使えません\rサーバーがファイルの大きさを知らせなかったため、受け取ったファイルが完全か確かめられません"},
        {"cut short", {u"--cut"_s, u"100000"_s}, Program, digest, u"新しいプログラムを使えません\rファイルを最後まで受け取れませんでした"},
        // The size and the header are right, the bytes are not the release's.
        {"bytes other than the digest says", {}, garbled, digest,
         u"新しいプログラムを使えません\r受け取ったファイルがサーバーの確認値と一致しません"},
        // Nothing proves a file whose release published no digest: it is not even fetched.
        {"no digest published", {}, Program, {},
         u"新しいプログラムを使えません\rサーバーにファイルの確認値がないため、ファイルが完全か確かめられません"},
        {"a digest file without a digest", {}, Program, "<html>not here</html>\n",
         u"新しいプログラムを使えません\rサーバーにファイルの確認値がないため、ファイルが完全か確かめられません"},
        {"another machine's program", {}, windows, DigestLine(windows, "Orvan4.exe"),
         u"新しいプログラムを使えません\r受け取ったファイルはこのコンピュータのプログラムではありません"},
        {"a web page", {u"--content-type"_s, u"text/html"_s}, html, DigestLine(html, "Orvan4.exe"),
         u"新しいプログラムを使えません\r受け取ったファイルはこのコンピュータのプログラムではありません"},
    };
    const QByteArray earlier = Program + QByteArray("an earlier good download");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Prompts->Prompts.clear();
        Earlier(earlier);
        const QString served = Served.filePath(u"served.exe"_s);
        WriteFile(served, c.Bytes);
        QFile::remove(served + u".sha256"_s);
        if (!c.Digest.isEmpty()) WriteFile(served + u".sha256"_s, c.Digest);
        TLoopbackServer https(u"loopback_http.py"_s, QStringList{u"--serve"_s, served} + Tls() + c.Server);
        ASSERT_GT(https.Port, 0);
        EXPECT_EQ(Run({.HttpsHost = https.Url({}, u"https"_s)}, dpHTTP), 2) << "nothing is offered for installation";
        EXPECT_EQ(Errors(), QStringList{QString::fromUtf16(c.Told)});
        EXPECT_EQ(Fetched(), earlier) << "the earlier download is never replaced by a bad one";
        EXPECT_EQ(FilesLeft(), QStringList{u"$Orvan4$.exe"_s}) << "no temporary file left";
        if (c.Digest.isEmpty()) {
            EXPECT_EQ(https.Requests().size(), 1u) << "only the digest was asked for";
        }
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
