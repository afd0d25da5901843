#pragma once
// The casts' pay per business date as the provisional profit and loss adds it up: one model A
// tally of every cast in the register over the range, and one per cast who has left since but
// worked in it, so that no worked day's pay is missing.
//
//     TZanteiSonnekiForm form(db, [](TDatabase& db, const QDate& f, const QDate& t) {
//         return CastDayPays(db, f, t, omitDaily);
//     }, owner);

#include "reports/monthly/ZanteiSonneki.h"

std::vector<TCastDayPay> CastDayPays(TDatabase& db, const QDate& from, const QDate& to, bool omitDaily);
