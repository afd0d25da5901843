#pragma once
// The floor of TFloorFixture set for the open bill: charge mode 1 every day, and the shared
// settings that the bill reads neutral: no service charge, no cash discount, tax 10 % rounded
// down to the yen.

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"
#include "model/ChargePresetDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/TaxDataModule.h"
#include "model/UriageDataModule.h"
#include "FloorFixture.h"

class TBillFixture : public TFloorFixture {
protected:
    void AfterModules() override
    {
        TFloorFixture::AfterModules();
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
        TRoomChargeContext context = Charges().CalcContext();
        context.ChargeMode = [](const QDateTime&) { return 1; };
        Charges().SetCalcContext(context);
        Tax().TaxPreset = {10, fuOneYen, foRoundDown};
    }

    // After the masters changed: the caches read them again (the tax keeps the test's rate).
    void ReloadMasters()
    {
        Charges().LoadPreset();
        Menu().LoadMenuPreset();
        const TTaxPreset preset = Tax().TaxPreset;
        Tax().LoadTaxPreset();
        Tax().TaxPreset = preset;
    }

    // A table's class lines as "code:quantity:price" in code order.
    QStringList Lines(int rptr)
    {
        QStringList lines;
        for (const auto& [code, line] : Uriage().LoadBill(rptr).Charges)
            lines << QStringLiteral("%1:%2:%3").arg(code).arg(line.Quantity).arg(line.Price.ToString());
        return lines;
    }

    TChargePresetDataModule& Charges() { return Modules().Charges(); }
    TMenuItemDataModule& Menu() { return Modules().Menu(); }
    TTaxDataModule& Tax() { return Modules().Tax(); }
    TUriageDataModule& Uriage() { return Modules().Uriage(); }
};
