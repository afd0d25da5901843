/*
 * Drives one serial port through a non-blocking descriptor and the Qt event loop. The line
 * settings are kept in fields, and ApplySettings turns them into one termios block, at Open and
 * again at each change while open. Input passes from the notifier, or from Read when bytes are
 * missing, through TakeArrivedBytes into FInput, from which Read serves its caller; FHeld marks
 * the time the notifier is off because too much waits. Modem lines and the output queue do not
 * wake the notifier, so a timer polls them and compares each reading with the last.
 */
#include "platform/Comm.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

const QString NotOpenText = QStringLiteral("通信が開始されていない。");
const QString TooLongText = QStringLiteral("送信データ長が長すぎる。");

struct TSpeed {
    unsigned Baud;
    speed_t Code;
};
constexpr std::array<TSpeed, 19> Speeds{{{50, B50},       {75, B75},       {110, B110},     {134, B134},
                                         {150, B150},     {200, B200},     {300, B300},     {600, B600},
                                         {1200, B1200},   {1800, B1800},   {2400, B2400},   {4800, B4800},
                                         {9600, B9600},   {19200, B19200}, {38400, B38400}, {57600, B57600},
                                         {115200, B115200}, {230400, B230400}, {460800, B460800}}};

speed_t SpeedCode(unsigned baud)
{
    for (const TSpeed& s : Speeds)
        if (s.Baud == baud) return s.Code;
    // Only the listed rates are accepted: 14400, say, ends here, and during Open that closes the
    // handle again.
    throw ECommReadWriteError(EINVAL);
}

// Lines a device cannot report (ENOTTY, EINVAL: a pseudo-terminal) do not count as failures.
bool Unsupported(int error) { return error == ENOTTY || error == EINVAL; }

// TIOCMBIS and TIOCMBIC change only the bits given, so raising RTS leaves DTR as it is.
void SetModemLine(int handle, int line, bool on)
{
    if (ioctl(handle, on ? TIOCMBIS : TIOCMBIC, &line) != 0 && !Unsupported(errno))
        throw ECommReadWriteError(unsigned(errno));
}

} // namespace

// With counters, a pulse shorter than 20 ms still shows as a changed count; with mere line states,
// a change that reverts between two polls goes unseen.
constexpr int LineWatchMs = 20;
constexpr int LineEventBits = evCts | evDsr | evRlsd | evRing | evBreak | evErr;

// Tests for difference, not growth, because a reading may hold states: CTS going from 1 to 0 is an
// event too. Several changes merge into one bit, so a count going from 3 to 5 gives a single
// evCts.
int CommLineEvents(const TCommLineCounts& before, const TCommLineCounts& after)
{
    int events = 0;
    if (after.Cts != before.Cts) events |= evCts;
    if (after.Dsr != before.Dsr) events |= evDsr;
    if (after.Rlsd != before.Rlsd) events |= evRlsd;
    if (after.Ring != before.Ring) events |= evRing;
    if (after.Break != before.Break) events |= evBreak;
    if (after.Err != before.Err) events |= evErr;
    return events;
}

ECommError::ECommError(const QString& message) : std::runtime_error(message.toStdString()) {}

ECommOpenError::ECommOpenError(int errorCode)
    : ECommError(QStringLiteral("オープンエラー ErrorCode = %1").arg(errorCode)), FErrorCode(errorCode)
{
}

ECommReadWriteError::ECommReadWriteError(unsigned errorCode)
    : ECommError(QStringLiteral("入出力エラー ErrorCode = %1").arg(errorCode)), FErrorCode(errorCode)
{
}

TComm::TComm(QObject* parent) : QObject(parent), FLineWatch(new QTimer(this))
{
    FLineWatch->setInterval(LineWatchMs);
    connect(FLineWatch, &QTimer::timeout, this, &TComm::WatchLine);
}

TComm::~TComm()
{
    try {
        Close();
    } catch (const ECommError&) {
        // The device went away under us; the handle is released all the same.
    }
}

// Port 3 gives the value of ORVAN_COM3, or /dev/ttyS2 when that variable is unset or empty.
QString TComm::DeviceName(int port)
{
    const QByteArray overridden = qgetenv(QStringLiteral("ORVAN_COM%1").arg(port).toLatin1().constData());
    if (!overridden.isEmpty()) return QString::fromLocal8Bit(overridden);
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

void TComm::SetBaudRate(int baudRate)
{
    FBaudRate = baudRate;
    if (IsOpen()) ApplySettings();
}

void TComm::SetBaudRateUserDefined(unsigned baudRate)
{
    FBaudRateUserDefined = baudRate;
    if (IsOpen()) ApplySettings();
}

void TComm::SetParityBits(TCommParityBits parity)
{
    FParityBits = parity;
    if (IsOpen()) ApplySettings();
}

void TComm::SetByteSize(TCommByteSize byteSize)
{
    FByteSize = byteSize;
    if (IsOpen()) ApplySettings();
}

void TComm::SetStopBits(TCommStopBits stopBits)
{
    FStopBits = stopBits;
    if (IsOpen()) ApplySettings();
}

void TComm::SetFlowControls(int flowControls)
{
    FFlowControls = flowControls;
    if (IsOpen()) ApplySettings();
}

// A value of -1 waits without limit, since both QDeadlineTimer and poll take it that way. The new
// values apply from the next Read or Write.
void TComm::SetTimeouts(int readTotalMs, int writeTotalMs)
{
    FReadTimeoutMs = readTotalMs;
    FWriteTimeoutMs = writeTotalMs;
}

void TComm::SetReceiveNotifySize(int size)
{
    FReceiveNotifySize = size;
    if (IsOpen()) ReleaseHold();
}

void TComm::SetSendNotifySize(int size)
{
    FSendNotifySize = size;
    if (IsOpen()) ReleaseHold();
}

void TComm::SetEventMask(int mask)
{
    FEventMask = mask;
    if (IsOpen()) FLineCounts = ReadLineCounts();   // events from now on
    UpdateWatch();
}

void TComm::Open()
{
    if (IsOpen()) return;
    const QByteArray device = DeviceName(FPort).toLocal8Bit();
    // O_NONBLOCK keeps the open from waiting for a carrier and lets reads and writes return at
    // once; O_NOCTTY keeps the port from becoming the controlling terminal.
    const int handle = ::open(device.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) throw ECommOpenError(-1);
    // Not shared: a second open of the device by anyone but root fails.
    ioctl(handle, TIOCEXCL);
    // Set before the settings are applied because ApplySettings and Purge work on FHandle; on
    // failure it returns to -1, so IsOpen is false again.
    FHandle = handle;
    try {
        ApplySettings();
        Purge();
        SetModemLine(FHandle, TIOCM_DTR, true);
    } catch (...) {
        ::close(FHandle);
        FHandle = -1;
        throw;
    }
    // These may still be set from an earlier opening of the same object.
    FHeld = FDeviceGone = FSending = false;
    FNotifier = std::make_unique<QSocketNotifier>(FHandle, QSocketNotifier::Read);
    // One more than the limit, so that the loop can cross it and start the hold. At 3072 waiting
    // bytes one more read of up to 512 is made, giving at most 3584, still within the default
    // queue of 4096.
    connect(FNotifier.get(), &QSocketNotifier::activated, this, [this] { TakeArrivedBytes(FReceiveNotifySize + 1); });
    FLineCounts = ReadLineCounts();
    UpdateWatch();
}

void TComm::Close()
{
    if (!IsOpen()) return;
    FLineWatch->stop();
    // The notifier goes before the descriptor is closed, so that Qt does not watch a number the
    // system may hand out again.
    FNotifier.reset();
    const int line = TIOCM_DTR;
    ioctl(FHandle, TIOCMBIC, &line);
    // What was written still goes out (a farewell to the device); only unread input is dropped.
    tcflush(FHandle, TCIFLUSH);
    ::close(FHandle);
    FHandle = -1;
    FInput.clear();
}

void TComm::ApplySettings()
{
    // Starts from the device's present state, makes it raw and lays the fields over it, so the
    // order matters: cfmakeraw itself sets the character size and clears parity.
    termios t{};
    if (tcgetattr(FHandle, &t) != 0) throw ECommReadWriteError(unsigned(errno));
    cfmakeraw(&t);
    const speed_t speed = SpeedCode(FBaudRate == -1 ? FBaudRateUserDefined : unsigned(FBaudRate));
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);

    // termios has no 4-bit characters: the smallest size it knows stands in.
    static constexpr std::array<tcflag_t, 5> Sizes{CS5, CS5, CS6, CS7, CS8};
    t.c_cflag = (t.c_cflag & ~tcflag_t(CSIZE)) | Sizes[size_t(FByteSize)];
    // Cleared first, or a second stop bit or RTS/CTS flow from an earlier setting would survive.
    t.c_cflag &= ~tcflag_t(PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    switch (FParityBits) {
    case cpbNone: break;
    case cpbOdd: t.c_cflag |= PARENB | PARODD; break;
    case cpbEven: t.c_cflag |= PARENB; break;
    // With CMSPAR the parity bit is constant: PARODD makes it mark, its absence space.
    case cpbMark: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case cpbSpace: t.c_cflag |= PARENB | CMSPAR; break;
    }
    if (FStopBits != csb1) t.c_cflag |= CSTOPB;   // 1.5 stop bits exist only as 2 here
    // CLOCAL ignores the carrier line, so a device that does not drive it can still be used; CREAD
    // enables the receiver.
    t.c_cflag |= CLOCAL | CREAD;

    // DSR flow has no termios counterpart; DTR simply stays raised.
    if (FFlowControls & cfcRtsCts) t.c_cflag |= CRTSCTS;
    if (FFlowControls & cfcXonXoff) {
        t.c_iflag |= IXON | IXOFF;
        t.c_cc[VSTART] = 0x11;
        t.c_cc[VSTOP] = 0x13;
    }
    // With both at zero a read returns at once with what is there, which the loop in
    // TakeArrivedBytes relies on to end.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (tcsetattr(FHandle, TCSANOW, &t) != 0) throw ECommReadWriteError(unsigned(errno));
    // Under RTS/CTS flow the driver moves RTS itself, so it is raised by hand only without it.
    if (!(FFlowControls & cfcRtsCts)) SetModemLine(FHandle, TIOCM_RTS, true);
}

void TComm::RequireOpen() const
{
    if (!IsOpen()) throw ECommError(NotOpenText);
}

void TComm::Write(const char* data, qsizetype size)
{
    RequireOpen();
    if (size > FOutQueueSize) throw ECommError(TooLongText);
    // A device that does not take the bytes in time (flow control held off) loses them; the
    // reply the caller waits for then times out.
    const QDeadlineTimer deadline(FWriteTimeoutMs);
    // One deadline covers the whole block, not each wait: after 700 ms of a 1000 ms limit, the
    // next poll gets 300.
    qsizetype written = 0;
    while (written < size) {
        const ssize_t n = ::write(FHandle, data + written, size_t(size - written));
        if (n > 0) {
            written += n;
            FSending = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) throw ECommReadWriteError(unsigned(errno));
        // The device takes no more (flow control held off): a block that does not go out
        // whole in time is reported, not dropped in silence.
        pollfd p{FHandle, POLLOUT, 0};
        const int ready = poll(&p, 1, int(deadline.remainingTime()));
        // The first written bytes have already gone to the device by now, so a caller that repeats
        // the block sends them twice.
        if (ready == 0) throw ECommReadWriteError(ETIMEDOUT);
        if (ready < 0 && errno != EINTR) throw ECommReadWriteError(unsigned(errno));
    }
}

void TComm::TakeArrivedBytes(qsizetype wanted)
{
    char buffer[512];
    while (FInput.size() < wanted) {
        const ssize_t n = ::read(FHandle, buffer, sizeof buffer);
        if (n > 0) {
            // What exceeds the input queue is lost, as on an overrun.
            const qsizetype room = FInQueueSize - FInput.size();
            // With 4000 of 4096 bytes in use, a read of 512 keeps 96.
            if (room > 0) FInput.append(buffer, std::min<qsizetype>(room, n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Without a minimum count, an empty read only means nothing more waits; a hang-up of
        // the device (EIO) would wake us forever.
        if (n < 0 && errno != EAGAIN) {
            FDeviceGone = true;
            FNotifier->setEnabled(false);
        }
        break;
    }
    if (FInput.size() > FReceiveNotifySize && !FHeld) {
        FHeld = true;
        // With the notifier off, bytes pile up in the driver until its flow control stops the
        // sender.
        FNotifier->setEnabled(false);
    }
    // Emitted last, because a connected slot may call Read and so change FInput and FHeld.
    if (!FInput.isEmpty()) emit CommReceive(int(FInput.size()));
}

void TComm::ReleaseHold()
{
    // The gap between the two limits keeps the notifier from flickering: by default it stops at
    // 3073 bytes and resumes at 1023, while exactly 1024 stays held.
    if (!FHeld || FInput.size() >= FSendNotifySize) return;
    FHeld = false;
    // There is no notifier yet when Open purges a port that was closed while held.
    if (FNotifier && !FDeviceGone) FNotifier->setEnabled(true);
}

qsizetype TComm::Read(char* buffer, qsizetype size)
{
    RequireOpen();
    const QDeadlineTimer deadline(FReadTimeoutMs);
    while (FInput.size() < size) {
        pollfd p{FHandle, POLLIN, 0};
        // A time-out or a failed poll is not an exception here: the caller gets fewer bytes than
        // asked and must check the count. The device is read directly, so this works while the
        // notifier is held off.
        if (poll(&p, 1, int(deadline.remainingTime())) <= 0) break;
        const qsizetype before = FInput.size();
        TakeArrivedBytes(size);
        // A hang-up makes poll report ready without any bytes, and a full queue takes none;
        // without this test the loop would spin.
        if (FInput.size() == before) break;
    }
    const qsizetype n = std::min(size, FInput.size());
    std::copy_n(FInput.constData(), n, buffer);
    FInput.remove(0, n);
    ReleaseHold();
    return n;
}

void TComm::Purge()
{
    RequireOpen();
    FInput.clear();
    if (tcflush(FHandle, TCIOFLUSH) != 0) throw ECommReadWriteError(unsigned(errno));
    ReleaseHold();
}

void TComm::SendBreak()
{
    RequireOpen();
    if (ioctl(FHandle, TIOCSBRK) != 0) throw ECommReadWriteError(unsigned(errno));
    // A local event loop instead of a sleep keeps the notifier and the line watch running during
    // the break.
    QEventLoop held;
    QTimer::singleShot(500, Qt::PreciseTimer, &held, &QEventLoop::quit);
    held.exec();
    ioctl(FHandle, TIOCCBRK);
}

bool TComm::ModemLine(int line) const
{
    if (!IsOpen()) return false;
    int status = 0;
    // A device without modem lines counts as on, so a caller that waits for CTS or DSR is not
    // stuck; other errors give off.
    if (ioctl(FHandle, TIOCMGET, &status) != 0) return Unsupported(errno);
    return (status & line) != 0;
}

bool TComm::DsrState() const { return ModemLine(TIOCM_DSR); }

bool TComm::CtsState() const { return ModemLine(TIOCM_CTS); }

TCommLineCounts TComm::ReadLineCounts() const
{
    TCommLineCounts counts;
    serial_icounter_struct ic{};
    if (ioctl(FHandle, TIOCGICOUNT, &ic) == 0) {
        counts = {ic.cts, ic.dsr, ic.dcd, ic.rng, ic.brk, ic.frame + ic.overrun + ic.parity + ic.buf_overrun};
        return counts;
    }
    // A device without counters: the lines' states, whose changes are the events.
    int status = 0;
    // If this fails as well, the counts stay zero, and equal readings yield no events.
    if (ioctl(FHandle, TIOCMGET, &status) == 0)
        counts = {(status & TIOCM_CTS) != 0, (status & TIOCM_DSR) != 0, (status & TIOCM_CAR) != 0,
                  (status & TIOCM_RNG) != 0, 0, 0};
    return counts;
}

int TComm::OutputQueued() const
{
    int queued = 0;
    // A failed query counts as empty, so FSending does not stay set for good.
    return ioctl(FHandle, TIOCOUTQ, &queued) == 0 ? queued : 0;
}

void TComm::UpdateWatch()
{
    if (IsOpen() && (FEventMask & (LineEventBits | evTxempty))) {
        if (!FLineWatch->isActive()) FLineWatch->start();
    } else {
        FLineWatch->stop();
    }
}

void TComm::WatchLine()
{
    if (!IsOpen()) return;
    const TCommLineCounts now = ReadLineCounts();
    const int events = CommLineEvents(FLineCounts, now) & FEventMask;
    // Stored before the signals go out, so a slot that runs an event loop does not meet the same
    // change twice. Changes outside the mask are used up here too.
    FLineCounts = now;
    if (FSending && OutputQueued() == 0) {
        // Cleared before the signal, so a slot that writes the next block sets it again and gets a
        // report for that one.
        FSending = false;
        if (FEventMask & evTxempty) emit CommTransmit(0);
    }
    if (events) emit CommEvent(events);
}
