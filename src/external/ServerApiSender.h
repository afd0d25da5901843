#pragma once
// Posts the web reporting interface's commands in order on one worker thread, so that the
// minute tick and the screens never wait for the service. A job is the posts of one operation:
// it stops at its first failure, as the operation would. Each post's log line (the decoded
// answer after the line's text, or the failure with the error and the answer) is handed back
// to the thread that made the sender.
//
//     TServerApiSender sender([](const QString& line) { OperationLog().WriteLogFile(line); });
//     sender.Queue(url, {{post, u"会計データ送信:"_s, u"会計データ送信:"_s}});

#include "external/HttpTransfer.h"
#include "external/ServerApiPost.h"

#include <QObject>
#include <QPointer>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct TServerApiStep {
    std::optional<TServerApiPost> Post;   // none: a failure found before posting (Line says it)
    QString SuccessLine;                  // the text before the decoded answer; empty: no line
    QString FailurePrefix;                // the text before "失敗[…] Responce:"
    QString Line;                         // the whole line of a step without a post
};
using TServerApiJob = std::vector<TServerApiStep>;

class TServerApiSender {
public:
    using TLogLine = std::function<void(const QString& line)>;
    explicit TServerApiSender(TLogLine log, TTransferLimits limits = {});
    // Finishes the posts queued so far (each bounded by its time-outs), then stops.
    ~TServerApiSender();
    TServerApiSender(const TServerApiSender&) = delete;
    TServerApiSender& operator=(const TServerApiSender&) = delete;

    // Each post goes to baseUrl + its command.
    void Queue(const QString& baseUrl, TServerApiJob job);
    // Returns once every job queued so far has been posted (its log lines are on their way).
    void WaitUntilIdle();

private:
    void Run();
    void Post(const QString& baseUrl, const TServerApiJob& job);
    void Log(const QString& line);

    TLogLine FLog;
    TTransferLimits FLimits;
    std::unique_ptr<QObject> FHome;   // lives on the creating thread: log lines are delivered there
    std::mutex FLock;
    std::condition_variable FWake, FIdle;
    std::deque<std::pair<QString, TServerApiJob>> FJobs;
    bool FBusy = false, FStop = false;
    std::thread FWorker;
};
