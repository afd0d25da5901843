#pragma once
// The texts of member mailings kept for reuse ("MailLog"): one row per run or per text saved
// when the composer closes, keyed by the moment it was first kept, flagged sent (a message of
// it was taken by the server) or only saved.
// Each call is one unit of work.
//
//     TMailLog log(db);
//     const QDateTime kept = log.Append(subject, body, true, TClock::Now());

#include <QDateTime>
#include <QString>
#include <optional>

class TDatabase;

struct TMailLogEntry {
    QDateTime DateTime;
    QString TitleText, BodyText;
    bool Sent = false;
};

class TMailLog {
public:
    explicit TMailLog(TDatabase& db) : FDb(db) {}

    std::optional<TMailLogEntry> Find(const QDateTime& dateTime) const;
    // A new row at now (a moment already taken moves on by a millisecond); its key.
    QDateTime Append(const QString& subject, const QString& body, bool sent, const QDateTime& now);
    // The row's texts replaced, as not sent yet; false when the row is gone.
    bool Overwrite(const QDateTime& dateTime, const QString& subject, const QString& body);
    // False when the row is gone.
    bool MarkSent(const QDateTime& dateTime);
    void Delete(const QDateTime& dateTime);

private:
    TDatabase& FDb;
};
