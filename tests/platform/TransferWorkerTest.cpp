// The worker every transfer runs on: jobs in order off the creating thread, results back on it
// in order, and an end that does not wait for a job stuck on a silent server: the end's short
// wait, then the job is asked to end (a transport stops at that request; here the job's own
// cancellable wait stands for it), and a job still queued then never runs.

#include "platform/TransferWorker.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What another thread does, seen within a generous bound.
template <class Pred>
bool Eventually(Pred pred)
{
    for (int i = 0; i < 3000 && !pred(); ++i) QThread::msleep(10);
    return pred();
}

TEST(TransferWorkerTest, JobsRunInOrderOffTheCreatingThreadAndTheirResultsComeBackToIt)
{
    QThread* const home = QThread::currentThread();
    QStringList delivered;
    bool offHome = true, resultsAtHome = true;
    TTransferWorker worker;
    for (int n = 1; n <= 3; ++n)
        worker.Queue([&, n](TTransferJob& job) {
            offHome = offHome && QThread::currentThread() != home;
            job.Deliver([&, n] {
                resultsAtHome = resultsAtHome && QThread::currentThread() == home;
                delivered << u"job %1 a"_s.arg(n);
            });
            job.Deliver([&, n] { delivered << u"job %1 b"_s.arg(n); });
        });
    worker.WaitUntilIdle();
    EXPECT_EQ(delivered, (QStringList{u"job 1 a"_s, u"job 1 b"_s, u"job 2 a"_s, u"job 2 b"_s, u"job 3 a"_s, u"job 3 b"_s}));
    EXPECT_TRUE(offHome) << "a job never runs on the screens' thread";
    EXPECT_TRUE(resultsAtHome) << "results run where the worker was made";
    EXPECT_TRUE(worker.Idle());
}

// The end of business with a job that would wait a minute: the end gives it its short wait, then
// asks it to end; what it delivers on its way out still reaches its owner; the job queued
// behind it is dropped (its owner keeps it pending), and nothing is queued after the end began.
TEST(TransferWorkerTest, TheEndCancelsTheRunningJobAndDropsWhatIsQueued)
{
    std::atomic<bool> running = false;
    QStringList outcome;
    bool laterRan = false;
    QElapsedTimer ending;
    {
        TTransferWorker worker(std::chrono::milliseconds(300));
        worker.Queue([&](TTransferJob& job) {
            running = true;
            const bool waited = job.Wait(60000);
            job.Deliver([&, waited] { outcome << (waited ? u"waited"_s : u"cancelled"_s); });
        });
        worker.Queue([&](TTransferJob&) { laterRan = true; });
        ASSERT_TRUE(Eventually([&] { return running.load(); }));
        worker.Stop();
        worker.Queue([&](TTransferJob&) { laterRan = true; });
        ending.start();
    }
    EXPECT_LT(ending.elapsed(), 15000) << "the end must not wait for the job's minute";
    EXPECT_EQ(outcome, QStringList{u"cancelled"_s});
    EXPECT_FALSE(laterRan);
}

// Jobs that finish within the end's wait all run: a quick end loses nothing.
TEST(TransferWorkerTest, TheEndLetsQuickJobsFinish)
{
    QStringList outcome;
    {
        TTransferWorker worker;
        for (int n = 1; n <= 3; ++n)
            worker.Queue([&, n](TTransferJob& job) { job.Deliver([&, n] { outcome << QString::number(n); }); });
    }
    EXPECT_EQ(outcome, (QStringList{u"1"_s, u"2"_s, u"3"_s}));
}

// Cancel ends the running job and empties the queue at once; the worker goes on with what is
// queued afterwards.
TEST(TransferWorkerTest, CancelEndsTheRunningJobAndTheQueueButNotTheWorker)
{
    std::atomic<bool> running = false;
    bool waitedFully = true, droppedRan = false;
    QStringList outcome;
    TTransferWorker worker;
    worker.Queue([&](TTransferJob& job) {
        running = true;
        waitedFully = job.Wait(60000);
    });
    worker.Queue([&](TTransferJob&) { droppedRan = true; });
    ASSERT_TRUE(Eventually([&] { return running.load(); }));
    worker.Cancel();
    worker.WaitUntilIdle();
    EXPECT_FALSE(waitedFully);
    EXPECT_FALSE(droppedRan);
    worker.Queue([&](TTransferJob& job) {
        EXPECT_FALSE(job.Cancelled()) << "a cancel belongs to the job it ended";
        job.Deliver([&] { outcome << u"after"_s; });
    });
    worker.WaitUntilIdle();
    EXPECT_EQ(outcome, QStringList{u"after"_s});
}

} // namespace
