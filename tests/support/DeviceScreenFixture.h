#pragma once
// A screen test's modules with their devices (the receipt printer spools to the test's
// folder) and the screen pinned to the design size.
//
//     class SimulationTest : public TDeviceScreenFixture { void BeforeModules() override { … } };

#include "support/ModulesFixture.h"
#include "support/ScreenFixture.h"

class TDeviceScreenFixture : public TModulesFixture {
protected:
    TScreenGuard FScreen;

    TDataModulesSettings ModulesSettings() const override
    {
        TDataModulesSettings settings = TModulesFixture::ModulesSettings();
        settings.Devices = true;
        return settings;
    }
};
