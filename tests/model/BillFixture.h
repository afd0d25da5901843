#pragma once
// The floor of TFloorFixture with the modules of the open bill created on it: the charge
// presets (charge mode 1 every day), the menu cache, the tax and the bill module. The shared
// settings that the bill reads start neutral: no service charge, no cash discount, tax 10 %
// rounded down to the yen.

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"
#include "model/ChargePresetDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/TaxDataModule.h"
#include "model/UriageDataModule.h"
#include "FloorFixture.h"

class TBillFixture : public TFloorFixture {
protected:
    void SetUp() override
    {
        TFloorFixture::SetUp();
        for (int i = 1; i <= 5; ++i) {
            SystemPreset.ServiceChargeRate[i] = 0;
            SystemPreset.CashDiscountRate[i] = 0;
        }
        SystemPreset.ServiceChargeFractionUnit = fuOneYen;
        SystemPreset.ServiceChargeFractionOmit = foRoundDown;
        SystemPreset.OptionFlag = {};
        SystemPreset.IsTargetTatekaeService = false;
        SystemPreset.DefaultRemainTime = 30;
        SystemPreset.CardFeeRate = 0;
        SystemPreset.CardFeeFractionUnit = fuOneYen;
        SystemPreset.CardFeeFractionOmit = foRoundDown;
        FCharges = std::make_unique<TChargePresetDataModule>(Db());
        TRoomChargeContext context = StandardRoomChargeContext();
        context.ChargeMode = [](const QDateTime&) { return 1; };
        FCharges->SetCalcContext(context);
        FMenu = std::make_unique<TMenuItemDataModule>(Db());
        FTax = std::make_unique<TTaxDataModule>(Db(), Settings(), *FMenu);
        FTax->TaxPreset = {10, fuOneYen, foRoundDown};
        FUriage = std::make_unique<TUriageDataModule>(Db(), *FMenu, *FTax, Rooms(), Presets(), *FCharges);
    }

    void TearDown() override
    {
        FUriage.reset();
        FTax.reset();
        FMenu.reset();
        FCharges.reset();
        TFloorFixture::TearDown();
    }

    // After the masters changed: the caches read them again (the tax keeps the test's rate).
    void ReloadMasters()
    {
        FCharges->LoadPreset();
        FMenu->LoadMenuPreset();
        const TTaxPreset preset = FTax->TaxPreset;
        FTax->LoadTaxPreset();
        FTax->TaxPreset = preset;
    }

    // A table's class lines as "code:quantity:price" in code order.
    QStringList Lines(int rptr)
    {
        QStringList lines;
        for (const auto& [code, line] : FUriage->LoadBill(rptr).Charges)
            lines << QStringLiteral("%1:%2:%3").arg(code).arg(line.Quantity).arg(line.Price.ToString());
        return lines;
    }

    TChargePresetDataModule& Charges() { return *FCharges; }
    TMenuItemDataModule& Menu() { return *FMenu; }
    TTaxDataModule& Tax() { return *FTax; }
    TUriageDataModule& Uriage() { return *FUriage; }

private:
    std::unique_ptr<TChargePresetDataModule> FCharges;
    std::unique_ptr<TMenuItemDataModule> FMenu;
    std::unique_ptr<TTaxDataModule> FTax;
    std::unique_ptr<TUriageDataModule> FUriage;
};
