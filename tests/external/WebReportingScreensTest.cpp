// The web reporting and the program update as the owner reaches them, through the program's
// registry against servers on loopback: the payout kinds posted once their screen has closed
// (and not while it is open), the settings screen's "データ送信" posting the day, and its
// "更新プログラムダウンロード" fetching the program by passive FTP and starting the updater.

#include "LoopbackServer.h"

#include "app/MainScreenServices.h"
#include "app/SystemPreset.h"
#include "external/ExternalServices.h"
#include "masters/MasterScreens.h"
#include "masters/SystemPresetForm.h"
#include "platform/Clock.h"
#include "support/FormTestSupport.h"
#include "support/RecordedPrompts.h"
#include "support/WaitUntil.h"

#include <QCryptographicHash>
#include <QDateEdit>
#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

class WebReportingScreensTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        SetPassword(3, QString());
        SystemPreset.StoreNo = 12;
        SystemPreset.UpdateTime = QTime(6, 0);
        RegisterMasterScreens(Screens, Modules());
        RegisterExternalServices(Screens, Modules(), [this](const QString& className) { Made << className; });
    }
    void TearDown() override
    {
        // The sender's worker goes with the entries, before the modules.
        Screens = {};
        MailPreset = {};
        SystemPreset = {};
        TFormTest::TearDown();
    }
    QStringList Made;   // the classes the registration made, as the splash shows them
    static QStringList Paths(const TLoopbackServer& server)
    {
        QStringList paths;
        for (const QJsonObject& r : server.Requests()) paths << r[u"path"_s].toString();
        return paths;
    }
    static void Press(QWidget* form, const char* name)
    {
        auto* b = Child<QAbstractButton>(form, QString::fromLatin1(name));
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void ShowTab(QWidget* form, const QString& caption)
    {
        auto* tabs = form->findChild<QTabWidget*>();
        ASSERT_TRUE(tabs);
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption) tabs->setCurrentIndex(i);
        ASSERT_EQ(tabs->tabText(tabs->currentIndex()), caption);
    }

    // Answers the modal window a step opens above owner (the step's own poll is busy meanwhile).
    static void AnswerModalAbove(QWidget* owner, TModalStep answer)
    {
        auto* poll = new QTimer(owner);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll, owner, answer = std::move(answer)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == owner) return;
            poll->stop();
            answer(modal);
        });
        poll->start();
    }

    TMainScreenServices Screens;
};

// 出金項目設定 from the class menu: a kind added and registered is posted with the whole list
// only once the screen has closed, the clearing post first.
// The registration makes the report mails' module and then the web reporting's, the start-up
// splash's last two steps.
TEST_F(WebReportingScreensTest, TheModulesItMakesAreNamedForTheSplash)
{
    EXPECT_EQ(Made, (QStringList{u"TSendReportDataModule"_s, u"TServerApiModule"_s}));
    EXPECT_EQ(Made.size(), ExternalModuleCount);
}

TEST_F(WebReportingScreensTest, PayoutKindsArePostedWhenTheirScreenCloses)
{
    TLoopbackServer server(u"loopback_http.py"_s, {u"--answer"_s, u"OK"_s});
    ASSERT_GT(server.Port, 0);
    MailPreset.ServerApiUrl = server.Url(u"/api/"_s);
    ASSERT_TRUE(Screens.SettingScreens[ssClassPresetMenu]);
    const TModalStep kindsScreen = [&](QWidget* kinds) {
        Press(kinds, "InsertButton");
        auto* name = Child<QLineEdit>(kinds, u"NameEdit"_s);
        name->setFocus();
        for (const QChar c : u"お花代"_s) QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(c), Qt::NoModifier);
        Press(kinds, "ExecButton");
        Press(kinds, "CloseButton");
    };
    DriveModal([&] { return Screens.SettingScreens[ssClassPresetMenu](nullptr); },
               {[&](QWidget* menu) {
                   AnswerModalAbove(menu, kindsScreen);
                   Press(menu, "SpeedButton5");
                   Press(menu, "CloseButton");
               }});
    const QStringList expected{u"code=-1&name=del"_s,
                               u"code=0&utf8=1&name=%E3%81%9D%E3%81%AE%E4%BB%96"_s,
                               u"code=1&utf8=1&name=%E6%97%A5%E6%89%95%E3%81%84"_s,
                               u"code=2&utf8=1&name=%E3%81%8A%E8%8A%B1%E4%BB%A3"_s,
                               u"code=98&utf8=1&name=%E7%AB%8B%E6%9B%BF%E9%87%91"_s,
                               u"code=99&utf8=1&name=%E5%A3%B2%E4%B8%8A%E8%AA%BF%E6%95%B4"_s};
    ASSERT_TRUE(WaitUntil([&] { return server.Requests().size() >= size_t(expected.size()); }));
    QStringList bodies;
    for (const QJsonObject& r : server.Requests()) {
        EXPECT_EQ(r[u"path"_s].toString(), u"/api/set_shukkin_koumoku"_s);
        bodies << r[u"body"_s].toString();
    }
    // The sender delivers in the order posted: a post made while the screen was open (on
    // "ExecButton") would stand before the clearing post and make the list longer.
    EXPECT_EQ(bodies, expected) << "the new kind 2 among the system's own, no store number, nothing before";
}

// The settings screen: "データ送信" on the web tab posts the chosen day's five zones, the
// aggregate before zone 6, then the accounts; "更新プログラムダウンロード" on the terminal tab
// fetches the program from the FTP server of the local settings (over TLS, with its digest) and
// starts the updater.
TEST_F(WebReportingScreensTest, TheSettingsScreenPostsADayAndFetchesTheProgram)
{
    TPinnedClock clock(QDateTime(QDate(2026, 8, 10), QTime(15, 0)));
    TLoopbackServer http(u"loopback_http.py"_s, {u"--answer"_s, u"result%3Dok"_s});
    ASSERT_GT(http.Port, 0);
    MailPreset.ServerApiUrl = http.Url(u"/api/"_s);

    QTemporaryDir served;
    // A program of this machine: the header of the test's own program file, then filler.
    QFile self(u"/proc/self/exe"_s);
    ASSERT_TRUE(self.open(QIODevice::ReadOnly));
    const QByteArray program = self.read(64) + QByteArray(200000, '\x33');
    {
        QFile file(served.filePath(u"Orvan4.exe"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(program);
        QFile digest(served.filePath(u"Orvan4.exe.sha256"_s));
        ASSERT_TRUE(digest.open(QIODevice::WriteOnly));
        digest.write(QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex() + "  Orvan4.exe\n");
    }
    TTestCertificate certificate(served.path());
    TLoopbackServer ftp(u"loopback_ftp.py"_s, QStringList{u"--root"_s, served.path(), u"--user"_s, u"club"_s, u"--password"_s,
                                                          u"s3cret"_s} + certificate.TlsArguments());
    ASSERT_GT(ftp.Port, 0) << "python3-pyftpdlib is needed";
    {
        QSettings ini(LocalSettingsFile(), QSettings::IniFormat);
        ini.beginGroup(u"Download"_s);
        ini.setValue(u"FtpServer"_s, u"127.0.0.1:%1"_s.arg(ftp.Port));
        ini.setValue(u"FtpUser"_s, u"club"_s);
        ini.setValue(u"FtpPassword"_s, u"s3cret"_s);
    }
    const QString fetched = QCoreApplication::applicationDirPath() + u"/$Orvan4$.exe"_s;
    QFile::remove(fetched);

    TTerminalServices terminal;
    terminal.ProgramPath = TempFolder() + u"/orvan4"_s;
    terminal.ProcessId = QCoreApplication::applicationPid();
    terminal.DownloadProtocol = [] { return 1; };   // passive FTP
    std::pair<QString, QStringList> started;
    terminal.StartDetached = [&](const QString& p, const QStringList& arguments) {
        started = {p, arguments};
        return true;
    };
    bool ended = false;
    terminal.EndForUpdate = [&] { ended = true; };
    TSystemPresetForm form({Modules().Settings(), Modules().Reigai(), Modules().Points(), nullptr}, terminal, Screens);

    TPromptsInstalled prompts;
    prompts->Answers = {idYes};   // "このまま更新しますか？"
    QStringList posted;
    const int result = DriveModal([&] { return form.Execute(); },
                                  {[&](QWidget* w) {
                                       ShowTab(w, u"WEBサーバー連携"_s);
                                       Child<QDateEdit>(w, u"PostDateEdit"_s)->setDate(QDate(2026, 8, 9));
                                       Press(w, "PostButton");
                                       EXPECT_TRUE(WaitUntil([&] {
                                           return Paths(http).contains(u"/api/set_kaikei"_s);
                                       }));
                                       posted = Paths(http);
                                       ShowTab(w, u"端末固有の設定"_s);
                                       // The download dialog closes by itself once the file is in place.
                                       Press(w, "UpdateButton");
                                   }});
    const QStringList day{u"/api/set_realtime_sales"_s, u"/api/set_realtime_sales"_s,  u"/api/set_realtime_sales"_s,
                          u"/api/set_realtime_sales"_s, u"/api/set_realtime_sales"_s,  u"/api/set_aggregate_sales"_s,
                          u"/api/set_realtime_sales"_s, u"/api/set_kaikei"_s};
    EXPECT_EQ(posted.mid(0, day.size()), day);
    const std::vector<QJsonObject> requests = http.Requests();
    ASSERT_GE(requests.size(), size_t(day.size()));
    for (int i = 0; i < 7; ++i) {
        const QString body = requests[size_t(i)][u"body"_s].toString();
        EXPECT_TRUE(body.startsWith(u"store_no=12&data_date=2026-08-09"_s)) << body.toStdString();
        if (i != 5) {
            EXPECT_TRUE(body.contains(u"&time_zone=%1&"_s.arg(i < 5 ? i + 1 : 6))) << body.toStdString();
        }
    }

    EXPECT_EQ(result, mrCancel) << "the screen ends for the update";
    QFile file(fetched);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), program);
    file.remove();
    EXPECT_EQ(started.first, TempFolder() + u"/orvan4-update"_s);
    EXPECT_EQ(started.second, (QStringList{QString::number(QCoreApplication::applicationPid()), TempFolder() + u"/orvan4"_s}));
    EXPECT_TRUE(ended);
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text, u"このまま更新しますか？"_s);
}

} // namespace
