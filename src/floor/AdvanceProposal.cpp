/*
 * Works out the proposed advance from a base amount in one pass: discount or card fee, then
 * service charge, then tax on the taxable parts. Each part is rounded on its own before the sum.
 */
#include "floor/AdvanceProposal.h"

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"
#include "floor/CheckIn.h"
#include "model/TaxDataModule.h"

namespace {
constexpr int TableChargeClass = 0;      // "テーブル料"
constexpr int ServiceChargeClass = 52;   // "サービス料"
constexpr int CashDiscountClass = 200;   // "現金割引"
} // namespace

TAdvanceProposal ProposeAdvance(Currency base, int pattern, int seisanClass, const TTaxDataModule& tax)
{
    const TSystemPreset& s = SystemPreset;
    // Patterns count from 0 but their rates start at entry 1, so pattern 4 reads entry 5.
    const int slot = pattern + 1;
    const bool cash = seisanClass == AdvanceCashClass;
    const Currency discount =
        cash ? RoundByFraction(s.CashDiscountRate[slot], 100, s.ServiceChargeFractionUnit, s.ServiceChargeFractionOmit, base)
             : Currency();
    const Currency cardFee =
        cash ? Currency() : RoundByFraction(s.CardFeeRate, 100, s.CardFeeFractionUnit, s.CardFeeFractionOmit, base);
    const Currency service =
        SystemOption(spEnableTableChargeService)
            ? RoundByFraction(s.ServiceChargeRate[slot], 100, s.ServiceChargeFractionUnit, s.ServiceChargeFractionOmit, base)
            : Currency();
    Currency taxable;
    if (tax.GetTaxFlag(TableChargeClass) == 1) taxable += base;
    if (tax.GetTaxFlag(ServiceChargeClass) == 1) taxable += service;
    if (tax.GetTaxFlag(CashDiscountClass) == 1) taxable -= discount;
    const TTaxPreset& t = tax.TaxPreset;
    // The card fee is taxed whatever the class flags say. Base 10000 with 2000 service and 500
    // card fee, all taxable at 10%, gives 1250 tax and 13750 in total.
    const Currency taxAmount = RoundByFraction(t.Tax1Rate, 100, t.FractionUnit, t.FractionOmit, taxable + cardFee);
    return {base + service + cardFee - discount + taxAmount, cardFee};
}
