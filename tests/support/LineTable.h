#pragma once
// The one-column "Line" table of the connection tests: its count read and a row written, each
// as a unit of work of its own.

#include "platform/db/TransactionScope.h"

inline int CountLines(TDatabase& db)
{
    TTransactionScope scope(db, {.ReadOnly = true});
    TQuery q(scope.Transaction(), QStringLiteral(R"(SELECT COUNT(*) FROM "Line")"));
    q.Execute();
    const int count = int(q.Field(0).AsInteger());
    scope.Commit();
    return count;
}

inline void InsertLine(TDatabase& db, int key)
{
    TTransactionScope scope(db);
    TQuery q(scope.Transaction(), QStringLiteral(R"(INSERT INTO "Line" ("KeyNo") VALUES (:Key))"));
    q.Param(QStringLiteral("Key")).SetInteger(key);
    q.Execute();
    scope.Commit();
}
