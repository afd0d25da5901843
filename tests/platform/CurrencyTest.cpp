/*
 * Checks that money is kept as a 64-bit count of ten-thousandths of a yen, so that decimal sums
 * come out exact. The cases build amounts from yen, scaled counts, doubles or text, put them
 * through arithmetic, and compare the outcome as a scaled count, whole yen or text. Results
 * outside the range throw ECurrencyRange, while text that cannot be read is reported through the
 * flag passed to FromString.
 */
#include "platform/Currency.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Currency, SumsAreExactWhereDoublesDrift)
{
    // 0.1 added ten times is not 1.0 in binary floating point; money must be.
    Currency sum;
    // 1000 scaled units are 0.1 yen, so ten of them add up to 10000, which is exactly one yen.
    for (int i = 0; i < 10; ++i) sum += Currency::FromScaled(1000);
    EXPECT_EQ(sum, Currency(1));
}

TEST(Currency, MulDivRoundsHalfAwayFromZero)
{
    EXPECT_EQ(Currency(12345).MulDiv(10, 100).Scaled(), 12345000);        // 1234.5 exactly
    EXPECT_EQ(Currency::FromScaled(1).MulDiv(1, 2).Scaled(), 1);           // 0.00005 -> 0.0001
    // Rounding goes by magnitude: minus half a unit becomes -1, not 0.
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

TEST(Currency, OutOfRangeIsRefusedNotWrapped)
{
    // 2^63 / 10^4 yen is the largest whole amount; beyond it the scaled value would wrap negative.
    EXPECT_EQ(Currency(Currency::MaxYen).Trunc(), Currency::MaxYen);
    EXPECT_THROW(Currency(Currency::MaxYen + 1), ECurrencyRange);
    EXPECT_THROW(Currency(INT64_MIN), ECurrencyRange);
    EXPECT_THROW(Currency::FromDouble(double(INT64_MAX)), ECurrencyRange);
    EXPECT_THROW(Currency::FromDouble(-1e19), ECurrencyRange);
    // NaN compares false with every bound, so a plain too-large-or-too-small test would let it
    // through.
    EXPECT_THROW(Currency::FromDouble(std::nan("")), ECurrencyRange);
    EXPECT_EQ(Currency::FromDouble(-1e14).Trunc(), -100000000000000);   // large but inside

    const Currency largest = Currency::FromScaled(INT64_MAX);
    EXPECT_THROW(largest + Currency::FromScaled(1), ECurrencyRange);
    EXPECT_THROW(-largest - Currency(2), ECurrencyRange);
    EXPECT_THROW(largest * 2, ECurrencyRange);
    // INT64_MIN has no positive counterpart in 64 bits, so negating it must throw.
    EXPECT_THROW(-Currency::FromScaled(INT64_MIN), ECurrencyRange);
    EXPECT_THROW(largest.MulDiv(3, 2), ECurrencyRange);
    EXPECT_EQ(largest.MulDiv(2, 2), largest);   // the intermediate product may exceed 64 bits
}

TEST(Currency, TextIsReadExactlyAndRefusedBeyondTheRange)
{
    bool ok = false;
    // A double holds only ~16 digits: 922337203685477.5807 would come back altered.
    EXPECT_EQ(Currency::FromString(QStringLiteral("922337203685477.5807"), &ok).Scaled(), INT64_MAX);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Currency::FromString(QStringLiteral("-0.00005"), &ok).Scaled(), -1);   // half away from zero
    EXPECT_TRUE(ok);
    EXPECT_EQ(Currency::FromString(QStringLiteral("12."), &ok), Currency(12));
    EXPECT_TRUE(ok);
    // The first text is one scaled unit above INT64_MAX, the nearest value that must be refused.
    for (const char* bad : {"922337203685477.5808", "99999999999999999999", "", "-", ".", "1.2.3", "1e3"}) {
        Currency::FromString(QString::fromLatin1(bad), &ok);
        EXPECT_FALSE(ok) << bad;
    }
}
