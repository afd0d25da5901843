#pragma once
// A module's rows read from the database when they are first used rather than when the module
// is made: a terminal starting across a LAN reads only what its floor shows, and a screen that
// needs the rest reads them then, once.
//
//     TReadOnFirstUse FPresetsRead{[this] { LoadPreset(); }};
//     const TPreset& Get(int code) const { FPresetsRead.Ensure(); return FPreset[code]; }
//
// The read's own function (LoadPreset above) stays public for a reload: it reads at once and
// may call Done().

#include <functional>
#include <mutex>

class TReadOnFirstUse {
public:
    explicit TReadOnFirstUse(std::function<void()> read) : FRead(std::move(read)) {}
    TReadOnFirstUse(const TReadOnFirstUse&) = delete;
    TReadOnFirstUse& operator=(const TReadOnFirstUse&) = delete;

    // Reads unless a read has been done. A read that throws is not done: the error reaches the
    // caller and the next use tries again.
    void Ensure() const
    {
        std::lock_guard lock(FMutex);
        if (FDone) return;
        FRead();
        FDone = true;
    }
    // A read was done by other means (a reload).
    void Done() const
    {
        std::lock_guard lock(FMutex);
        FDone = true;
    }

private:
    std::function<void()> FRead;
    mutable std::recursive_mutex FMutex;
    mutable bool FDone = false;
};
