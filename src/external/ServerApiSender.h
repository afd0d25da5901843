#pragma once
// Posts the web reporting interface's commands in order on the web posts' worker, so that the
// minute tick and the screens never wait for the service. A job is the posts of one operation:
// it stops at its first failure, as the operation would. Each post's log line (the answer,
// decoded and cut short, after the line's text; or the failure in the system's words with its
// cause and the answer) is handed back to the thread that made the sender. The end is the
// worker's: a few seconds, then what still runs is cancelled.
//
//     TServerApiSender sender([](const QString& line) { OperationLog().WriteLogFile(line); });
//     sender.Queue(url, {{post, u"会計データ送信:"_s, u"会計データ送信:"_s}});

#include "external/HttpTransfer.h"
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
    explicit TServerApiSender(TLogLine log, TTransferLimits limits = {});

    // Each post goes to baseUrl + its command.
    void Queue(const QString& baseUrl, TServerApiJob job);
    // Returns once every job queued so far has been posted and its log lines written.
    void WaitUntilIdle() { FWorker.WaitUntilIdle(); }
    // The end begins (the worker's Stop).
    void Stop() { FWorker.Stop(); }

private:
    TLogLine FLog;
    TTransferLimits FLimits;
    TTransferWorker FWorker;
};
