/*
 * Carries SIGTERM and SIGINT from the handler to the event loop as bytes in a non-blocking pipe,
 * one byte per request. The constructor opens the pipe, publishes its write end in a global and
 * installs the handlers last; the destructor restores the default actions before it closes the
 * pipe.
 */
#include "platform/CloseSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// A signal handler gets no object pointer, hence a global; -1 means that no object exists.
int GWriteEnd = -1;

void OnSignal(int signal)
{
    TCloseSignals::Request(signal);
}

void InstallHandler(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

TCloseSignals::TCloseSignals(QObject* parent) : QObject(parent)
{
    if (GWriteEnd >= 0) throw std::logic_error("the close signals are handled already");
    if (::pipe2(FPipe, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe for the close signals");
    // Set before Reinstall, so that the first signal caught already finds the pipe.
    GWriteEnd = FPipe[1];
    FNotifier = std::make_unique<QSocketNotifier>(FPipe[0], QSocketNotifier::Read);
    connect(FNotifier.get(), &QSocketNotifier::activated, this, &TCloseSignals::ReadPipe);
    Reinstall();
}

TCloseSignals::~TCloseSignals()
{
    InstallHandler(SIGTERM, SIG_DFL);
    InstallHandler(SIGINT, SIG_DFL);
    GWriteEnd = -1;
    FNotifier.reset();
    ::close(FPipe[0]);
    ::close(FPipe[1]);
}

void TCloseSignals::Reinstall()
{
    InstallHandler(SIGTERM, OnSignal);
    InstallHandler(SIGINT, OnSignal);
}

void TCloseSignals::Request(int signal)
{
    // Only what a signal handler may do: one write, errno kept.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    if (GWriteEnd >= 0 && ::write(GWriteEnd, &byte, 1) < 0) {
        // A full pipe holds requests enough already.
    }
    errno = saved;
}

void TCloseSignals::ReadPipe()
{
    // Requests beyond 16 stay in the pipe and wake the notifier again; a failed read gives -1 and
    // skips the loop.
    unsigned char bytes[16];
    const ssize_t count = ::read(FPipe[0], bytes, sizeof bytes);
    for (ssize_t i = 0; i < count; ++i)
        emit CloseRequested(int(bytes[i]));
}
