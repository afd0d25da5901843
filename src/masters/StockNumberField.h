#pragma once
// The number field of the stock screens, sized to its digits.

#include "app/controls/EditNumX.h"

inline TEditNumX* StockNumberField(const char* name, int digits, QWidget* parent)
{
    auto* e = new TEditNumX(parent);
    e->setObjectName(QLatin1String(name));
    e->SetFig(digits);
    e->setFixedWidth(24 + 14 * digits);
    return e;
}
