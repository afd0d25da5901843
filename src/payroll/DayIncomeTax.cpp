#include "payroll/DayIncomeTax.h"

Currency DayIncomeTax(Currency totalAmount)
{
    constexpr int64_t Allowance = 5000 * Currency::Scale;
    const int64_t above = totalAmount.Scaled() - Allowance;
    if (above <= 0) return Currency(0);
    // above × 1021 ÷ 10000 in scaled yen, then whole yen; 128 bits keep the product exact.
    const __int128 tax = __int128(above) * 1021 / (__int128(10000) * Currency::Scale);
    return Currency(int64_t(tax));
}
