#include "model/StampedInsert.h"

#include "model/UnitRefusal.h"
#include "platform/db/Database.h"

namespace {
constexpr int MaxTries = 1000;   // a second of milliseconds
}

QDateTime InsertStamped(TQuery& insert, const QString& stampParam, const QDateTime& stamp)
{
    QDateTime at = stamp;
    for (int attempt = 1;; ++attempt) {
        insert.Param(stampParam).SetDateTime(at);
        try {
            insert.Execute();
            return at;
        } catch (const EDatabaseError& e) {
            // A key another terminal has just written, committed or not, is taken.
            if (!IsConcurrencyConflict(e.ErrorCode()) || attempt == MaxTries)
                throw;
        }
        at = at.addMSecs(1);
    }
}
