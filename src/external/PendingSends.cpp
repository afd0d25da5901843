/*
 * Keeps undelivered posts and mails as database rows, so that they survive the end of the program.
 * A caller adds a row before sending, holds on to the returned key, and removes the row by that
 * key after delivery; at a start the reading methods return what is left. Each method works in a
 * transaction of its own and commits before it returns. Values without content are stored as NULL
 * and turned back when read.
 */
#include "external/PendingSends.h"

#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {

// Both tables share this delete. A table name cannot be a parameter, so it is joined into the
// statement and must come from a literal in this code. The key alone selects the row, not the
// terminal; a key that no longer exists deletes nothing.
void Remove(TDatabase& db, const QString& table, qint64 key)
{
    TTransactionScope scope(db);
    TQuery q(scope.Transaction(), u"DELETE FROM \""_s + table + u"\" WHERE \"KeyNo\" = :KEY_NO"_s);
    q.Param(u"KEY_NO"_s).SetInteger(key);
    q.Execute();
    scope.Commit();
}

} // namespace

// Holds the database by reference, so it must outlive this object.
TPendingSends::TPendingSends(TDatabase& db, QString terminal) : FDb(db), FTerminal(std::move(terminal)) {}

// Ignores post.Key: the row goes in with 0, and the key that counts is the one RETURNING reports.
// It is handed out only after the commit, so a caller that has a key also has a stored row.
qint64 TPendingSends::AddPost(const TPendingPost& post)
{
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), u"INSERT INTO \"PendingPost\" (\"KeyNo\", \"Terminal\", \"CreateTime\", \"Command\", "
                                  "\"JobKey\", \"Body\", \"SuccessText\", \"FailureText\") VALUES (0, :TERMINAL, :CREATE_TIME, "
                                  ":COMMAND, :JOB_KEY, :BODY, :SUCCESS_TEXT, :FAILURE_TEXT) RETURNING \"KeyNo\""_s);
    q.Param(u"TERMINAL"_s).SetString(FTerminal);
    q.Param(u"CREATE_TIME"_s).SetDateTime(TClock::Now());
    q.Param(u"COMMAND"_s).SetString(post.Command);
    // 0 means the post is its own job and is stored as NULL; Posts turns NULL back into 0.
    if (post.JobKey) q.Param(u"JOB_KEY"_s).SetInteger(post.JobKey);
    else q.Param(u"JOB_KEY"_s).SetNull();
    q.Param(u"BODY"_s).SetBlob(post.Body);
    q.Param(u"SUCCESS_TEXT"_s).SetString(post.SuccessText);
    q.Param(u"FAILURE_TEXT"_s).SetString(post.FailureText);
    q.Execute();
    const qint64 key = q.Field(0).AsInteger();
    scope.Commit();
    return key;
}

// Sorted by key, so that posts can be sent again in the order they were added.
std::vector<TPendingPost> TPendingSends::Posts()
{
    std::vector<TPendingPost> posts;
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT \"KeyNo\", \"Command\", \"JobKey\", \"Body\", \"SuccessText\", \"FailureText\" "
                                  "FROM \"PendingPost\" WHERE \"Terminal\" = :TERMINAL ORDER BY \"KeyNo\""_s);
    q.Param(u"TERMINAL"_s).SetString(FTerminal);
    q.Open();
    while (q.Next())
        posts.push_back({q.Field(0).AsInteger(), q.Field(1).AsString(), q.Field(2).IsNull() ? 0 : q.Field(2).AsInteger(),
                         q.Field(3).IsNull() ? QByteArray() : q.Field(3).AsBlob(), q.Field(4).AsString(), q.Field(5).AsString()});
    q.Close();
    scope.Commit();
    return posts;
}

void TPendingSends::RemovePost(qint64 key) { Remove(FDb, u"PendingPost"_s, key); }

qint64 TPendingSends::AddMail(const TPendingMail& mail)
{
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), u"INSERT INTO \"PendingMail\" (\"KeyNo\", \"Terminal\", \"CreateTime\", \"Kind\", \"LogPrefix\", "
                                  "\"RecipientText\", \"Recipients\", \"Message\", \"DataDate\") VALUES (0, :TERMINAL, "
                                  ":CREATE_TIME, :KIND, :LOG_PREFIX, :RECIPIENT_TEXT, :RECIPIENTS, :MESSAGE, :DATA_DATE) "
                                  "RETURNING \"KeyNo\""_s);
    q.Param(u"TERMINAL"_s).SetString(FTerminal);
    q.Param(u"CREATE_TIME"_s).SetDateTime(TClock::Now());
    q.Param(u"KIND"_s).SetInteger(mail.Kind);
    q.Param(u"LOG_PREFIX"_s).SetString(mail.LogPrefix);
    q.Param(u"RECIPIENT_TEXT"_s).SetString(mail.RecipientText);
    // Stored as one text with a line break between addresses, which ReadMails splits again; an
    // address must therefore not contain one.
    q.Param(u"RECIPIENTS"_s).SetString(mail.To.join(u'\n'));
    // Tests for null, not for empty: an empty but non-null message is stored as an empty blob.
    if (mail.Message.isNull()) q.Param(u"MESSAGE"_s).SetNull();
    else q.Param(u"MESSAGE"_s).SetBlob(mail.Message);
    if (mail.DataDate.isValid()) q.Param(u"DATA_DATE"_s).SetDate(mail.DataDate);
    else q.Param(u"DATA_DATE"_s).SetNull();
    q.Execute();
    const qint64 key = q.Field(0).AsInteger();
    scope.Commit();
    return key;
}

std::vector<TPendingMail> TPendingSends::Mails(TPendingMailKind kind) { return ReadMails(kind); }

// -1 lies outside the kinds 0 and 1, so it can stand for all of them.
std::vector<TPendingMail> TPendingSends::Mails() { return ReadMails(-1); }

std::vector<TPendingMail> TPendingSends::ReadMails(int kind)
{
    // One statement for one kind or all of them: prepared once, and the start reads both kinds
    // in one round trip.
    std::vector<TPendingMail> mails;
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT \"KeyNo\", \"Kind\", \"LogPrefix\", \"RecipientText\", \"Recipients\", \"Message\", "
                                  "\"DataDate\" FROM \"PendingMail\" WHERE \"Terminal\" = :TERMINAL AND (\"Kind\" = :KIND OR :KIND = -1) "
                                  "ORDER BY \"Kind\", \"KeyNo\""_s);
    q.Param(u"TERMINAL"_s).SetString(FTerminal);
    // Set once by name for both places in the statement. With 1 only rows of kind 1 match; with -1
    // the second condition holds for every row of this terminal.
    q.Param(u"KIND"_s).SetInteger(kind);
    q.Open();
    while (q.Next()) {
        // The values follow the order of TPendingMail's members, so a new member there has to be
        // matched here. Message and DataDate start out null and stay so for NULL columns. Skipping
        // empty parts turns an empty recipient text into an empty list, not into one blank
        // address.
        TPendingMail mail{q.Field(0).AsInteger(), TPendingMailKind(q.Field(1).AsInteger()), q.Field(2).AsString(),
                          q.Field(3).AsString(), q.Field(4).AsString().split(u'\n', Qt::SkipEmptyParts), {}, {}};
        if (!q.Field(5).IsNull()) mail.Message = q.Field(5).AsBlob();
        if (!q.Field(6).IsNull()) mail.DataDate = q.Field(6).AsDate();
        mails.push_back(std::move(mail));
    }
    q.Close();
    scope.Commit();
    return mails;
}

void TPendingSends::RemoveMail(qint64 key) { Remove(FDb, u"PendingMail"_s, key); }
