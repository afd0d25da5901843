/*
 * Turns batches of composed mails into jobs for one worker and keeps the pending rows in step with
 * the results. Send and both SendPending overloads end in Queue, which marks the row keys as on
 * their way, reads the account and hands over a job holding its own copies. The job talks to the
 * servers and posts each result back through Deliver; Delivered then logs the line, unmarks the
 * key and removes or leaves the row. FOnTheirWay and FEnding are used in the caller's functions
 * and the posted callbacks, not in the job's own steps.
 */
#include "external/ReportMailSender.h"

#include "platform/db/Database.h"

using namespace Qt::StringLiterals;

namespace {

// The failure as the log line carries it: the system's words, then the technical cause.
QString Reason(const std::exception& e, QString* words = nullptr)
{
    const QString text = MailFailureText(e);
    if (words) *words = text;
    return text + u"（"_s + QString::fromUtf8(e.what()) + u"）"_s;
}

} // namespace

QString MailFailureText(const std::exception& e)
{
    const auto* mail = dynamic_cast<const EMailTransportError*>(&e);
    return mail ? mail->Text() : u"メールを送信できませんでした"_s;
}

bool MailRefusedForGood(const std::exception& e)
{
    // An exception of another type gives false, so an unexpected failure leaves a kept message in
    // place for another try.
    const auto* mail = dynamic_cast<const EMailTransportError*>(&e);
    return mail && mail->RecipientRefused();
}

TReportMailSender::TReportMailSender(TPendingSends& pending, std::function<TMailAccount()> account, TLogLine log)
    : FPending(pending), FAccount(std::move(account)), FLog(std::move(log))
{
}

TReportMailSender::~TReportMailSender() { Stop(); }

void TReportMailSender::Stop()
{
    // Set before the worker is stopped, so an outcome callback that runs meanwhile finds the flag
    // and does not call done.
    FEnding = true;
    FWorker.Stop();
}

void TReportMailSender::Send(TReportMailBatch mail)
{
    std::vector<TItem> items;
    for (TReportMailMessage& m : mail.Messages) {
        TItem item{mail.LogPrefix, std::move(m), 0};
        // If the row cannot be written, Key stays 0: the message still goes out, but nothing is
        // left to send again should it fail.
        if (mail.Keep) {
            try {
                item.Key = FPending.AddMail({0, pmMessage, item.LogPrefix, item.Message.RecipientText, item.Message.To,
                                             item.Message.Bytes, {}});
            } catch (const EDatabaseError& e) {
                FLog(item.LogPrefix + u"未送信メールの記録に失敗 "_s + e.Message());
            }
        }
        items.push_back(std::move(item));
    }
    Queue(mail.LogPrefix, std::move(items), std::move(mail.Done));
}

void TReportMailSender::SendPending(std::function<void(const TReportMailOutcome&)> done)
{
    std::vector<TPendingMail> pending;
    try {
        pending = FPending.Mails(pmMessage);
    } catch (const EDatabaseError& e) {
        FLog(u"未送信メールの読み込みに失敗 "_s + e.Message());
        return;
    }
    SendPending(pending, std::move(done));
}

void TReportMailSender::SendPending(const std::vector<TPendingMail>& pending,
                                   std::function<void(const TReportMailOutcome&)> done)
{
    std::vector<TItem> items;
    // Without the test for keys on their way, a message would go out twice when this runs while
    // its first sending is still queued.
    for (const TPendingMail& row : pending)
        if (row.Kind == pmMessage && !FOnTheirWay.contains(row.Key))
            items.push_back({row.LogPrefix, {row.RecipientText, row.To, row.Message}, row.Key});
    if (items.empty()) return;
    // Copied before items is moved from. It heads the log line of a failed login or connection for
    // the whole group, even if later rows carry other prefixes.
    const QString prefix = items.front().LogPrefix;
    Queue(prefix, std::move(items), std::move(done));
}

void TReportMailSender::Delivered(const TItem& item, bool taken, bool keep, const QString& line)
{
    FLog(line);
    if (!item.Key) return;
    FOnTheirWay.erase(item.Key);
    if (!taken && keep) return;
    try {
        FPending.RemoveMail(item.Key);
    } catch (const EDatabaseError& e) {
        // The row stays: the message goes out once more at the next send time.
        FLog(item.LogPrefix + u"送信済みメールの記録に失敗 "_s + e.Message());
    }
}

void TReportMailSender::Queue(const QString& prefix, std::vector<TItem> items,
                              std::function<void(const TReportMailOutcome&)> done)
{
    for (const TItem& item : items)
        if (item.Key) FOnTheirWay.insert(item.Key);
    TMailAccount account = FAccount ? FAccount() : TMailAccount();
    FWorker.Queue([this, account, prefix, items = std::move(items), done = std::move(done),
                   popWaitMs = PopWaitMs](TTransferJob& job) mutable {
        TReportMailOutcome outcome;
        const auto deliver = [&](const TItem& item, bool taken, bool keep, const QString& line) {
            job.Deliver([this, item, taken, keep, line] { Delivered(item, taken, keep, line); });
        };
        // FEnding is read when the callback runs, not when it is posted. outcome is copied at the
        // post, so told has to come after the last change to it.
        const auto told = [&] { job.Deliver([this, done, outcome] { if (done && !FEnding) done(outcome); }); };
        // Nothing went out: every message stays as it was, kept where it is kept.
        const auto noneSent = [&](const QString& what, const std::exception& e) {
            job.Deliver([this, line = prefix + what + Reason(e, &outcome.Reason)] { FLog(line); });
            // With three messages of which two have rows, a failed login gives Sent 0, Failed 3
            // and Kept 2. The keys are freed so that a later SendPending can pick up the rows.
            for (const TItem& item : items) {
                ++outcome.Failed;
                if (item.Key) ++outcome.Kept;
                job.Deliver([this, key = item.Key] { FOnTheirWay.erase(key); });
            }
            told();
        };
        if (account.Authentication == maPopBeforeSmtp) {
            try {
                PopBeforeSmtp(account.Pop3, popWaitMs, job.CancelFlag());
            } catch (const std::exception& e) {
                return noneSent(u"ＰＯＰ認証に失敗 "_s, e);
            }
        }
        try {
            TSmtpSession smtp(account.Smtp, job.CancelFlag());
            smtp.Connect();
            for (const TItem& item : items) {
                // Failures of single messages end in this inner try, so the outer catch sees just
                // the session's setup and connection, and noneSent does not count a message twice.
                try {
                    smtp.Send(account.From, item.Message.To, item.Message.Bytes);
                    ++outcome.Sent;
                    deliver(item, true, false, item.LogPrefix + u"<"_s + item.Message.RecipientText + u">へ送信"_s);
                } catch (const std::exception& e) {
                    ++outcome.Failed;
                    QString words;
                    const QString reason = Reason(e, &words);
                    if (outcome.Reason.isEmpty()) outcome.Reason = words + u"（"_s + item.Message.RecipientText + u"）"_s;
                    // Of three kept messages with the second refused for good, the outcome is Sent
                    // 2, Failed 1, Kept 0; after a temporary refusal Kept would be 1.
                    const bool keep = !MailRefusedForGood(e);
                    if (keep && item.Key) ++outcome.Kept;
                    deliver(item, false, keep,
                            item.LogPrefix + u"送信失敗("_s + item.Message.RecipientText + u") "_s + reason);
                }
            }
        } catch (const std::exception& e) {
            return noneSent(u"送信サーバーへの接続に失敗 "_s, e);
        }
        told();
    });
}
