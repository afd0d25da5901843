#pragma once
// A CUPS scheduler of the test's own: cupsd run in the foreground from a temporary folder,
// reached over a socket there, with one queue "DMTest" that takes PDF as it is and whose PPD
// lists three paper bins. Jobs and their files are kept, so a test can read what was queued.
// Unavailable (Running() false) where cupsd is not installed or will not start.
//
//     TPrivateCups cups;
//     if (!cups.Running()) GTEST_SKIP() << "no CUPS scheduler";
//     EXPECT_EQ(cups.JobAttribute(job, "InputSlot"), u"Tray2"_s);

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cups/cups.h>

class TPrivateCups {
public:
    static constexpr const char* Printer = "DMTest";

    TPrivateCups()
    {
        if (!QFileInfo::exists(Cupsd) || !FRoot.isValid())
            return;
        const QString root = FRoot.path();
        for (const char* sub : {"etc/ppd", "spool", "cache", "state", "tmp", "log"})
            QDir().mkpath(root + u'/' + QLatin1String(sub));
        Write(QStringLiteral("etc/cups-files.conf"),
              QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\nTempDir %1/tmp\n"
              "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
              "Printcap %1/printcap\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nFileDevice Yes\n").arg(root));
        Write(QStringLiteral("etc/cupsd.conf"), QStringLiteral("Listen %1/sock\nLogLevel warn\nBrowsing Off\nPreserveJobFiles Yes\n"
                                   "PreserveJobHistory Yes\n<Location />\nOrder allow,deny\nAllow all\n</Location>\n").arg(root));
        Write(QStringLiteral("etc/printers.conf"), QStringLiteral("<Printer DMTest>\nState Idle\nAccepting Yes\n"
                                      "DeviceURI file:///dev/null\n</Printer>\n"));
        Write(QStringLiteral("etc/ppd/DMTest.ppd"), Ppd);
        FServer.start(Cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/etc/cupsd.conf"), QStringLiteral("-s"), root + QStringLiteral("/etc/cups-files.conf")});
        if (!FServer.waitForStarted(5000))
            return;
        FSocket = (root + QStringLiteral("/sock")).toLocal8Bit();
        qputenv("CUPS_SERVER", FSocket);
        cupsSetServer(FSocket.constData());
        // Up once the queue answers.
        for (int i = 0; i < 100 && !FRunning; ++i) {
            if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, Printer, nullptr)) {
                cupsFreeDests(1, dest);
                FRunning = true;
            } else {
                QTest::qWait(50);
            }
        }
    }
    ~TPrivateCups()
    {
        if (FServer.state() != QProcess::NotRunning) {
            FServer.terminate();
            if (!FServer.waitForFinished(5000))
                FServer.kill();
        }
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }

    bool Running() const { return FRunning; }

    // An attribute of a queued job as text (a job option such as "InputSlot" included); empty
    // when the job has none.
    QString JobAttribute(int job, const char* name) const
    {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(job);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        QString value;
        if (ipp_attribute_t* a = ippFindAttribute(response, name, IPP_TAG_ZERO)) {
            char text[256];
            ippAttributeString(a, text, sizeof text);
            value = QString::fromUtf8(text);
        }
        ippDelete(response);
        return value;
    }

private:
    static inline const QString Cupsd = QStringLiteral("/usr/sbin/cupsd");
    static inline const QString Ppd = QStringLiteral("*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
        "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"DMTEST.PPD\"\n"
        "*Manufacturer: \"Test\"\n*Product: \"(Test)\"\n*ModelName: \"Test bins\"\n*ShortNickName: \"Test bins\"\n"
        "*NickName: \"Test bins\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n"
        "*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
        "*TTRasterizer: Type42\n*cupsFilter: \"application/pdf 0 -\"\n"
        "*OpenUI *PageSize: PickOne\n*DefaultPageSize: A4\n*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
        "*PageSize Postcard/Postcard: \"<</PageSize[283 420]>>setpagedevice\"\n*CloseUI: *PageSize\n"
        "*OpenUI *InputSlot/Media Source: PickOne\n*DefaultInputSlot: Tray1\n"
        "*InputSlot Tray1/Tray 1: \"<</MediaPosition 0>>setpagedevice\"\n"
        "*InputSlot Tray2/Tray 2 (postcards): \"<</MediaPosition 1>>setpagedevice\"\n"
        "*InputSlot Manual/Manual feeder for envelopes and cards: \"<</MediaPosition 2>>setpagedevice\"\n"
        "*CloseUI: *InputSlot\n*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n"
        "*ImageableArea Postcard/Postcard: \"0 0 283 420\"\n*DefaultPaperDimension: A4\n"
        "*PaperDimension A4/A4: \"595 842\"\n*PaperDimension Postcard/Postcard: \"283 420\"\n");

    void Write(const QString& file, const QString& text)
    {
        QFile f(FRoot.path() + u'/' + file);
        if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
    }

    QTemporaryDir FRoot;
    QProcess FServer;
    QByteArray FSocket;
    bool FRunning = false;
};
