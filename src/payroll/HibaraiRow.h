#pragma once
// One person's wage advances in a list of them: the cast's or staff member's code, name and
// the sum paid.

#include "platform/Currency.h"

#include <QString>

struct THibaraiRow {
    int Code = 0;
    QString Name;
    Currency Amount;
};
