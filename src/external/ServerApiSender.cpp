#include "external/ServerApiSender.h"

using namespace Qt::StringLiterals;

TServerApiSender::TServerApiSender(TLogLine log, TTransferLimits limits)
    : FLog(std::move(log)), FLimits(std::move(limits)), FHome(std::make_unique<QObject>())
{
    FWorker = std::thread([this] { Run(); });
}

TServerApiSender::~TServerApiSender()
{
    {
        std::lock_guard lock(FLock);
        FStop = true;
    }
    FWake.notify_all();
    FWorker.join();
}

void TServerApiSender::Queue(const QString& baseUrl, TServerApiJob job)
{
    if (job.empty()) return;
    {
        std::lock_guard lock(FLock);
        FJobs.emplace_back(baseUrl, std::move(job));
    }
    FWake.notify_one();
}

void TServerApiSender::WaitUntilIdle()
{
    std::unique_lock lock(FLock);
    FIdle.wait(lock, [this] { return FJobs.empty() && !FBusy; });
}

void TServerApiSender::Run()
{
    std::unique_lock lock(FLock);
    for (;;) {
        FWake.wait(lock, [this] { return FStop || !FJobs.empty(); });
        if (FJobs.empty()) return;   // stopping, and nothing left to post
        auto [url, job] = std::move(FJobs.front());
        FJobs.pop_front();
        FBusy = true;
        lock.unlock();
        Post(url, job);
        lock.lock();
        FBusy = false;
        if (FJobs.empty()) FIdle.notify_all();
    }
}

void TServerApiSender::Post(const QString& baseUrl, const TServerApiJob& job)
{
    for (const TServerApiStep& step : job) {
        if (!step.Post) {
            Log(step.Line);
            return;
        }
        const THttpAnswer answer = HttpPostForm(baseUrl + step.Post->Command(), step.Post->Body(), FLimits);
        const QString decoded = ServerApiUrlDecode(answer.Body);
        if (!answer.Ok) {
            Log(step.FailurePrefix + u"失敗["_s + answer.Error + u"] Responce:"_s + decoded);
            return;
        }
        if (!step.SuccessLine.isEmpty()) Log(step.SuccessLine + decoded);
    }
}

void TServerApiSender::Log(const QString& line)
{
    QMetaObject::invokeMethod(FHome.get(), [log = FLog, line] { log(line); }, Qt::QueuedConnection);
}
