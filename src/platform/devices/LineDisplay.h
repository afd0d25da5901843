#pragma once
// The customer's pole display: raw display command strings (ESC "@", FF, US "$" … and text,
// half-width katakana included) written to its serial port, a device file or a networked
// port, in Shift-JIS, on a worker thread. On the spool folder the display is "Display.txt",
// holding the two lines a customer would read.

#include "platform/devices/DevicePort.h"

#include <QString>
#include <atomic>
#include <memory>

class TDeviceWorker;

class TLineDisplay {
public:
    TLineDisplay();
    ~TLineDisplay();
    TLineDisplay(const TLineDisplay&) = delete;
    TLineDisplay& operator=(const TLineDisplay&) = delete;

    int Open(const TDevicePort& Port);
    int ClaimDevice(int Timeout);
    int ReleaseDevice();
    int Close();
    bool Claimed() const { return FWorker != nullptr; }
    void SetDeviceEnabled(bool Enabled);
    bool DeviceEnabled() const { return FEnabled; }
    int ResultCode() const { return FResultCode; }
    int ResultCodeExtended() const { return 0; }

    // Command 0 sends Text as it is. A failure to write shows in the result code of a later call.
    int DirectIO(int Command, int& Data, QString& Text);
    // The display takes nothing for Milliseconds (after its initialisation).
    void Wait(int Milliseconds);

    class TBackEnd;

private:
    int Ready();

    bool FOpen = false;
    bool FEnabled = false;
    int FResultCode = DeviceResult::Closed;
    std::shared_ptr<TBackEnd> FBackEnd;
    std::shared_ptr<std::atomic<int>> FLastFault;
    std::unique_ptr<TDeviceWorker> FWorker;
};

// The lines a display shows after Commands (FF clears, US "$" x y moves the cursor to line
// y); used for the spool file.
QString DisplayLinesFromCommands(const QString& Commands, const QString& Before);
