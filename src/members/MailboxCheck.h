#pragma once
// The mailbox check off the screen's thread: one POP3 session on a transfer worker counts the
// mails, retrieves them one by one and hands each to the creating thread, which keeps it in its
// own unit of work; only a mail kept is deleted on the server, and the session signs off at its
// end so that the deletions take effect. A failure or a cancel ends the check after the mail in
// hand, which stays on the server for the next check; a mail kept whose deletion was lost with
// the connection comes again and is recognised there (TMailErrorList keeps no mail twice).
//
//     TMailboxCheck check(account.Pop3, {.Progress = …, .Mail = …, .Done = …});
//     check.Start();   // the handlers run on this thread, Done last

#include "platform/MailTransport.h"

#include <QByteArray>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class TTransferWorker;

class TMailboxCheck {
public:
    struct THandlers {
        // Once connected (number 0), then before each mail is retrieved.
        std::function<void(int number, int count)> Progress;
        // Keeps the mail; false leaves it on the server and ends the check. Must not throw.
        std::function<bool(const QByteArray& mail)> Mail;
        // After the sign-off; the failure when the check did not read the mailbox to its end
        // (a cancel may end the exchange under way with one).
        std::function<void(const std::optional<EMailTransportError>& failure)> Done;
    };
    TMailboxCheck(TMailServer pop3, THandlers handlers);
    // Ends a check under way within about a second; no handler runs after it.
    ~TMailboxCheck();

    void Start();
    // The check ends after the mail in hand; Done says so.
    void Cancel();
    bool Running() const { return FRunning; }

private:
    TMailServer FPop3;
    THandlers FHandlers;
    std::atomic<bool> FCancel = false;
    bool FRunning = false, FClosing = false;
    std::unique_ptr<TTransferWorker> FWorker;
};
