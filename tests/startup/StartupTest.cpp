#include "startup/Startup.h"
#include "app/AuthorityDataModule.h"
#include "app/CommonProcedures.h"
#include "app/DataBaseModule.h"
#include "app/MainScreenServices.h"
#include "app/ReigaiDataModule.h"
#include "app/SocketDataModule.h"
#include "app/SystemPresetDataModule.h"
#include "app/forms/BaseForm.h"
#include "devices/CustomerDisplayModule.h"
#include "devices/OrderReceiptModule.h"
#include "devices/ReceiptModule.h"
#include "devices/DeviceHost.h"
#include "devices/SuitouDataModule.h"
#include "model/CalendarPreset.h"
#include "model/ChargePresetDataModule.h"
#include "model/DIODataModule.h"
#include "model/FloorEvents.h"
#include "model/KadouDataModule.h"
#include "model/KinkenDataModule.h"
#include "model/MemberDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/PointDataModule.h"
#include "model/ReserveDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "external/ExternalServices.h"
#include "model/SalesRecordDataModule.h"
#include "model/StockControlDataModule.h"
#include "model/TaxDataModule.h"
#include "model/TenpoInfo.h"
#include "model/TicketDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/SingleInstance.h"
#include "reportengine/BRPrinter.h"
#include "startup/AppMainForm.h"
#include "startup/StartupForm.h"
#include "support/FirebirdServer.h"
#include "support/RecordedPrompts.h"
#include "support/SchemaFixture.h"
#include "support/StartupEnvironment.h"
#include "support/TestDataBuilder.h"
#include "support/WaitUntil.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <algorithm>
#include <functional>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Something a step creates: notes its release.
struct TProbe {
    TProbe(QStringList* released, QString name) : Released(released), Name(std::move(name)) {}
    ~TProbe() { *Released << Name; }
    QStringList* Released;
    QString Name;
};

// The splash's counter and class name, as a step sees them while it runs.
QString SplashText()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* splash = qobject_cast<TStartupForm*>(widget); splash && splash->isVisible())
            return splash->findChild<QLabel*>(u"Label2"_s)->text() + u' '
                   + splash->findChild<QLabel*>(u"Label4"_s)->text();
    return u"<no splash>"_s;
}

// The program's modules in their creation order: the name the splash shows and the instance
// the set hands out (none for the main form, nor for a module handed to the screens that use
// it).
struct TStandardModule {
    QString ClassName;
    std::function<const void*(const TDataModules&)> Instance;
};
// The set's module of class T.
template <class T>
const void* InSet(const TDataModules& modules)
{
    return modules.Find<T>();
}
const std::vector<TStandardModule>& StandardModules()
{
    static const std::vector<TStandardModule> modules = {
        {u"TSystemPresetDataModule"_s, InSet<TSystemPresetDataModule>},
        {u"TFingerPrintModule"_s, nullptr},
        {u"TRoomPresetDataModule"_s, InSet<TRoomPresetDataModule>},
        {u"TRoomInfoDataModule"_s, InSet<TRoomInfoDataModule>},
        {u"TReigaiDataModule"_s, InSet<TReigaiDataModule>},
        {u"TAuthorityDataModule"_s, InSet<TAuthorityDataModule>},
        {u"TKadouDataModule"_s, InSet<TKadouDataModule>},
        {u"TMemberDataModule"_s, InSet<TMemberDataModule>},
        {u"TMenuItemDataModule"_s, InSet<TMenuItemDataModule>},
        {u"TTicketDataModule"_s, InSet<TTicketDataModule>},
        {u"TKinkenDataModule"_s, InSet<TKinkenDataModule>},
        {u"TTaxDataModule"_s, InSet<TTaxDataModule>},
        {u"TChargePresetDataModule"_s, InSet<TChargePresetDataModule>},
        {u"TStockControlDataModule"_s, InSet<TStockControlDataModule>},
        {u"TPointDataModule"_s, InSet<TPointDataModule>},
        {u"TUriageDataModule"_s, InSet<TUriageDataModule>},
        {u"TReserveDataModule"_s, InSet<TReserveDataModule>},
        {u"TDIODataModule"_s, InSet<TDIODataModule>},
        {u"TAppMainForm"_s, nullptr},
        {u"TSuitouDataModule"_s, InSet<TSuitouDataModule>},
        {u"TReceiptPresetForm"_s, InSet<TDeviceHost>},
        {u"TReceiptModule"_s, InSet<TReceiptModule>},
        {u"TKitchenModule"_s, InSet<TKitchenModule>},
        {u"TOrderReceiptModule"_s, InSet<TOrderReceiptModule>},
        {u"TCustomerDisplayModule"_s, InSet<TCustomerDisplayModule>},
        {u"TPointCardModule"_s, nullptr},
        {u"TVeinPatternForm"_s, nullptr},
        {u"TTenpoInfoForm"_s, InSet<TTenpoInfo>},
        {u"TCalendarPresetForm"_s, InSet<TCalendarPreset>},
        {u"TSocketDataModule"_s, InSet<TSocketDataModule>},
    };
    return modules;
}

class StartupTest : public TStartupEnvironment {
protected:
    // The template database with tables 1 and 2 (pointers 0 and 1) configured.
    void PlaceTwoTables()
    {
        PlaceDatabase(TSchemaFixture::TemplatePath());
        TDatabase db;
        db.Attach(DefaultDatabase());
        TTestDataBuilder(db)
            .Room({.Rptr = 0, .Number = 1, .Name = u"A1"_s, .Capacity = 4})
            .Room({.Rptr = 1, .Number = 2, .Name = u"A2"_s, .Capacity = 4});
    }
    // The standard steps, noting the set the run builds them into.
    TCreationSteps Watched()
    {
        return [this](TDataModules& modules) {
            Running = &modules;
            return StandardCreationSteps(modules);
        };
    }
    // The set of the run started with Watched(): for what runs while its main form shows.
    TDataModules& RunningModules() const { return *Running; }

    // Guests at table 1 through the running program's module, one guest with no sets;
    // chargeRank 0 leaves the table's default.
    void CheckInFirstTable(const QDateTime& at, int stayMinutes, int persons, int chargeRank)
    {
        TRoomInfo info;
        info.CheckInTime = at;
        info.CheckOutTime = at;
        info.ReserveTime = stayMinutes;
        info.Person = persons;
        info.ChargeRank = chargeRank;
        TLateInEarlyOutList guests;
        guests.AddItem(at, QDateTime(), 0);
        RunningModules().Rooms().SetRoomCheckIn(0, info, guests);
    }
    // Runs the start-up and closes the main form as soon as the message loop shows it, after
    // running atMainForm.
    int RunAndClose(TStartup& startup, const std::function<void()>& atMainForm = {})
    {
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [this, &atMainForm] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<TAppMainForm*>(widget); form && form->isVisible()) {
                    MainFormTitle = form->windowTitle();
                    if (atMainForm) atMainForm();
                    form->CloseQuietly();
                }
        });
        closer.start();
        // Never hang the suite; the guard goes with this run, so it cannot end a later one.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(30000);
        return startup.Run();
    }

    QString ReadLogs() const
    {
        QString text;
        for (const QString& name : QDir(DataFolder()).entryList({u"*.LOG"_s}, QDir::Files)) {
            QFile file(DataFolder() + name);
            if (file.open(QIODevice::ReadOnly)) text += FromShiftJis(file.readAll());
        }
        return text;
    }

    TDataModules* Running = nullptr;   // the set of the run started with Watched(), while it runs
    QString MainFormTitle;
};

TEST_F(StartupTest, SecondCopyIsRefused)
{
    TSingleInstance first;
    ASSERT_EQ(first.Acquire(u"Global\\ORVAN_MUTEX"_s), TSingleInstance::TResult::Acquired);
    bool stepRan = false;
    TStartup startup({}, Services(), [&stepRan](TDataModules&) {
        return std::vector{CreationStep<int>("TAny", [&stepRan] { stepRan = true; return std::make_shared<int>(); })};
    });
    EXPECT_EQ(startup.Run(), 0);
    EXPECT_EQ(Warnings, QStringList{u"既に起動しています"_s});
    // The message font is fixed before anything is shown, mapped to an installed Japanese font.
    const QFont messageFont = QApplication::font("QMessageBox");
    EXPECT_EQ(messageFont.family(), u"Meiryo UI"_s);
    EXPECT_EQ(messageFont.pointSize(), 16);
    EXPECT_EQ(QFontInfo(messageFont).family(), u"Noto Sans CJK JP"_s);
    // Nothing of the program started: not even the data folder.
    EXPECT_FALSE(stepRan);
    EXPECT_FALSE(QFileInfo::exists(DataFolder()));
}

TEST_F(StartupTest, EndOfStartupShowsNoSplashAndCreatesNothing)
{
    Answers = {idNo};   // do not create the missing database
    QString seen;
    TStartup startup({}, Services(), [&seen](TDataModules&) {
        return std::vector{CreationStep<int>("TAny", [&seen] { seen = SplashText(); return std::make_shared<int>(); })};
    });
    EXPECT_EQ(startup.Run(), 0);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(Errors, QStringList{u"指定されたデータベースが存在しません"_s});
    // The lock is free again.
    TSingleInstance next;
    EXPECT_EQ(next.Acquire(u"Global\\ORVAN_MUTEX"_s), TSingleInstance::TResult::Acquired);
}

TEST_F(StartupTest, StepsRunInOrderUnderTheSplashAndAreReleasedInReverse)
{
    PlaceDatabase(TSchemaFixture::TemplatePath());
    QStringList seen;
    QStringList released;
    auto probe = [&](const char* name) {
        return CreationStep<TProbe>(name, [&seen, &released, name] {
            seen << SplashText();
            return std::make_shared<TProbe>(&released, QString::fromLatin1(name));
        });
    };
    TStartup startup({u"TEST"_s}, Services(), [&probe](TDataModules& modules) {
        return std::vector{
            probe("TFirst"),
            CreationStep<TAppMainForm>("TAppMainForm", [&modules] { return std::make_shared<TAppMainForm>(modules); }),
            CreationStep<int>("TBroken", []() -> std::shared_ptr<int> { throw std::runtime_error("boom"); }),
            probe("TLast")};
    });
    EXPECT_EQ(RunAndClose(startup), 0);

    // The splash counts the steps and the two modules the registration makes after them.
    EXPECT_EQ(seen, (QStringList{u"1/6 TFirst"_s, u"4/6 TLast"_s}));
    // The floor screen shows its caption with the version once it is shown.
    EXPECT_TRUE(MainFormTitle.startsWith(u"CLUB管理システム  Ver"_s)) << MainFormTitle.toStdString();
    // A failing step is shown, the next one still runs; after the main form it is logged too.
    EXPECT_EQ(Errors, QStringList{u"boom"_s});
    EXPECT_TRUE(ReadLogs().contains(u"未処理例外 TBroken <boom>"_s)) << ReadLogs().toStdString();
    EXPECT_EQ(released, (QStringList{u"TLast"_s, u"TFirst"_s}));
    EXPECT_THROW(DataBaseModule(), std::logic_error);
    TSingleInstance next;
    EXPECT_EQ(next.Acquire(u"Global\\ORVAN_MUTEX"_s), TSingleInstance::TResult::Acquired);
}

TEST_F(StartupTest, StandardModulesComeUpAndGo)
{
    PlaceDatabase(TSchemaFixture::TemplatePath());
    bool presetModuleDuringLoop = false;
    bool modelScreensDuringLoop = false;
    bool formsOpenDuringLoop = false;
    const auto formOpens = [] {
        TBaseForm form(u"UnlistedForm"_s);
        return form.AuthorityOK();
    };
    TStartup startup({u"TEST"_s}, Services(), Watched());
    EXPECT_EQ(RunAndClose(startup, [&] {
                  presetModuleDuringLoop = RunningModules().Find<TSystemPresetDataModule>() != nullptr;
                  const TMainScreenServices& screens = MainScreenServices();
                  modelScreensDuringLoop = screens.SettingScreens[ssCalendarPreset] && screens.SettingScreens[ssTenpoInfo]
                                           && screens.EigyoubiCheckForm;
                  // The forms check the operator with the program's authority module.
                  formsOpenDuringLoop = formOpens();
              }),
              0);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'|').toStdString();
    EXPECT_TRUE(presetModuleDuringLoop);
    EXPECT_TRUE(formsOpenDuringLoop);
    // The model registered its screens for the program's run, and they went with it.
    EXPECT_TRUE(modelScreensDuringLoop);
    EXPECT_FALSE(MainScreenServices().SettingScreens[ssCalendarPreset]);
    EXPECT_TRUE(TBRPrinter::PreviewInterface) << "reports preview in the standard window";
    // The floor screen shows its caption with the version once it is shown.
    EXPECT_TRUE(MainFormTitle.startsWith(u"CLUB管理システム  Ver"_s)) << MainFormTitle.toStdString();
    EXPECT_FALSE(formOpens()) << "the forms' check went with the authority module";
    EXPECT_TRUE(PowerRequests.isEmpty());
}

// The notice channel of a server terminal listens where its settings file says; a terminal of
// another role, or a server whose database is a file here, listens everywhere as before.
TEST_F(StartupTest, AServerTerminalsNoticesListenWhereItsSettingsSay)
{
    PlaceDatabase(TSchemaFixture::TemplatePath());
    WriteSetting(u"DatabaseName"_s, DefaultDatabase());
    const struct {
        TSystemType Role;
        QString Setting;
        QString Listen;
    } cases[] = {{stServer, u"192.168.1.10/24"_s, u"192.168.1.10/24"_s}, {stServer, QString(), QString()},
                 {stClient, u"192.168.1.10/24"_s, QString()}};
    for (const auto& c : cases) {
        WriteSetting(u"SystemType"_s, int(c.Role));
        WriteSetting(u"ListenAddress"_s, c.Setting);
        TDataBaseModule module({u"TEST"_s}, Services());
        ASSERT_FALSE(module.DontStartup()) << Errors.join(u'|').toStdString();
        EXPECT_EQ(StandardModulesSettings(module).MessagingOptions.ListenAddress, c.Listen) << c.Setting.toStdString();
    }
}

TEST_F(StartupTest, FirstStartOfTheBusinessDayCarriesTheCashOver)
{
    PlaceDatabase(TSchemaFixture::TemplatePath());
    const auto carryOvers = [] {
        return TTestDataBuilder(DataBaseModule().Database())
            .ScalarInt(u"SELECT COUNT(*) FROM \"Suitou\" WHERE \"InOutCode\" = 2"_s, {});
    };
    int written = 0;
    TStartup startup({u"TEST"_s}, Services());
    // The floor screen's first activation runs the cash book's business start.
    EXPECT_EQ(RunAndClose(startup, [&] { if (WaitUntil([&] { return carryOvers() > 0; }, 10000)) written = carryOvers(); }), 0);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'|').toStdString();
    EXPECT_EQ(written, 1);
}

TEST_F(StartupTest, StandardModulesComeUpInOrderOnAFreshDatabase)
{
    Answers = {idYes};   // create the missing database
    // Each standard step as it runs under the splash, whether its instance is the created
    // object afterwards, and its release with the instance gone.
    QStringList seen;
    QStringList instances;
    QStringList released;
    QStringList unknown;
    const auto recorded = [&](TDataModules& modules) {
        Running = &modules;
        std::vector<TCreationStep> steps = StandardCreationSteps(modules);
        for (TCreationStep& step : steps) {
            auto module = std::find_if(StandardModules().begin(), StandardModules().end(),
                                       [&step](const TStandardModule& m) { return m.ClassName == step.ClassName; });
            if (module == StandardModules().end()) {
                unknown << step.ClassName;
                continue;
            }
            step.Create = [&, create = step.Create, module] {
                seen << SplashText();
                TCreatedModule created = create();
                const void* object = created.Object.get();
                if (module->Instance ? module->Instance(modules) == object : created.Form ? created.Form == object : object != nullptr)
                    instances << module->ClassName;
                created.Object = std::shared_ptr<void>(
                    created.Object.get(), [&released, &modules, module, inner = created.Object](void*) mutable {
                        inner.reset();
                        const bool stillSet = module->Instance && module->Instance(modules);
                        released << module->ClassName + (stillSet ? u" (still set)"_s : QString());
                    });
                return created;
            };
        }
        return steps;
    };
    int lastRoomIndex = 0;
    bool recording = false;
    TStartup startup({u"TEST"_s}, Services(), recorded);
    EXPECT_EQ(RunAndClose(startup, [&] {
                  lastRoomIndex = RunningModules().Rooms().Events().LastRoomIndex();
                  recording = RunningModules().Find<TSalesRecordDataModule>() != nullptr;   // made with the open bills
              }),
              0);
    EXPECT_TRUE(recording);

    EXPECT_TRUE(unknown.isEmpty()) << unknown.join(u' ').toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'|').toStdString();
    QStringList names;
    QStringList splash;
    // The report mails and the web reporting, made as the screens are registered, are the
    // splash's last two of 32.
    const int total = int(StandardModules().size()) + ExternalModuleCount;
    EXPECT_EQ(total, 32);
    for (const TStandardModule& module : StandardModules()) {
        names << module.ClassName;
        splash << u"%1/%2 %3"_s.arg(names.size()).arg(total).arg(module.ClassName);
    }
    EXPECT_EQ(seen, splash);
    EXPECT_EQ(instances, names);
    std::reverse(names.begin(), names.end());
    EXPECT_EQ(released, names);
    // A new database has no table configured: the floor has no tile.
    EXPECT_EQ(lastRoomIndex, -1);
    EXPECT_FALSE(ReadLogs().isEmpty());
}

TEST_F(StartupTest, FloorSurvivesANewStartUp)
{
    PlaceTwoTables();
    const QDateTime checkIn = TClock::Now().addSecs(-600);
    int lastRoomIndex = 0;
    {
        TStartup startup({u"TEST"_s}, Services(), Watched());
        EXPECT_EQ(RunAndClose(startup, [&] {
                      lastRoomIndex = RunningModules().Rooms().Events().LastRoomIndex();
                      CheckInFirstTable(checkIn, 60, 3, 2);
                  }),
                  0);
    }
    EXPECT_EQ(lastRoomIndex, 1);
    TRoomCondition condition = rcVacant;
    int persons = 0;
    int guests = 0;
    {
        TStartup startup({u"TEST"_s}, Services(), Watched());
        EXPECT_EQ(RunAndClose(startup, [&] {
                      TRoomInfoDataModule& rooms = RunningModules().Rooms();
                      rooms.LoadRoomInfo(-1);
                      rooms.LoadLateInEarlyOut(-1);
                      condition = rooms.GetRoomCondition(0);
                      persons = rooms.GetRoomPersons(0);
                      guests = rooms.GetLateInEarlyOutList(0).Count();
                  }),
                  0);
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'|').toStdString();
    EXPECT_EQ(condition, rcStaying);
    EXPECT_EQ(persons, 3);
    EXPECT_EQ(guests, 1);
    // The check-in went into the operation history through the program's own module.
    TDatabase db;
    db.Attach(DefaultDatabase());
    // (A start of the business day adds its own record per table.)
    EXPECT_EQ(TTestDataBuilder(db).ScalarInt(u"SELECT COUNT(*) FROM \"Kadou\" WHERE \"Rptr\" = 0 AND \"ActionCode\" = :P1 "
                                             "AND \"DateTime\" = :P2"_s,
                                             {int(rcStaying), checkIn}),
              1);
}


// The first start of a business day records each table's state as the day begins. It took the
// floor in memory, which the start had not read yet: a table with guests staying over the day
// change was recorded as vacant.
TEST_F(StartupTest, TheFirstStartOfABusinessDayRecordsEachTableAsItStands)
{
    PlaceTwoTables();
    const QDate day = TClock::Today();
    {
        TPinnedClock evening(QDateTime(day, QTime(23, 0)));
        TStartup startup({u"TEST"_s}, Services(), Watched());
        EXPECT_EQ(RunAndClose(startup, [this] { CheckInFirstTable(TClock::Now(), 600, 2, 0); }), 0);
    }
    TRoomCondition shown = rcVacant;
    {
        TPinnedClock nextDay(QDateTime(day.addDays(1), QTime(20, 0)));
        TStartup startup({u"TEST"_s}, Services(), Watched());
        EXPECT_EQ(RunAndClose(startup, [&] { shown = RunningModules().Rooms().GetRoomCondition(0); }), 0);
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'|').toStdString();
    EXPECT_EQ(shown, rcStaying);
    TDatabase db;
    db.Attach(DefaultDatabase());
    const QString firstOfDay = u"SELECT \"ActionCode\" FROM \"Kadou\" WHERE \"Rptr\" = :P1 AND \"DateTime\" = "
                               "(SELECT MAX(\"DateTime\") FROM \"Kadou\" WHERE \"Rptr\" = :P1)"_s;
    EXPECT_EQ(TTestDataBuilder(db).ScalarInt(firstOfDay, {0}), TKadouDataModule::ActionCode(rcStaying));
    EXPECT_EQ(TTestDataBuilder(db).ScalarInt(firstOfDay, {1}), TKadouDataModule::ActionCode(rcVacant));
}

// The day's opening is one unit with the start's record: when a part of it fails, none of it is
// written, and the next start opens the day.
TEST_F(StartupTest, AStartWhoseOpeningOfTheDayFailsWritesNoneOfItAndTheNextOpensTheDay)
{
    PlaceTwoTables();
    // Each look at the database on a connection of its own, beside the program's.
    const auto onDatabase = [this](const auto& work) {
        TDatabase db;
        db.Attach(DefaultDatabase());
        TTestDataBuilder data(db);
        return work(data);
    };
    const auto count = [&](const QString& sql) {
        return onDatabase([&](TTestDataBuilder& data) { return data.ScalarInt(sql, {}); });
    };
    const QString carryOvers = u"SELECT COUNT(*) FROM \"Suitou\" WHERE \"InOutCode\" = 2"_s;
    const QString records = u"SELECT COUNT(*) FROM \"Kadou\""_s;
    const QString startRecords = u"SELECT COUNT(*) FROM \"Reigai\" WHERE \"Code\" = 1"_s;
    onDatabase([](TTestDataBuilder& data) {
        data.Execute(u"CREATE EXCEPTION \"TestFailure\" 'refused'"_s)
            .Execute(u"CREATE TRIGGER \"TestRefuse\" FOR \"Kadou\" BEFORE INSERT AS BEGIN EXCEPTION \"TestFailure\"; END"_s);
    });
    TPinnedClock evening(QDateTime(TClock::Today(), QTime(20, 0)));
    TPromptsInstalled prompts;
    {
        TStartup startup({u"TEST"_s}, Services());
        EXPECT_EQ(RunAndClose(startup), 0);
    }
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_TRUE(prompts->Prompts[0].Text.startsWith(u"システム起動処理に失敗しました"_s)) << prompts->Prompts[0].Text.toStdString();
    EXPECT_EQ(count(carryOvers), 0);
    EXPECT_EQ(count(startRecords), 0);
    onDatabase([](TTestDataBuilder& data) {
        data.Execute(u"DROP TRIGGER \"TestRefuse\""_s).Execute(u"DROP EXCEPTION \"TestFailure\""_s);
    });
    prompts->Prompts.clear();
    {
        TStartup startup({u"TEST"_s}, Services());
        EXPECT_EQ(RunAndClose(startup), 0);
    }
    EXPECT_TRUE(prompts->Prompts.empty());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'|').toStdString();
    EXPECT_EQ(count(carryOvers), 1);
    EXPECT_EQ(count(records), 2);
    EXPECT_EQ(count(startRecords), 1);
}

TEST_F(StartupTest, NoticesOfOtherTerminalsRereadMembersMenuItemsAndTaxFlags)
{
    PlaceDatabase(TSchemaFixture::TemplatePath());
    {
        TDatabase db;
        db.Attach(DefaultDatabase());
        TTestDataBuilder(db)
            .Room({.Rptr = 0, .Number = 1, .Name = u"A1"_s, .Capacity = 4})
            .Member({.Number = 15, .Name = u"山田"_s, .MemberClass = 2});
    }
    QString nameAfterNotice, itemAfterNotice;
    int flagBefore = -1, flagAfter = -1;
    TStartup startup({u"TEST"_s}, Services(), Watched());
    EXPECT_EQ(RunAndClose(startup, [&] {
                  TRoomInfoDataModule& rooms = RunningModules().Rooms();
                  TRoomInfo info;
                  info.CheckInTime = TClock::Now();
                  info.ReserveTime = 60;
                  info.Person = 1;
                  info.ChargeRank = 2;
                  TLateInEarlyOutList guests;
                  guests.AddItem(info.CheckInTime, QDateTime(), 15);
                  rooms.SetRoomCheckIn(0, info, guests);
                  rooms.ChangeRoomMember(0, 15);
                  // Another terminal's member register renamed the member and said so.
                  TDatabase other;
                  other.Attach(DefaultDatabase());
                  TTestDataBuilder(other)
                      .Execute(u"UPDATE \"Member\" SET \"Name\" = :P1 WHERE \"MemberNo\" = 15"_s, {u"佐藤"_s})
                      .MenuItem({.Code = 5, .Name = u"ビール"_s, .Price = 800})
                      .UriageClass(10, u"ドリンク料"_s, tfExclusive);
                  flagBefore = RunningModules().Tax().GetTaxFlag(10);
                  emit RunningModules().Sockets().MemberInfoReloadReceived();
                  emit RunningModules().Sockets().FileEditReceived(scMenuItem);
                  emit RunningModules().Sockets().FileEditReceived(scTaxPreset);
                  flagAfter = RunningModules().Tax().GetTaxFlag(10);
                  rooms.GetRoomInfo(0, info);
                  nameAfterNotice = info.MemberName;
                  itemAfterNotice = RunningModules().Menu().GetMenuItem(5).Name;
              }),
              0);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'|').toStdString();
    EXPECT_EQ(nameAfterNotice, u"佐藤"_s);
    EXPECT_EQ(itemAfterNotice, u"ビール"_s);
    // Another terminal saved the drinks class as exclusive: the tax notice rereads the flags.
    EXPECT_NE(flagBefore, int(tfExclusive));
    EXPECT_EQ(flagAfter, int(tfExclusive));
}

// ---- The program under a real signal ----

struct TSignalCase {
    const char* Name;
    int Signal;
    bool WithDatabase;   // without one the program waits at the question whether to create it
};

// orvan4 itself, in data, runtime and temporary folders of its own, offscreen.
struct TProgramHome {
    QTemporaryDir Home;
    QString Data = Home.filePath(u"data"_s);
    QString Temp = Home.filePath(u"tmp"_s);
    QString Database = Data + u"/Orvan4/Data/Orvan4.FDB"_s;
    QString Windows = Home.filePath(u"windows.txt"_s);   // the program's window listing

    bool Make() const
    {
        return Home.isValid() && QDir().mkpath(Data + u"/Orvan4/Data"_s) && QDir().mkpath(Temp)
               && QDir().mkpath(Home.filePath(u"run"_s));
    }
    void Start(QProcess& program) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_DATA_HOME"_s, Data);
        environment.insert(u"XDG_RUNTIME_DIR"_s, Home.filePath(u"run"_s));
        environment.insert(u"TMPDIR"_s, Temp);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"ORVAN_WINDOW_LISTING"_s, Windows);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ORVAN_PROGRAM_FILE), {});
    }
    // The day's log of the program.
    QString Log() const
    {
        const QStringList logs = QDir(Data + u"/Orvan4"_s).entryList({u"MSG_*.LOG"_s}, QDir::Files);
        QFile log(Data + u"/Orvan4/"_s + (logs.isEmpty() ? QString() : logs[0]));
        return logs.size() == 1 && log.open(QIODevice::ReadOnly) ? FromShiftJis(log.readAll()) : QString();
    }
};

class SignalClose : public ::testing::TestWithParam<TSignalCase> {};

TEST_P(SignalClose, EndsTheProgramInOrder)
{
    const TSignalCase& c = GetParam();
    const TProgramHome home;
    ASSERT_TRUE(home.Make());
    if (c.WithDatabase) {
        ASSERT_TRUE(QFile::copy(TSchemaFixture::TemplatePath(), home.Database));
    }
    QProcess program;
    home.Start(program);
    ASSERT_TRUE(program.waitForStarted());

    // The program takes its single-instance lock once its handlers are in place.
    const QByteArray lock = QFile::encodeName(home.Temp + u"/Global_ORVAN_MUTEX.lock"_s);
    QDeadlineTimer deadline(std::chrono::minutes(2));
    bool held = false;
    while (!held && !deadline.hasExpired() && program.state() == QProcess::Running) {
        const int fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            ::close(fd);
        }
        if (!held) program.waitForFinished(20);
    }
    ASSERT_TRUE(held) << program.readAllStandardError().toStdString();

    // A signal that lands while the database library is attaching can be taken by the
    // library's own handler before the program's is back; an operator presses Ctrl-C again.
    bool finished = false;
    for (int attempt = 0; attempt < 4 && !finished; ++attempt) {
        ::kill(pid_t(program.processId()), c.Signal);
        finished = program.waitForFinished(30000);
    }
    ASSERT_TRUE(finished) << "the program sat on after the signal";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0);

    // The client library may have caught the signal first and passed it on: either way it shows.
    EXPECT_TRUE(home.Log().contains(u"終了のシグナルを受けて終了します"_s));
    // The question was answered as cancelled: nothing was created.
    EXPECT_EQ(QFileInfo::exists(home.Database), c.WithDatabase);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignalClose,
    ::testing::Values(TSignalCase{"TermAtTheCreationQuestion", SIGTERM, false},
                      TSignalCase{"IntAtTheCreationQuestion", SIGINT, false},
                      TSignalCase{"TermInTheMainLoop", SIGTERM, true},
                      TSignalCase{"IntInTheMainLoop", SIGINT, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// Mend: SIGTERM on a terminal whose database server is away. The close could not write its
// records, the box that said so waited for an answer nobody gives, and the program sat on.
TEST(SignalCloseWithTheServerAway, EndsTheProgramAllTheSame)
{
    TFirebirdServer server;
    if (!server.Running()) GTEST_SKIP() << server.Error().toStdString();
    const TProgramHome home;
    ASSERT_TRUE(home.Make());
    ASSERT_TRUE(QFile::copy(TSchemaFixture::TemplatePath(), home.Database));
    {
        QSettings ini(home.Data + u"/Orvan4/Orvan4Local.ini"_s, QSettings::IniFormat);
        ini.setValue(u"SYSTEM/DatabaseName"_s, server.ConnectionString(home.Database));
    }
    QProcess program;
    home.Start(program);
    ASSERT_TRUE(program.waitForStarted());
    const auto floorShown = [&] {
        QFile listing(home.Windows);
        return listing.open(QIODevice::ReadOnly) && listing.readAll().contains("TAppMainForm");
    };
    QDeadlineTimer deadline(std::chrono::minutes(2));
    while (!floorShown() && !deadline.hasExpired() && program.state() == QProcess::Running) program.waitForFinished(50);
    ASSERT_TRUE(floorShown()) << home.Log().toStdString();

    server.Stop();
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(30000)) << "the program sat on after the signal\n" << home.Log().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    const QString log = home.Log();
    EXPECT_TRUE(log.contains(u"終了のシグナルを受けて終了します"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(ConnectionLostText.left(10))) << log.toStdString();
}

} // namespace
