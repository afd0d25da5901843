/*
 * Reads and writes single rows of "MailLog", found by their exact "DateTime". The key Append
 * returns may be later than the moment passed in, so callers must keep it for Find, Overwrite,
 * MarkSent and Delete. The sent flag follows the texts: Overwrite clears it and MarkSent sets it.
 */
#include "members/MailLog.h"

#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

std::optional<TMailLogEntry> TMailLog::Find(const QDateTime& dateTime) const
{
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), u"SELECT \"TitleText\", \"BodyText\", \"SendFlag\" FROM \"MailLog\" WHERE \"DateTime\" = :DT"_s);
    q.Param(u"DT"_s).SetDateTime(dateTime);
    std::optional<TMailLogEntry> entry;
    // Without a row the entry stays empty; a NULL text reads as an empty string.
    if (q.OpenFirst())
        entry = TMailLogEntry{dateTime, q.Field(0).IsNull() ? QString() : q.Field(0).AsString(),
                              q.Field(1).IsNull() ? QString() : q.Field(1).AsString(), q.Field(2).AsInteger() != 0};
    q.Close();
    scope.Commit();
    return entry;
}

QDateTime TMailLog::Append(const QString& subject, const QString& body, bool sent, const QDateTime& now)
{
    TTransactionScope scope(FDb);
    TQuery taken(scope.Transaction(), u"SELECT COUNT(*) FROM \"MailLog\" WHERE \"DateTime\" = :DT"_s);
    QDateTime key = now;
    // Looks for the first free millisecond: with 10:00:00.000 and .001 taken, the row gets .002.
    // The query is closed on each turn before it runs again with the next key.
    for (;;) {
        taken.Param(u"DT"_s).SetDateTime(key);
        const bool used = taken.OpenFirst() && taken.Field(0).AsInteger() > 0;
        taken.Close();
        if (!used) break;
        key = key.addMSecs(1);
    }
    TQuery q(scope.Transaction(), u"INSERT INTO \"MailLog\" (\"DateTime\", \"TitleText\", \"BodyText\", \"SendFlag\") "
                                  "VALUES (:DT, :Title, :Body, :Sent)"_s);
    q.Param(u"DT"_s).SetDateTime(key);
    q.Param(u"Title"_s).SetString(subject);
    q.Param(u"Body"_s).SetString(body);
    q.Param(u"Sent"_s).SetInteger(sent ? 1 : 0);
    q.Execute();
    scope.Commit();
    return key;
}

bool TMailLog::Overwrite(const QDateTime& dateTime, const QString& subject, const QString& body)
{
    TTransactionScope scope(FDb);
    // The flag goes back to 0 because the new texts have not been sent, even if the old ones were.
    TQuery q(scope.Transaction(), u"UPDATE \"MailLog\" SET \"TitleText\" = :Title, \"BodyText\" = :Body, \"SendFlag\" = 0 "
                                  "WHERE \"DateTime\" = :DT"_s);
    q.Param(u"Title"_s).SetString(subject);
    q.Param(u"Body"_s).SetString(body);
    q.Param(u"DT"_s).SetDateTime(dateTime);
    q.Execute();
    // No row changed means that the key is no longer in the table.
    const bool found = q.RowsAffected() > 0;
    scope.Commit();
    return found;
}

bool TMailLog::MarkSent(const QDateTime& dateTime)
{
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), u"UPDATE \"MailLog\" SET \"SendFlag\" = 1 WHERE \"DateTime\" = :DT"_s);
    q.Param(u"DT"_s).SetDateTime(dateTime);
    q.Execute();
    const bool found = q.RowsAffected() > 0;
    scope.Commit();
    return found;
}

void TMailLog::Delete(const QDateTime& dateTime)
{
    TTransactionScope scope(FDb);
    // A key without a row deletes nothing and is not reported.
    TQuery q(scope.Transaction(), u"DELETE FROM \"MailLog\" WHERE \"DateTime\" = :DT"_s);
    q.Param(u"DT"_s).SetDateTime(dateTime);
    q.Execute();
    scope.Commit();
}
