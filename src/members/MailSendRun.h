#pragma once
// One mailing to the members of a search: the rows in the search's order, each counted as a
// position; a row is sent to when it is in the range, has an address and its member allows
// mail; an unusable address puts the member on the error list instead, and so does a server's
// refusal of her address (a 5xx answer to her RCPT), after which the run goes on with the next
// member. With batches the run stops after each batch (the caller waits its minutes, then goes
// on with a new connection). Any other failure is the server's, never a member's: the run stops
// at its row, which stays to be sent, and says why and how many messages the server took. The
// run touches no database: the members to list go to its events, so it can run on a worker.
//
//     TMailSendRun run(rows, {mmAutomatic, 1, 100, 30}, from, subject, body);
//     while (run.SendNext(smtp, now, {.Sent = …, .Failed = …}) == TMailSendRun::rsBatchDone) wait();

#include "platform/MailTransport.h"
#include "platform/mail/MailMessage.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class TQueryRows;

// Who a row is: the search result's columns the run reads.
struct TMailRecipient {
    qint64 StoreNo = 0, MemberNo = 0;
    QString Name;
    QString MailAddress;   // null in the table: empty here
    bool MayMail = false;  // "SendMail" = 1
};
std::vector<TMailRecipient> MailRecipients(const TQueryRows& members);
// The columns of a search MailRecipients reads.
QStringList MailRecipientColumns();

enum TMailSendMethod { mmAllAtOnce, mmByHand, mmAutomatic };
struct TMailRange {
    TMailSendMethod Method = mmAllAtOnce;
    int First = 0, Last = 0;   // positions from 1 (by hand and automatic)
    int BatchSize = 30;        // automatic
};

// What a run reports as it goes, on the thread it runs on.
struct TMailRunEvents {
    std::function<void(int position)> Sending;                 // a row's message goes out now
    std::function<void(int position, qint64 memberNo)> Sent;   // a message the server took
    // A member to list: her address is unusable (cause empty) or the server refused it (its
    // words). Without it (a reply) a refused address ends the run like a server's failure.
    std::function<void(const TMailRecipient& row, const QString& cause)> Failed;
};

class TMailSendRun {
public:
    TMailSendRun(std::vector<TMailRecipient> rows, TMailRange range, QString from, QString subject, QString body);

    enum TRunState { rsBatchDone, rsFinished, rsInterrupted };
    // Sends on from the row after the last one handled.
    TRunState SendNext(TMailSender& sender, const QDateTime& now, const TMailRunEvents& events = {});
    int Position() const { return FPosition; }   // the last row handled, from 1
    int Sent() const { return FSent; }           // the messages the server took
    // Why the run stopped: the server's failure (its Text() for the staff, what() for the log).
    const std::optional<EMailTransportError>& Failure() const { return FFailure; }
    // "送信を中断しました", why, how many went out and the row to go on from.
    QString InterruptedText() const;
    // How many went out and the row to go on from.
    QString ReachedText() const;
    QString Refused() const { return FRefused; } // a character the message could not carry

private:
    std::vector<TMailRecipient> FRows;
    TMailRange FRange;
    QString FFrom, FSubject, FBody;
    int FPosition = 0, FSent = 0;
    std::optional<EMailTransportError> FFailure;
    QString FRefused;
};
