/*
 * Prints receipts, logos and drawer kicks through a worker thread, on an ESC/POS printer or into a
 * spool folder. The calls have to come in the order Open, ClaimDevice, SetDeviceEnabled, and then
 * the output calls, which check this through Ready and post a job to the back end. A back end
 * reports trouble by throwing EDeviceFault; the worker's callback carries it to the printer's own
 * thread, where Fail stores the codes and emits ErrorEvent. The worker itself never writes the
 * result codes, so they need no lock.
 */
#include "platform/devices/PosPrinter.h"

#include "platform/Clock.h"
#include "platform/devices/DeviceChannel.h"
#include "platform/devices/DeviceWorker.h"
#include "platform/devices/PosText.h"

#include <QSaveFile>
#include <atomic>

using namespace Qt::StringLiterals;

// What the printer does with a text, a logo and a drawer kick; runs on the worker thread.
class TPosPrinter::TBackEnd {
public:
    virtual ~TBackEnd() = default;
    virtual void Text(const QString& data) = 0;
    virtual void Logo(int bitmapNo, int align, bool newCommand) = 0;
    virtual void Kick() = 0;
};

namespace {

// An ESC/POS printer. A networked one answers the real-time status requests, which tell
// whether it can print; its answers are checked bit by bit, so noise is a failure too.
class TEscPosBackEnd : public TPosPrinter::TBackEnd {
public:
    explicit TEscPosBackEnd(const TDevicePort& port) : FChannel(MakeByteChannel(port)) {}

    void Text(const QString& data) override
    {
        CheckStatus();
        FChannel->Write(EscPosFromPosText(data));
        CheckStatus();   // answered once the printer has taken the text
    }
    void Logo(int bitmapNo, int align, bool newCommand) override
    {
        CheckStatus();
        FChannel->Write(EscPosLogo(bitmapNo, align, newCommand));
    }
    // Sent without a status request, so missing paper or an open cover raises no fault here.
    void Kick() override { FChannel->Write(EscPosDrawerKick()); }

private:
    void CheckStatus()
    {
        // A channel that cannot be queried skips every check, so on it only a failing write can
        // show up as a fault.
        if (!FChannel->CanQuery()) return;
        // printer status, offline cause, paper roll sensor
        static const QByteArray request("\x10\x04\x01\x10\x04\x02\x10\x04\x04", 9);
        // One answer byte is expected per request. In each, bits 1 and 4 must be set and bits 0
        // and 7 clear: 0x12 and 0x16 pass, 0xff does not. On a mismatch the channel is closed, so
        // that the rest of a garbled answer is not read as the next status.
        const QByteArray reply = FChannel->Query(request, 3);
        for (char b : reply)
            if ((quint8(b) & 0x93) != 0x12) {
                FChannel->Close();
                throw EDeviceFault(DeviceResult::Failure, 0, u"printer status not understood: "_s + QString::fromLatin1(reply.toHex()));
            }
        const auto printer = quint8(reply[0]), cause = quint8(reply[1]), paper = quint8(reply[2]);
        // The causes are tested before the general offline bit, because an open cover or missing
        // paper can put the printer offline too and the caller should learn the cause. A cause
        // byte of 0x16 means cover open, a paper byte of 0x72 paper out, a printer byte of 0x1a
        // offline.
        if (cause & 0x04) throw EDeviceFault(DeviceResult::Extended, DeviceResult::CoverOpen, u"cover open"_s);
        if ((paper & 0x60) || (cause & 0x20))
            throw EDeviceFault(DeviceResult::Extended, DeviceResult::ReceiptEmpty, u"paper out"_s);
        if (printer & 0x08) throw EDeviceFault(DeviceResult::Offline, 0, u"printer offline"_s);
    }

    std::unique_ptr<TByteChannel> FChannel;
};

// The spool folder: one text file per printout, named by time and number so that the files
// sort in printing order; drawer openings are lines of "Drawer.log".
class TSpoolBackEnd : public TPosPrinter::TBackEnd {
public:
    explicit TSpoolBackEnd(const QString& folder) : FFolder(folder) {}

    void Text(const QString& data) override { WriteFile(PlainFromPosText(data)); }
    void Logo(int bitmapNo, int, bool) override { WriteFile(u"[LOGO %1]\n"_s.arg(bitmapNo)); }
    void Kick() override
    {
        QFile file(QDir(FFolder).filePath(u"Drawer.log"_s));
        if (!file.open(QIODevice::Append | QIODevice::Text))
            throw EDeviceFault(DeviceResult::Failure, 0, file.fileName() + u": "_s + file.errorString());
        file.write(TClock::Now().toString(u"yyyy/MM/dd hh:mm:ss.zzz"_s).toUtf8() + " OPEN\n");
    }

private:
    void WriteFile(const QString& text)
    {
        // The running number tells apart two printouts of the same millisecond, and its zero
        // padding keeps 000002 ahead of 000010 when sorted by name. It starts again with each new
        // back end.
        const QString name = u"%1-%2.txt"_s.arg(TClock::Now().toString(u"yyyyMMdd-hhmmss-zzz"_s))
                                 .arg(++FNumber, 6, 10, QChar(u'0'));
        QSaveFile file(QDir(FFolder).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
            throw EDeviceFault(DeviceResult::Failure, 0, file.fileName() + u": "_s + file.errorString());
    }

    QString FFolder;
    int FNumber = 0;
};

} // namespace

TPosPrinter::TPosPrinter(QObject* parent) : QObject(parent) {}

// FWorker is the last member and so is destroyed first, while the back end and the QObject its
// jobs refer to still exist.
TPosPrinter::~TPosPrinter() = default;

// Callers that pass no extended code reset it to 0, so an old one never stays beside a new result.
int TPosPrinter::Result(int code, int extended)
{
    FResultCode = code;
    FResultCodeExtended = extended;
    return code;
}

int TPosPrinter::Open(const TDevicePort& Port)
{
    // An open printer has to be closed before it is opened again; the port and back end in use
    // stay as they are.
    if (FOpen) return Result(DeviceResult::Illegal);
    FPort = Port;
    if (Port.Kind == TDevicePort::dkSpool) {
        if (!QDir().mkpath(Port.Path)) return Result(DeviceResult::NoExist);
        FBackEnd = std::make_shared<TSpoolBackEnd>(Port.Path);
    } else {
        FBackEnd = std::make_shared<TEscPosBackEnd>(Port);
    }
    FOpen = true;
    return Result(DeviceResult::Success);
}

int TPosPrinter::ClaimDevice(int)
{
    if (!FOpen) return Result(DeviceResult::Closed);
    // A second claim keeps the worker and what is queued on it. The timeout is not used, since
    // claiming only starts the worker and does not wait for the device.
    if (!FWorker) {
        // The worker reports a failure to this object's thread; the queued call is dropped
        // when the printer is gone by then.
        FWorker = std::make_unique<TDeviceWorker>([this](const EDeviceFault& fault) {
            QMetaObject::invokeMethod(this, [this, fault] { Fail(fault); }, Qt::QueuedConnection);
        });
    }
    return Result(DeviceResult::Success);
}

int TPosPrinter::ReleaseDevice()
{
    FEnabled = false;
    FWorker.reset();
    return Result(DeviceResult::Success);
}

int TPosPrinter::Close()
{
    // The worker goes before the back end, and FEnabled is cleared with it, so a reopened printer
    // must be claimed and enabled again.
    ReleaseDevice();
    FBackEnd.reset();
    FOpen = false;
    return Result(DeviceResult::Success);
}

void TPosPrinter::SetDeviceEnabled(bool Enabled)
{
    FEnabled = Enabled && FWorker;
}

// Success is stored as well, so the codes left by Fail last only until the next call that gets
// through here; a handler of ErrorEvent should use the event's arguments.
int TPosPrinter::Ready()
{
    if (!FOpen) return Result(DeviceResult::Closed);
    if (!FWorker) return Result(DeviceResult::NotClaimed);
    if (!FEnabled) return Result(DeviceResult::Disabled);
    return Result(DeviceResult::Success);
}

void TPosPrinter::Fail(const EDeviceFault& fault)
{
    Result(fault.ResultCode(), fault.Extended());
    emit ErrorEvent(fault.ResultCode(), fault.Extended(), ErrorLocusOutput);
}

int TPosPrinter::PrintNormal(int Station, const QString& Data)
{
    if (Ready() != DeviceResult::Success) return FResultCode;
    if (Station != ReceiptStation) return Result(DeviceResult::Illegal);
    const int id = ++FOutputID;
    // The job takes its own id, because FOutputID may have moved on by the time it runs. If Text
    // throws, the line that queues OutputCompleteEvent is not reached, so a failed text uses up
    // its number and gets no completion.
    FWorker->Post([this, backEnd = FBackEnd, Data, id] {
        backEnd->Text(Data);
        QMetaObject::invokeMethod(this, [this, id] { emit OutputCompleteEvent(id); }, Qt::QueuedConnection);
    });
    return DeviceResult::Success;
}

int TPosPrinter::DirectIO(int Command, int& Data, QString& Text)
{
    if (Ready() != DeviceResult::Success) return FResultCode;
    if (Command != DirectIOLogo && Command != DirectIONewLogo) return Result(DeviceResult::Illegal);
    // Any text other than "-1" and "-2" counts as right, an empty one included. A logo gets no
    // OutputID and no completion event; only a failure is reported.
    const int align = Text == u"-1"_s ? 1 : Text == u"-2"_s ? 2 : 3;
    FWorker->Post([backEnd = FBackEnd, bitmapNo = Data, align, newCommand = Command == DirectIONewLogo] {
        backEnd->Logo(bitmapNo, align, newCommand);
    });
    return DeviceResult::Success;
}

int TPosPrinter::KickDrawer()
{
    if (Ready() != DeviceResult::Success) return FResultCode;
    FWorker->Post([backEnd = FBackEnd] { backEnd->Kick(); });
    return DeviceResult::Success;
}
