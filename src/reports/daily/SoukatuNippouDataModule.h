#pragma once
// The figures of the summary sales report of one business day (売上総括日報, new layout), in
// memory: sales and payments with their month-to-date totals and averages per business day,
// the breakdown by sales class, cash out and in with the carry-overs, cards and vouchers
// (sections 1 to 6), then the exceptional operations, deleted slips, productivity, members,
// discounts, the day's cash items, the staff's working hours, guests by hour, charge sets, the
// cast share of sales with the cast pay, collected receivables and the credit total (7 to 19).
// The cast pay is the payroll's period pay of every cast (CalcTotalSalary), net or gross as the
// mail settings say.
// Every statement binds the half-open business-day window (the day, or the month from its
// first business day up to the end of the day) and reads one set; all of them run in one
// read-only snapshot, so every figure sees the same sales. Nothing is written: two terminals
// running the report at once each get their own rows.
//
//     TSoukatuNippouDataModule report(db, omitDaily);
//     const TSoukatuNippou2 rows = report.MakeNewReport(day);

#include "reports/daily/SoukatuNippou2.h"

class TDatabase;

// The departments a summary covers (TBumon): the floor tables (buRoom, table pointers below
// 128), the front (buFront, up to 128) and the lounge (buLounge, above 128).
struct TBumonSet {
    bool Room = true, Front = false, Lounge = false;
    bool Empty() const { return !Room && !Front && !Lounge; }
    // The set of a terminal: none on a front-sale terminal, else the floor tables.
    static TBumonSet ForTerminal(bool frontSaleTerminal) { return frontSaleTerminal ? TBumonSet{false, false, false} : TBumonSet{}; }
};

class TSoukatuNippouDataModule {
public:
    // castPayOmitDaily: the cast pay counts the paid time as the working time (the shared
    // setting spWorkTimeFractionOmitDaily).
    TSoukatuNippouDataModule(TDatabase& db, bool castPayOmitDaily, TBumonSet bumon = {});

    // The rows of the business day, in print order; none for an empty department set.
    // Reads the shared settings of SystemPreset (day change, seat base, staff shift).
    TSoukatuNippou2 MakeNewReport(const QDate& day);

private:
    TDatabase& FDb;
    bool FCastPayOmitDaily;
    TBumonSet FBumon;
};

// A quotient held with four decimals, halves to even; 0 when the divisor is 0.
Currency Quotient(const Currency& dividend, const Currency& divisor);
