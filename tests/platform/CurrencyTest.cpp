#include "platform/Currency.h"

#include <gtest/gtest.h>

TEST(Currency, SumsAreExactWhereDoublesDrift)
{
    // 0.1 added ten times is not 1.0 in binary floating point; money must be.
    Currency sum;
    for (int i = 0; i < 10; ++i) sum += Currency::FromScaled(1000);
    EXPECT_EQ(sum, Currency(1));
}

TEST(Currency, MulDivRoundsHalfAwayFromZero)
{
    EXPECT_EQ(Currency(12345).MulDiv(10, 100).Scaled(), 12345000);        // 1234.5 exactly
    EXPECT_EQ(Currency::FromScaled(1).MulDiv(1, 2).Scaled(), 1);           // 0.00005 -> 0.0001
    EXPECT_EQ(Currency::FromScaled(-1).MulDiv(1, 2).Scaled(), -1);
}

TEST(Currency, TextForms)
{
    EXPECT_EQ(Currency::FromScaled(12345000).ToString(), QStringLiteral("1234.5"));
    EXPECT_EQ(Currency::FromScaled(-5000).ToString(), QStringLiteral("-0.5"));
    EXPECT_EQ(Currency(1234567).ToYenString(), QStringLiteral("1,234,567"));
    bool ok = false;
    EXPECT_EQ(Currency::FromString(QStringLiteral("1,000.25"), &ok).Scaled(), 10002500);
    EXPECT_TRUE(ok);
    Currency::FromString(QStringLiteral("abc"), &ok);
    EXPECT_FALSE(ok);
}
