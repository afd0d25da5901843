/*
 * Reads the casts not marked deleted; the database overload runs the transaction overload inside a
 * read-only scope, so both use one query.
 */
#include "reports/ReportPeople.h"

#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

std::vector<TReportPerson> ActiveCasts(TTransaction& tr)
{
    TQuery q(tr, u"SELECT \"Code\", \"Name\" FROM \"Companion\" WHERE \"DeleteFlag\" = 0 ORDER BY \"Code\""_s);
    q.Open();
    std::vector<TReportPerson> casts;
    while (q.Next()) casts.push_back({int(q.Field(0).AsInteger()), q.Field(1).AsString()});
    return casts;
}

std::vector<TReportPerson> ActiveCasts(TDatabase& db)
{
    TTransactionScope scope(db, {.ReadOnly = true});
    std::vector<TReportPerson> casts = ActiveCasts(scope.Transaction());
    // The list is already filled, so nothing is read after this.
    scope.Commit();
    return casts;
}
