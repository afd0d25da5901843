/*
 * Hooks the Firebird client's shutdown confirmation, so a signal becomes a call to the program's
 * handler.
 */
#include "platform/db/ClientShutdown.h"

#include <QDebug>
#include <csignal>
#include <firebird/Interface.h>

namespace {
void (*GSignalRequest)(int) = nullptr;

int ConfirmClientShutdown(const int reason, const int, void*)
{
    if (reason != fb_shutrsn_signal || !GSignalRequest)
        return 0;
    // The callback learns a reason, not the signal's number, so SIGINT too is passed on as
    // SIGTERM.
    GSignalRequest(SIGTERM);
    return 1;   // not zero: the library keeps its connections
}
} // namespace

void DeferClientShutdownOnSignals(void (*onSignal)(int))
{
    const bool first = !GSignalRequest;
    GSignalRequest = onSignal;
    if (!first)
        return;
    ISC_STATUS_ARRAY status{};
    if (fb_shutdown_callback(status, ConfirmClientShutdown, fb_shut_confirmation, nullptr) != 0)
        qWarning() << "The client library's shutdown on signals could not be deferred";
}

void ShutdownClient()
{
    // This reason is not fb_shutrsn_signal, so ConfirmClientShutdown lets it through.
    fb_shutdown(0, fb_shutrsn_app_stopped);
}
