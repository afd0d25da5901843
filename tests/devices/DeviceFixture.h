#pragma once
// A terminal's device host under test on the program's data modules (the settings store
// and the cash book's exchange log), with its devices file, the prompts recorded. Tests
// configure LocalPreset and the devices file, then CreateHost(); LocalPreset is restored
// afterwards.

#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "devices/DeviceHost.h"
#include "devices/SuitouDataModule.h"
#include "support/ModulesFixture.h"
#include "support/RecordedPrompts.h"
#include "support/TestPrinter.h"

#include <QCoreApplication>
#include <QSettings>
#include <memory>

class TDeviceFixture : public TModulesFixture {
protected:
    void SetUp() override
    {
        TModulesFixture::SetUp();
        LocalPreset = TLocalPreset{};
    }
    void TearDown() override
    {
        FHost.reset();
        LocalPreset = TLocalPreset{};
        SystemPreset = TSystemPreset{};
        TModulesFixture::TearDown();
    }

    QString DevicesFile() const { return TempFolder() + QStringLiteral("/Devices.ini"); }
    QString SpoolRoot() const { return TempFolder() + QStringLiteral("/Spool"); }
    // One entry of the devices file, e.g. SetDevice("PRINTER", "Port", printer.PortText()).
    void SetDevice(const QString& name, const QString& key, const QVariant& value)
    {
        QSettings ini(DevicesFile(), QSettings::IniFormat);
        ini.setValue(name + u'/' + key, value);
    }
    TDeviceHost& CreateHost(quint8 terminalMode = tmNormal)
    {
        FHost.reset();
        FHost = std::make_unique<TDeviceHost>(Modules().Settings(), Modules().Suitou(),
                                                     TDeviceHostSettings{terminalMode, DevicesFile(), SpoolRoot()});
        return *FHost;
    }
    TDeviceHost& Host() { return *FHost; }
    // The "ExchangeLog" statuses in key order.
    std::vector<int> ExchangeStatuses()
    {
        std::vector<int> statuses;
        TTransaction tr(Db());
        TQuery q(tr, QStringLiteral("SELECT \"Status\" FROM \"ExchangeLog\" ORDER BY \"ReceiptNo\""));
        q.Open();
        while (q.Next()) statuses.push_back(int(q.Field(0).AsInteger()));
        return statuses;
    }

    TPromptsInstalled Prompts;
    std::unique_ptr<TDeviceHost> FHost;
};
