#include "model/StampedInsert.h"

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
            if (e.ErrorCode() != FbCode::UniqueViolation || attempt == MaxTries)
                throw;
        }
        at = at.addMSecs(1);
    }
}
