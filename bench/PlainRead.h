#pragma once
// The bare work a report benchmark compares with: plain SQL reading the same rows in one
// transaction and adding up their numeric columns from the second on, so that nothing is
// optimised away. A period binds as :S/:E, and as the dates :F/:T where the statement asks.

#include "platform/db/Database.h"
#include "model/ReportPeriod.h"

inline double PlainRead(TDatabase& db, const TReportPeriod& period, const QString& sql)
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
        q.Open();
        while (q.Next())
            for (int i = 1; i < q.FieldCount(); ++i)
                if (!q.Field(i).IsNull()) sum += q.Field(i).AsDouble();
    }
    tr.Commit();
    return sum;
}
