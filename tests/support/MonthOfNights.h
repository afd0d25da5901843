#pragma once
// A month of nights for report tests and benchmarks: casts and staff with their attendance
// (breaks, plus and minus adjustments), sundry items and wage advances, and every night's
// settled visits with orders, nominations, order backs, co-serving casts and payments of every
// kind (cash, card, receivable, voucher, advance), the bill lines (the set as table charge, the
// rest as drinks), each visit's table states (staying, after the bill, cleaning, vacant: see
// MonthVisitStart), the back-point master (items 2, 4, 5 at rank 0; items 1 and 2 charge the
// table when chosen), an order-back and a sales correction of cast 1 every seventh night, and
// the cash book's rows. The same size
// gives the same rows: every figure follows from the night, the person and the visit number.
//
//     const TMonthOfNights month = BuildMonthOfNights(Db(), {.Casts = 3, .Days = 7});
//     ... month.Sales, month.KintaiRows ...
//
// The business day changes at 06:00; night d is the business date FirstDay + d.

#include "platform/Currency.h"

#include <QDateTime>

class TDatabase;

struct TMonthOfNightsSize {
    QDate FirstDay{2026, 3, 1};
    int Days = 30;
    int Casts = 4;           // 100 for the benchmarks
    int Staff = 2;
    int VisitsPerNight = 3;
};

// What was written, for the tests' expectations.
struct TMonthOfNights {
    int KintaiRows = 0, StaffKintaiRows = 0, Receipts = 0, OrderLines = 0, SuitouRows = 0;
    Currency Sales;          // every payment line of the receipts
    Currency CashSales;      // the cash payments (code 0)
    Currency Hibarai;        // the casts' wage advances
};

// Writes the menu items 1 to 5 and the casts and staff from code 1 through TTestDataBuilder,
// then the month in one unit of work.
TMonthOfNights BuildMonthOfNights(TDatabase& db, const TMonthOfNightsSize& size = {});

// Visit v (0, 1, 2 …) of night day sits at table pointer v % 10 from this moment for 90
// minutes: staying for 80, after the bill for the last 10, then cleaning for 10.
inline QDateTime MonthVisitStart(const QDate& day, int v) { return QDateTime(day, QTime(20, 0)).addSecs(40 * 60 * v); }

// The cast of code c works night d (one night off a week each, on different nights).
inline bool CastWorks(int c, int d) { return (c + d) % 7 != 0; }
