#pragma once
// The cast pay of a date range, read in one unit of work and computed in memory, with no form
// and nothing written: model A day by day for one cast (CalcCastSalary: hours inside the salary
// window, backs per tallied item, sundry deductions, co-serving receipts) and model C for one
// cast or every cast (CalcCastSalariesC: gross, income tax, advances, deductions, net), and the
// period's pay of every cast (CalcTotalSalary). Each list holds the totals record at index 0 and
// one record per date of the range after it; a range ending before it starts has the totals
// record alone. Each source is read in one statement for every cast at once.
//
//     const TCastSalaryA tally = CalcCastSalary(db, cast, from, to, omitDaily);
//     const Currency net = CalcTotalSalary(db, from, to, true, omitDaily);

#include "payroll/SalaryDataA.h"
#include "payroll/SalaryDataC.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

class TDatabase;

// A column of the model A tally: a tallied menu item (BackAdjustItem: "バック調整") or a sundry
// kind.
struct TSalaryColumn {
    int Code = 0;
    QString Name;
    bool operator==(const TSalaryColumn&) const = default;
};

struct TCastSalaryA {
    std::vector<TSalaryColumn> Items;      // items with a back value by code, then "バック調整"
    std::vector<TSalaryColumn> Sundries;   // sundry kinds by code
    SalaryA::TSalaryDataList Days;         // empty for a cast not in the register
    int WorkDays = 0;                      // attendance rows with a clock-in or a clock-out
};

// One cast's model A tally from from to to; fractionOmitDaily shows the paid time as the
// working time.
TCastSalaryA CalcCastSalary(TDatabase& db, int cast, const QDate& from, const QDate& to, bool fractionOmitDaily);

// One cast's model A days within the tally of every cast.
struct TCastDaysA {
    int Code = 0;
    QString Name;
    Currency PaymentPerHour;
    SalaryA::TSalaryDataList Days;
    int WorkDays = 0;   // attendance rows with a clock-in or a clock-out
};
struct TCastSalariesA {
    std::vector<TSalaryColumn> Items;
    std::vector<TSalaryColumn> Sundries;
    std::vector<TCastDaysA> Casts;   // the cast asked for, or every cast in the register, by code
};
// The model A tally of one cast (whether she left or not) or of every cast in the register.
TCastSalariesA CalcCastSalariesA(TDatabase& db, std::optional<int> cast, const QDate& from, const QDate& to,
                                 bool fractionOmitDaily);

// The model C tally in full, or the provisional one of the salary ratio: each order line counts
// once whatever its quantity, and neither back adjustments nor time adjustments are read.
enum TSalaryTallyC { tcFull, tcProvisional };

// Model C tallies of the cast or of every cast in the register, by code.
std::map<int, SalaryC::TSalaryDataList> CalcCastSalariesC(TDatabase& db, std::optional<int> cast, const QDate& from,
                                                         const QDate& to, bool fractionOmitDaily,
                                                         TSalaryTallyC kind = tcFull);

// The sum over every cast of the period's net pay (withDeduction) or gross pay, model C.
Currency CalcTotalSalary(TDatabase& db, const QDate& from, const QDate& to, bool withDeduction, bool fractionOmitDaily);

// Stores the manual amounts of a cast's day (the addition "***" and the deduction "その他"),
// replacing the day's earlier ones, in a unit of its own.
void StoreSalaryAdjust(TDatabase& db, int cast, const QDate& day, const Currency& adjust1, const Currency& adjust2);
