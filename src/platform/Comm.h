#pragma once
// One serial port on termios. Port n is the device /dev/ttyS(n-1), or the device named by the
// environment variable ORVAN_COMn when it is set (a USB adapter, a pseudo-terminal in tests).
//
// Received bytes are taken from the device as they arrive, in the owner's event loop, and kept
// in the port's input queue; CommReceive then reports how many wait there. Read takes from that
// queue, so a caller that waits for a reply processes events until the count is high enough:
//
//     TComm port;  port.SetPort(3);  port.SetBaudRate(4800);  port.SetParityBits(cpbOdd);
//     port.Open();                                   // ECommOpenError when the device is missing
//     connect(&port, &TComm::CommReceive, [&](int size) { waiting = size; });
//     port.SendString(QByteArrayLiteral("CR\r"));
//     … process events until waiting >= 4 …  port.Read(buffer, 4);
//
// Line events (EventMask) are watched in the owner's event loop as well: CommEvent reports
// modem-line changes, breaks and line errors, CommTransmit an output queue that ran empty.
// While more than ReceiveNotifySize bytes wait unread, no more are taken from the device, so
// that the line's flow control holds the sender off until Read brings them below
// SendNotifySize.
//
// Every failure is an exception of the ECommError family with the port's own texts.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <stdexcept>

class QSocketNotifier;
class QTimer;

class ECommError : public std::runtime_error {
public:
    explicit ECommError(const QString& message);
    QString Message() const { return QString::fromUtf8(what()); }
};
// "オープンエラー ErrorCode = %d": -1 when the device cannot be opened.
class ECommOpenError : public ECommError {
public:
    explicit ECommOpenError(int errorCode);
    const int FErrorCode;
};
// "入出力エラー ErrorCode = %d": the system's error number of a failed read, write or line control.
class ECommReadWriteError : public ECommError {
public:
    explicit ECommReadWriteError(unsigned errorCode);
    const unsigned FErrorCode;
};

enum TCommParityBits { cpbNone, cpbOdd, cpbEven, cpbMark, cpbSpace };
enum TCommByteSize { cbs4, cbs5, cbs6, cbs7, cbs8 };
enum TCommStopBits { csb1, csb15, csb2 };
enum TCommFlowControl { cfcDtrDsr = 0x1, cfcRtsCts = 0x2, cfcXonXoff = 0x4 };
// Events of the line, bit n being port event n (a TCommEventMask is an or of them).
enum TCommEvent {
    evRxchar = 0x001,    // a character received (always watched: CommReceive)
    evRxflag = 0x002,    // the event character received; it arrives with its character and is
                         // reported as received bytes
    evTxempty = 0x004,   // the output queue ran empty (CommTransmit)
    evCts = 0x008,       // the CTS line changed
    evDsr = 0x010,       // the DSR line changed
    evRlsd = 0x020,      // the carrier (RLSD) line changed
    evBreak = 0x040,     // a break was received
    evErr = 0x080,       // a framing, overrun or parity error
    evRing = 0x100,      // a ring was signalled
    evPerr = 0x200,      // a printer error (no serial device reports one)
};
// How often each condition has occurred on a port since it was opened (modem-line changes,
// breaks, errors). A device that counts nothing reports modem-line states instead.
struct TCommLineCounts {
    int Cts = 0, Dsr = 0, Rlsd = 0, Ring = 0, Break = 0, Err = 0;
    friend bool operator==(const TCommLineCounts&, const TCommLineCounts&) = default;
};
// The events of the conditions that occurred between two readings.
int CommLineEvents(const TCommLineCounts& before, const TCommLineCounts& after);

class TComm : public QObject {
    Q_OBJECT
public:
    explicit TComm(QObject* parent = nullptr);
    ~TComm() override;   // closes the port when open

    // The device file of port n.
    static QString DeviceName(int port);

    // Settings; a change while the port is open is applied at once, otherwise at Open.
    int Port() const { return FPort; }
    void SetPort(int port) { FPort = port; }
    int BaudRate() const { return FBaudRate; }
    void SetBaudRate(int baudRate);   // -1: BaudRateUserDefined
    unsigned BaudRateUserDefined() const { return FBaudRateUserDefined; }
    void SetBaudRateUserDefined(unsigned baudRate);
    TCommParityBits ParityBits() const { return FParityBits; }
    void SetParityBits(TCommParityBits parity);
    TCommByteSize ByteSize() const { return FByteSize; }
    void SetByteSize(TCommByteSize byteSize);
    TCommStopBits StopBits() const { return FStopBits; }
    void SetStopBits(TCommStopBits stopBits);
    int FlowControls() const { return FFlowControls; }   // TCommFlowControl bits
    void SetFlowControls(int flowControls);
    int InQueueSize() const { return FInQueueSize; }
    void SetInQueueSize(int size) { FInQueueSize = size; }
    int OutQueueSize() const { return FOutQueueSize; }   // also the largest block Write takes
    void SetOutQueueSize(int size) { FOutQueueSize = size; }
    // How long Write may wait for the device and Read for missing bytes (1000 ms each at first).
    void SetTimeouts(int readTotalMs, int writeTotalMs);
    // The sender is held off while more than ReceiveNotifySize bytes wait unread (3072 at
    // first), and let go once fewer than SendNotifySize wait (1024).
    int ReceiveNotifySize() const { return FReceiveNotifySize; }
    void SetReceiveNotifySize(int size);
    int SendNotifySize() const { return FSendNotifySize; }
    void SetSendNotifySize(int size);
    // The TCommEvent bits to report (none at first); received bytes are always reported.
    int EventMask() const { return FEventMask; }
    void SetEventMask(int mask);

    bool IsOpen() const { return FHandle >= 0; }
    // Opens the device exclusively in raw mode with every setting, empties both directions and
    // raises DTR. Nothing happens when the port is already open.
    void Open();
    // Lowers DTR, drops unread input and closes the device; nothing when closed.
    void Close();

    // Writes size bytes; waits up to the write time-out for the device to take them. A block
    // the device has not taken whole by then fails with ECommReadWriteError (ETIMEDOUT).
    void Write(const char* data, qsizetype size);
    void SendString(const QByteArray& text) { Write(text.constData(), text.size()); }
    // Reads up to size bytes: those waiting, then any arriving within the read time-out.
    // Returns how many were read.
    qsizetype Read(char* buffer, qsizetype size);
    // Discards what waits in both directions.
    void Purge();
    // Holds the line in the break state for 500 ms, processing events meanwhile.
    void SendBreak();
    // Modem lines. A device without them (a pseudo-terminal) reports them on; a closed port off.
    bool DsrState() const;
    bool CtsState() const;

signals:
    // Bytes waiting in the input queue, reported whenever more arrived.
    void CommReceive(int size);
    // The line events of the mask that occurred (evCts, evDsr, evRlsd, evRing, evBreak, evErr).
    void CommEvent(int eventMask);
    // With evTxempty in the mask: the output queue ran empty; size is what still waits in it.
    void CommTransmit(int size);

private:
    void ApplySettings();
    bool ModemLine(int line) const;
    // Takes what the device holds until wanted bytes wait (or nothing more came); holds the
    // device off when more than ReceiveNotifySize wait.
    void TakeArrivedBytes(qsizetype wanted);
    void RequireOpen() const;
    TCommLineCounts ReadLineCounts() const;
    int OutputQueued() const;
    void WatchLine();
    void UpdateWatch();
    // Lets the device's bytes in again once the unread ones are below SendNotifySize.
    void ReleaseHold();

    int FPort = 1;
    int FBaudRate = 9600;
    unsigned FBaudRateUserDefined = 9600;
    TCommParityBits FParityBits = cpbNone;
    TCommByteSize FByteSize = cbs8;
    TCommStopBits FStopBits = csb1;
    int FFlowControls = cfcRtsCts;
    int FInQueueSize = 4096;
    int FOutQueueSize = 4096;
    int FReadTimeoutMs = 1000;
    int FWriteTimeoutMs = 1000;
    int FReceiveNotifySize = 3072;
    int FSendNotifySize = 1024;
    int FEventMask = 0;

    int FHandle = -1;
    QByteArray FInput;
    std::unique_ptr<QSocketNotifier> FNotifier;
    bool FHeld = false;           // the device's bytes are left unread (too many wait)
    bool FDeviceGone = false;     // the device hung up: nothing more to read
    QTimer* FLineWatch;           // polls the line while events are asked for
    TCommLineCounts FLineCounts;
    bool FSending = false;        // written bytes may still be in the output queue
};
