#pragma once
// An amount written as text ("1234.5"), for the expected figures of a table; none when the
// text is no amount.

#include "platform/Currency.h"

#include <QString>
#include <optional>

inline std::optional<Currency> Yen(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }
