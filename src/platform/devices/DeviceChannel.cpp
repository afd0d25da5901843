/*
 * Carries bytes to a device over non-blocking descriptors, with poll limiting the waits for a
 * connection, for room to write and for an answer. The TCP channel connects on first use and keeps
 * its socket between calls; Guarded drops it after any exception, so the next call connects anew.
 * The file channel opens and closes its descriptor within each Write. Failures leave as
 * EDeviceFault, with Timeout for a wait that ran out and Offline for a path that broke or could
 * not be opened.
 */
#include "platform/devices/DeviceChannel.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Reads errno when called, so no other system call may come between the failure and this one.
QString SystemError(const QString& what)
{
    return what + u": "_s + QString::fromLocal8Bit(std::strerror(errno));
}

// A file descriptor that closes itself.
class TFd {
public:
    TFd() = default;
    // Two copies would close the same descriptor twice.
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd() { Reset(); }
    // Hands the descriptor to the caller, who must close it from then on.
    int Release()
    {
        const int fd = FFd;
        FFd = -1;
        return fd;
    }
    // Closes the descriptor held so far and takes ownership of the new one; without an argument it
    // only closes.
    void Reset(int fd = -1)
    {
        if (FFd >= 0) ::close(FFd);
        FFd = fd;
    }
    int Get() const { return FFd; }
    bool Open() const { return FFd >= 0; }

private:
    int FFd = -1;
};

// Waits until fd is ready for Events; false when the time ran out.
bool WaitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    int r;
    // A signal that interrupts poll is no failure; the wait starts again with the full time.
    do r = ::poll(&p, 1, timeoutMs);
    while (r < 0 && errno == EINTR);
    if (r < 0) throw EDeviceFault(DeviceResult::Failure, 0, SystemError(u"poll"_s));
    // An error or hang-up on the descriptor also counts as ready. The read or write that follows
    // then reports it.
    return r > 0;
}

void WriteAll(int fd, const QByteArray& bytes, const QString& name)
{
    // One write may take only part of the bytes: if 600 of 1000 go out, the next round sends 400
    // from offset 600. The time limit holds for each wait, not for the whole transfer.
    qsizetype done = 0;
    while (done < bytes.size()) {
        if (!WaitFor(fd, POLLOUT, DeviceTimeout::Write))
            throw EDeviceFault(DeviceResult::Timeout, 0, name + u": write timed out"_s);
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) throw EDeviceFault(DeviceResult::Offline, 0, SystemError(name + u": write"_s));
        done += n;
    }
}

class TTcpChannel : public TByteChannel {
public:
    explicit TTcpChannel(const TDevicePort& port) : FPort(port), FName(port.Host + u':' + QString::number(port.TcpPort)) {}

    void Write(const QByteArray& bytes) override
    {
        Guarded([&] { WriteAll(Socket(), bytes, FName); });
    }
    bool CanQuery() const override { return true; }
    QByteArray Query(const QByteArray& request, int replyBytes) override
    {
        QByteArray reply;
        Guarded([&] {
            const int fd = Socket();
            WriteAll(fd, request, FName);
            char buffer[64];
            // An answer may arrive in pieces. Each recv asks for no more than is still missing:
            // with 1 of 4 bytes read, at most 3.
            while (reply.size() < replyBytes) {
                if (!WaitFor(fd, POLLIN, DeviceTimeout::Reply))
                    throw EDeviceFault(DeviceResult::Timeout, 0, FName + u": no answer"_s);
                const ssize_t n = ::recv(fd, buffer, std::min<size_t>(sizeof buffer, size_t(replyBytes - reply.size())), 0);
                if (n < 0 && errno == EINTR) continue;
                // A recv of 0 means that the other side closed the connection.
                if (n <= 0) throw EDeviceFault(DeviceResult::Offline, 0, FName + u": connection closed"_s);
                reply.append(buffer, n);
            }
        });
        return reply;
    }
    void Close() override { FFd.Reset(); }

private:
    template <class F>
    void Guarded(F work)
    {
        // After a failure the connection may hold half a request or a late answer, which the next
        // Query would take for its own; closing it discards both.
        try {
            work();
        } catch (...) {
            Close();
            throw;
        }
    }

    int Socket()
    {
        if (FFd.Open()) return FFd.Get();
        addrinfo hints{};
        // Allows IPv4 and IPv6; only the first address found is tried.
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const QByteArray host = FPort.Host.toUtf8();
        const QByteArray service = QByteArray::number(FPort.TcpPort);
        if (::getaddrinfo(host.constData(), service.constData(), &hints, &found) != 0 || !found)
            throw EDeviceFault(DeviceResult::NoHardware, 0, FName + u": unknown host"_s);
        // Frees the address list on every way out, exceptions included.
        std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, &::freeaddrinfo);

        // A local owner until the connection stands: a throw below closes the socket, and FFd
        // receives only a connected one.
        TFd fd;
        fd.Reset(::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol));
        if (!fd.Open()) throw EDeviceFault(DeviceResult::Failure, 0, SystemError(FName + u": socket"_s));
        if (::connect(fd.Get(), found->ai_addr, found->ai_addrlen) < 0) {
            // EINPROGRESS is the normal answer of a non-blocking connect. The socket turns
            // writable when the attempt is over, and SO_ERROR then tells whether it succeeded.
            if (errno != EINPROGRESS) throw EDeviceFault(DeviceResult::Offline, 0, SystemError(FName + u": connect"_s));
            if (!WaitFor(fd.Get(), POLLOUT, DeviceTimeout::Connect))
                throw EDeviceFault(DeviceResult::Timeout, 0, FName + u": connect timed out"_s);
            int error = 0;
            socklen_t length = sizeof error;
            ::getsockopt(fd.Get(), SOL_SOCKET, SO_ERROR, &error, &length);
            if (error) {
                // SystemError takes its text from errno, which getsockopt does not set to the
                // connection's error.
                errno = error;
                throw EDeviceFault(DeviceResult::Offline, 0, SystemError(FName + u": connect"_s));
            }
        }
        FFd.Reset(fd.Release());
        return FFd.Get();
    }

    TDevicePort FPort;
    QString FName;
    TFd FFd;
};

speed_t BaudConstant(int baud)
{
    switch (baud) {
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 115200: return B115200;
    // A speed not listed, such as 57600, runs at 9600 without an error.
    default: return B9600;
    }
}

// A device file or serial port, opened for each write: a printer that was switched off and
// on again, or a USB adapter that was plugged back in, is found again.
class TFileChannel : public TByteChannel {
public:
    explicit TFileChannel(const TDevicePort& port) : FPort(port) {}

    void Write(const QByteArray& bytes) override
    {
        TFd fd;
        const QByteArray path = QFile::encodeName(FPort.Path);
        // O_NOCTTY keeps the serial port from becoming the program's controlling terminal. A path
        // of the file kind that does not exist is created as an ordinary file, and writes add to
        // its end.
        const int flags = FPort.Kind == TDevicePort::dkSerial ? O_RDWR | O_NOCTTY : O_WRONLY | O_CREAT | O_APPEND;
        fd.Reset(::open(path.constData(), flags | O_NONBLOCK | O_CLOEXEC, 0644));
        if (!fd.Open()) throw EDeviceFault(DeviceResult::Offline, 0, SystemError(FPort.Path));
        if (FPort.Kind == TDevicePort::dkSerial) SetRaw(fd.Get());
        WriteAll(fd.Get(), bytes, FPort.Path);
        // Waits until the bytes have left the port before the descriptor closes.
        if (FPort.Kind == TDevicePort::dkSerial) ::tcdrain(fd.Get());
    }
    bool CanQuery() const override { return false; }
    QByteArray Query(const QByteArray&, int) override { return {}; }
    void Close() override {}

private:
    // 8 data bits, no parity, one stop bit, no flow control, at the port's speed.
    void SetRaw(int fd) const
    {
        termios tio{};
        if (::tcgetattr(fd, &tio) < 0) throw EDeviceFault(DeviceResult::Failure, 0, SystemError(FPort.Path));
        ::cfmakeraw(&tio);
        // CLOCAL ignores the modem control lines, so a device that does not drive them still
        // works; CREAD enables receiving.
        tio.c_cflag |= CLOCAL | CREAD;
        tio.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
        ::cfsetispeed(&tio, BaudConstant(FPort.Baud));
        ::cfsetospeed(&tio, BaudConstant(FPort.Baud));
        if (::tcsetattr(fd, TCSANOW, &tio) < 0) throw EDeviceFault(DeviceResult::Failure, 0, SystemError(FPort.Path));
    }

    TDevicePort FPort;
};

} // namespace

std::unique_ptr<TByteChannel> MakeByteChannel(const TDevicePort& Port)
{
    if (Port.Kind == TDevicePort::dkTcp) return std::make_unique<TTcpChannel>(Port);
    return std::make_unique<TFileChannel>(Port);
}
