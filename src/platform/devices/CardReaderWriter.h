#pragma once
// The point-card reader/writer: cards with a magnetic stripe and a rewritable printed face.
// What the program needs of the device, in the manner of its device library: every command
// is accepted or refused at once (Execute's return code, 0 = accepted) and then runs on the
// device; the caller asks for its outcome by the function it got (Query: 0 finished, 997
// still running, any other code: the question itself failed) and releases a function it
// gives up on. A finished command carries its result code (0 = done) and its values.
//
//     TCardFunction f;
//     if (device.Execute({TCardCommandKind::CardOut, {1}}, f) != 0) …refused…
//     TCardReply reply;
//     while (device.Query(f, reply) == CardCode::Running) …let the event loop run…
//     if (reply.ResultCode != 0) device.Release(f);
//
// Commands and their values (in TCardCommand::Values, replies in TCardReply::Values):
//   Initial {mode}                    Buzzer {on, off, count}        Led {colour, mode}
//   ReadStatus -> {4 values; the 4th non-zero: a card is inside}
//   CardOut {mode}                    CardCancel: ends the pending WaitForCard
//   GetMagnetic {track, length} -> Data      SetMagnetic {track, length} + Data
//   WriteMagnetic {sequence}: writes what SetMagnetic gave to the card's stripe
//   PrintBufferClear                  PrintData {x, y, direction} + Data (the device lines)
//   PrintSequence {sequence}: erases the face, prints the buffer and ejects the card
//   HeadCleaning {0}: cleans with the cleaning card that is put in, then ejects it
//   GetMode -> {anti-magnetic mode}   SetMode {anti-magnetic mode}
//   GetPrintMode -> {5 values, print power, 2 values}   SetPrintMode {the same 8}
//   WaitForCard: runs until a card is inside; its result code tells how its stripe read
//     (0 data, 35 card fault, 40..44 magnetic errors, 45 no magnetic data, 60..67 unit faults)
//
// The device lines of PrintData: per line, ESC "e" + two digits sets the character size
// ("00" normal, "12" double width, "21" double height, "22" both), SO (14) starts a run of
// half-width katakana sent as their Shift-JIS byte minus 128, SI (15) a run of other
// Shift-JIS text, LF ends the line.
//
// Back ends: the simulated device (CardSimulator.h). This platform has no device library,
// so without the simulator a terminal has no reader/writer.

#include "platform/Comm.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

enum class TCardCommandKind {
    Initial, Buzzer, Led, ReadStatus, CardOut, CardCancel, GetMagnetic, SetMagnetic, WriteMagnetic,
    PrintBufferClear, PrintData, PrintSequence, HeadCleaning, GetMode, SetMode, GetPrintMode, SetPrintMode,
    WaitForCard,
};

struct TCardCommand {
    TCardCommandKind Kind;
    std::vector<int> Values;
    QByteArray Data;
};

struct TCardReply {
    int ResultCode = 0;
    std::vector<int> Values;
    QByteArray Data;
};

// The serial line of a reader/writer on a COM port.
struct TCardSerialSettings {
    int BaudRate = 9600;
    TCommByteSize ByteSize = cbs8;
    TCommParityBits Parity = cpbNone;
    bool ParityCheck = false;
    TCommStopBits StopBits = csb1;
    bool operator==(const TCardSerialSettings&) const = default;
};

namespace CardCode {
constexpr int Finished = 0, Running = 997;
constexpr int CardFault = 35, NoMagneticData = 45;
constexpr int PrintOutOfRange = 51, PrintBadCharacter = 52, HeadOverheat = 53, EraseHeadFault = 54;
}

// The magnetic track the program uses and its length in characters.
constexpr int CardTrack = 8, CardTrackLength = 69;

using TCardFunction = int;

class TCardReaderWriter {
public:
    virtual ~TCardReaderWriter() = default;
    // Opens the device on PortName; its handle, 0 when it cannot be opened.
    virtual int Open(const QString& PortName) = 0;
    // 0, or the code of the failure.
    virtual int Close() = 0;
    virtual bool GetSerialSettings(TCardSerialSettings& Settings) = 0;
    virtual bool SetSerialSettings(const TCardSerialSettings& Settings) = 0;
    virtual int Execute(const TCardCommand& Command, TCardFunction& Function) = 0;
    virtual int Query(TCardFunction Function, TCardReply& Reply) = 0;
    virtual int Release(TCardFunction Function) = 0;
};

// The reader/writer of this terminal, by the section [CARD] of the devices file:
// "Port=simulator" (the simulated device keeping its card in DataFolder/CardSimulator) or
// "Port=simulator:/a/folder". nullptr when the section names none.
std::unique_ptr<TCardReaderWriter> MakeCardReaderWriter(const QString& DevicesFile, const QString& DataFolder);
