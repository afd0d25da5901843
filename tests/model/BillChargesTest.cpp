// Service charge, card fee and consumption tax of an open bill, each as a table of named
// cases, with the figures worked out beside each case.
#include "BillFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// ---------------------------------------------------------------- service charge

struct TServiceCase {
    const char* Name;
    int Rate;                   // percent of the table's pattern (0)
    int FractionUnit;
    int FractionOmit;
    bool TableChargeService;    // spEnableTableChargeService
    bool Tatekae;               // IsTargetTatekaeService
    Currency Expected;          // the class-52 line, 0 = none
};

class ServiceChargeTest : public TBillFixture, public ::testing::WithParamInterface<TServiceCase> {};

// The bill of every case: a drink of 10000 bearing service, a drink of 5000 whose price
// includes service, an adjustment of 2000 (class 2, never in the base), a seat charge of
// 10000 of which 4000 come from a rank without service, and an advance of 1500.
TEST_P(ServiceChargeTest, Line)
{
    const TServiceCase& c = GetParam();
    SystemPreset.ServiceChargeRate[1] = c.Rate;
    SystemPreset.ServiceChargeFractionUnit = c.FractionUnit;
    SystemPreset.ServiceChargeFractionOmit = c.FractionOmit;
    SystemPreset.OptionFlag[size_t(spEnableTableChargeService - spDoubleReceipt)] = c.TableChargeService;
    SystemPreset.IsTargetTatekaeService = c.Tatekae;
    Data()
        .MenuItem({.Code = 1, .Name = u"ドリンク"_s, .Price = 10000, .UriageCode = 10})
        .MenuItem({.Code = 2, .Name = u"サ込ドリンク"_s, .Price = 5000, .UriageCode = 10})
        .MenuTerms(2, {.ServiceInclude = 1})
        .MenuItem({.Code = 3, .Name = u"調整"_s, .Price = 2000, .UriageCode = 2})
        .TatekaeKind(1, u"タクシー"_s)
        .Tatekae(0, 1, 1500)
        .Charge(0, 0, 1, 10000);
    Menu().LoadMenuPreset();
    for (int code : {1, 2, 3})
        Uriage().AddMeisaiOrder(0, code, 1, 0, {});
    Uriage().CalcServiceCharge(0, false, 4000);
    EXPECT_EQ(Uriage().LoadBill(0).Price(ucServiceCharge), c.Expected);
    EXPECT_EQ(Uriage().LoadBill(0).Line(ucServiceCharge).Quantity, c.Expected == Currency() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ServiceChargeTest, ::testing::Values(
    // Base 10000 (the service-included drink and the adjustment stay out): 10 % = 1000.
    TServiceCase{"OrdersOnly", 10, fuOneYen, foRoundDown, false, false, 1000},
    // Rate 0: no line even with a base.
    TServiceCase{"RateZeroWritesNoLine", 0, fuOneYen, foRoundDown, false, false, 0},
    // Seat charge 10000 − 4000 without service = 6000 more: 16000 × 10 % = 1600.
    TServiceCase{"SeatChargeBearsServiceLessRanksWithout", 10, fuOneYen, foRoundDown, true, false, 1600},
    // The advance too: 17500 × 10 % = 1750.
    TServiceCase{"AdvancesBearService", 10, fuOneYen, foRoundDown, true, true, 1750},
    // 17500 × 15 % = 2625, up to the hundred: 2700; half to the hundred: 2600.
    TServiceCase{"RoundUpToHundreds", 15, fuHundredYen, foRoundUp, true, true, 2700},
    TServiceCase{"RoundHalfToHundreds", 15, fuHundredYen, foRoundHalf, true, true, 2600}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------- card fee

class CardFeeTest : public TBillFixture {};

TEST_F(CardFeeTest, RecalculatingAgainAndAgainKeepsTheCardLine)
{
    // Fee 5 %, the fee class taxed on top at 10 %; the company charges a fee.
    SystemPreset.CardFeeRate = 5;
    Data()
        .UriageClass(ucCardFee, u"Ｃ手数料"_s, tfExclusive)
        .Execute(u"UPDATE OR INSERT INTO \"CreditCardFee\" (\"Code\", \"CardFee\") VALUES (101, 1) MATCHING (\"Code\")"_s)
        .Seisan(0, 101, 1, 10000);
    Tax().LoadTaxPreset();
    Tax().TaxPreset = {10, fuOneYen, foRoundDown};
    // Amount 10000 − 2000 handed to the fee apart = 8000 × 5 % = 400; its tax 40;
    // the card line 10000 + 400 + 40.
    for (int run = 0; run < 3; ++run) {
        Uriage().ReCalcCardFee(0, 2000, false);
        const TOpenBill bill = Uriage().LoadBill(0);
        EXPECT_EQ(bill.Price(ucCardFee), Currency(400)) << run;
        EXPECT_EQ(bill.Seisan.at(101).Price, Currency(10440)) << run;
    }
    // The fee switched off: the card line returns to the bare amount.
    Uriage().ReCalcCardFee(0, 2000, true);
    const TOpenBill off = Uriage().LoadBill(0);
    EXPECT_EQ(off.Line(ucCardFee).Quantity, 0);
    EXPECT_EQ(off.Seisan.at(101).Price, Currency(10000));
}

// ---------------------------------------------------------------- consumption tax

struct TTaxCase {
    const char* Name;
    int ItemFlag;               // "Tax1Flag" of the ordered drink (class 10)
    int ClassFlag;              // "Tax1Flag" of class 10
    Currency WithService;
    int FractionUnit;
    int FractionOmit;
    TTaxAmount Expected;        // Exclude, Include, Object, ObjectInc, ObjectExc
};

class TaxTest : public TBillFixture, public ::testing::WithParamInterface<TTaxCase> {};
class SetMenuTaxTest : public TBillFixture {};

// The bill of every case: a drink ordered for 10000 (class 10, line 10 written by the order
// step) and an inclusive seat charge of 11000 (class 0, flag 2).
TEST_P(TaxTest, Amounts)
{
    const TTaxCase& c = GetParam();
    Data()
        .UriageClass(10, u"ドリンク料"_s, c.ClassFlag)
        .MenuItem({.Code = 1, .Name = u"ドリンク"_s, .Price = 10000, .UriageCode = 10})
        .MenuTerms(1, {.Tax1Flag = c.ItemFlag});
    ReloadMasters();
    Tax().TaxPreset = {10, c.FractionUnit, c.FractionOmit};
    TOpenBill bill;
    bill.Orders.push_back({.MenuCode = 1, .Quantity = 1, .Price = 10000});
    bill.SetLine(10, 1, 10000);
    bill.SetLine(ucRoomCharge, 1, 11000);
    EXPECT_EQ(Tax().CalcTax(bill, c.WithService), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TaxTest, ::testing::Values(
    // Exclusive 10000 → 1000 on top; inclusive 11000 holds 1000; objects 10000 + 10000.
    TTaxCase{"ExclusiveAndInclusive", 3, 1, 0, fuOneYen, foRoundDown, {1000, 1000, 20000, 10000, 10000}},
    // A drink of an inclusive class marked exclusive is taxed on top all the same.
    TTaxCase{"ItemFlagBeatsClassFlag", 1, 2, 0, fuOneYen, foRoundDown, {1000, 1000, 20000, 10000, 10000}},
    // Non-taxable drink: only the seat charge's contained tax.
    TTaxCase{"NonTaxableItem", 0, 1, 0, fuOneYen, foRoundDown, {0, 1000, 10000, 10000, 0}},
    // 3000 of seat charge taxed as inclusive: exclusive 7000 → 700; inclusive 14000 × 10/110
    // = 1272.7 → 1272 down.
    TTaxCase{"WithServiceMovesToInclusive", 3, 1, 3000, fuOneYen, foRoundDown, {700, 1272, 19728, 12728, 7000}},
    // More than the exclusive base: all 10000 move; inclusive 21000 → 1909.09 → 1909.
    TTaxCase{"WithServiceAboveTheBase", 3, 1, 12000, fuOneYen, foRoundDown, {0, 1909, 19091, 19091, 0}},
    // Same bill rounded up to ten yen: 1272.7 → 1280 and exclusive 700 stays.
    TTaxCase{"RoundUpToTens", 3, 1, 3000, fuTenYen, foRoundUp, {700, 1280, 19720, 12720, 7000}},
    // A class flagged "follow the parent" has no parent: treated as non-taxable, never
    // outside the three amounts.
    TTaxCase{"ClassFollowingParentCountsAsNonTaxable", 3, 3, 0, fuOneYen, foRoundDown, {0, 1000, 10000, 10000, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });


TEST_F(SetMenuTaxTest, ComponentsFollowTheParentThenItsClass)
{
    // Parent set (class 30, inclusive) marked "follow"; a component of class 10 (exclusive)
    // marked "follow" takes the parent's class flag: its 2000 move from exclusive to
    // inclusive. A cancelled pair of drinks moves nothing.
    Data()
        .UriageClass(10, u"ドリンク料"_s, tfExclusive)
        .UriageClass(30, u"商品代"_s, tfInclusive)
        .MenuItem({.Code = 50, .Name = u"セット"_s, .Price = 2000, .UriageCode = 30})
        .MenuTerms(50, {.Tax1Flag = tfFollowParent, .IncludePattern = ipSetMenu})
        .SetMenuPart(50, u"セットドリンク"_s, 10, 2000, tfFollowParent)
        .MenuItem({.Code = 1, .Name = u"ドリンク"_s, .Price = 1000, .UriageCode = 10})
        .MenuTerms(1, {.Tax1Flag = tfInclusive});
    ReloadMasters();
    TOpenBill bill;
    bill.Orders.push_back({.MenuCode = 50, .Quantity = 1, .Price = 2000});
    bill.Orders.push_back({.MenuCode = 1, .Quantity = 1, .Price = 1000});
    bill.Orders.push_back({.MenuCode = 1, .Quantity = -1, .Price = 1000});
    bill.SetLine(10, 1, 2000);    // the order step writes the component under its class
    const TTaxAmount tax = Tax().CalcTax(bill, 0);
    EXPECT_EQ(tax.Tax1Exclude, Currency());
    EXPECT_EQ(tax.Tax1ObjectExc, Currency());
    EXPECT_EQ(tax.Tax1Include, Currency(181));      // 2000 × 10 / 110 = 181.8, down
}

} // namespace
