#pragma once
// The program's data modules on the test's own database, built by the one composition root
// (startup/DataModuleSteps.h) in the start-up's order, the forms checking the operator with its
// authority module as in the program. The devices and the messaging are left out unless a fixture
// asks for them in ModulesSettings(). Rows the modules read when they are created (tables,
// presets) go in through BeforeModules(), what a fixture sets on the new modules (presets in
// memory, signals watched) through AfterModules(); RecreateModules() starts the terminal
// afresh and runs AfterModules() again. At the end the modules go in reverse order and the
// settings records go back to their defaults.
//
//     class CheckInFormTest : public TModulesFixture { … };
//     TCheckInForm form(Modules().Rooms(), Modules().Uriage());

#include "app/MainScreenServices.h"
#include "startup/DataModuleSteps.h"
#include "support/SchemaFixture.h"

#include <memory>

class TModulesFixture : public TSchemaFixture {
protected:
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        if (HasFatalFailure()) return;
        BeforeModules();
        if (!HasFatalFailure()) CreateModules();
    }
    void TearDown() override
    {
        // The screens a test registered hold its modules: they go first.
        MainScreenServices() = {};
        FModules.reset();
        TSchemaFixture::TearDown();
    }

    // Writes what the modules read when they are created.
    virtual void BeforeModules() {}
    // Sets what the fixture needs on modules just created.
    virtual void AfterModules() {}
    // What the set is told of this terminal: the local settings file and the data folder in
    // the test's folder; no devices and no messaging.
    virtual TDataModulesSettings ModulesSettings() const
    {
        TDataModulesSettings settings;
        settings.LocalSettingsFileName = LocalSettingsFile();
        settings.DataFolder = TempFolder() + QStringLiteral("/");
        settings.Devices = false;
        settings.Messaging = false;
        return settings;
    }
    // The terminal starts afresh: its modules go and come again, reading the database anew.
    void RecreateModules()
    {
        FModules.reset();
        CreateModules();
    }

    TDataModules& Modules() const { return *FModules; }
    QString LocalSettingsFile() const { return TempFolder() + QStringLiteral("/Orvan4Local.ini"); }

private:
    void CreateModules()
    {
        FModules = std::make_unique<TDataModules>(Db(), ModulesSettings());
        CreateAllModules(*FModules);
        AfterModules();
    }

    std::unique_ptr<TDataModules> FModules;
};
