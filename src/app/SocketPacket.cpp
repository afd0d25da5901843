/*
 * Builds and reads the 16-byte record in which terminals pass notices, all over one zero-filled
 * byte array. A sender sets the command and pointer in the constructor, adds a value with a setter
 * and sends ToBytes(); a receiver goes through FromBytes(), which takes any bytes, and asks
 * Plausible() before using a field. Flag, key number and clock all start at byte 8, so a packet
 * holds one of them and the command decides which.
 */
#include "app/SocketPacket.h"

#include <QDate>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const QDate DayZero(1899, 12, 30);
constexpr double MsPerDay = 86400000.0;

} // namespace

QString MessageCommandName(quint8 command)
{
    // Indexed by the command's value, so the order must match TMessageCommand: 1 gives mcRoomEdit,
    // 15 gives mcReceiptEdit, and 16 is past the end and gives an empty string.
    static const char* const Names[] = {
        "mcFileEdit",   "mcRoomEdit",       "mcTimeSet",          "mcStartUp",          "mcMaxRoom",
        "mcReceiptPrint", "mcReserveCheck", "mcRoomAccess",       "mcShutDown",         "mcSetFreeOrderFlag",
        "mcGetFreeOrderFlag", "mcOrderReceipt", "mcMemberInfoReload", "mcCheckOutCall", "mcCompanionCount",
        "mcReceiptEdit"};
    return command < std::size(Names) ? QString::fromLatin1(Names[command]) : QString();
}

QString SubCommandName(quint8 subCommand)
{
    static const char* const Names[] = {
        "scRoomPreset",   "scMenuItem",       "scTaxPreset",   "scRoomChargePreset", "scCalendarPreset",
        "scCheckInPreset", "scTicketPreset",  "scKinkenPreset", "scMemberDiscount",  "scSystemPreset",
        "scPointPreset",  "scCardImage",      "scChargeRankName", "scBeep"};
    return subCommand < std::size(Names) ? QString::fromLatin1(Names[subCommand]) : QString();
}

TSocketPacket::TSocketPacket(TMessageCommand command, qint32 rptr)
{
    FBytes[0] = command;
    SetInt32At(4, rptr);
}

TSocketPacket TSocketPacket::FromBytes(const char* bytes)
{
    TSocketPacket packet;
    std::memcpy(packet.FBytes.data(), bytes, Size);
    return packet;
}

TSocketPacket TSocketPacket::WithToken(const QByteArray& token)
{
    TSocketPacket packet(mcStartUp);
    // A shorter token leaves the remaining bytes zero and a longer one is cut at 12, so the copy
    // stays inside the array.
    std::memcpy(packet.FBytes.data() + 4, token.constData(), size_t(std::min<qsizetype>(token.size(), TokenSize)));
    return packet;
}

QByteArray TSocketPacket::Token() const
{
    return QByteArray(reinterpret_cast<const char*>(FBytes.data() + 4), TokenSize);
}

bool TSocketPacket::CarriesToken() const
{
    return MessageCommand() == mcStartUp && std::any_of(FBytes.begin() + 4, FBytes.end(), [](quint8 b) { return b != 0; });
}

QByteArray TSocketPacket::ToBytes() const
{
    return QByteArray(reinterpret_cast<const char*>(FBytes.data()), Size);
}

namespace {

// The table pointers a notice can name: the floor tables and the front (0..128), the lounges
// (1000..1009).
bool IsTablePointer(qint32 rptr) { return (rptr >= 0 && rptr <= 128) || (rptr >= 1000 && rptr <= 1009); }

// Bytes from..to-1 are all zero.
bool Zero(const std::array<quint8, TSocketPacket::Size>& bytes, int from, int to)
{
    return std::all_of(bytes.begin() + from, bytes.begin() + to, [](quint8 b) { return b == 0; });
}

} // namespace

bool TSocketPacket::Plausible() const
{
    if (!Zero(FBytes, 1, 4)) return false;
    const qint32 rptr = Rptr();
    const bool flagOnly = FBytes[8] <= 1 && Zero(FBytes, 9, Size);
    switch (MessageCommand()) {
    case mcFileEdit: return rptr == 0 && FBytes[8] <= scBeep && Zero(FBytes, 9, Size);
    case mcRoomEdit:
    case mcCheckOutCall:
    case mcCompanionCount: return IsTablePointer(rptr) && Zero(FBytes, 8, Size);
    case mcTimeSet: {
        const QDateTime at = NowTime();
        // NowTime() returns an invalid value for a number that is no usable clock, so isValid()
        // comes before the year is looked at.
        return rptr == 0 && at.isValid() && at.date().year() >= 2000 && at.date().year() < 2100;
    }
    // The pointers 0 to 128 make 129 tables, hence a count of up to 129.
    case mcMaxRoom: return rptr == 0 && KeyNo() >= 0 && KeyNo() <= 129 && Zero(FBytes, 12, Size);
    case mcRoomAccess: return IsTablePointer(rptr) && flagOnly;
    case mcShutDown: return rptr == 0 && FBytes[8] <= ssReboot && Zero(FBytes, 9, Size);
    case mcOrderReceipt: return IsTablePointer(rptr) && KeyNo() > 0 && Zero(FBytes, 12, Size);
    case mcReceiptEdit: return rptr > 0 && flagOnly;
    case mcStartUp:
    case mcReceiptPrint:
    case mcReserveCheck:
    case mcSetFreeOrderFlag:
    case mcGetFreeOrderFlag:
    case mcMemberInfoReload: return Zero(FBytes, 4, Size);
    default: return false;
    }
}

qint32 TSocketPacket::Int32At(int offset) const
{
    return qFromLittleEndian<qint32>(FBytes.data() + offset);
}

void TSocketPacket::SetInt32At(int offset, qint32 value)
{
    qToLittleEndian<qint32>(value, FBytes.data() + offset);
}

QDateTime TSocketPacket::NowTime() const
{
    const double days = qFromLittleEndian<double>(FBytes.data() + 8);
    // Received bytes can form any double, NaN and infinity included; the bound keeps the
    // conversion to qint64 and addDays() in range.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6) return {};
    const double whole = std::floor(days);
    // Taking the floor keeps the time of day positive before DayZero too: 2.25 is 06:00 two days
    // after it, -1.25 is 18:00 two days before it. The fraction can round up to a full 86400000
    // ms, which addMSecs() carries into the next day.
    const auto ms = qint64(std::llround((days - whole) * MsPerDay));
    return QDateTime(DayZero.addDays(qint64(whole)), QTime(0, 0)).addMSecs(ms);
}

void TSocketPacket::SetNowTime(const QDateTime& value)
{
    const double days = double(DayZero.daysTo(value.date())) + value.time().msecsSinceStartOfDay() / MsPerDay;
    qToLittleEndian<double>(days, FBytes.data() + 8);
}
