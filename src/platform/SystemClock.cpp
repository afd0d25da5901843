/*
 * Sets CLOCK_REALTIME through a process-wide flag that starts false, so AllowSystemClockChanges
 * has to run before SetSystemClock can succeed.
 */
#include "platform/SystemClock.h"

#include <cerrno>
#include <cstring>
#include <ctime>

namespace {
bool SystemClockChangesAllowed = false;
}

void AllowSystemClockChanges() { SystemClockChangesAllowed = true; }

bool SetSystemClock(const QDateTime& D, QString* ErrorText)
{
    if (!SystemClockChangesAllowed) {
        if (ErrorText) *ErrorText = QStringLiteral("the clock of this process is not the system's");
        return false;
    }
    if (!D.isValid()) {
        if (ErrorText) *ErrorText = QStringLiteral("invalid time");
        return false;
    }
    const qint64 ms = D.toMSecsSinceEpoch();
    timespec ts{};
    // Splits milliseconds into whole seconds and nanoseconds: 1500 ms becomes 1 s and 500000000
    // ns.
    ts.tv_sec = time_t(ms / 1000);
    ts.tv_nsec = long(ms % 1000) * 1000000L;
    if (clock_settime(CLOCK_REALTIME, &ts) == 0) return true;
    if (ErrorText) *ErrorText = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}
