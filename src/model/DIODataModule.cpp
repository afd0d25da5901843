/*
 * Queues lamp requests in a ring buffer and sends them to the box one by one, waiting for each
 * reply inside nested event processing. Events keep being handled during a wait, so OutSetting and
 * the interval tick can run in the middle of an exchange; FSending and the request count keep that
 * orderly. The comm signal sets FReceiveCount, the time-out timer sets FTimeOutFlag, and the
 * receive methods watch both. Failures travel as exceptions to the retry loop in
 * IntervalTimerTimer, or to Open, which then leaves the port off.
 */
#include "model/DIODataModule.h"

#include "app/PromptService.h"
#include "model/FloorEvents.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <stdexcept>

namespace {

const QString TimeOutText = QStringLiteral("ＤＩＯタイムアウト");
const QString ReplyErrorText = QStringLiteral("ＤＩＯ通信エラー");

// A failed exchange with the box; its text is what the error box shows.
class EDIOError : public std::runtime_error {
public:
    explicit EDIOError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

constexpr char Ack = 0x06;

} // namespace

TDIODataModule::TDIODataModule(const TLocalPreset& local, TFloorEvents* events, QObject* parent)
    : QObject(parent)
{
    FIntervalTimer.setInterval(250);
    FIntervalTimer.setTimerType(Qt::PreciseTimer);
    FTimeOutTimer.setTimerType(Qt::PreciseTimer);
    connect(&FIntervalTimer, &QTimer::timeout, this, &TDIODataModule::IntervalTimerTimer);
    connect(&FTimeOutTimer, &QTimer::timeout, this, [this] { FTimeOutFlag = true; });
    // The size replaces the count instead of adding to it, so it is taken as the total waiting to
    // be read.
    connect(&FComPort, &TComm::CommReceive, this, [this](int size) { FReceiveCount = size; });
    // The handshake in Open waits on the timer and comm signals, so it must come after their
    // connects.
    Open(local);
    if (events) connect(events, &TFloorEvents::LampRequested, this, &TDIODataModule::OutSetting);
}

TDIODataModule::~TDIODataModule()
{
    if (!FPortEnableFlag) return;
    try {
        if (FVersion == dvKV10) FComPort.SendString(QByteArrayLiteral("CQ\r"));
        FComPort.Close();
    } catch (const ECommError&) {
        // The box is gone already; the port closes with the module.
    }
}

void TDIODataModule::Open(const TLocalPreset& local)
{
    if (local.DIO_Version == dvNone || local.SystemType == stClient || local.SystemType == stPantry
        || local.DIO_PortNo == 0)
        return;
    FVersion = local.DIO_Version;
    try {
        FComPort.SetPort(quint8(local.DIO_PortNo));
        FComPort.SetBaudRate(FVersion == dv12 ? 2400 : FVersion == dvKV10 ? 9600 : 4800);
        FComPort.SetParityBits(FVersion == dv12 || FVersion == dvKV10 ? cpbEven : cpbOdd);
        FComPort.Open();
        if (!FComPort.CtsState()) throw EDIOError(QStringLiteral("ＤＩＯ装置確認"));
        FComPort.SetTimeouts(100, 100);
        if (FVersion == dvKV10) {
            FComPort.SendBreak();
            Pause(100);
            // Whatever arrived up to here is dropped; left in place it would run into the reply
            // and spoil the comparison with CC.
            PurgePort();
            FComPort.SendString(QByteArrayLiteral("CR\r"));
            const QString reply = ReceiveLine(5000);
            if (reply != QStringLiteral("CC")) throw EDIOError(QStringLiteral("ＤＩＯ装置確認 Code:") + reply);
        }
        // Set last: until the handshake is through, OutSetting drops requests.
        FPortEnableFlag = true;
        FReceiveCount = 0;
    } catch (const std::exception&) {
        // No box, or not the one configured: the program runs without lamps.
        FComPort.Close();
    }
}

int TDIODataModule::MaxPortNo(TDIO_Version version)
{
    switch (version) {
    case dv12: return 31;
    case dv20: return 63;
    case dv30: return 95;
    case dvKV10: return 63;
    case dvNone: break;
    }
    return -1;
}

int TDIODataModule::GetLampPattern(TDIO_Version version, TRoomCondition condition, int CallFlag)
{
    if (version == dvNone) return 0;
    const bool wide = version == dv12;
    int pattern = 0;
    switch (condition) {
    case rcVacant: pattern = wide ? 0x0010 : 0x01; break;
    case rcStaying:
    case rcMaintenance:
    case rcStandBy: pattern = wide ? 0x0220 : 0x0A; break;
    case rcCleaning:
    case rcAfterCheck: pattern = wide ? 0x0240 : 0x0C; break;
    }
    // The call bit is clear in the patterns above, so adding sets it: staying with a call gives
    // 0x0221 on dv12 and 0x1A elsewhere.
    if (CallFlag > 0) pattern += wide ? 0x0001 : 0x10;
    return pattern;
}

QByteArray TDIODataModule::MakeKVCommand(int port_no, int pattern)
{
    // Relays are numbered sixteen to a hundred: output 20 is 1000 + 100 + 4 = 1104.
    const int relay = 1000 + 100 * (port_no / 16) + port_no % 16;
    // Of the patterns above, just 0x0A has bit 0x02, so a vacant or cleaning table resets the
    // relay; the call bit has no effect here.
    return ((pattern & 0x02) ? QByteArrayLiteral("ST ") : QByteArrayLiteral("RS ")) + QByteArray::number(relay) + '\r';
}

QByteArray TDIODataModule::MakeFrame(TDIO_Version version, int port_no, int pattern)
{
    const auto port = quint8(port_no);
    switch (version) {
    case dv12: {
        QByteArray frame;
        // The pattern goes low byte first. Masked to seven bits, the sum cannot equal the closing
        // 0xFF: F3 + 05 + 21 + 02 is 0x11B, sent as 1B.
        frame.append(char(0xF3)).append(char(port)).append(char(pattern & 0xFF)).append(char((pattern >> 8) & 0xFF));
        int sum = 0;
        for (char c : frame) sum += quint8(c);
        return frame.append(char(sum & 0x7F)).append(char(0xFF));
    }
    case dv20:
    case dv30: {
        const auto low = quint8(pattern & 0xFF);
        QByteArray frame;
        // Port 5 with pattern 0x1A sums to 31 and goes out as 05 1A 1F FF.
        return frame.append(char(port)).append(char(low)).append(char((port + low) % 128)).append(char(0xFF));
    }
    case dvKV10: return MakeKVCommand(port_no, pattern);
    case dvNone: break;
    }
    return {};
}

void TDIODataModule::OutSetting(int port_no, TRoomCondition condition, int CallFlag, bool ChargeStop)
{
    // The count still includes the request in flight, so its slot is not reused until it is done.
    if (!FPortEnableFlag || FRequestCount >= RequestBufferSize) return;
    if (port_no < 0 || port_no > MaxPortNo(FVersion)) return;
    FRequestBuffer[size_t(FWritePointer)] = {port_no, condition, CallFlag, ChargeStop};
    FWritePointer = (FWritePointer + 1) % RequestBufferSize;
    ++FRequestCount;
    // Restarting a running timer would push its tick back, and a steady run of requests could hold
    // off sending.
    if (!FIntervalTimer.isActive()) FIntervalTimer.start();
}

void TDIODataModule::IntervalTimerTimer()
{
    FIntervalTimer.stop();
    // A request queued while one is in flight waits for it: the waits below process events.
    if (FSending) return;
    if (FRequestCount <= 0) {
        FReadPointer = FWritePointer = FRequestCount = 0;
        return;
    }
    FSending = true;
    const TDIORequest request = FRequestBuffer[size_t(FReadPointer)];
    const int pattern = GetLampPattern(FVersion, request.condition, request.CallFlag);
    const QByteArray frame = MakeFrame(FVersion, request.port_no, pattern);
    QString failure;
    for (int attempt = 1; attempt <= 4; ++attempt) {
        try {
            // A late reply to the previous attempt must not be read as the answer to this one.
            PurgePort();
            FComPort.SendString(frame);
            CheckReply();
            failure.clear();
            break;
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        if (attempt < 4) Pause(200);
    }
    if (!failure.isEmpty()) Prompt().Error(failure);
    // The request leaves the ring whether it succeeded or failed, so one dead exchange does not
    // block the rest.
    FReadPointer = (FReadPointer + 1) % RequestBufferSize;
    --FRequestCount;
    FSending = false;
    if (FRequestCount > 0) FIntervalTimer.start();
}

void TDIODataModule::PurgePort()
{
    FComPort.Purge();
    // The count must fall with the buffer, or the receive methods would read bytes that are gone.
    FReceiveCount = 0;
}

void TDIODataModule::StartTimeOut(int ms)
{
    FTimeOutTimer.setInterval(ms);
    FTimeOutFlag = false;
    FTimeOutTimer.start();
}

void TDIODataModule::WaitForInput()
{
    // Returns after whatever event came, not necessarily input, so callers test their condition
    // again in a loop.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TDIODataModule::Pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

QByteArray TDIODataModule::ReceiveBytes(int count, int timeOutMs)
{
    StartTimeOut(timeOutMs);
    while (!FTimeOutFlag && FReceiveCount < count) WaitForInput();
    FTimeOutTimer.stop();
    if (FTimeOutFlag) throw EDIOError(TimeOutText);
    QByteArray bytes(count, '\0');
    const qsizetype read = FComPort.Read(bytes.data(), count);
    FReceiveCount -= int(read);
    return bytes;
}

QString TDIODataModule::ReceiveLine(int timeOutMs)
{
    QString line;
    bool crSeen = false;
    bool complete = false;
    // The limit covers the whole line, not each byte.
    StartTimeOut(timeOutMs);
    while (!FTimeOutFlag && !complete) {
        while (FReceiveCount > 0 && !complete) {
            char c = 0;
            FComPort.Read(&c, 1);
            --FReceiveCount;
            // The line ends at an LF once a CR has been seen; an LF before that is kept as text.
            if (c == '\r')
                crSeen = true;
            else if (c == '\n' && crSeen)
                complete = true;
            else
                line.append(QChar(char16_t(quint8(c))));
        }
        if (!complete) WaitForInput();
    }
    FTimeOutTimer.stop();
    if (FTimeOutFlag) throw EDIOError(TimeOutText);
    return line;
}

void TDIODataModule::CheckReply()
{
    switch (FVersion) {
    case dv12:
        if (ReceiveBytes(1, 500).at(0) != Ack) throw EDIOError(ReplyErrorText);
        break;
    case dv20:
    case dv30: {
        const QByteArray reply = ReceiveBytes(4, 500);
        // The third byte must be the sum of the first two modulo 128; the fourth is read but not
        // compared.
        if (quint8(reply[2]) != (quint8(reply[0]) + quint8(reply[1])) % 128) throw EDIOError(ReplyErrorText);
        break;
    }
    case dvKV10: {
        const QString reply = ReceiveLine(3000);
        if (reply != QStringLiteral("OK")) throw EDIOError(ReplyErrorText + QStringLiteral(" Code:") + reply);
        break;
    }
    case dvNone: break;
    }
}
