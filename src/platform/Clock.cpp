#include "platform/Clock.h"

#include <mutex>

namespace {
std::mutex Guard;
QDateTime PinnedAt;   // invalid: the system clock
}

QDateTime TClock::Now()
{
    {
        std::lock_guard lock(Guard);
        if (PinnedAt.isValid()) return PinnedAt;
    }
    return QDateTime::currentDateTime();
}

void TClock::Pin(const QDateTime& at)
{
    std::lock_guard lock(Guard);
    PinnedAt = at;
}

void TClock::Advance(qint64 milliseconds)
{
    std::lock_guard lock(Guard);
    if (PinnedAt.isValid()) PinnedAt = PinnedAt.addMSecs(milliseconds);
}

void TClock::Release()
{
    std::lock_guard lock(Guard);
    PinnedAt = QDateTime();
}

bool TClock::Pinned()
{
    std::lock_guard lock(Guard);
    return PinnedAt.isValid();
}
