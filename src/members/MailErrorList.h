#pragma once
// The members whose mail came back ("MailError") and the mails received besides ("ReceiveMail"):
// each received mail is handled in one unit of work committed before the caller deletes it on
// the server, so a failure later in a check loses no mail. A notice puts its member on the
// list once; a notice naming nobody known, and any other mail, is kept as a received mail with
// its body read into text, once: the same mail read again (its deletion lost with a connection)
// is not kept twice.
//
//     TMailErrorList errors(db);
//     for (each message) { errors.HandleReceivedMail(bytes, TClock::Now()); pop.Delete(i); }

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class TDatabase;
struct TMimeMessage;

class TMailErrorList {
public:
    explicit TMailErrorList(TDatabase& db) : FDb(db) {}

    // The member on the list, once however often it is added.
    void AddMailError(qint64 storeNo, qint64 memberNo, const QString& name);
    // The first member with that address on the list; false when no member has it.
    bool AddMailErrorByAddress(const QString& address);
    int CountMailErrors() const;
    void ClearMailErrors();

    // One received mail; true when it was newly kept as a received mail (not a notice of a
    // member, not the same mail kept at an earlier check).
    bool HandleReceivedMail(const QByteArray& raw, const QDateTime& receivedAt);
    // "全送信不可": every listed member may no longer be mailed, with "eMail送信失敗" on the memo.
    void MarkAllNotMailable();
    // "送信不可": the first member with that address may no longer be mailed (no memo line);
    // false when no member has it.
    bool MarkNotMailable(const QString& address);
    // The received mails of those serial numbers deleted, in one unit of work.
    void DeleteReceivedMails(const QList<qint64>& serials);

    // The body's text and a line per part: the text parts' lines, a rule for attached texts, the
    // file names of other attachments.
    static QString MailPartsText(const TMimeMessage& mail);

private:
    // False when the same mail is kept already.
    bool StoreReceivedMail(const TMimeMessage& mail, const QDateTime& receivedAt);

    TDatabase& FDb;
};
