#pragma once
// The income tax withheld from one day's cast pay (salary model C): 10.21 % of the day's total
// above the 5,000-yen allowance, cut down to whole yen, worked out in exact decimal arithmetic
// (15,000 yen gives exactly 1,021, never 1,020); nothing at or below the allowance. A period's
// tax is the sum of its day taxes, never the tax of the period's total.

#include "platform/Currency.h"

Currency DayIncomeTax(Currency totalAmount);
