#pragma once
// The lamp box: each floor table's lamp (or relay) on an output of a box on a serial port of
// the terminal that owns the floor (stand-alone or server). Table changes queue lamp requests
// through OutSetting (the floor's LampRequested signal); the requests go out one at a time from
// a 250 ms timer in the frame format of the box's variant, each reply checked, with four
// attempts per request. Nobody waits for the lamp.
//
//     TDIODataModule dio(LocalPreset, &rooms.Events());   // opens the box, silently off on failure
//     dio.OutSetting(5, rcStaying, 1, false);              // dv12: F3 05 21 02 1B FF, reply 06

#include "app/SystemPreset.h"
#include "model/RoomInfo.h"
#include "platform/Comm.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <array>

class TFloorEvents;

struct TDIORequest {
    int port_no = 0;
    TRoomCondition condition = rcVacant;
    int CallFlag = 0;
    bool ChargeStop = false;
};

class TDIODataModule : public QObject {
    Q_OBJECT
public:
    static constexpr int RequestBufferSize = 128;

    // Opens the lamp box of the terminal's settings; any failure leaves the lamps off without a
    // message. With events, every lamp request of the floor is queued here.
    explicit TDIODataModule(const TLocalPreset& local, TFloorEvents* events = nullptr, QObject* parent = nullptr);
    // Says goodbye to a KV10 box ("CQ") and closes the port.
    ~TDIODataModule() override;
    TDIODataModule(const TDIODataModule&) = delete;
    TDIODataModule& operator=(const TDIODataModule&) = delete;

    // Queues one lamp request; dropped when the box is off, the ring is full or the port number
    // is outside the variant's range. Returns at once.
    void OutSetting(int port_no, TRoomCondition condition, int CallFlag, bool ChargeStop);

    bool PortEnableFlag() const { return FPortEnableFlag; }
    int RequestCount() const { return FRequestCount; }

    // The lamp pattern of a table state for the variant (0 for dvNone).
    static int GetLampPattern(TDIO_Version version, TRoomCondition condition, int CallFlag);
    // The highest output number the variant accepts (-1 for dvNone).
    static int MaxPortNo(TDIO_Version version);
    // The bytes sent for one request.
    static QByteArray MakeFrame(TDIO_Version version, int port_no, int pattern);
    // The KV10 command line: "ST "/"RS " + relay number + CR.
    static QByteArray MakeKVCommand(int port_no, int pattern);

private:
    void Open(const TLocalPreset& local);
    void IntervalTimerTimer();
    void PurgePort();
    void StartTimeOut(int ms);
    void WaitForInput();
    void Pause(int ms);
    QByteArray ReceiveBytes(int count, int timeOutMs);
    QString ReceiveLine(int timeOutMs);
    void CheckReply();

    TDIO_Version FVersion = dvNone;
    TComm FComPort;
    QTimer FTimeOutTimer;
    QTimer FIntervalTimer;
    int FReceiveCount = 0;
    bool FPortEnableFlag = false;
    bool FTimeOutFlag = false;
    bool FSending = false;
    int FRequestCount = 0;
    int FReadPointer = 0;
    int FWritePointer = 0;
    std::array<TDIORequest, RequestBufferSize> FRequestBuffer{};
};
