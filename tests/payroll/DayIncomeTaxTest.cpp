// The day's income tax of salary model C: 10.21 % above 5,000 yen, cut to whole yen exactly.

#include "payroll/DayIncomeTax.h"

#include <gtest/gtest.h>

namespace {

struct TTaxCase {
    const char* Name;
    Currency Total;
    Currency Tax;
};

const TTaxCase TaxCases[] = {
    {"BelowTheAllowance", Currency(4000), Currency(0)},
    {"AtTheAllowance", Currency(5000), Currency(0)},
    // 1 yen above: 0.1021 cut to 0.
    {"OneYenAbove", Currency(5001), Currency(0)},
    // 10,000 × 0.1021 is exactly 1,021: a binary product would give 1,020.99… and cut to 1,020.
    {"AnExactProductStaysWhole", Currency(15000), Currency(1021)},
    // 9,999 × 0.1021 = 1,020.8979.
    {"CutDown", Currency(14999), Currency(1020)},
    // The worked example of the day: 12,500 × 0.1021 = 1,276.25.
    {"TheWorkedExample", Currency(17500), Currency(1276)},
    // A total with a fraction of a yen: 10,000.5 × 0.1021 = 1,021.05105.
    {"AFractionalTotal", Currency::FromScaled(150005000), Currency(1021)},
    {"NoPay", Currency(0), Currency(0)},
};

class DayIncomeTaxTest : public ::testing::TestWithParam<TTaxCase> {};

TEST_P(DayIncomeTaxTest, TenPointTwoOnePercentAboveFiveThousand)
{
    EXPECT_EQ(DayIncomeTax(GetParam().Total), GetParam().Tax);
}

INSTANTIATE_TEST_SUITE_P(Cases, DayIncomeTaxTest, ::testing::ValuesIn(TaxCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
