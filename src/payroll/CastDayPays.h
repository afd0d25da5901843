#pragma once
// The casts' pay per business date as the provisional profit and loss adds it up: one model A
// tally of every cast in the register over the range, and one per cast who has left since but
// worked in it, so that no worked day's pay is missing.
//
//     ShowReport(ZanteiSonnekiReport(db, [](TDatabase& db, const QDate& f, const QDate& t) {
//         return CastDayPays(db, f, t, omitDaily);
//     }), modules, owner);

#include "platform/Currency.h"

#include <QDate>
#include <vector>

class TDatabase;

// One cast's pay on one business date: working minutes, hourly pay and back pay.
struct TCastDayPay {
    QDate DataDate;
    qint64 WorkTime = 0;
    Currency BaseSalary, BackCharge;
};

std::vector<TCastDayPay> CastDayPays(TDatabase& db, const QDate& from, const QDate& to, bool omitDaily);
