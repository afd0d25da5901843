/*
 * Runs posted jobs one at a time on a thread of its own. FMutex guards the queue and the stop
 * flag, but is free while a job or FOnFault runs, so Post need not wait for a slow device.
 */
#include "platform/devices/DeviceWorker.h"

// The thread may start at once, so FThread has to stay the last member declared, after all that
// Run uses.
TDeviceWorker::TDeviceWorker(std::function<void(const EDeviceFault&)> OnFault)
    : FOnFault(std::move(OnFault))
    , FThread([this] { Run(); })
{
}

TDeviceWorker::~TDeviceWorker()
{
    {
        std::lock_guard lock(FMutex);
        FStopping = true;
        FJobs.clear();
    }
    FWake.notify_all();
    FThread.join();
}

void TDeviceWorker::Post(TJob Job)
{
    {
        std::lock_guard lock(FMutex);
        FJobs.push_back(std::move(Job));
    }
    FWake.notify_all();
}

void TDeviceWorker::Run()
{
    for (;;) {
        TJob job;
        {
            std::unique_lock lock(FMutex);
            FWake.wait(lock, [this] { return FStopping || !FJobs.empty(); });
            // Tested before the queue, so stopping wins over waiting jobs.
            if (FStopping) return;
            job = std::move(FJobs.front());
            FJobs.pop_front();
        }
        try {
            job();
        } catch (const EDeviceFault& fault) {
            {
                std::lock_guard lock(FMutex);
                FJobs.clear();
            }
            FOnFault(fault);
        } catch (const std::exception& e) {
            {
                std::lock_guard lock(FMutex);
                FJobs.clear();
            }
            // Any other standard exception is reported as a general Failure, keeping the thread
            // alive.
            FOnFault(EDeviceFault(DeviceResult::Failure, 0, QString::fromUtf8(e.what())));
        }
    }
}
