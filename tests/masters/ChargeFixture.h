#pragma once
// Fixture of the charge screens' tests: the master screens' fixture with the charge presets
// and the shared settings on the test's database, and the hands that read them back.

#include "app/SystemPresetDataModule.h"
#include "masters/MasterScreenFixture.h"
#include "model/ChargePresetDataModule.h"

class TChargeFixture : public TMasterScreenTest {
protected:
    void SetUp() override
    {
        TMasterScreenTest::SetUp();
        SystemPreset.UpdateTime = QTime(6, 0);
        Settings = std::make_unique<TSystemPresetDataModule>(Db(), TempFolder() + QStringLiteral("/Orvan4Local.ini"));
        Charges = std::make_unique<TChargePresetDataModule>(Db());
    }
    void TearDown() override
    {
        Charges.reset();
        Settings.reset();
        TMasterScreenTest::TearDown();
    }
    // What a new terminal reads of mode.
    TChargePreset StoredMode(int mode)
    {
        TChargePresetDataModule fresh(Db());
        return fresh.GetModePreset(mode);
    }
    // Another terminal's unit holding a row of table where the condition holds, so that a
    // write of it fails.
    std::unique_ptr<TTransaction> HoldRow(const QString& table, const QString& condition)
    {
        auto tr = std::make_unique<TTransaction>(Db());
        tr->ExecuteImmediate(QStringLiteral("UPDATE \"") + table + QStringLiteral("\" SET \"Code\" = \"Code\" WHERE ") + condition);
        return tr;
    }
    std::unique_ptr<TTransaction> HoldModeRow()
    {
        auto tr = std::make_unique<TTransaction>(Db());
        tr->ExecuteImmediate(QStringLiteral("UPDATE \"ChargeMode\" SET \"ModeName\" = \"ModeName\" WHERE \"ModeNo\" = 1"));
        return tr;
    }

    std::unique_ptr<TSystemPresetDataModule> Settings;
    std::unique_ptr<TChargePresetDataModule> Charges;
};
