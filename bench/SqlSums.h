#pragma once
// The bare work a report benchmark compares with: the SQL a reader would write for the
// report's figures (sums and counts grouped as the report shows them: by cast, by business day,
// by class), over the same database, its rows fetched in one transaction and their numeric
// columns added up from the second on so that nothing is optimised away. A period binds as
// :S/:E, as the dates :F/:T, and its change time as :SH, which BusinessDay() uses.

#include "platform/db/Database.h"
#include "model/ReportPeriod.h"

// The business date of the moment column: its date once the change time is taken off.
inline QString BusinessDay(const QString& column)
{
    return QStringLiteral("CAST(DATEADD(MILLISECOND, :SH, %1) AS DATE)").arg(column);
}

inline double SqlSums(TDatabase& db, const TReportPeriod& period, const QString& sql)
{
    double sum = 0;
    TTransaction tr(db);
    {
        TQuery q(tr, sql);
        if (q.HasParam(QStringLiteral("S"))) period.Bind(q);
        if (q.HasParam(QStringLiteral("F"))) {
            q.Param(QStringLiteral("F")).SetDate(period.StartDate);
            q.Param(QStringLiteral("T")).SetDate(period.EndDate);
        }
        if (q.HasParam(QStringLiteral("SH"))) q.Param(QStringLiteral("SH")).SetInteger(period.Shift());
        q.Open();
        while (q.Next())
            for (int i = 1; i < q.FieldCount(); ++i)
                if (!q.Field(i).IsNull()) sum += q.Field(i).AsDouble();
    }
    tr.Commit();
    return sum;
}

// The most a report's figures, worked out in memory from its statements, may cost against the
// SQL sums of the same figures.
inline constexpr double ReportGoal = 1.5;
