/*
 * Forwards TCP connections from a loopback port to another local port, holding the data back for a
 * fixed time in each direction, and counts the round trips. The constructor opens the listener and
 * starts a thread; Run then does all the work on that thread with poll, so the connection list
 * needs no lock. ReadInto stamps what arrives with the time it is due, and SendDue passes it on
 * once that time has come. The destructor stops the loop through FStop and a byte in the FWake
 * pipe.
 */
#include "support/RoundTripProxy.h"

#include <arpa/inet.h>
#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <list>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using TSteady = std::chrono::steady_clock;

// The bytes of one recv. Sent marks how far a partial send got, so the rest can follow later
// without repeating any.
struct TChunk {
    TSteady::time_point Due;
    std::vector<char> Bytes;
    size_t Sent = 0;
};

// One direction of a connection: what was read from From waits its delay, then goes to To.
struct TLeg {
    int From = -1;
    int To = -1;
    std::deque<TChunk> Queue;
};

struct TConnection {
    TLeg Up;     // client to server
    TLeg Down;   // server to client
    bool Asked = false;   // client traffic seen since the server last answered
    bool Closed = false;
};

void NonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Without this, Nagle's algorithm could hold small writes back and add to the delay the proxy is
// meant to impose.
void NoDelay(int fd)
{
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

sockaddr_in Loopback(uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// Reads what is there into the leg's queue; false at the end of the stream or on an error.
bool ReadInto(TLeg& leg, std::chrono::microseconds delay)
{
    char buffer[65536];
    const ssize_t n = ::recv(leg.From, buffer, sizeof buffer, 0);
    // A result of 0 is the end of the stream and gives false; a read that merely found nothing or
    // was interrupted gives true and keeps the connection.
    if (n <= 0) return n < 0 && (errno == EAGAIN || errno == EINTR);
    // The delay is the same for every chunk of a leg and the clock never runs backwards, so the
    // queue stays ordered by Due and looking at its front is enough.
    leg.Queue.push_back({TSteady::now() + delay, std::vector<char>(buffer, buffer + n), 0});
    return true;
}

// Sends the chunks whose time has come; false on an error.
bool SendDue(TLeg& leg)
{
    const auto now = TSteady::now();
    while (!leg.Queue.empty() && leg.Queue.front().Due <= now) {
        TChunk& chunk = leg.Queue.front();
        const ssize_t n = ::send(leg.To, chunk.Bytes.data() + chunk.Sent, chunk.Bytes.size() - chunk.Sent, MSG_NOSIGNAL);
        if (n < 0) return errno == EAGAIN || errno == EINTR;
        chunk.Sent += size_t(n);
        // The socket took only part of it. The chunk stays at the front, which keeps the bytes in
        // order, and the next round goes on from Sent.
        if (chunk.Sent < chunk.Bytes.size()) return true;
        leg.Queue.pop_front();
    }
    return true;
}

} // namespace

TRoundTripProxy::TRoundTripProxy(uint16_t targetPort, std::chrono::microseconds delayEachWay)
    : FTargetPort(targetPort), FDelay(delayEachWay)
{
    FListener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system pick a free one, which getsockname then reads back for FPort.
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (FListener < 0 || ::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(FListener, 16) != 0 || ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) != 0
        || ::pipe(FWake) != 0) {
        if (FListener >= 0) ::close(FListener);
        // Marks the failed start: no thread runs and FPort is not set here, and the destructor
        // returns at once on seeing -1.
        FListener = -1;
        return;
    }
    FPort = ntohs(address.sin_port);
    NonBlocking(FListener);
    FThread = std::thread([this] { Run(); });
}

TRoundTripProxy::~TRoundTripProxy()
{
    if (FListener < 0) return;
    // Set before the byte is written, so that the thread, once woken from a poll without a
    // timeout, finds the flag.
    FStop = true;
    const char wake = 0;
    (void)::write(FWake[1], &wake, 1);
    FThread.join();
    ::close(FListener);
    ::close(FWake[0]);
    ::close(FWake[1]);
}

void TRoundTripProxy::Run()
{
    std::list<TConnection> connections;
    while (!FStop) {
        std::vector<pollfd> fds{{FListener, POLLIN, 0}, {FWake[0], POLLIN, 0}};
        auto next = TSteady::time_point::max();
        for (TConnection& c : connections)
            for (TLeg* leg : {&c.Up, &c.Down}) {
                short events = POLLIN;
                if (!leg->Queue.empty()) {
                    next = std::min(next, leg->Queue.front().Due);
                    // Writability is asked for only when a chunk is due. A socket is writable
                    // nearly all the time, so asking earlier would end every poll at once.
                    if (leg->Queue.front().Due <= TSteady::now()) events = POLLIN | POLLOUT;
                }
                fds.push_back({leg->From, POLLIN, 0});
                if (events & POLLOUT) fds.push_back({leg->To, POLLOUT, 0});
            }
        int timeout = -1;
        if (next != TSteady::time_point::max()) {
            const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(next - TSteady::now()).count();
            // Rounded up so that poll does not return before the chunk is due: 2500 microseconds
            // become 3 milliseconds. With nothing queued the timeout stays -1 and poll waits for
            // traffic or the wake byte.
            timeout = wait <= 0 ? 0 : int((wait + 999) / 1000);
        }
        // Short waits are spun on a finer timer than poll's milliseconds.
        if (timeout > 0 && next - TSteady::now() < std::chrono::milliseconds(2)) timeout = 0;
        ::poll(fds.data(), nfds_t(fds.size()), timeout);

        if (fds[0].revents & POLLIN) {
            const int client = ::accept(FListener, nullptr, nullptr);
            if (client >= 0) {
                const int server = ::socket(AF_INET, SOCK_STREAM, 0);
                const sockaddr_in target = Loopback(FTargetPort);
                if (server >= 0 && ::connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
                    for (int fd : {client, server}) {
                        NonBlocking(fd);
                        NoDelay(fd);
                    }
                    TConnection& c = connections.emplace_back();
                    c.Up = {client, server, {}};
                    c.Down = {server, client, {}};
                } else {
                    ::close(client);
                    if (server >= 0) ::close(server);
                }
            }
        }
        for (TConnection& c : connections) {
            // Asked afresh without waiting, which also covers a connection accepted a moment ago
            // that is not in fds.
            pollfd check[2] = {{c.Up.From, POLLIN, 0}, {c.Down.From, POLLIN, 0}};
            ::poll(check, 2, 0);
            if (check[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                const size_t before = c.Up.Queue.size();
                if (!ReadInto(c.Up, FDelay)) c.Closed = true;
                if (c.Up.Queue.size() > before) c.Asked = true;
            }
            if (check[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                const size_t before = c.Down.Queue.size();
                if (!ReadInto(c.Down, FDelay)) c.Closed = true;
                // A round trip is the first server data after client data. Several client chunks
                // before the answer count once, as does an answer in several pieces, and a
                // greeting sent before the client has spoken does not count.
                if (c.Down.Queue.size() > before && c.Asked) {
                    c.Asked = false;
                    ++FRoundTrips;
                }
            }
            if (!SendDue(c.Up) || !SendDue(c.Down)) c.Closed = true;
        }
        // The legs hold the same two descriptors the other way round, so closing both From ends
        // closes each socket exactly once.
        for (auto it = connections.begin(); it != connections.end();) {
            if (it->Closed) {
                ::close(it->Up.From);
                ::close(it->Down.From);
                it = connections.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (TConnection& c : connections) {
        ::close(c.Up.From);
        ::close(c.Down.From);
    }
}
