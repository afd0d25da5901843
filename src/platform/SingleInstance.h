#pragma once
// The single-instance guard: an exclusive lock on a file named after the mutex.
// A name beginning with "Global\" is machine-wide, so its file lies in /tmp where every
// user sees it; any other name lies in the user's runtime folder ($XDG_RUNTIME_DIR, or /tmp).

#include <QString>

class TSingleInstance {
public:
    enum class TResult { Acquired, AlreadyRunning, CreateFailed };

    TSingleInstance() = default;
    ~TSingleInstance();                 // releases the lock
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // Takes the lock for the life of this object. CreateFailed: the lock file could not
    // be opened; AlreadyRunning: another process (or guard) holds it.
    TResult Acquire(const QString& MutexName);
    void Release();

    static QString LockFileName(const QString& MutexName);

private:
    int FHandle = -1;
};
