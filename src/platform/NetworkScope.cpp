#include "platform/NetworkScope.h"

#include <atomic>

namespace {
std::atomic<bool> GLoopbackOnly{false};
} // namespace

void ConfineToLoopback() { GLoopbackOnly = true; }

bool MayReach(const QHostAddress& address)
{
    if (!GLoopbackOnly) return true;
    // An IPv4 address on a dual-stack socket may come as ::ffff:a.b.c.d.
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return address.isLoopback() || (mapped && QHostAddress(v4).isLoopback());
}
