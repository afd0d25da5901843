#pragma once
// The consumption tax of one bill, as computed for it and as recorded with its sale.

#include "platform/Currency.h"

struct TTaxAmount {
    Currency Tax1Exclude;      // tax added on top of the exclusive amounts
    Currency Tax1Include;      // tax contained in the inclusive amounts
    Currency Tax1Object;       // taxable amount without tax
    Currency Tax1ObjectInc;    // inclusive amounts less the tax they contain
    Currency Tax1ObjectExc;    // the exclusive base
    int Tax1Rate = 0;          // percent the amounts were computed at (kept with the sale)
    friend bool operator==(const TTaxAmount&, const TTaxAmount&) = default;
};
