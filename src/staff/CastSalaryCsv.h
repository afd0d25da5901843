#pragma once
// The CSV files of the cast pay screens, written from the tallies of CastSalary: the
// individual tally of model A ("個別キャスト給与集計(name).csv": a caption line, then one line per
// day) and the period report of model C ("個別給与期間集計(name).csv": the 26 captions, one line
// per day and the totals line). Times and durations are quoted texts, amounts plain numbers.
//
//     TCsvWriter csv;
//     WriteCastSalaryCsv(csv, tally);
//     csv.Save(folder + CastSalaryCsvName(castName));

#include "payroll/CastSalary.h"

#include <QString>
#include <QStringList>

class TCsvWriter;

// "h:nn" of a duration in minutes, hours beyond 24 kept ("248:00"); "-" before a negative one.
QString DurationText(int minutes);
// "hh:nn" of a clock time, "--:--" when there is none.
QString ClockText(const QTime& time);

QString CastSalaryCsvName(const QString& castName);
void WriteCastSalaryCsv(TCsvWriter& csv, const TCastSalaryA& tally);

// The 26 captions of the period report's day grid, its CSV and (without the count captions) its
// page; the count columns have empty captions.
QStringList PeriodSalaryCaptions();
QString PeriodSalaryCsvName(const QString& castName);
void WritePeriodSalaryCsv(TCsvWriter& csv, const SalaryC::TSalaryDataList& days);
