#pragma once
// Posts the web reporting interface's commands on the web posts' worker, so that the minute
// tick and the screens never wait for the service. Every post is kept among the pending posts
// before it goes out and leaves them once the service answered it; the posts go out oldest
// first, and the first one the service cannot take now (no connection, no answer in time, 503
// and its kind, the end of business) holds the rest, which wait for the next post, the next
// send time or the next start. So the service receives every post in the order they were made,
// and the end of business never waits more than a few seconds for it. A post the service
// answered with an error is logged and not sent again, and ends its operation: the operation's
// later posts are not sent, as the operation would not have gone on.
//
// Each post's log line (the answer, decoded and cut short, after the line's text; or the
// failure in the system's words with its cause and the answer) is written on the thread that
// made the sender.
//
//     TServerApiSender sender(pending, [] { return MailPreset.ServerApiUrl; }, log);
//     sender.Queue({{post, u"会計データ送信:"_s, u"会計データ送信"_s}});

#include "external/HttpTransfer.h"
#include "external/PendingSends.h"
#include "external/ServerApiPost.h"
#include "platform/TransferWorker.h"

#include <functional>
#include <optional>
#include <vector>

struct TServerApiStep {
    std::optional<TServerApiPost> Post;   // none: a failure found before posting (Line says it)
    QString SuccessLine;                  // the text before the decoded answer; empty: no line
    QString FailurePrefix;                // the text before "失敗[…] Responce:"
    QString Line;                         // the whole line of a step without a post
};
using TServerApiJob = std::vector<TServerApiStep>;

// The answer as the log shows it: decoded, and no longer than a log line should be.
QString ServerApiAnswerText(const THttpAnswer& answer);

class TServerApiSender {
public:
    using TLogLine = std::function<void(const QString& line)>;
    // baseUrl gives the service's address as the settings hold it when the posts go out.
    TServerApiSender(TPendingSends& pending, std::function<QString()> baseUrl, TLogLine log, TTransferLimits limits = {});
    ~TServerApiSender();

    // The job's posts join the pending ones and go out after them; a step without a post ends
    // the job and is logged now.
    void Queue(TServerApiJob job);
    // Sends the pending posts (the next send time, the start).
    void SendPending();
    // Returns once no post is on its way and the log lines are written.
    void WaitUntilIdle();
    // The end begins (the worker's Stop).
    void Stop();

private:
    void Held();
    void Flushed(bool held);

    TPendingSends& FPending;
    std::function<QString()> FBaseUrl;
    TLogLine FLog;
    TTransferLimits FLimits;
    bool FSending = false, FAgain = false, FEnding = false;
    TTransferWorker FWorker;
};
