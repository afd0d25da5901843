#pragma once
// A fresh per-user data folder ($XDG_DATA_HOME) for each test, and start-up services whose
// message boxes are answered by the test and recorded, with the UDP service and the server
// search on the loopback and on ports of their own: no packet leaves the machine, and a
// search that nobody answers gives up at once.

#include "startup/Startup.h"
#include "support/FreeUdpPort.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

class TStartupEnvironment : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Home.isValid());
        // The data folder and the single-instance lock (in the temporary folder) of this test
        // alone: tests of other
        // processes run at the same time.
        for (const char* name : {"XDG_DATA_HOME", "TMPDIR"}) {
            FOldEnvironment.emplace_back(name, qgetenv(name));
            qputenv(name, Home.path().toUtf8());
        }
    }
    void TearDown() override
    {
        for (const auto& [name, value] : FOldEnvironment) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

    QString DataFolder() const { return Home.path() + QStringLiteral("/Orvan4/"); }
    QString DefaultDatabase() const { return DataFolder() + QStringLiteral("Data/Orvan4.FDB"); }
    QString IniFile() const { return DataFolder() + QStringLiteral("Orvan4Local.ini"); }

    void WriteSetting(const QString& key, const QVariant& value)
    {
        QDir().mkpath(DataFolder());
        QSettings ini(IniFile(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("SYSTEM/") + key, value);
    }
    QVariant ReadSetting(const QString& key) const
    {
        QSettings ini(IniFile(), QSettings::IniFormat);
        return ini.value(QStringLiteral("SYSTEM/") + key);
    }
    // Puts a copy of the fully initialised test database where the module will look for it.
    void PlaceDatabase(const QString& templatePath)
    {
        ASSERT_FALSE(templatePath.isEmpty());
        ASSERT_TRUE(QDir().mkpath(DataFolder() + QStringLiteral("Data")));
        ASSERT_TRUE(QFile::copy(templatePath, DefaultDatabase()));
    }

    // The real services with the boxes, the Shift key, the network and the power control of
    // the test.
    TDataBaseModuleServices Services()
    {
        TServerSearchSettings search;
        search.BroadcastAddresses = {QStringLiteral("127.0.0.1")};
        search.RequestPort = FreeUdpPort();
        search.ListenPort = FreeUdpPort();
        search.RetryInterval = 20;
        TDataBaseModuleServices services = StandardDataBaseServices(search);
        services.Udp.BroadcastAddresses = {QStringLiteral("127.0.0.1")};
        services.Udp.SelfIPTarget = QHostAddress(QHostAddress::LocalHost);
        services.Udp.Port = FreeUdpPort();
        services.Udp.AnswerPort = FreeUdpPort();
        services.WarningMessage = [this](const QString& text, int) {
            Warnings << text;
            if (Answers.empty()) return 1;   // OK
            const int answer = Answers.front();
            Answers.pop_front();
            return answer;
        };
        services.ShowException = [this](const QString& text) { Errors << text; };
        services.ShiftPressed = [this] { return ShiftHeld; };
        services.PowerControl = [this](bool powerOff, QString& errorText) {
            PowerRequests << (powerOff ? QStringLiteral("poweroff") : QStringLiteral("reboot"));
            errorText = PowerRefusal;
            return PowerRefusal.isEmpty();
        };
        return services;
    }

    QTemporaryDir Home;
    std::deque<int> Answers;       // the buttons the warning boxes answer, in order
    bool ShiftHeld = false;
    QStringList Warnings;
    QStringList Errors;
    QStringList PowerRequests;
    QString PowerRefusal;          // the system's reason when it refuses to power off

private:
    std::vector<std::pair<const char*, QByteArray>> FOldEnvironment;
};
