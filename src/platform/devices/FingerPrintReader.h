#pragma once
// The fingerprint reader: what the program needs of the device, in the manner of its device
// library. Every call returns the library's code at once (0 = success); sampling then runs
// on the device and reports its progress as SamplingEvent, always through the event loop,
// never from inside a call:
//
//     0 sampling complete: GetFingerInfo takes the finger's template
//     1 failure (detail: the reader's code)    2 and 4 sampling      3 sampling ended
//     5 place the finger                       6 timed out
//
// A template is one TSREX_INFO record; "FingerPrintData" of a cast or staff row holds its
// 1048 bytes.
//
// Back ends: the simulated reader (FingerPrintSimulator.h). This platform has no reader
// library, so without the simulator a terminal has no fingerprint reader.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <memory>

// The template record the reader exchanges; 1048 bytes with its fields in this order.
struct TSREX_INFO {
    std::array<quint8, 1024> Minutiae{};   // template data
    qint32 lengthMinutiae = 0;             // used length of Minutiae
    qint32 nMinutiae = 0;
    qint32 Quality = 0;                    // capture quality
    std::array<char, 8> DeviceName{};
    quint16 DllMajor = 0;
    quint16 DllMinor = 0;

    static constexpr int Size = 1048;
    // The stored form: the fields in order, numbers little-endian.
    QByteArray ToBytes() const;
    // The record of the first 1048 bytes of data; what data lacks stays zero.
    static TSREX_INFO FromBytes(const QByteArray& data);
    // Every byte zero: a record nobody enrolled.
    bool IsBlank() const;
};

namespace SRexEvent {
constexpr int Complete = 0, Failure = 1, Sampling = 2, SamplingEnd = 3, Sampling2 = 4, PlaceFinger = 5, TimeOut = 6;
}

class TFingerPrintReader : public QObject {
    Q_OBJECT
public:
    virtual quint32 OpenDevice() = 0;
    virtual quint32 CloseDevice() = 0;
    // Samples Count fingers; the reader gives up after TimeOut seconds (event 6).
    virtual quint32 StartSampling(quint8 Count, quint8 TimeOut) = 0;
    virtual quint32 StopSampling() = 0;
    // The template of the finger just sampled.
    virtual quint32 GetFingerInfo(TSREX_INFO& Info) = 0;
    // 0 when the two templates are of one finger at the security level.
    virtual quint32 CompFingerInfo(quint8 SecureLevel, const TSREX_INFO& Info1, const TSREX_INFO& Info2) = 0;
    virtual quint32 Redraw() = 0;
    // How long the program waits for the end of a sampling with the reader's TimeOut before
    // it takes the reader for silent, in milliseconds.
    virtual int ReplyWait(quint8 TimeOut) const { return TimeOut * 1000 + 10000; }

signals:
    void SamplingEvent(int Event, quint32 Detail);
};

// The fingerprint reader of this terminal, by the section [FINGERPRINT] of the devices file:
// "Reader=simulator", with "Finger=" the text the simulated finger's template starts with and
// "Delay=" the milliseconds before the finger is on the reader (1500 when not given).
// nullptr when the section names none. Throws std::invalid_argument for an unknown reader.
std::unique_ptr<TFingerPrintReader> MakeFingerPrintReader(const QString& DevicesFile);
