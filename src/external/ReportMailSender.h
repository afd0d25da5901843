#pragma once
// The report mails on their worker: the sales report and the casts' order-back mails, and the
// messages kept from before that the server has not taken yet. A mail is handed over complete
// (its messages as composed and its log texts) with the account as the settings hold it then;
// the worker shares nothing with the screens or the database connection. One connection per
// mail (after the POP login for POP before SMTP), its messages in order; every outcome is one
// log line with the mail's prefix ("売上通知：", "オーダーバック通知："): "<recipient>へ送信",
// "送信失敗(recipient) reason", "ＰＯＰ認証に失敗 reason", "送信サーバーへの接続に失敗 reason",
// the reason in the system's words with the technical cause after it. A refused recipient does
// not stop the next one.
//
// A mail that is kept (the closing's) is written to the pending mails before it goes out and
// leaves them only when the server took it or refused it for good (a 5xx answer to that
// message); a server that cannot be reached, that breaks off or that refuses for the moment
// leaves it there, and SendPending sends it again (at the send times and at the next start).
// Done tells the mail's owner what became of it, on the screens' thread; once the end has begun
// nothing is told any more (the log still says it).
//
//     TReportMailSender mails(pending, account, log);
//     mails.Send({u"売上通知："_s, messages, true, [](const TReportMailOutcome& o) { … }});

#include "app/MailAccount.h"
#include "external/PendingSends.h"
#include "platform/TransferWorker.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <set>
#include <vector>

struct TReportMailMessage {
    QString RecipientText;   // as the settings hold it, for the log
    QStringList To;          // its addresses
    QByteArray Bytes;        // the message as composed
};

struct TReportMailOutcome {
    int Sent = 0;
    int Failed = 0;     // messages the server did not take
    int Kept = 0;       // of those, kept to be sent again
    QString Reason;     // the first failure in the system's words
};

struct TReportMailBatch {
    QString LogPrefix;
    std::vector<TReportMailMessage> Messages;
    bool Keep = false;
    std::function<void(const TReportMailOutcome&)> Done;
};

// A failed mail in the system's words, for the staff; the exception's what() is its technical
// cause, for the log.
QString MailFailureText(const std::exception& e);
// The server refused the message for good (a permanent refusal of it or its recipient): sending
// the same again is no use.
bool MailRefusedForGood(const std::exception& e);

class TReportMailSender {
public:
    using TLogLine = std::function<void(const QString& line)>;
    TReportMailSender(TPendingSends& pending, std::function<TMailAccount()> account, TLogLine log);
    ~TReportMailSender();

    void Send(TReportMailBatch mail);
    // The sender's address the messages are composed with.
    QString From() const { return FAccount ? FAccount().From : QString(); }
    // The kept messages that are not on their way now, over one connection; done hears of them
    // when there were any.
    void SendPending(std::function<void(const TReportMailOutcome&)> done = {});
    // The same for the report mails among pending, as the caller read them (Mails()).
    void SendPending(const std::vector<TPendingMail>& pending, std::function<void(const TReportMailOutcome&)> done);
    // Returns once every mail handed over so far is done and its outcome delivered.
    void WaitUntilIdle() { FWorker.WaitUntilIdle(); }
    // The end begins: outcomes are no longer told, and the worker's end runs.
    void Stop();
    // Milliseconds between the POP login and the SMTP connection.
    int PopWaitMs = 2000;

private:
    struct TItem {
        QString LogPrefix;
        TReportMailMessage Message;
        qint64 Key = 0;   // its pending row; 0: not kept
    };
    void Queue(const QString& prefix, std::vector<TItem> items, std::function<void(const TReportMailOutcome&)> done);
    void Delivered(const TItem& item, bool taken, bool keep, const QString& line);

    TPendingSends& FPending;
    std::function<TMailAccount()> FAccount;
    TLogLine FLog;
    std::set<qint64> FOnTheirWay;
    bool FEnding = false;
    TTransferWorker FWorker;
};
