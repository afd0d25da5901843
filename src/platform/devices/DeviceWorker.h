#pragma once
// The thread a device does its input and output on, so that a slow, silent or unplugged
// device never holds up the screens. Jobs run one after another in the order posted; a job
// that throws EDeviceFault ends the run: the jobs still waiting are dropped (a logo must not
// print without its text) and OnFault is called, on the worker thread.

#include "platform/devices/DevicePort.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class TDeviceWorker {
public:
    using TJob = std::function<void()>;
    explicit TDeviceWorker(std::function<void(const EDeviceFault&)> OnFault);
    // Lets the running job finish, drops the waiting ones and joins the thread.
    ~TDeviceWorker();
    TDeviceWorker(const TDeviceWorker&) = delete;
    TDeviceWorker& operator=(const TDeviceWorker&) = delete;

    void Post(TJob Job);

private:
    void Run();

    std::function<void(const EDeviceFault&)> FOnFault;
    std::mutex FMutex;
    std::condition_variable FWake;
    std::deque<TJob> FJobs;
    bool FStopping = false;
    std::thread FThread;
};
