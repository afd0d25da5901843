/*
 * Runs a POP3 session on a worker and passes each mail to the creating thread, whose answer
 * decides about the deletion. FRunning and FClosing are touched by that thread only; FCancel is
 * atomic because the worker reads it.
 */
#include "members/MailboxCheck.h"

#include "platform/TransferWorker.h"

#include <chrono>
#include <future>

TMailboxCheck::TMailboxCheck(TMailServer pop3, THandlers handlers)
    : FPop3(std::move(pop3)), FHandlers(std::move(handlers)), FWorker(std::make_unique<TTransferWorker>())
{
}

TMailboxCheck::~TMailboxCheck()
{
    // Set first, so that deliveries still queued call no handler. The worker ends before the
    // handlers and flags its job uses.
    FClosing = true;
    FCancel = true;
    FWorker.reset();
}

void TMailboxCheck::Cancel() { FCancel = true; }

void TMailboxCheck::Start()
{
    FCancel = false;
    FRunning = true;
    FWorker->Queue([this](TTransferJob& job) {
        std::optional<EMailTransportError> failure;
        try {
            TPop3Session pop(FPop3, &FCancel);
            const int count = pop.Count();
            job.Deliver([this, count] {
                if (!FClosing && FHandlers.Progress) FHandlers.Progress(0, count);
            });
            for (int i = 1; i <= count && !FCancel && !job.Cancelled(); ++i) {
                job.Deliver([this, i, count] {
                    if (!FClosing && FHandlers.Progress) FHandlers.Progress(i, count);
                });
                const QByteArray mail = pop.Retrieve(i);
                // The mail is deleted only once the creating thread has kept it.
                auto kept = std::make_shared<std::promise<bool>>();
                // The promise is shared because a queued delivery may outlive this loop.
                std::future<bool> answer = kept->get_future();
                job.Deliver([this, mail, kept] { kept->set_value(!FClosing && FHandlers.Mail(mail)); });
                // Waits in short steps, since the answer may not come once the job is cancelled;
                // the mail then stays undeleted.
                while (answer.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
                    if (job.Cancelled()) return;
                if (!answer.get()) break;
                pop.Delete(i);
            }
        } catch (const EMailTransportError& e) {
            failure = e;
        }
        job.Deliver([this, failure] {
            FRunning = false;
            if (!FClosing && FHandlers.Done) FHandlers.Done(failure);
        });
    });
}
