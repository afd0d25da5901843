#pragma once
// The bare work a report benchmark compares with: the plainest fast SQL a reader would write for
// the report's figures, one statement per figure group (sums and counts grouped as the report
// shows them: by cast, by business day, by class; joins rather than a subquery per row), every
// statement of a run in one read-only transaction over the same database, their rows fetched
// and their numeric columns added up from the second on so that nothing is optimised away.
// A statement binds its period as :S/:E, its dates as :F/:T and its change time as :SH (which
// BusinessDay() uses), each where the statement names it.
//
//     TSqlSums sums(db);
//     sums.Add(month, sql);
//     bare += sums.Total();

#include "platform/db/Database.h"
#include "model/ReportPeriod.h"

#include <QStringList>

// The business date of the moment column: its date once the change time is taken off.
inline QString BusinessDay(const QString& column)
{
    return QStringLiteral("CAST(DATEADD(MILLISECOND, :SH, %1) AS DATE)").arg(column);
}

class TSqlSums {
public:
    explicit TSqlSums(TDatabase& db) : Tr(db, TTxIsolation::ReadCommitted, false, true) {}

    // Runs the statement over the period now and adds its figures to the total.
    void Add(const TReportPeriod& period, const QString& sql)
    {
        TQuery q(Tr, sql);
        if (q.HasParam(QStringLiteral("S"))) period.Bind(q);
        if (q.HasParam(QStringLiteral("F"))) q.Param(QStringLiteral("F")).SetDate(period.StartDate);
        if (q.HasParam(QStringLiteral("T"))) q.Param(QStringLiteral("T")).SetDate(period.EndDate);
        if (q.HasParam(QStringLiteral("SH"))) q.Param(QStringLiteral("SH")).SetInteger(period.Shift());
        q.Open();
        while (q.Next())
            for (int i = 1; i < q.FieldCount(); ++i)
                if (!q.Field(i).IsNull()) Sum += q.Field(i).AsDouble();
    }

    void Add(const TReportPeriod& period, const QStringList& statements)
    {
        for (const QString& sql : statements) Add(period, sql);
    }

    // Ends the run's transaction; the figures' total.
    double Total()
    {
        Tr.Commit();
        return Sum;
    }

private:
    TTransaction Tr;
    double Sum = 0;
};

// The most a report's figures, worked out in memory from its statements, may cost against the
// SQL sums of the same figures.
inline constexpr double ReportGoal = 1.5;
