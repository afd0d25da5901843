#pragma once
// The one shape every transfer runs in (web posts, report mails, the sales data, a download, a
// member mail run, the mailbox check): one worker thread per kind of transfer, taking its jobs
// one after another in the order they were queued, so that the screens and the minute tick never
// wait for a server. A job touches no database connection and no widget: what it finds goes back
// to the thread that made the worker through Deliver, in order, and runs there. Its end is
// bounded: Stop (or the destructor) gives the queued and running jobs a short time, then drops
// the queued ones and asks the running one to end; the transports stop at that request within
// about a second (the sessions' cancel, TTransferLimits::Cancel). So whatever a job has not
// delivered must be kept by its owner before it is queued (pending rows in the database), never
// only in the job.
//
//     TTransferWorker worker;
//     worker.Queue([](TTransferJob& job) {
//         const THttpAnswer answer = HttpPostForm(url, body, {.Cancel = job.CancelFlag()});
//         job.Deliver([answer] { Log(answer); });   // on the worker's creating thread
//     });
//
// A job that throws has its exception thrown again on the creating thread, where the program's
// handler of unhandled failures shows and logs it.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

class QObject;
struct TTransferState;

// What a running job sees of its worker.
class TTransferJob {
public:
    explicit TTransferJob(TTransferState& state) : FState(state) {}

    // The worker asks this job to end (the program ends, the owner cancelled).
    bool Cancelled() const;
    // The flag the transports watch; valid while the job runs.
    const std::atomic<bool>* CancelFlag() const;
    // Runs result on the worker's creating thread, after the results delivered before it.
    void Deliver(std::function<void()> result) const;
    // Waits ms, or less when the job is asked to end; false then.
    bool Wait(int ms) const;

private:
    TTransferState& FState;
};

class TTransferWorker {
public:
    using TWork = std::function<void(TTransferJob& job)>;
    // What the end gives the jobs before it cancels them.
    static constexpr std::chrono::milliseconds DefaultEndWait{3000};

    explicit TTransferWorker(std::chrono::milliseconds endWait = DefaultEndWait);
    // Stop, then waits for the worker: at most the end wait and the running job's reaction to
    // the cancel. Results delivered until then run here, on the creating thread.
    ~TTransferWorker();
    TTransferWorker(const TTransferWorker&) = delete;
    TTransferWorker& operator=(const TTransferWorker&) = delete;

    // Ignored once the end has begun.
    void Queue(TWork work);
    // Drops the queued jobs and asks the running one to end; returns at once. Jobs queued after
    // it run as usual.
    void Cancel();
    // The end begins: no job is taken any more, the ones queued still run until the end wait
    // is over. Returns at once, so that several workers end in the same few seconds.
    void Stop();
    // Nothing queued and nothing running.
    bool Idle() const;
    // Returns once the worker is idle, with the results delivered so far run.
    void WaitUntilIdle();

private:
    void Run();

    std::unique_ptr<TTransferState> FState;
    std::unique_ptr<QObject> FHome;   // lives on the creating thread: results are delivered there
    std::thread FThread;
};
