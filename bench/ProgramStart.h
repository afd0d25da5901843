#pragma once
// The program from its database module to its floor shown, as it starts: the benchmarks that
// run the floor start it so.

#include "app/DataBaseModule.h"
#include "app/MainScreenServices.h"
#include "devices/DataModules.h"
#include "reports/ReportScreens.h"
#include "startup/AppMainForm.h"
#include "startup/Startup.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <functional>
#include <vector>

// The data folder of a stand-alone terminal under home, whose settings name databaseName; the
// program finds it through XDG_DATA_HOME.
inline void WriteTerminalSettings(const QString& home, const QString& databaseName)
{
    qputenv("XDG_DATA_HOME", home.toUtf8());
    const QString dataFolder = home + QStringLiteral("/Orvan4/");
    QDir().mkpath(dataFolder);
    QSettings ini(dataFolder + QStringLiteral("Orvan4Local.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("SYSTEM/DatabaseName"), databaseName);
    ini.setValue(QStringLiteral("SYSTEM/SystemType"), 0);
}

// On the database named in the data folder's settings; done: what runs on the floor before it
// is taken down.
inline void StartToFloor(const std::function<void(TDataModules&, TAppMainForm&)>& done)
{
    TDataBaseModuleServices services = StandardDataBaseServices();
    services.PowerControl = [](bool, QString&) { return true; };
    TDataBaseModule module(QStringList{QStringLiteral("TEST")}, services);
    TDataModules set(module.Database(), StandardModulesSettings(module));
    std::vector<TCreatedModule> modules;
    TAppMainForm* form = nullptr;
    for (const TCreationStep& step : StandardCreationSteps(set)) {
        modules.push_back(step.Create());
        if (!form) form = qobject_cast<TAppMainForm*>(modules.back().Form);
    }
    // The subsystems' screens, registered before the floor shows as the program does: the
    // floor's commands are enabled by them.
    TReportScreens reports;
    RegisterStandardScreens(MainScreenServices(), reports, set);
    form->show();
    QApplication::processEvents();
    done(set, *form);
    form->CloseQuietly();
    MainScreenServices() = {};
    while (!modules.empty()) modules.pop_back();
}
