#include "platform/Clock.h"
#include "platform/ClockFile.h"
#include "platform/PowerControl.h"
#include "platform/SingleInstance.h"
#include "platform/SystemClock.h"
#include "platform/UserFolders.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SingleInstance, SecondGuardFindsTheLockHeld)
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QString name = QStringLiteral("ORVAN_TEST_MUTEX");
    EXPECT_EQ(TSingleInstance::LockFileName(name), runtime.filePath(QStringLiteral("ORVAN_TEST_MUTEX.lock")));
    TSingleInstance first, second;
    EXPECT_EQ(first.Acquire(name), TSingleInstance::TResult::Acquired);
    EXPECT_EQ(second.Acquire(name), TSingleInstance::TResult::AlreadyRunning);
    first.Release();   // the lock ends with its holder
    EXPECT_EQ(second.Acquire(name), TSingleInstance::TResult::Acquired);
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST(SingleInstance, GlobalNamesAreMachineWideAndUnopenableFilesFail)
{
    // "Global\" must be seen by every user: not in a per-user runtime folder.
    EXPECT_EQ(TSingleInstance::LockFileName(QStringLiteral("Global\\ORVAN_MUTEX")), QDir::tempPath() + QStringLiteral("/Global_ORVAN_MUTEX.lock"));
    qputenv("XDG_RUNTIME_DIR", "/nonexistent/orvan-runtime");
    TSingleInstance guard;
    EXPECT_EQ(guard.Acquire(QStringLiteral("ORVAN_TEST_MUTEX")), TSingleInstance::TResult::CreateFailed);
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST(UserFolders, Orvan4IsCreatedUnlessAnOlderOrvan3FolderExists)
{
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    auto folders = LocateUserFolders();
    ASSERT_TRUE(folders);
    EXPECT_EQ(folders->MyPath, data.path() + QStringLiteral("/Orvan4/"));
    EXPECT_EQ(folders->LocalSettingsFileName, data.path() + QStringLiteral("/Orvan4/Orvan4Local.ini"));
    EXPECT_TRUE(QDir(folders->MyPath).exists());

    // A machine that still has the older folder keeps using it and its settings file.
    ASSERT_TRUE(QDir(data.path()).mkdir(QStringLiteral("Orvan3")));
    folders = LocateUserFolders();
    ASSERT_TRUE(folders);
    EXPECT_EQ(folders->MyPath, data.path() + QStringLiteral("/Orvan3/"));
    EXPECT_EQ(folders->LocalSettingsFileName, data.path() + QStringLiteral("/Orvan3/Orvan3Local.ini"));

    // A data home that is a file cannot hold the folder.
    QFile blocker(data.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_DATA_HOME", blocker.fileName().toLocal8Bit());
    EXPECT_FALSE(LocateUserFolders());
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserDataHome(), QDir::homePath() + QStringLiteral("/.local/share"));
}

TEST(PowerControl, RunsSystemctlThroughTheGivenRunner)
{
    if (!EnableShutdownPrivilege()) GTEST_SKIP() << "systemctl is not installed";
    QStringList ran;
    auto record = [&](const QString& program, const QStringList& args) {
        ran << QFileInfo(program).fileName() + QLatin1Char(' ') + args.join(QLatin1Char(' '));
        return true;
    };
    EXPECT_TRUE(PowerOffSystem(record));
    EXPECT_TRUE(RebootSystem(record));
    EXPECT_EQ(ran, QStringList({QStringLiteral("systemctl poweroff"), QStringLiteral("systemctl reboot")}));
    // A runner that cannot start the command is reported as a failure, with its reason.
    QString reason;
    EXPECT_FALSE(PowerOffSystem([](const QString&, const QStringList&) { return false; }, &reason));
    EXPECT_EQ(reason, QStringLiteral("systemctl poweroff could not be started"));
    EXPECT_TRUE(RebootSystem(record, &reason));
    EXPECT_TRUE(reason.isEmpty());
}

TEST(SystemClock, AnInvalidTimeIsRefused)
{
    QString reason;
    EXPECT_FALSE(SetSystemClock(QDateTime(), &reason));
    EXPECT_FALSE(reason.isEmpty());
}

// Tests run as root: a clock notice worked on by a test terminal once moved the machine's
// clock years back. Only the program itself allows the change; a test asking for the very
// time it is (harmless if it went through) is refused.
TEST(SystemClock, ATestProcessNeverSetsTheMachinesClock)
{
    QString reason;
    EXPECT_FALSE(SetSystemClock(QDateTime::currentDateTime(), &reason));
    EXPECT_FALSE(reason.isEmpty());
}

TEST(Clock, PinnedClockStaysPutUntilMovedOrReleased)
{
    const QDateTime at(QDate(2026, 12, 12), QTime(23, 59, 30));
    {
        TPinnedClock pinned(at);
        EXPECT_EQ(TClock::Now(), at);
        TClock::Advance(45'000);
        EXPECT_EQ(TClock::Now(), at.addSecs(45));
        EXPECT_EQ(TClock::Today(), QDate(2026, 12, 13));   // crossing midnight moves the date
    }
    EXPECT_FALSE(TClock::Pinned());
    EXPECT_LE(qAbs(TClock::Now().msecsTo(QDateTime::currentDateTime())), 5000);
}

namespace {
void WriteClockFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}
}

// The whole program under test: the clock follows the file the test rewrites, runs on with
// real time in between, ignores a half-written file, yields to a pinned clock, and goes back
// to the system clock when the file is let go.
TEST(Clock, FollowsTheClockFileAndRunsOnFromIt)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("clock"));
    const QDateTime evening(QDate(2026, 8, 5), QTime(19, 0));
    WriteClockFile(path, "2026-08-05T19:00:00\n");
    FollowClockFile(path);
    const QDateTime first = TClock::Now();
    EXPECT_GE(first, evening);
    EXPECT_LT(first, evening.addSecs(60));
    EXPECT_TRUE(WaitUntil([&] { return TClock::Now() > first; }));   // runs on with real time

    WriteClockFile(path, "2026-08-05T21:30:00");
    const QDateTime later(QDate(2026, 8, 5), QTime(21, 30));
    EXPECT_TRUE(WaitUntil([&] { return TClock::Now() >= later; }));
    EXPECT_LT(TClock::Now(), later.addSecs(60));

    WriteClockFile(path, "2026-08-0");                                  // being written
    EXPECT_TRUE(WaitUntil([&] { return TClock::Now() > later.addMSecs(2 * ClockFileRecheck); }));
    EXPECT_LT(TClock::Now(), later.addSecs(60));

    {
        TPinnedClock pinned(evening);
        EXPECT_EQ(TClock::Now(), evening);
    }
    FollowClockFile(QString());
    EXPECT_LE(qAbs(TClock::Now().msecsTo(QDateTime::currentDateTime())), 5000);
}
