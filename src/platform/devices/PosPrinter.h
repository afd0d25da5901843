#pragma once
// A receipt (or kitchen) printer of this terminal: the operations the program uses of a POS
// printer, on an ESC/POS printer (networked, or a device file) or on the spool folder. Output
// is asynchronous: PrintNormal hands the text to the printer's worker thread and returns at
// once; OutputCompleteEvent (with the OutputID of the text) or ErrorEvent follows on the
// thread that owns the printer. A networked printer is asked for its state before and after
// each text, so paper out, an open cover, an offline or silent printer and a dropped
// connection all end in ErrorEvent; the next text reconnects.

#include "platform/devices/DevicePort.h"

#include <QObject>
#include <QString>
#include <memory>

class TDeviceWorker;

class TPosPrinter : public QObject {
    Q_OBJECT
public:
    static constexpr int ReceiptStation = 2;
    static constexpr int ErrorLocusOutput = 2;
    // DirectIO commands: a stored logo picture (Data = picture number, Text "-1" left, "-2"
    // centre, "-3" right), and the newer single logo store (Data ignored).
    static constexpr int DirectIOLogo = 111, DirectIONewLogo = 112;

    explicit TPosPrinter(QObject* parent = nullptr);
    ~TPosPrinter() override;   // waits for the text being sent, drops the rest

    // Each returns 0 or the result code of the failure, also kept in ResultCode().
    int Open(const TDevicePort& Port);
    int ClaimDevice(int Timeout);
    int ReleaseDevice();
    int Close();
    bool Claimed() const { return FWorker != nullptr; }
    void SetDeviceEnabled(bool Enabled);
    bool DeviceEnabled() const { return FEnabled; }

    int ResultCode() const { return FResultCode; }
    int ResultCodeExtended() const { return FResultCodeExtended; }
    int RecLineChars() const { return FPort.LineChars; }
    int RecLinesToPaperCut() const { return FPort.LinesToPaperCut; }
    void SetRecLetterQuality(bool Quality) { FLetterQuality = Quality; }
    bool RecLetterQuality() const { return FLetterQuality; }
    int OutputID() const { return FOutputID; }

    // Queues Data (see PosText.h) for Station; on 0, OutputID() names it.
    int PrintNormal(int Station, const QString& Data);
    int DirectIO(int Command, int& Data, QString& Text);
    // Kicks the cash drawer on the printer's drawer connector.
    int KickDrawer();

    // What the printer does with a text, a logo and a drawer kick (spool folder or ESC/POS).
    class TBackEnd;

signals:
    void OutputCompleteEvent(int OutputID);
    void ErrorEvent(int ResultCode, int ResultCodeExtended, int ErrorLocus);

private:
    int Ready();
    int Result(int code, int extended = 0);
    void Fail(const EDeviceFault& fault);

    TDevicePort FPort;
    bool FOpen = false;
    bool FEnabled = false;
    bool FLetterQuality = false;
    int FResultCode = DeviceResult::Closed;
    int FResultCodeExtended = 0;
    int FOutputID = 0;
    std::shared_ptr<TBackEnd> FBackEnd;
    std::unique_ptr<TDeviceWorker> FWorker;
};
