#include "external/ReportMailPool.h"

#include "external/SendReportThread.h"

#include <QCoreApplication>
#include <QObject>
#include <QThreadPool>
#include <mutex>

// Where the workers' log lines go: queued to the home object on the pool's thread, as long as
// the pool lives.
struct TMailLogSink {
    std::mutex Lock;
    QObject* Home = nullptr;
    TReportMailPool::TLogLine Log;

    void Post(const QString& line, const std::shared_ptr<TMailLogSink>& self)
    {
        const std::lock_guard guard(Lock);
        if (Home) QMetaObject::invokeMethod(Home, [self, line] { if (self->Log) self->Log(line); }, Qt::QueuedConnection);
    }
};

TReportMailPool::TReportMailPool(TLogLine log, int workers, int endWaitMs)
    : FSink(std::make_shared<TMailLogSink>()), FPool(std::make_unique<QThreadPool>()), FEndWaitMs(endWaitMs)
{
    FSink->Home = new QObject;
    FSink->Log = std::move(log);
    FPool->setMaxThreadCount(workers);
}

TReportMailPool::~TReportMailPool()
{
    if (!FPool->waitForDone(FEndWaitMs)) {
        // Each mail ends at its transport's time-outs; the program does not wait that long at
        // its end, and the pool's threads end with the process.
        FPool->clear();
        (void)FPool.release();
    }
    const std::lock_guard guard(FSink->Lock);
    delete FSink->Home;
    FSink->Home = nullptr;
}

void TReportMailPool::Start(std::unique_ptr<TSendReportThread> mail)
{
    mail->SetWriteLog([sink = FSink](const QString& line) { sink->Post(line, sink); });
    mail->setAutoDelete(true);
    FPool->start(mail.release());
}

void TReportMailPool::WaitUntilIdle()
{
    FPool->waitForDone();
    QCoreApplication::sendPostedEvents(FSink->Home);
}
