/*
 * Turns a fingerprint template record into its stored form of 1048 bytes and back, and builds the
 * terminal's reader from the devices file. Writing and reading each move one cursor through the
 * bytes in the same field order, so a change to one needs the same change in the other. The reader
 * built is the simulator, which gets its finger and its script before the caller receives it.
 */
#include "platform/devices/FingerPrintReader.h"

#include "platform/devices/DevicePort.h"
#include "platform/devices/FingerPrintSimulator.h"

#include <QSettings>
#include <QtEndian>
#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

template <class T>
void PutLE(char*& at, T value)
{
    qToLittleEndian(value, at);
    at += sizeof(T);
}

template <class T>
T TakeLE(const char*& at)
{
    const T value = qFromLittleEndian<T>(at);
    at += sizeof(T);
    return value;
}

} // namespace

QByteArray TSREX_INFO::ToBytes() const
{
    // The fields fill Size exactly: 1024 + 3 * 4 + 8 + 2 * 2 = 1048. A field added without raising
    // Size would be written past the end.
    QByteArray bytes(Size, '\0');
    char* at = bytes.data();
    std::memcpy(at, Minutiae.data(), Minutiae.size());
    at += Minutiae.size();
    PutLE(at, lengthMinutiae);
    PutLE(at, nMinutiae);
    PutLE(at, Quality);
    std::memcpy(at, DeviceName.data(), DeviceName.size());
    at += DeviceName.size();
    PutLE(at, DllMajor);
    PutLE(at, DllMinor);
    return bytes;
}

TSREX_INFO TSREX_INFO::FromBytes(const QByteArray& data)
{
    // Cut or padded to exactly Size, so the reads below need no length checks: 1000 bytes get 48
    // zeros appended, 2000 lose the last 952.
    QByteArray bytes = data.left(Size);
    bytes.append(QByteArray(Size - bytes.size(), '\0'));
    TSREX_INFO info;
    const char* at = bytes.constData();
    std::memcpy(info.Minutiae.data(), at, info.Minutiae.size());
    at += info.Minutiae.size();
    info.lengthMinutiae = TakeLE<qint32>(at);
    info.nMinutiae = TakeLE<qint32>(at);
    info.Quality = TakeLE<qint32>(at);
    std::memcpy(info.DeviceName.data(), at, info.DeviceName.size());
    at += info.DeviceName.size();
    info.DllMajor = TakeLE<quint16>(at);
    info.DllMinor = TakeLE<quint16>(at);
    return info;
}

bool TSREX_INFO::IsBlank() const
{
    const QByteArray bytes = ToBytes();
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; });
}

std::unique_ptr<TFingerPrintReader> MakeFingerPrintReader(const QString& DevicesFile)
{
    const std::unique_ptr<QSettings> ini = SimulatedReaderSection(DevicesFile, u"FINGERPRINT"_s);
    if (!ini) return nullptr;
    auto simulator = std::make_unique<TFingerPrintSimulator>();
    simulator->SetFinger(ini->value(u"Finger"_s).toString().toUtf8());
    simulator->SetScript(TFingerPrintSimulator::DemonstrationScript(ini->value(u"Delay"_s, 1500).toInt()));
    return simulator;
}
