/*
 * Sends display commands to the customer's display from a worker thread, or keeps a text file of
 * what the display would show. The calls have to come in the order Open, ClaimDevice,
 * SetDeviceEnabled, DirectIO: Open picks the back end, claiming starts the worker, and DirectIO
 * queues a text for it. A write that fails leaves its code in FLastFault, the one value the worker
 * and the caller share, and a later call to Ready collects it.
 */
#include "platform/devices/LineDisplay.h"

#include "platform/JapaneseText.h"
#include "platform/devices/DeviceChannel.h"
#include "platform/devices/DeviceWorker.h"

#include <QSaveFile>
#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

class TLineDisplay::TBackEnd {
public:
    virtual ~TBackEnd() = default;
    virtual void Send(const QString& commands) = 0;
};

namespace {

class TDeviceBackEnd : public TLineDisplay::TBackEnd {
public:
    explicit TDeviceBackEnd(const TDevicePort& port) : FChannel(MakeByteChannel(port)) {}
    void Send(const QString& commands) override { FChannel->Write(ToShiftJis(commands)); }

private:
    std::unique_ptr<TByteChannel> FChannel;
};

class TSpoolDisplay : public TLineDisplay::TBackEnd {
public:
    explicit TSpoolDisplay(const QString& folder) : FFile(QDir(folder).filePath(u"Display.txt"_s)) {}
    void Send(const QString& commands) override
    {
        // FShown moves on even when the write below fails, so the next text that gets through
        // brings the file up to date. QSaveFile replaces the file only on commit, so a reader of
        // it never finds half a text.
        FShown = DisplayLinesFromCommands(commands, FShown);
        QSaveFile file(FFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(FShown.toUtf8()) < 0 || !file.commit())
            throw EDeviceFault(DeviceResult::Failure, 0, FFile + u": "_s + file.errorString());
    }

private:
    QString FFile;
    QString FShown;
};

} // namespace

QString DisplayLinesFromCommands(const QString& Commands, const QString& Before)
{
    QStringList lines = Before.split(u'\n');
    while (lines.size() < 2) lines.append(QString());
    lines.resize(2);
    int line = 0;
    // Each case moves i to the last character of its command and the loop steps past it. For
    // example FF "AB" US "$" 1 2 "CD" gives "AB" and "CD" as the two lines.
    for (qsizetype i = 0; i < Commands.size(); ++i) {
        const QChar c = Commands[i];
        switch (c.unicode()) {
        case 0x0c: lines = {QString(), QString()}; line = 0; break;
        case 0x1b: i += Commands.mid(i + 1, 1) == u"@"_s ? 1 : 2; break;   // ESC "@", ESC "t" n, ESC "R" n
        case 0x1f: {                                                         // US commands
            const QChar code = i + 1 < Commands.size() ? Commands[i + 1] : QChar();
            if (code == u'$') {
                // The row counts from 1 and is held to the two lines: 2 gives index 1, 9 does too,
                // and a missing row gives index 0. The column is not used; the line is emptied and
                // its text starts afresh.
                line = std::clamp(int(i + 3 < Commands.size() ? Commands[i + 3].unicode() : 1) - 1, 0, 1);
                lines[line].clear();
                i += 3;
            } else {
                i += code == u'T' ? 3 : code == u'C' ? 2 : 1;
            }
            break;
        }
        default:
            if (c.unicode() >= 0x20) lines[line] += c;
        }
    }
    return lines.join(u'\n');
}

TLineDisplay::TLineDisplay() : FLastFault(std::make_shared<std::atomic<int>>(0)) {}

// Defined here because destroying FWorker needs the complete TDeviceWorker. FWorker is the last
// member and so goes first, while the back end and the fault code still exist.
TLineDisplay::~TLineDisplay() = default;

int TLineDisplay::Open(const TDevicePort& Port)
{
    if (Port.Kind == TDevicePort::dkSpool) {
        if (!QDir().mkpath(Port.Path)) return FResultCode = DeviceResult::NoExist;
        FBackEnd = std::make_shared<TSpoolDisplay>(Port.Path);
    } else {
        FBackEnd = std::make_shared<TDeviceBackEnd>(Port);
    }
    FOpen = true;
    return FResultCode = DeviceResult::Success;
}

int TLineDisplay::ClaimDevice(int)
{
    if (!FOpen) return FResultCode = DeviceResult::Closed;
    // A second claim keeps the running worker and its queue. The callback holds its own share of
    // the fault code and does not touch the display object.
    if (!FWorker)
        FWorker = std::make_unique<TDeviceWorker>([fault = FLastFault](const EDeviceFault& f) { *fault = f.ResultCode(); });
    return FResultCode = DeviceResult::Success;
}

int TLineDisplay::ReleaseDevice()
{
    FEnabled = false;
    FWorker.reset();
    return FResultCode = DeviceResult::Success;
}

int TLineDisplay::Close()
{
    ReleaseDevice();
    FBackEnd.reset();
    FOpen = false;
    return FResultCode = DeviceResult::Success;
}

void TLineDisplay::SetDeviceEnabled(bool Enabled)
{
    FEnabled = Enabled && FWorker;
}

// The exchange reports a stored fault once and clears it. The state checks come first, so a fault
// stays stored while the display is closed, unclaimed or disabled; a newer fault replaces an older
// one.
int TLineDisplay::Ready()
{
    if (!FOpen) return FResultCode = DeviceResult::Closed;
    if (!FWorker) return FResultCode = DeviceResult::NotClaimed;
    if (!FEnabled) return FResultCode = DeviceResult::Disabled;
    // the last write that failed on the worker
    if (const int fault = FLastFault->exchange(0)) return FResultCode = fault;
    return FResultCode = DeviceResult::Success;
}

int TLineDisplay::DirectIO(int Command, int&, QString& Text)
{
    const int ready = Ready();
    if (Command != 0) return FResultCode = DeviceResult::Illegal;
    // The text is queued even when Ready returned a fault, since that fault belongs to an earlier
    // write. The job holds copies of the back end pointer and the text, so it does not depend on
    // the caller's string.
    if (FWorker && FEnabled) FWorker->Post([backEnd = FBackEnd, Text] { backEnd->Send(Text); });
    return ready;
}

// The pause is a job of its own that keeps the worker busy; the caller returns at once.
void TLineDisplay::Wait(int Milliseconds)
{
    if (FWorker) FWorker->Post([Milliseconds] { std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds)); });
}
