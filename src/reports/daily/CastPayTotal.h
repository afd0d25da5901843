#pragma once
// The cast pay of a period, as the summary reports take it: the sum of every cast's pay from
// the first to the last business date, with or without the deductions. The pay service
// registers it once at start-up (CastPayTotal() = ...); the reports read it at each run and
// count no pay while nothing is registered.

#include "platform/Currency.h"

#include <QDate>
#include <functional>

class TDatabase;

using TCastPayTotal = std::function<Currency(TDatabase& db, const QDate& from, const QDate& to, bool withDeduction)>;

// The registered service (empty until one is registered).
TCastPayTotal& CastPayTotal();
