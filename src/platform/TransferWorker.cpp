/*
 * Runs queued jobs one at a time on a single thread and posts their results to a QObject on the
 * creating thread. Both sides share one TTransferState: its mutex guards the queue and the Busy
 * and Stopping flags, Wake rouses the worker, and Changed rouses whoever waits for idleness or
 * cancellation. The destructor stops, waits until the deadline, cancels what remains, joins, then
 * runs the results still posted.
 */
#include "platform/TransferWorker.h"

#include <QCoreApplication>
#include <QObject>
#include <condition_variable>
#include <deque>
#include <mutex>

struct TTransferState {
    std::mutex Lock;
    std::condition_variable Wake;       // a job queued, the end begun
    std::condition_variable Changed;    // a job done, a cancel asked
    std::deque<TTransferWorker::TWork> Jobs;
    // Atomic because jobs and transports read it without taking Lock.
    std::atomic<bool> CancelRunning = false;
    bool Busy = false, Stopping = false;
    std::chrono::milliseconds EndWait{};
    std::chrono::steady_clock::time_point EndBy;   // set by Stop
    QObject* Home = nullptr;
};

bool TTransferJob::Cancelled() const { return FState.CancelRunning; }

const std::atomic<bool>* TTransferJob::CancelFlag() const { return &FState.CancelRunning; }

void TTransferJob::Deliver(std::function<void()> result) const
{
    QMetaObject::invokeMethod(FState.Home, std::move(result), Qt::QueuedConnection);
}

bool TTransferJob::Wait(int ms) const
{
    std::unique_lock lock(FState.Lock);
    // wait_for returns the predicate, so the negation gives true when the full time passed without
    // a cancel.
    return !FState.Changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return FState.CancelRunning.load(); });
}

TTransferWorker::TTransferWorker(std::chrono::milliseconds endWait)
    : FState(std::make_unique<TTransferState>()), FHome(std::make_unique<QObject>())
{
    FState->Home = FHome.get();
    FState->EndWait = endWait;
    FThread = std::thread([this] { Run(); });
}

TTransferWorker::~TTransferWorker()
{
    Stop();
    {
        std::unique_lock lock(FState->Lock);
        const auto idle = [this] { return FState->Jobs.empty() && !FState->Busy; };
        // The deadline counts from the first Stop: called 2 s earlier with a 3 s wait, it leaves 1
        // s here.
        if (!FState->Changed.wait_until(lock, FState->EndBy, idle)) {
            FState->Jobs.clear();
            FState->CancelRunning = true;
            FState->Changed.notify_all();
        }
    }
    FState->Wake.notify_all();
    FThread.join();
    // Results still posted would be discarded with FHome, so they run now, after the join, when no
    // more can arrive.
    QCoreApplication::sendPostedEvents(FHome.get());
}

void TTransferWorker::Queue(TWork work)
{
    {
        std::lock_guard lock(FState->Lock);
        if (FState->Stopping) return;
        FState->Jobs.push_back(std::move(work));
    }
    FState->Wake.notify_one();
}

void TTransferWorker::Cancel()
{
    std::lock_guard lock(FState->Lock);
    FState->Jobs.clear();
    if (FState->Busy) FState->CancelRunning = true;
    // Wakes a job in Wait, and also WaitUntilIdle, since emptying the queue may have made the
    // worker idle.
    FState->Changed.notify_all();
}

void TTransferWorker::Stop()
{
    {
        std::lock_guard lock(FState->Lock);
        if (FState->Stopping) return;
        FState->Stopping = true;
        FState->EndBy = std::chrono::steady_clock::now() + FState->EndWait;
    }
    FState->Wake.notify_all();
}

bool TTransferWorker::Idle() const
{
    std::lock_guard lock(FState->Lock);
    return FState->Jobs.empty() && !FState->Busy;
}

void TTransferWorker::WaitUntilIdle()
{
    {
        std::unique_lock lock(FState->Lock);
        FState->Changed.wait(lock, [this] { return FState->Jobs.empty() && !FState->Busy; });
    }
    QCoreApplication::sendPostedEvents(FHome.get());
}

void TTransferWorker::Run()
{
    std::unique_lock lock(FState->Lock);
    for (;;) {
        FState->Wake.wait(lock, [this] { return FState->Stopping || !FState->Jobs.empty(); });
        // Stopping alone does not end the loop: jobs still queued are taken first.
        if (FState->Jobs.empty()) return;   // the end, with nothing left
        TWork work = std::move(FState->Jobs.front());
        FState->Jobs.pop_front();
        FState->Busy = true;
        FState->CancelRunning = false;
        // The job runs unlocked, so Queue and Cancel stay usable and the job's own Wait can take
        // the lock.
        lock.unlock();
        TTransferJob job(*FState);
        try {
            work(job);
        } catch (...) {
            job.Deliver([failure = std::current_exception()] { std::rethrow_exception(failure); });
        }
        lock.lock();
        // Cleared only after the job has posted its results, so WaitUntilIdle finds them all.
        FState->Busy = false;
        FState->CancelRunning = false;
        FState->Changed.notify_all();
    }
}
