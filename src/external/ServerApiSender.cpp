/*
 * Empties the store of pending posts in runs, one at a time. Queue stores a job's posts and calls
 * SendPending, which copies the pending list and hands it to the worker; the worker posts in list
 * order and gives log lines and removals back through Deliver, so its own code touches neither
 * FPending nor FLog. Each run closes with Flushed, which starts another if one was asked for
 * meanwhile. FSending, FAgain and FEnding carry no lock and must stay on one thread.
 */
#include "external/ServerApiSender.h"

#include "platform/db/Database.h"

#include <set>

using namespace Qt::StringLiterals;

namespace {

// What of an answer a log line carries.
constexpr qsizetype AnswerLogChars = 200;

QString FailureLine(const QString& prefix, const THttpAnswer& answer)
{
    return prefix + u"失敗["_s + answer.Error + u"（"_s + answer.Cause + u"）] Responce:"_s + ServerApiAnswerText(answer);
}

} // namespace

QString ServerApiAnswerText(const THttpAnswer& answer)
{
    const QString decoded = ServerApiUrlDecode(answer.Body);
    if (decoded.size() <= AnswerLogChars && !answer.Cut) return decoded;
    return decoded.left(AnswerLogChars) + u"…（以下略）"_s;
}

TServerApiSender::TServerApiSender(TPendingSends& pending, std::function<QString()> baseUrl, TLogLine log,
                                   TTransferLimits limits)
    : FPending(pending), FBaseUrl(std::move(baseUrl)), FLog(std::move(log)), FLimits(std::move(limits))
{
}

TServerApiSender::~TServerApiSender() { Stop(); }

void TServerApiSender::Stop()
{
    // Set before the worker stops, so a SendPending reached from here on starts no new run.
    FEnding = true;
    FWorker.Stop();
}

void TServerApiSender::Queue(TServerApiJob job)
{
    // Ties a job's posts together: the first is stored with 0, the later ones with the first one's
    // key. Stored keys 7, 8 and 9 carry 0, 7 and 7, and SendPending counts all three as operation
    // 7.
    qint64 first = 0;
    for (const TServerApiStep& step : job) {
        if (!step.Post) {
            FLog(step.Line);
            break;
        }
        try {
            const qint64 key =
                FPending.AddPost({0, step.Post->Command(), first, step.Post->Body(), step.SuccessLine, step.FailurePrefix});
            if (!first) first = key;
        } catch (const EDatabaseError& e) {
            FLog(step.FailurePrefix + u"失敗[送信データを保存できませんでした（"_s + e.Message() + u"）]"_s);
            break;
        }
    }
    SendPending();
}

void TServerApiSender::SendPending()
{
    if (FEnding) return;
    if (FSending) {
        // The current run works on the list it copied at its start and won't see posts stored
        // since; Flushed picks them up with a second run.
        FAgain = true;
        return;
    }
    std::vector<TPendingPost> posts;
    const QString baseUrl = FBaseUrl ? FBaseUrl() : QString();
    try {
        // Without an address nothing is read and the run ends below, leaving the stored posts
        // where they are.
        if (!baseUrl.isEmpty()) posts = FPending.Posts();
    } catch (const EDatabaseError& e) {
        FLog(u"WEBデータ送信 未送信データの読み込みに失敗 "_s + e.Message());
        return;
    }
    if (posts.empty()) return;
    FSending = true;
    FWorker.Queue([this, baseUrl, posts = std::move(posts), limits = FLimits](TTransferJob& job) mutable {
        limits.Cancel = job.CancelFlag();
        const auto leave = [&](qint64 key, const QString& line) {
            job.Deliver([this, key, line] {
                if (!line.isEmpty()) FLog(line);
                try {
                    FPending.RemovePost(key);
                } catch (const EDatabaseError& e) {
                    FLog(u"WEBデータ送信 送信済みの記録に失敗 "_s + e.Message());
                }
            });
        };
        std::set<qint64> ended;   // operations ended by the service's answer to one of their posts
        bool held = false;
        for (const TPendingPost& post : posts) {
            const qint64 operation = post.JobKey ? post.JobKey : post.Key;
            // The rest of an operation whose post failed is not sent, as the operation would not go on.
            if (ended.contains(operation)) {
                // The empty text removes the post without a log line; the operation's failure was
                // logged with the post that ended it.
                leave(post.Key, {});
                continue;
            }
            const THttpAnswer answer = HttpPostForm(baseUrl + post.Command, post.Body, limits);
            if (answer.Ok) {
                leave(post.Key, post.SuccessText.isEmpty() ? QString() : post.SuccessText + ServerApiAnswerText(answer));
            } else if (!answer.TryLater()) {
                leave(post.Key, FailureLine(post.FailureText, answer));
                ended.insert(operation);
            } else {
                // Not taken now: it and every post after it wait, in their order.
                job.Deliver([this, line = FailureLine(post.FailureText, answer)] { FLog(line); });
                held = true;
                break;
            }
        }
        job.Deliver([this, held] {
            if (held) Held();
            Flushed(held);
        });
    });
}

// What waits now, told once for the whole.
void TServerApiSender::Held()
{
    try {
        FLog(u"WEBデータ送信 未送信%1件を保留（次の送信時刻か次回の起動時に送信し直します）"_s.arg(FPending.Posts().size()));
    } catch (const EDatabaseError& e) {
        FLog(u"WEBデータ送信 未送信データの読み込みに失敗 "_s + e.Message());
    }
}

void TServerApiSender::Flushed(bool held)
{
    FSending = false;
    // After a held run the noted request is dropped, as an immediate retry would likely meet the
    // same unreachable service.
    const bool again = FAgain && !held;
    FAgain = false;
    if (again) SendPending();
}

void TServerApiSender::WaitUntilIdle()
{
    // A delivered Flushed may queue a further run, so one wait is not enough.
    do FWorker.WaitUntilIdle();
    while (!FWorker.Idle());
}
