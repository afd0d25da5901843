#pragma once
// The side records of a settlement (visits, points, rank changes): a statement that fails is
// told to the user after Failure, and the unit of work around it goes on without its row.

#include "app/PromptService.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

template <class TWrite>
void WriteAside(TDatabase& Db, const QString& Failure, TWrite Write)
{
    TTransactionScope scope(Db);
    try {
        Write(scope);
    } catch (const EDatabaseError& e) {
        Prompt().Error(Failure + e.Message());
    }
    scope.Commit();
}
