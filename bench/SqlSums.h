#pragma once
// The bare work a report benchmark compares with: the plainest fast way a reader would get the
// report's figures, one statement per figure group, every statement of a run in one read-only
// transaction over the same database. A group is either summed by the engine (sums and counts
// grouped as the report shows them: by cast, by business day, by class; joins rather than a
// subquery per row) or, where the report reads its rows once and works the figures out in
// memory, read as plain rows and added up here in a map by its key columns: an engine's sort of
// every row by a computed day is slower than the report it would bound. Their numeric columns
// are added up so that nothing is optimised away.
// A statement binds its period as :S/:E, its dates as :F/:T and its change time as :SH (which
// BusinessDay() uses), each where the statement names it.
//
//     TSqlSums sums(db);
//     sums.Add(month, sql);                  // the engine's sums
//     sums.AddByKey(month, sql, 2);          // plain rows, summed by their first two columns
//     bare += sums.Total();

#include "platform/db/Database.h"
#include "model/ReportPeriod.h"

#include <QStringList>

#include <array>
#include <map>

// The business date of the moment column: its date once the change time is taken off.
inline QString BusinessDay(const QString& column)
{
    return QStringLiteral("CAST(DATEADD(MILLISECOND, :SH, %1) AS DATE)").arg(column);
}

class TSqlSums {
public:
    explicit TSqlSums(TDatabase& db) : Tr(db, TTxIsolation::ReadCommitted, false, true) {}

    // Runs the statement over the period now and calls row(q) for each of its rows.
    template <class TRow>
    void ForEachRow(const TReportPeriod& period, const QString& sql, TRow row)
    {
        TQuery q(Tr, sql);
        if (q.HasParam(QStringLiteral("S"))) period.Bind(q);
        if (q.HasParam(QStringLiteral("F"))) q.Param(QStringLiteral("F")).SetDate(period.StartDate);
        if (q.HasParam(QStringLiteral("T"))) q.Param(QStringLiteral("T")).SetDate(period.EndDate);
        if (q.HasParam(QStringLiteral("SH"))) q.Param(QStringLiteral("SH")).SetInteger(period.Shift());
        q.Open();
        while (q.Next()) row(q);
    }

    // Runs the statement over the period now and adds its figures to the total.
    void Add(const TReportPeriod& period, const QString& sql)
    {
        ForEachRow(period, sql, [this](const TQuery& q) {
            for (int i = 1; i < q.FieldCount(); ++i)
                if (!q.Field(i).IsNull()) Sum += q.Field(i).AsDouble();
        });
    }

    // Reads the statement's rows as they are and sums each of its other columns (up to four) in
    // a map by its first `keys` columns (up to three: integers or dates), as a reader's own
    // code would group them; the groups' sums are added to the total.
    void AddByKey(const TReportPeriod& period, const QString& sql, int keys)
    {
        std::map<std::array<qint64, 3>, std::array<double, 4>> groups;
        ForEachRow(period, sql, [&](const TQuery& q) {
            std::array<qint64, 3> key{};
            for (int i = 0; i < keys; ++i) key[i] = KeyOf(q.Field(i));
            std::array<double, 4>& figures = groups[key];
            for (int i = keys; i < q.FieldCount(); ++i)
                if (!q.Field(i).IsNull()) figures[i - keys] += q.Field(i).AsDouble();
        });
        for (const auto& [key, figures] : groups)
            for (double f : figures) Sum += f;
    }

    // Adds figures worked out in memory from rows read by ForEachRow.
    void AddFigure(double figure) { Sum += figure; }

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
    static qint64 KeyOf(const TField& f)
    {
        return f.AsVariant().typeId() == QMetaType::QDate ? f.AsDate().toJulianDay() : f.AsInteger();
    }

    TTransaction Tr;
    double Sum = 0;
};

// The most a report's figures, worked out in memory from its statements, may cost against the
// SQL sums of the same figures.
inline constexpr double ReportGoal = 1.5;
