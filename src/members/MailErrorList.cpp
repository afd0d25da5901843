/*
 * Sorts received mails into failed deliveries and mails to read, and keeps both in the database.
 * HandleReceivedMail has a mail classified, then either records the member it failed for in
 * "MailError" or stores it in "ReceiveMail"; the other methods count, clear, delete, or switch off
 * mailing for the members concerned. Each database method opens its own TTransactionScope on FDb
 * and commits at its end, also when one calls another, so an exception on the way skips the
 * commit.
 */
#include "members/MailErrorList.h"

#include "members/ReceivedMailKind.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"
#include "platform/mail/MailDecoding.h"
#include "platform/mail/MimeMessage.h"

#include <QStringList>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Put before a text part to set it off from what stands above it.
const QString Rule = u"======================"_s;

// A part's bytes as text: UTF-8 when its type says so, otherwise through the JIS escapes.
QString PartText(const TMimePart& part, const QByteArray& bytes)
{
    if (part.Header("Content-Type").toUpper().contains("UTF-8")) return QString::fromUtf8(bytes);
    return FromShiftJis(JisToShiftJis(bytes));
}

// Latin-1 maps each byte to one character, so nothing is lost and the raw header can be turned
// back into bytes and decoded when it is shown.
QString HeaderText(const QByteArray& value) { return QString::fromLatin1(value); }

struct TAddressee {
    qint64 StoreNo = 0, MemberNo = 0;
    QString Name;
};

// The member a mail address belongs to: the first by store and number when several share it.
std::optional<TAddressee> FindAddressee(TTransaction& tx, const QString& address)
{
    // If store 1 number 20 and store 2 number 5 share the address, store 1 number 20 is taken. The
    // fixed order gives the same member each time.
    TQuery q(tx, u"SELECT FIRST 1 \"StoreNo\", \"MemberNo\", \"Name\" FROM \"Member\" "
                 "WHERE \"MailAddress\" = :Address ORDER BY \"StoreNo\", \"MemberNo\""_s);
    q.Param(u"Address"_s).SetString(address);
    if (!q.OpenFirst()) return std::nullopt;
    return TAddressee{q.Field(0).AsInteger(), q.Field(1).AsInteger(), q.Field(2).IsNull() ? QString() : q.Field(2).AsString()};
}

} // namespace

// Matching on store and member number keeps one row per member: a second failure updates the name
// and adds no row.
void TMailErrorList::AddMailError(qint64 storeNo, qint64 memberNo, const QString& name)
{
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), u"UPDATE OR INSERT INTO \"MailError\" (\"StoreNo\", \"MemberNo\", \"Name\") "
                                  "VALUES (:StoreNo, :MemberNo, :Name) MATCHING (\"StoreNo\", \"MemberNo\")"_s);
    q.Param(u"StoreNo"_s).SetInteger(storeNo);
    q.Param(u"MemberNo"_s).SetInteger(memberNo);
    q.Param(u"Name"_s).SetString(name);
    q.Execute();
    scope.Commit();
}

// Returns false and records nothing when no member has the address, which tells HandleReceivedMail
// to keep the mail itself.
bool TMailErrorList::AddMailErrorByAddress(const QString& address)
{
    TTransactionScope scope(FDb);
    const std::optional<TAddressee> member = FindAddressee(scope.Transaction(), address);
    if (member) AddMailError(member->StoreNo, member->MemberNo, member->Name);
    scope.Commit();
    return member.has_value();
}

int TMailErrorList::CountMailErrors() const
{
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), u"SELECT COUNT(*) FROM \"MailError\""_s);
    const int count = q.OpenFirst() ? int(q.Field(0).AsInteger()) : 0;
    q.Close();
    scope.Commit();
    return count;
}

void TMailErrorList::ClearMailErrors()
{
    TTransactionScope scope(FDb);
    TQuery(scope.Transaction(), u"DELETE FROM \"MailError\""_s).Execute();
    scope.Commit();
}

// Returns true when the mail was newly stored for reading, false when it became an error row or
// was already there. The form uses this to announce normal mail.
bool TMailErrorList::HandleReceivedMail(const QByteArray& raw, const QDateTime& receivedAt)
{
    const TMimeMessage mail = TMimeMessage::Parse(raw);
    const TReceivedMailKind kind = ClassifyReceivedMail(mail);
    TTransactionScope scope(FDb);
    // Evaluated left to right, so the address is looked up only for a notice that names one. A
    // notice for a known member gives false and is not stored; one for an unknown address gives
    // true and is stored like other mail.
    bool kept = !kind.Notice || kind.FailedAddress.isEmpty() || !AddMailErrorByAddress(kind.FailedAddress);
    if (kept) kept = StoreReceivedMail(mail, receivedAt);
    scope.Commit();
    return kept;
}

bool TMailErrorList::StoreReceivedMail(const TMimeMessage& mail, const QDateTime& receivedAt)
{
    const QDateTime sent = QDateTime::fromString(HeaderText(mail.Header("Date")).trimmed(), Qt::RFC2822Date);
    // Header and body are compared below with the stored texts, so a change in how they are built
    // makes a mail stored earlier look new when it comes again.
    const QString parts = MailPartsText(mail);
    const QString header = HeaderText(mail.RawHeader);
    // The line break is added only when there are parts, so a mail without them ends with its main
    // body.
    const QString body = PartText(mail, mail.MainBody) + (parts.isEmpty() ? QString() : u"\n"_s + parts);
    TTransactionScope scope(FDb);
    // A mail whose deletion on the server was lost with the connection comes again at the next
    // check: the same header lines and body are the same mail, kept once.
    TQuery kept(scope.Transaction(), u"SELECT COUNT(*) FROM \"ReceiveMail\" WHERE \"Header\" = :Header AND \"Body\" = :Body"_s);
    kept.Param(u"Header"_s).SetString(header);
    kept.Param(u"Body"_s).SetString(body);
    const bool again = kept.OpenFirst() && kept.Field(0).AsInteger() > 0;
    kept.Close();
    if (!again) {
        TQuery q(scope.Transaction(), u"INSERT INTO \"ReceiveMail\" (\"ReceiveTime\", \"Header\", \"Subject\", \"FromAddress\", \"Body\") "
                                      "VALUES (:ReceiveTime, :Header, :Subject, :FromAddress, :Body)"_s);
        // Uses the sender's date in local time: 00:30 +0000 becomes 09:30 on a PC set to Japan
        // time. A missing or unreadable date gives way to the time of receipt.
        q.Param(u"ReceiveTime"_s).SetDateTime(sent.isValid() ? sent.toLocalTime() : receivedAt);
        q.Param(u"Header"_s).SetString(header);
        q.Param(u"Subject"_s).SetString(HeaderText(mail.Header("Subject")));
        q.Param(u"FromAddress"_s).SetString(HeaderText(mail.Header("From")));
        q.Param(u"Body"_s).SetString(body);
        q.Execute();
    }
    scope.Commit();
    return !again;
}

void TMailErrorList::MarkAllNotMailable()
{
    TTransactionScope scope(FDb);
    // In SQL a NULL joined to a text stays NULL, so an empty memo is replaced by the line, while a
    // memo "A" becomes "A", a line break and the line.
    TQuery q(scope.Transaction(),
             u"UPDATE \"Member\" m SET m.\"SendMail\" = 0, m.\"Memo\" = IIF(m.\"Memo\" IS NULL OR m.\"Memo\" = '', "
             ":Line, m.\"Memo\" || ASCII_CHAR(13) || ASCII_CHAR(10) || :Line) "
             "WHERE EXISTS (SELECT 1 FROM \"MailError\" e WHERE e.\"StoreNo\" = m.\"StoreNo\" AND e.\"MemberNo\" = m.\"MemberNo\")"_s);
    q.Param(u"Line"_s).SetString(u"eMail送信失敗"_s);
    q.Execute();
    scope.Commit();
}

// Switches off the one member FindAddressee picks and, unlike MarkAllNotMailable, writes nothing
// into the memo. False means no member has the address.
bool TMailErrorList::MarkNotMailable(const QString& address)
{
    TTransactionScope scope(FDb);
    const std::optional<TAddressee> member = FindAddressee(scope.Transaction(), address);
    if (member) {
        TQuery q(scope.Transaction(),
                 u"UPDATE \"Member\" SET \"SendMail\" = 0 WHERE \"StoreNo\" = :StoreNo AND \"MemberNo\" = :MemberNo"_s);
        q.Param(u"StoreNo"_s).SetInteger(member->StoreNo);
        q.Param(u"MemberNo"_s).SetInteger(member->MemberNo);
        q.Execute();
    }
    scope.Commit();
    return member.has_value();
}

void TMailErrorList::DeleteReceivedMails(const QList<qint64>& serials)
{
    TTransactionScope scope(FDb);
    // One statement is run again with each number, and the single commit comes after the last; an
    // empty list deletes nothing.
    TQuery q(scope.Transaction(), u"DELETE FROM \"ReceiveMail\" WHERE \"SerialNo\" = :SerialNo"_s);
    for (const qint64 serial : serials) {
        q.Param(u"SerialNo"_s).SetInteger(serial);
        q.Execute();
    }
    scope.Commit();
}

// Builds the text that follows the main body: text parts in full under a rule, other named parts
// as a line with their file name. Parts that fit no case leave no trace.
QString TMailErrorList::MailPartsText(const TMimeMessage& mail)
{
    QStringList lines;
    for (const TMimePart& part : mail.Parts) {
        // Upper case makes the comparisons below independent of how the sender wrote the type.
        const QByteArray type = part.ContentType().toUpper();
        if (part.IsText()) {
            // Split into single lines so that the loop at the end can drop the "\r" of each:
            // "a\r\nb" comes out as "a\nb".
            lines << Rule << PartText(part, part.Body).split(u'\n');
        } else if (type.contains("TEXT/PLAIN") || type.contains("MESSAGE")) {
            lines << Rule;
        } else if (!part.FileName().isEmpty()) {
            lines << u"=========== "_s + HeaderText(part.FileName()) + u" ==========="_s;
        }
    }
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    return lines.join(u'\n');
}
