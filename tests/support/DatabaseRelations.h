#pragma once
// Reports compute in memory: running one must leave the database's relations (tables and views,
// with their formats, which every ALTER raises) as they were. ExpectRelationsKept runs the
// report and compares before and after.
//
//     ExpectRelationsKept(Db(), [&] { calculator.Days(period); });

#include "platform/db/Database.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

// "NAME:format" of every relation that is not the engine's own, by name.
inline QStringList RelationFormats(TDatabase& db)
{
    QStringList relations;
    TTransaction tr(db);
    TQuery q(tr, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), COALESCE(RDB$FORMAT, 0) FROM RDB$RELATIONS "
                                "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
    q.Open();
    while (q.Next()) relations << q.Field(0).AsString() + QLatin1Char(':') + QString::number(q.Field(1).AsInteger());
    q.Close();
    tr.Commit();
    return relations;
}

inline void ExpectRelationsKept(TDatabase& db, const std::function<void()>& report)
{
    const QStringList before = RelationFormats(db);
    report();
    EXPECT_EQ(RelationFormats(db), before) << "a report changed the database's relations";
}
