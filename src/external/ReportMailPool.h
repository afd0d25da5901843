#pragma once
// The workers that send the report mails (the sales report and the casts' order-back mails).
// A mail is handed over complete, with its account, its messages as composed and its log
// texts: a worker shares nothing with the screens or the database connection. A bounded
// number of workers run at once, so a closing with a hundred casts opens a few connections at a
// time; the rest wait their turn. Log lines reach the log on the thread that made the pool.
// The program's end waits for the mails still going out, up to a time limit.
//
//     TReportMailPool pool([](const QString& line) { OperationLog().WriteLogFile(line); });
//     pool.Start(std::make_unique<TSendReportThread>(account, u"売上通知："_s, std::move(messages)));

#include <QString>
#include <functional>
#include <memory>

class QThreadPool;
class TSendReportThread;
struct TMailLogSink;

class TReportMailPool {
public:
    using TLogLine = std::function<void(const QString& line)>;
    explicit TReportMailPool(TLogLine log, int workers = 4, int endWaitMs = 60000);
    // Waits up to endWaitMs for the mails queued and running; what still runs then is left to
    // end with the program.
    ~TReportMailPool();
    TReportMailPool(const TReportMailPool&) = delete;
    TReportMailPool& operator=(const TReportMailPool&) = delete;

    void Start(std::unique_ptr<TSendReportThread> mail);
    // Returns once every mail started so far is done and its log lines are delivered.
    void WaitUntilIdle();

private:
    std::shared_ptr<TMailLogSink> FSink;
    std::unique_ptr<QThreadPool> FPool;
    int FEndWaitMs;
};
