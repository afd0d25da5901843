#pragma once
// The texts of the cast pay screens and their CSV files: times and durations (quoted texts in
// the files), the file names, the amount columns the tallies of model A share, and the 26
// captions of the period report of model C. Each screen's table writes its file:
//
//     TCsvWriter csv;
//     WriteCsv(csv, CompanionSalaryTableC(days));
//     csv.Save(folder + PeriodSalaryCsvName(castName));

#include "payroll/CastSalary.h"
#include "reports/ReportTable.h"

#include <QString>
#include <QStringList>


// "h:nn" of a duration in minutes, hours beyond 24 kept ("248:00"); "-" before a negative one.
QString DurationText(int minutes);
// "hh:nn" of a clock time, "--:--" when there is none.
QString ClockText(const QTime& time);

QString CastSalaryCsvName(const QString& castName);

// A line of a model A tally: a day or a cast, or the total or the average beneath it (over
// Count: the working days, or the casts listed).
struct TTallyLine {
    enum TKind { Line, Total, Average };
    const SalaryA::TSalaryData& Data;
    TKind Kind = Line;
    int Count = 0;
    const TCastDaysA* Cast = nullptr;   // the cast of a line of the period's tally

    // An amount; the average's is 0 without a working day or a cast.
    QVariant Money(const Currency& amount) const;
    // The points as shown, "%.2n" ("1.00"); the average's "0" without a working day or a cast.
    QVariant Points(const Currency& points) const;
    // The co-serving receipts as shown, "%d"; the average "%.2n", "0.00" without a working day
    // or a cast.
    QVariant Receipts(int receipts) const;
};

// The columns a model A tally ends with: the basic pay, one per sundry kind, one per item, the
// points, the back amount, the co-serving receipts and the pay (light green). The file writes
// the points and the receipts exactly.
// The screens keep the day totals (the last TallyTotalsColumns, from the points to the pay) in
// view at the right while the sundries and the items scroll.
constexpr int TallyTotalsColumns = 4;
TReportColumns<TTallyLine> TallyAmountColumns(const std::vector<TSalaryColumn>& sundries,
                                              const std::vector<TSalaryColumn>& items);

// The 26 captions of the period report's day grid, its CSV and (without the count captions) its
// page; the count columns have empty captions.
QStringList PeriodSalaryCaptions();
QString PeriodSalaryCsvName(const QString& castName);
