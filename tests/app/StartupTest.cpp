/*
 * Runs the program's start-up in one process and checks what it shows, creates and releases. Each
 * test builds a TStartup from arguments, services and, except in the last test, its own list of
 * creation steps, then calls Run, which returns after the message loop or earlier when start-up is
 * refused. Steps report what they saw through captured locals, so those locals are declared before
 * the TStartup. Where the main form is expected, a polling timer closes it, as Run would otherwise
 * wait for a user. The named lock is taken again after Run to show that it was released.
 */
#include "app/Startup.h"
#include "app/AppMainForm.h"
#include "app/StartupForm.h"
#include "app/StartupTestSupport.h"
#include "app/SystemPresetDataModule.h"
#include "app/CommonProcedures.h"
#include "platform/JapaneseText.h"
#include "platform/SingleInstance.h"
#include "support/SchemaFixture.h"

#include <QLabel>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

struct TTemplateDatabase : TSchemaFixture {
    using TSchemaFixture::TemplatePath;
};

// Something a step creates: notes its release.
struct TProbe {
    // Keeps only a pointer to the list, so the list must outlive the probe; its order of names is
    // the order of destruction.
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
    // A text of its own, so that a step which ran without a splash differs from one that did not
    // run.
    return u"<no splash>"_s;
}

class StartupTest : public TStartupEnvironment {
protected:
    // Runs the start-up and closes the main form as soon as the message loop shows it.
    int RunAndClose(TStartup& startup)
    {
        QTimer closer;
        closer.setInterval(10);
        // The timer can tick only inside an event loop, so polling starts to matter once Run
        // enters one, and it ends when closer leaves scope.
        QObject::connect(&closer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<TAppMainForm*>(widget); form && form->isVisible()) {
                    // Copied while the form is still open, as the tests compare the title after
                    // Run has returned.
                    MainFormTitle = form->windowTitle();
                    form->close();
                }
        });
        closer.start();
        // Code 99 differs from the expected 0, so a start-up that hangs fails its test.
        QTimer::singleShot(30000, [] { QCoreApplication::exit(99); });   // never hang the suite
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

    QString MainFormTitle;
};

TEST_F(StartupTest, SecondCopyIsRefused)
{
    // Plays the copy already running and must hold the lock until Run has returned.
    TSingleInstance first;
    ASSERT_EQ(first.Acquire(u"Global\\ORVAN_MUTEX"_s), TSingleInstance::TResult::Acquired);
    bool stepRan = false;
    TStartup startup({}, Services(),
                     {CreationStep<int>("TAny", [&stepRan] { stepRan = true; return std::make_shared<int>(); })});
    EXPECT_EQ(startup.Run(), 0);
    EXPECT_EQ(Warnings, QStringList{u"既に起動しています"_s});
    // The message font is fixed before anything is shown, mapped to an installed Japanese font.
    const QFont messageFont = QApplication::font("QMessageBox");
    // family() gives the name asked for; QFontInfo further down gives the font it resolves to.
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
    // Stays empty only if the step did not run, since SplashText returns a text even without a
    // splash.
    QString seen;
    TStartup startup({}, Services(),
                     {CreationStep<int>("TAny", [&seen] { seen = SplashText(); return std::make_shared<int>(); })});
    EXPECT_EQ(startup.Run(), 0);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(Errors, QStringList{u"指定されたデータベースが存在しません"_s});
    // The lock is free again.
    TSingleInstance next;
    EXPECT_EQ(next.Acquire(u"Global\\ORVAN_MUTEX"_s), TSingleInstance::TResult::Acquired);
}

TEST_F(StartupTest, StepsRunInOrderUnderTheSplashAndAreReleasedInReverse)
{
    PlaceDatabase(TTemplateDatabase::TemplatePath());
    QStringList seen;
    QStringList released;
    auto probe = [&](const char* name) {
        // name is captured by value because the step runs after this outer lambda has returned.
        return CreationStep<TProbe>(name, [&seen, &released, name] {
            seen << SplashText();
            return std::make_shared<TProbe>(&released, QString::fromLatin1(name));
        });
    };
    TStartup startup({u"TEST"_s}, Services(),
                     {probe("TFirst"),
                      CreationStep<TAppMainForm>("TAppMainForm", [] { return std::make_shared<TAppMainForm>(); }),
                      CreationStep<int>("TBroken", []() -> std::shared_ptr<int> { throw std::runtime_error("boom"); }),
                      probe("TLast")});
    EXPECT_EQ(RunAndClose(startup), 0);

    // Only the probes record: steps 1 and 4 of 4. The throwing step 3 still takes its number.
    EXPECT_EQ(seen, (QStringList{u"1/4 TFirst"_s, u"4/4 TLast"_s}));
    EXPECT_EQ(MainFormTitle, u"Orvan4"_s);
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
    PlaceDatabase(TTemplateDatabase::TemplatePath());
    bool presetModuleDuringLoop = false;
    QTimer probe;
    // The |= keeps a single sighting, whatever earlier or later ticks find.
    QObject::connect(&probe, &QTimer::timeout, [&] { presetModuleDuringLoop |= SystemPresetDataModule() != nullptr; });
    probe.start(1);
    TStartup startup({u"TEST"_s}, Services());
    EXPECT_EQ(RunAndClose(startup), 0);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'|').toStdString();
    EXPECT_TRUE(presetModuleDuringLoop);
    EXPECT_EQ(MainFormTitle, u"Orvan4"_s);
    EXPECT_EQ(SystemPresetDataModule(), nullptr);
    EXPECT_TRUE(PowerRequests.isEmpty());
}

} // namespace
