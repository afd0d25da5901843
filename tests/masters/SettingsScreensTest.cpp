// The settings menu and the settings screens: the system settings' checks and save through
// their editor (as the screen hands them over), the server search on the loopback, the
// program update's command line, and the small screens driven as staff would.

#include "masters/AlertColorPresetForm.h"
#include "masters/JissekiShuukeiPresetForm.h"
#include "masters/LoungePresetForm.h"
#include "masters/ServerSearch.h"
#include "masters/SettingMenuForm.h"
#include "masters/SettingsRules.h"
#include "masters/SystemPresetEditor.h"
#include "masters/SystemPresetForm.h"

#include "MasterScreenFixture.h"
#include "app/DataBaseModule.h"
#include "app/MainScreenServices.h"
#include "app/ReigaiDataModule.h"
#include "app/SystemPresetDataModule.h"
#include "app/controls/EditNumX.h"
#include "model/PointDataModule.h"
#include "model/forms/ModelScreens.h"
#include "model/RoomPresetDataModule.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QNetworkDatagram>
#include <QTabWidget>
#include <QToolButton>
#include <QUdpSocket>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fixture for the settings tests. SystemPreset, LocalPreset and MailPreset are globals that
// outlive a test, so each run starts and ends by setting them back to defaults, with three data
// modules of its own on the base fixture's database. Tests build an editor or a form over these
// modules, act on it, then compare the globals with the stored rows.
class SettingsScreensTest : public TMasterScreenTest {
protected:
    void SetUp() override
    {
        // The base comes first because the modules created below take its database, its temporary
        // folder and its member module.
        TMasterScreenTest::SetUp();
        SystemPreset = {};
        LocalPreset = {};
        MailPreset = {};
        // The clock stands at 20:00 on 10 May 2026 for the whole test. The pin is global, so
        // TearDown must release it or it would carry over into the next test.
        TClock::Pin(QDateTime(QDate(2026, 5, 10), QTime(20, 0)));
        Settings = std::make_unique<TSystemPresetDataModule>(Db(), Ini());
        Reigai = std::make_unique<TReigaiDataModule>(Db());
        Points = std::make_unique<TPointDataModule>(Db(), Ini(), Modules().Members());
    }
    void TearDown() override
    {
        // The modules were built on the base fixture's database, so they go before the base is
        // torn down, in the reverse order of their creation.
        Points.reset();
        Reigai.reset();
        Settings.reset();
        TClock::Release();
        SystemPreset = {};
        LocalPreset = {};
        MailPreset = {};
        TMasterScreenTest::TearDown();
    }
    // Path of the local settings file inside the temporary folder. Settings and Points both get
    // it, and a terminal's role is read back from it.
    QString Ini() const { return TempFolder() + u"/Orvan4Local.ini"_s; }

    // Builds an editor over the fixture's modules with this test process posing as the terminal
    // program. Pass Sockets() where a test expects a notice to the other terminals; the default is
    // none. The launch callback captures the fixture, so the editor must not outlive it.
    TSystemPresetEditor Editor(quint8 terminalMode = tmNormal, TSocketDataModule* sockets = nullptr)
    {
        TTerminalServices t;
        t.TerminalMode = terminalMode;
        t.ProgramPath = TempFolder() + u"/orvan4"_s;
        t.ProcessId = QCoreApplication::applicationPid();
        // Records the command line in Started and reports success, so that no updater process is
        // really launched.
        t.StartDetached = [this](const QString& program, const QStringList& arguments) {
            Started = {program, arguments};
            return true;
        };
        return TSystemPresetEditor({*Settings, *Reigai, *Points, sockets}, t, Screens);
    }
    // The values of a new database that a save accepts.
    TSystemPresetValues Valid(const TSystemPresetEditor& editor)
    {
        TSystemPresetValues v = editor.Values();
        // A new database has zero here, which is refused wherever the shared tabs are shown. Tests
        // that need a successful save on such a terminal start from this value.
        v.System.FillRateBase = 4;
        return v;
    }
    // Reads a shared setting straight from its table, past the copy in memory. With no row for the
    // key it gives a null string, which compares equal to an empty one, so a missing row and an
    // empty value look the same here.
    QString Stored(TSharePreset key)
    {
        const QStringList rows = Column(u"SELECT \"StringData\" FROM \"SharePresetData\" WHERE \"DataID\" = %1"_s.arg(int(key)));
        return rows.value(0);
    }
    QStringList AuditTexts() { return Column(u"SELECT \"Memo\" FROM \"Reigai\" WHERE \"Code\" = 5001"_s); }

    // Starts without callbacks. A test fills in just the functions it needs, and the ones left out
    // are how the tests get the "not available" message and the disabled menu buttons.
    TMainScreenServices Screens;
    std::unique_ptr<TSystemPresetDataModule> Settings;
    std::unique_ptr<TReigaiDataModule> Reigai;
    std::unique_ptr<TPointDataModule> Points;
    // Program and arguments of the last launch asked for through Editor()'s StartDetached; empty
    // until then.
    std::pair<QString, QStringList> Started;
};

// ---- System settings: checks and save -----------------------------------------------------

TEST_F(SettingsScreensTest, ANewDatabaseIsRefusedUntilTheHeadCountPerTurnIsSet)
{
    TPromptsInstalled prompts;
    TSystemPresetEditor editor = Editor();
    std::optional<TInputProblem> problem;
    // The values go back exactly as the editor gave them, so the zero head count is the sole
    // reason for the refusal. The same editor then saves with 4, which shows that a refusal does
    // not block a later save.
    EXPECT_EQ(editor.Save(editor.Values(), &problem), TSystemPresetEditor::TSaveResult::Refused);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Message, u"1回転あたりの人数に０は指定できません"_s);
    EXPECT_EQ(problem->Field, u"FillRateBaseEdit"_s);
    EXPECT_EQ(editor.Save(Valid(editor)), TSystemPresetEditor::TSaveResult::Saved);
}

// One refused input. Change spoils values that would otherwise be accepted, and Message and Field
// are what the refusal must report. Name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct TBadInputCase {
    const char* Name;
    std::function<void(TSystemPresetValues&)> Change;
    const char16_t* Message;
    const char16_t* Field;
};

// Inherits the settings fixture as well as the parameter interface, so each case gets its own
// SetUp with fresh globals and modules.
class SettingsBadInputTest : public SettingsScreensTest, public ::testing::WithParamInterface<TBadInputCase> {};

// Each refusal names its field, and the settings in memory and in the database stay as they
// were, also for the values typed before the refused one.
TEST_P(SettingsBadInputTest, IsRefusedAndNothingIsTaken)
{
    TPromptsInstalled prompts;
    TSystemPresetEditor editor = Editor();
    TSystemPresetValues v = Valid(editor);
    v.UpdateTime = u"07:00"_s;        // valid, before every other check's value
    // A second acceptable change, which must not reach SystemPreset when another value is refused.
    v.System.StoreNo = 12;
    // Runs after the valid edits so that a case can overwrite them: DayChangeAt25 replaces the
    // 07:00 above with 25:00.
    GetParam().Change(v);
    // These are copies taken before the save. Comparing whole presets afterwards also catches a
    // leaked value that no case mentions.
    const TSystemPreset before = SystemPreset;
    const TMailPreset mailBefore = MailPreset;
    const QString storedUpdateTime = Stored(spUpdateTime);

    std::optional<TInputProblem> problem;
    EXPECT_EQ(editor.Save(v, &problem), TSystemPresetEditor::TSaveResult::Refused);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Message, QString::fromUtf16(GetParam().Message));
    EXPECT_EQ(problem->Field, QString::fromUtf16(GetParam().Field));
    // Exactly one prompt: the refusal is shown once, with the same text that the caller gets in
    // the problem.
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text, problem->Message);
    EXPECT_TRUE(SystemPreset == before);
    EXPECT_TRUE(MailPreset == mailBefore);
    EXPECT_EQ(Stored(spUpdateTime), storedUpdateTime);
}

// The cases sit just past a limit where there is one: 24:00 for the end of the pay calculation,
// 101 for a rate in percent. The typed time arrays count from 0 while messages and field names
// count from 1, so ReportSendTime[2] is reported as time ３ and ReportSendTimeEdit3.
// ServiceChargeRate counts from 1, so index 3 is setting ３.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBadInputTest,
    ::testing::Values(
        TBadInputCase{"DayChangeAt25", [](TSystemPresetValues& v) { v.UpdateTime = u"25:00"_s; },
                      u"営業日切替時刻が正しくありません。", u"UpdateTimeEdit"},
        TBadInputCase{"CastPayEndAt24", [](TSystemPresetValues& v) { v.EndTimeCast = u"24:00"_s; },
                      u"女子給計算終了時刻が正しくありません。", u"EndTimeCastEdit"},
        TBadInputCase{"ZeroCastPayUnit", [](TSystemPresetValues& v) { v.System.PaymentBaseTimeCast = 0; },
                      u"女子給時間給単位に０は指定できません", u"PaymentBaseTimeCastEdit"},
        TBadInputCase{"ServiceRateAboveTheWhole", [](TSystemPresetValues& v) { v.System.ServiceChargeRate[3] = 101; },
                      u"設定３のサービス料率が正しくありません。", u"ServiceChargeRateEdit"},
        TBadInputCase{"CardFeeAboveTheWhole", [](TSystemPresetValues& v) { v.System.CardFeeRate = 150; },
                      u"Ｃ手数料率が正しくありません。", u"CardFeeRateEdit"},
        // The save used to stop here with the day-change time already taken into memory.
        TBadInputCase{"ReportTimeAfterAValidDayChange", [](TSystemPresetValues& v) { v.ReportSendTime[2] = u"25:00"_s; },
                      u"売上報告送信時刻３が正しくありません。", u"ReportSendTimeEdit3"},
        TBadInputCase{"AggregationTimeTyped", [](TSystemPresetValues& v) { v.ServerSendTime[0] = u"12:7 "_s; },
                      u"集計時間帯１が正しくありません。", u"ServerSendTimeEdit1"},
        TBadInputCase{"LampBoxOnTheCardPort",
                      [](TSystemPresetValues& v) {
                          // The lamp box has its port as a number and the card device as a name,
                          // so the check has to see that 3 and "COM3" are the same port.
                          v.Local.DIO_Version = dvKV10;
                          v.Local.DIO_PortNo = 3;
                          v.CardPortName = u"COM3"_s;
                      },
                      u"ＤＩＯポートとカード装置ポートが競合しています。", u"DIO_VersionCombo"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SettingsScreensTest, ASavedServiceRateIsStoredAndAnnouncedToTheOtherTerminals)
{
    TPromptsInstalled prompts;
    TSystemPresetEditor editor = Editor(tmNormal, Sockets());
    TSystemPresetValues v = Valid(editor);
    v.System.ServiceChargeRate[1] = 20;
    // The rate arrays count from 1, but the first key has no suffix: index 1 is stored under
    // spServiceChargeRate and index 3 under spCashDiscountRate2. Changing a rate other than the
    // first shows that the keys are not shifted.
    v.System.CashDiscountRate[3] = 5;
    ASSERT_EQ(editor.Save(v), TSystemPresetEditor::TSaveResult::Saved);
    EXPECT_EQ(SystemPreset.ServiceChargeRate[1], 20);
    EXPECT_EQ(Stored(spServiceChargeRate), u"20"_s);
    EXPECT_EQ(Stored(spCashDiscountRate2), u"5"_s);
    // Two rates changed, yet one notice goes out: it is sent per save and not per value.
    EXPECT_EQ(ReceivedNotices(), std::vector<quint8>{scSystemPreset});

    // Another terminal reloading on the notice reads the new rate.
    SystemPreset = {};
    // SystemPreset was blanked just before, so the 20 found afterwards can only have come from the
    // database.
    Settings->LoadPreset(false);
    EXPECT_EQ(SystemPreset.ServiceChargeRate[1], 20);
}

TEST_F(SettingsScreensTest, TheAutomaticTableChargeIsAuditedOnlyWhenItChanges)
{
    TPromptsInstalled prompts;
    TSystemPresetEditor editor = Editor();
    TSystemPresetValues v = Valid(editor);
    v.System.DisableAutoCalcCharge = true;
    ASSERT_EQ(editor.Save(v), TSystemPresetEditor::TSaveResult::Saved);
    EXPECT_EQ(AuditTexts(), QStringList{u"テーブル料金自動加算：オフ"_s});
    // Values() now holds what the first save took, with the charge switch already on. Saving it
    // again is accepted but changes nothing, so the audit must still have one entry.
    ASSERT_EQ(editor.Save(editor.Values()), TSystemPresetEditor::TSaveResult::Saved);
    EXPECT_EQ(AuditTexts().size(), 1);
}

// A pantry or order-entry terminal shows neither the shared tab nor the mail tab: a new
// database's zero head count (a shared value) must not stop it saving its own settings.
TEST_F(SettingsScreensTest, APantryChecksOnlyTheTabsItShows)
{
    TPromptsInstalled prompts;
    using TRole = std::pair<TSystemType, quint8>;
    // Either condition is enough by itself to hide the shared tabs: the pantry role in normal
    // mode, or order mode on a stand-alone terminal.
    for (const auto& [role, mode] : {TRole{stPantry, tmNormal}, TRole{stStandAlone, tmOrder}}) {
        LocalPreset.SystemType = role;
        TSystemPresetEditor editor = Editor(mode);
        EXPECT_FALSE(editor.SharedTabsShown());
        TSystemPresetValues v = editor.Values();
        // Guards the point of the test: were the head count not zero, the save would pass even if
        // the hidden tabs were checked.
        ASSERT_EQ(v.System.FillRateBase, 0);
        v.Local.RoomLayout = 3;
        v.UpdateTime = u"25:00"_s;   // not shown, so not taken
        EXPECT_EQ(editor.Save(v), TSystemPresetEditor::TSaveResult::Saved) << role;
        EXPECT_EQ(LocalPreset.RoomLayout, 3);
        // The day change stays at 06:00. The unreadable 25:00 on a hidden tab is neither refused
        // nor taken.
        EXPECT_EQ(SystemPreset.UpdateTime, QTime(6, 0));
    }
}

TEST_F(SettingsScreensTest, NoSlotIsTypedAsNinetyNineAndStoredAsNegative)
{
    TPromptsInstalled prompts;
    // A stored negative aggregation time is no slot: shown as "99:99" and saved back as such.
    Exec(u"UPDATE \"SharePresetData\" SET \"StringData\" = '1899/12/29 0:00:00' WHERE \"DataID\" = %1"_s.arg(int(spServerSendTime3)));
    // The row was changed behind the module's back, so it must be loaded again before an editor is
    // built from the settings in memory.
    Settings->LoadPreset(false);
    TSystemPresetEditor editor = Editor();
    TSystemPresetValues v = Valid(editor);
    // The editor's arrays count from 0, while the keys and MailPreset count from 1. The row
    // spServerSendTime3 is therefore ServerSendTime[2] here and MailPreset.ServerSendTime[3]
    // below.
    EXPECT_EQ(v.ServerSendTime[2], u"99:99"_s);
    EXPECT_EQ(v.ServerSendTime[0], u"21:00"_s);
    v.ReportSendTime[2] = u"99:99"_s;
    v.ServerSendTime[4] = u"99:99"_s;
    ASSERT_EQ(editor.Save(v), TSystemPresetEditor::TSaveResult::Saved);
    // An unused slot is an empty optional in memory, not a time such as 00:00, so it cannot be
    // mistaken for midnight.
    EXPECT_FALSE(MailPreset.ReportSendTime[3]);
    EXPECT_FALSE(MailPreset.ServerSendTime[3]);
    EXPECT_FALSE(MailPreset.ServerSendTime[5]);
    EXPECT_EQ(MailPreset.ServerSendTime[1], QTime(21, 0));
    // Blanking the copy in memory makes the next checks depend on what was stored.
    // ServerSendTime[5] and ReportSendTime[3] must come back empty from the database as well.
    MailPreset = {};
    Settings->LoadPreset(false);
    EXPECT_FALSE(MailPreset.ServerSendTime[5]);
    EXPECT_FALSE(MailPreset.ReportSendTime[3]);
}

// A stand-alone terminal becomes a client of the server its search found: the role goes to
// the local settings file, the database name (after its question) to the connection settings.
TEST_F(SettingsScreensTest, AStandAloneTerminalBecomesAClientOfTheServerFound)
{
    TPromptsInstalled prompts;
    // Stands in for the connection settings. The two callbacks hold it by reference, so it is
    // declared before the editor that uses them.
    QString databaseName = u"/var/orvan/Orvan4.FDB"_s;
    TTerminalServices t;
    t.DatabaseName = [&] { return databaseName; };
    t.SetDatabaseName = [&](const QString& name) { databaseName = name; };
    // Built directly because Editor() sets no callbacks for the database name, which this save has
    // to read and replace.
    TSystemPresetEditor editor({*Settings, *Reigai, *Points, nullptr}, t, Screens);
    TSystemPresetValues v = Valid(editor);
    v.Local.SystemType = stClient;
    v.Local.ServerAddress = u"192.168.1.10"_s;
    v.DatabaseName = TServerAnswer{u"192.168.1.10"_s, u"/srv/orvan/Orvan4.FDB"_s}.ConnectionString();
    // Answers the question about changing the database name. The restart notice is recorded in the
    // same list, so the check below looks for its text among all the prompts.
    prompts->Answers = {idYes};
    ASSERT_EQ(editor.Save(v), TSystemPresetEditor::TSaveResult::Saved);
    EXPECT_EQ(databaseName, u"192.168.1.10:/srv/orvan/Orvan4.FDB"_s);
    QStringList texts;
    for (const TRecordedPrompt& p : prompts->Prompts) texts << p.Text;
    EXPECT_TRUE(texts.contains(u"運用形態やサーバーのアドレスを変更した場合は\r再起動する必要があります。"_s)) << texts.join(u'|').toStdString();

    // The next start reads the role from the file.
    LocalPreset = {};
    // LocalPreset was cleared above, so the client role and the address can only come from the
    // local settings file, as they would at the next start.
    Settings->LoadPreset(false);
    EXPECT_EQ(LocalPreset.SystemType, stClient);
    EXPECT_EQ(LocalPreset.ServerAddress, u"192.168.1.10"_s);
}

// ---- Program update and external reporting ------------------------------------------------

TEST_F(SettingsScreensTest, TheUpdaterGetsThisProcessesId)
{
    TPromptsInstalled prompts;
    // The download is replaced by one that returns 1, which lets the update go on to the launch.
    // Without this callback UpdateProgram returns false, as the next test shows.
    Screens.DownloadProgram = [](QWidget*, int) { return 1; };
    TSystemPresetEditor editor = Editor();
    prompts->Answers = {idYes};
    EXPECT_TRUE(editor.UpdateProgram(nullptr));
    EXPECT_EQ(Started.first, TempFolder() + u"/orvan4-update"_s);   // beside the program file
    ASSERT_EQ(Started.second.size(), 2);
    EXPECT_EQ(Started.second[0], QString::number(QCoreApplication::applicationPid()));
    // 4294967295 is -1 read as an unsigned 32-bit number. The updater must get the id of a real
    // process instead.
    EXPECT_NE(Started.second[0], u"4294967295"_s);
    EXPECT_EQ(Started.second[1], TempFolder() + u"/orvan4"_s);
}

TEST_F(SettingsScreensTest, ReportingFunctionsNotHereSaySo)
{
    TPromptsInstalled prompts;
    TSystemPresetEditor editor = Editor();
    EXPECT_FALSE(editor.UpdateProgram(nullptr));
    editor.TestReportMail();
    editor.PostDay(QDate(2026, 5, 9));
    // Three calls give three prompts, so PostDay says once that it is not available and not once
    // for each slot.
    ASSERT_EQ(prompts->Prompts.size(), 3u);
    for (const TRecordedPrompt& p : prompts->Prompts) EXPECT_EQ(p.Text, NotAvailableText);
}

TEST_F(SettingsScreensTest, ADayIsPostedForEverySlotThenItsAccounts)
{
    TPromptsInstalled prompts;
    QStringList posts;
    // Both callbacks append to one list, so the comparison checks the order too: slots 1 to 6
    // first, the day's accounts last.
    Screens.ServerApiSendData = [&](const QDate& day, int slot) { posts << day.toString(Qt::ISODate) + u'/' + QString::number(slot); };
    Screens.ServerApiSendKaikei = [&](const QDate& day) { posts << day.toString(Qt::ISODate) + u"/accounts"_s; };
    Editor().PostDay(QDate(2026, 5, 9));
    EXPECT_EQ(posts, (QStringList{u"2026-05-09/1"_s, u"2026-05-09/2"_s, u"2026-05-09/3"_s, u"2026-05-09/4"_s,
                                  u"2026-05-09/5"_s, u"2026-05-09/6"_s, u"2026-05-09/accounts"_s}));
}

// ---- Server search --------------------------------------------------------------------------

TEST(ServerAnswerTest, ReadsTheAddressAndDatabaseOrSaysWhyNot)
{
    const QHostAddress from(u"192.168.1.10"_s);
    // An answer is the prefix followed by the database path in Base64. The address is not part of
    // the text; it is taken from the sender.
    const auto good = ReadServerAnswer("$$DatabaseName " + QByteArray("/srv/orvan/Orvan4.FDB").toBase64(), from);
    ASSERT_TRUE(std::holds_alternative<TServerAnswer>(good));
    EXPECT_EQ(std::get<TServerAnswer>(good).ConnectionString(), u"192.168.1.10:/srv/orvan/Orvan4.FDB"_s);
    // A message of another kind gives the empty alternative, which means it is ignored. An error
    // text is kept for answers that claim to name a database but cannot be read.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(ReadServerAnswer("$$Confirm @@Test ", from)));
    // Three ways to be unreadable: nothing after the prefix, characters outside Base64, and
    // correct Base64 whose bytes FF FE are not UTF-8.
    for (const QByteArray& bad : {QByteArray("$$DatabaseName "), QByteArray("$$DatabaseName ***not base64***"),
                                 QByteArray("$$DatabaseName ") + QByteArray("\xff\xfe", 2).toBase64()})
        EXPECT_TRUE(std::holds_alternative<QString>(ReadServerAnswer(bad, from))) << bad.toStdString();
}

TEST(ServerSearchTest, ListsEveryServerThatAnswers)
{
    TServerSearch search;
    QStringList found, refusals;
    QObject::connect(&search, &TServerSearch::Answered, [&](const TServerAnswer& a) { found << a.ConnectionString(); });
    QObject::connect(&search, &TServerSearch::Refused, [&](const QString& message) { refusals << message; });
    QUdpSocket listener;
    // Port 0 lets the system pick a free one, so the test cannot clash with a port already in use.
    // The search is then given the number that was picked.
    ASSERT_TRUE(listener.bind(QHostAddress(u"127.0.0.1"_s), 0));
    search.Search({u"127.0.0.1"_s}, listener.localPort(), 0);
    ASSERT_TRUE(WaitUntil([&] { return listener.hasPendingDatagrams(); }));
    EXPECT_EQ(listener.receiveDatagram().data(), QByteArray("$$Request @@DatabaseName "));

    const auto answer = [&](const char* from, const QByteArray& text) {
        QUdpSocket server;
        ASSERT_TRUE(server.bind(QHostAddress(QString::fromLatin1(from)), 0));
        server.writeDatagram(text, QHostAddress(u"127.0.0.1"_s), search.LocalPort());
    };
    answer("127.0.0.2", "$$DatabaseName " + QByteArray("/a/A.FDB").toBase64());
    answer("127.0.0.3", "$$DatabaseName " + QByteArray("/b/B.FDB").toBase64());
    answer("127.0.0.4", "$$DatabaseName %%%");
    // Datagrams arrive through the event loop, so the test waits for all three results. The
    // unreadable third answer is refused without disturbing the two servers already found.
    ASSERT_TRUE(WaitUntil([&] { return found.size() == 2 && refusals.size() == 1; }));
    EXPECT_EQ(found, (QStringList{u"127.0.0.2:/a/A.FDB"_s, u"127.0.0.3:/b/B.FDB"_s}));
}

// ---- Small screens --------------------------------------------------------------------------

TEST_F(SettingsScreensTest, ResultLevelsShowWholeNumbersAndWarnOfABoundAboveItsUpper)
{
    Settings->LoadResultLevel();   // a new database: A rank 2 to 3
    // A fraction is put into the database because the form shows whole numbers only: 2.5 must
    // appear as 2.
    ResultLevels[0][nkANominate].LowerLevel = Currency::FromDouble(2.5);
    Settings->SaveResultLevel(ResultLevels);
    TJissekiShuukeiPresetForm form(*Settings);
    form.show();
    EXPECT_EQ(Child<TEditNumX>(&form, u"ALower0"_s)->num(), 2);
    TypeNumber(&form, u"ALower1"_s, u"5"_s);   // A rank from 5 to 3 "本未満"
    QStringList texts = Answer([&] { Click(&form, "ExecButton"); });
    EXPECT_EQ(texts, QStringList{u"A指名基準のＡランクは下限が上限を超えています。"_s});
    // The focus returns to the lower bound at fault, so staff can correct it at once.
    EXPECT_TRUE(Focused(&form, u"ALower1"_s));
    TypeNumber(&form, u"ALower1"_s, u"2"_s);
    EXPECT_EQ(Answer([&] { Click(&form, "ExecButton"); }), QStringList());
    Settings->LoadResultLevel();
    // This field was never retyped, yet the stored 2.5 is now 2: saving writes the whole number
    // that the form showed.
    EXPECT_EQ(ResultLevels[0][nkANominate].LowerLevel, Currency(2));
    EXPECT_EQ(ResultLevels[1][nkANominate].LowerLevel, Currency(2));
}

TEST_F(SettingsScreensTest, AlertTimesMustFallFromTheFirstToTheThird)
{
    TAlertColorPresetForm form(*Settings);
    DriveModals([&] { form.Execute(); }, [&](QWidget* modal) {
        // The handler is called with the modal window that is open, so it acts only when that is
        // the form under test.
        if (modal == &form) {
            TypeNumber(&form, u"AlertTimeEdit1"_s, u"45"_s);
            // 45 after 45 is refused, so each time must be strictly smaller than the one above it.
            // With 30 in the middle, 45, 30, 15 passes and the form closes.
            TypeNumber(&form, u"AlertTimeEdit2"_s, u"45"_s);
            TypeNumber(&form, u"AlertTimeEdit3"_s, u"15"_s);
            const QStringList texts = Answer([&] { Click(&form, "ExecButton"); });
            EXPECT_EQ(texts, QStringList{u"時間の設定は上から順に小さくなるように設定してください"_s});
            EXPECT_TRUE(form.isVisible());
            TypeNumber(&form, u"AlertTimeEdit2"_s, u"30"_s);
            Click(&form, "ExecButton");
        }
    });
    EXPECT_EQ(SystemPreset.AlertTime[2], 30);
    EXPECT_EQ(Stored(spAlertTime2), u"30"_s);
}

TEST_F(SettingsScreensTest, LoungePrintersAreStoredAsTheirNumbers)
{
    TRoomPresetDataModule presets(Db(), *Settings);
    TLoungePresetForm form(presets);
    form.show();
    // The choices are texts but numbers are stored: ﾌﾛﾝﾄ becomes 0, なし becomes -1, and "12" stays
    // 12. Zero is thus a real printer and must not be read as "none".
    Choose(&form, u"OrderPrinter2"_s, u"ﾌﾛﾝﾄ"_s);
    Choose(&form, u"OrderPrinter1"_s, u"なし"_s);
    Choose(&form, u"OrderPrinter3"_s, u"12"_s);
    Retype(&form, u"LoungeNameEdit"_s, u"らうんじ"_s);
    Click(&form, "ExecButton");
    EXPECT_EQ(Stored(spLoungePrinter1), u"-1"_s);
    EXPECT_EQ(Stored(spLoungePrinter2), u"0"_s);
    EXPECT_EQ(Stored(spLoungePrinter3), u"12"_s);
    EXPECT_EQ(Stored(spLoungeName), u"らうんじ"_s);
    // The preset in memory is updated by the save too. Its array counts from 0, so index 1 belongs
    // to the control OrderPrinter2.
    EXPECT_EQ(presets.LoungePreset().OrderPrinter[1], 0);
}

// ---- Settings menu ----------------------------------------------------------------------------

TEST_F(SettingsScreensTest, TheMenuOffersOnlyRegisteredScreensAndOnlySystemSettingsOnAPantry)
{
    int opened = 0;
    Screens.SettingScreens[ssLoungePreset] = [&](QWidget*) { ++opened; return mrOk; };
    Screens.SettingScreens[ssSystemPreset] = [&](QWidget*) { ++opened; return mrOk; };
    for (TSystemType role : {stStandAlone, stPantry}) {
        LocalPreset.SystemType = role;
        // A new menu is built for each role, after the role is set.
        TSettingMenuForm menu(Screens, tmNormal, nullptr);
        menu.show();
        EXPECT_EQ(menu.SpeedButton(ssLoungePreset)->isEnabled(), role == stStandAlone);
        EXPECT_TRUE(menu.SpeedButton(ssSystemPreset)->isEnabled());
        // No function is registered for this screen, so its button stays disabled whatever the
        // role.
        EXPECT_FALSE(menu.SpeedButton(ssChargePreset)->isEnabled());
    }
}

TEST_F(SettingsScreensTest, ARestoreClosesTheMenuWithItsResult)
{
    // A settings screen normally returns to the menu. This result must instead close the menu and
    // come out of its Execute(), so that the caller learns of the restore.
    Screens.SettingScreens[ssSystemPreset] = [](QWidget*) { return mrDataClear; };
    TSettingMenuForm menu(Screens, tmNormal, nullptr);
    int result = 0;
    DriveModals([&] { result = menu.Execute(); }, [&](QWidget* modal) {
        if (modal == &menu) QTest::mouseClick(menu.SpeedButton(ssSystemPreset), Qt::LeftButton);
    });
    EXPECT_EQ(result, mrDataClear);
}

TEST_F(SettingsScreensTest, AScreenThatFailsLeavesItsButtonEnabled)
{
    // The return type is spelled out because the body only throws; it would otherwise be deduced
    // as void, which does not fit a function that returns a result.
    Screens.SettingScreens[ssLoungePreset] = [](QWidget*) -> int { throw std::runtime_error("broken"); };
    TSettingMenuForm menu(Screens, tmNormal, nullptr);
    menu.show();
    // The exception must end in one message and not escape from the click handler, and the button
    // must be usable for another try.
    const QStringList texts = Answer([&] { QTest::mouseClick(menu.SpeedButton(ssLoungePreset), Qt::LeftButton); });
    EXPECT_EQ(texts.size(), 1);
    EXPECT_TRUE(menu.SpeedButton(ssLoungePreset)->isEnabled());
}

// ---- The system settings screen ---------------------------------------------------------------

TEST_F(SettingsScreensTest, ThePantryScreenOpensOnTheTerminalTab)
{
    LocalPreset.SystemType = stPantry;
    TSystemPresetForm form({*Settings, *Reigai, *Points, nullptr}, TTerminalServices{}, Screens);
    form.show();
    auto* tabs = Child<QTabWidget>(&form, u"PageControl1"_s);
    // The tab count is asserted first because the texts below are read by position.
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), u"端末固有の設定"_s);
    EXPECT_EQ(tabs->tabText(1), u"WEBサーバー連携"_s);
    EXPECT_TRUE(Child<QWidget>(&form, u"ServerAddressEdit"_s)->isEnabled());
    EXPECT_FALSE(Child<QWidget>(&form, u"RestoreButton"_s)->isEnabled());
}

TEST_F(SettingsScreensTest, TheRatesTypedOnAPatternAreKeptWhenSwitchingAndSaved)
{
    TPromptsInstalled prompts;
    TSystemPresetForm form({*Settings, *Reigai, *Points, nullptr}, TTerminalServices{}, Screens);
    DriveModals([&] { form.Execute(); }, [&](QWidget* modal) {
        if (modal != &form) return;
        auto* patterns = Child<QTabBar>(&form, u"RatePatternTabs"_s);
        // The head count is needed for the final save; the database's zero would have it refused.
        TypeNumber(&form, u"FillRateBaseEdit"_s, u"4"_s);
        patterns->setCurrentIndex(2);
        TypeNumber(&form, u"CashDiscountRateEdit"_s, u"7"_s);
        patterns->setCurrentIndex(0);
        // Pattern 0 still shows 0, so the 7 belongs to pattern 2 alone. Going back must show 7
        // again before anything has been saved.
        EXPECT_EQ(Child<TEditNumX>(&form, u"CashDiscountRateEdit"_s)->num(), 0);
        patterns->setCurrentIndex(2);
        EXPECT_EQ(Child<TEditNumX>(&form, u"CashDiscountRateEdit"_s)->num(), 7);
        Click(&form, "ExecButton");
    });
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(Stored(spCashDiscountRate2), u"7"_s);
}

TEST_F(SettingsScreensTest, ClearingNoReceiptLeavesNoDrawerTickedButChangeable)
{
    TSystemPresetForm form({*Settings, *Reigai, *Points, nullptr}, TTerminalServices{}, Screens);
    form.show();
    auto* options = Child<QListWidget>(&form, u"LocalOptionList"_s);
    // Clicks the middle of a row, not its check box, so the whole row has to toggle the option.
    // The event goes to the viewport, whose coordinates visualItemRect() uses.
    const auto click = [&](int row) {
        QListWidgetItem* item = options->item(row);
        QTest::mouseClick(options->viewport(), Qt::LeftButton, {}, options->visualItemRect(item).center());
    };
    // Ticking "no receipt" also ticks "no drawer" and locks it, so the next click on that row has
    // no effect.
    click(loNoReceipt);
    EXPECT_EQ(options->item(loNoDrawer)->checkState(), Qt::Checked);
    click(loNoDrawer);
    EXPECT_EQ(options->item(loNoDrawer)->checkState(), Qt::Checked);   // locked
    // Clearing "no receipt" only removes the lock. "No drawer" keeps its tick until the click
    // after this one takes it off.
    click(loNoReceipt);
    click(loNoDrawer);
    EXPECT_EQ(options->item(loNoDrawer)->checkState(), Qt::Unchecked);
}

// ---- Access levels of the screens kept from start-up --------------------------------------------

class SettingsAccessTest : public TMasterScreenTest {};

// The calendar, the receipt-printer settings and the store information were kept from the
// start-up and checked once; now each opening from the menu creates the screen, which checks.
TEST_F(SettingsAccessTest, TheStoreInformationChecksItsLevelEachTimeItOpens)
{
    TDataModules* modules = &Modules();
    TMainScreenServices screens;
    RegisterModelScreens(screens, modules->Calendar(), modules->Charges(), modules->Tenpo(), nullptr);
    Protect(u"TenpoInfoForm"_s, 3);
    SetPassword(3, u"6137"_s);
    int asked = 0;
    // Both openings go through the same registered function, as from the menu. If the screen were
    // kept after the first, the second would open without asking.
    for (int i = 0; i < 2; ++i)
        DriveModals([&] { screens.SettingScreens[ssTenpoInfo](nullptr); }, [&](QWidget* modal) {
            // The password prompt is recognised by its edit field, and other windows are left
            // alone. Cancelling it means that no access was granted which the second opening could
            // rely on.
            if (!modal->findChild<QLineEdit*>(u"PassWordEdit"_s)) return;
            ++asked;
            AnswerPassword(u"0000"_s, "CancelButton")(modal);
        });
    EXPECT_EQ(asked, 2);
}

} // namespace
