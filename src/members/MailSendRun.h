#pragma once
// One mailing to the members of a search: the rows in the search's order, each counted as a
// position; a row is sent to when it is in the range, has an address and its member allows
// mail; an unusable address puts the member on the error list instead. With batches the run
// stops after each batch (the caller waits its minutes, then goes on with a new connection).
// A message the server does not take ends the run at its row: its member is listed and the
// run reports "送信を中断しました" with the position reached. A server never reached throws
// (EMailTransportError::ConnectFailed) with its row not counted, for the caller to say so.
// The run touches no database: the members to list go to failed, so it can run on a worker.
//
//     TMailSendRun run(failed, rows, {mmAutomatic, 1, 100, 30}, from, subject, body);
//     while (run.SendNext(smtp, now, onSent) == TMailSendRun::rsBatchDone) wait();

#include "platform/MailTransport.h"
#include "platform/mail/MailMessage.h"

#include <QString>
#include <functional>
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

enum TMailSendMethod { mmAllAtOnce, mmByHand, mmAutomatic };
struct TMailRange {
    TMailSendMethod Method = mmAllAtOnce;
    int First = 0, Last = 0;   // positions from 1 (by hand and automatic)
    int BatchSize = 30;        // automatic
};

class TMailSendRun {
public:
    using TFailed = std::function<void(const TMailRecipient& row)>;
    TMailSendRun(TFailed failed, std::vector<TMailRecipient> rows, TMailRange range, QString from,
                 QString subject, QString body);

    enum TRunState { rsBatchDone, rsFinished, rsInterrupted };
    // Sends on from the row after the last one handled; sent(position, memberNo) after each
    // message taken.
    TRunState SendNext(TMailSender& sender, const QDateTime& now, const std::function<void(int, qint64)>& sent = {});
    int Position() const { return FPosition; }   // the last row handled, from 1
    QString InterruptedText() const;             // "送信を中断しました" and the row reached
    QString Refused() const { return FRefused; } // a character the message could not carry

private:
    TFailed FFailed;
    std::vector<TMailRecipient> FRows;
    TMailRange FRange;
    QString FFrom, FSubject, FBody;
    int FPosition = 0;
    QString FRefused;
};
