#pragma once
// The byte path to a device: a TCP connection (a networked receipt printer), a device file
// (a printer on USB or parallel) or a serial port (a pole display). Used on a device's
// worker thread only; every wait has a time limit, and a failure throws EDeviceFault and
// closes the path so that the next use opens it afresh.

#include "platform/devices/DevicePort.h"

#include <QByteArray>
#include <memory>

class TByteChannel {
public:
    virtual ~TByteChannel() = default;
    virtual void Write(const QByteArray& Bytes) = 0;
    // Whether the device answers (a networked printer); only then is Query used.
    virtual bool CanQuery() const = 0;
    // Sends Request and reads exactly ReplyBytes bytes of answer.
    virtual QByteArray Query(const QByteArray& Request, int ReplyBytes) = 0;
    virtual void Close() = 0;
};

// The path of a tcp, file or serial port (not of a spool port).
std::unique_ptr<TByteChannel> MakeByteChannel(const TDevicePort& Port);

// Time limits of a device path, in milliseconds.
namespace DeviceTimeout {
constexpr int Connect = 3000, Reply = 2000, Write = 5000;
}
