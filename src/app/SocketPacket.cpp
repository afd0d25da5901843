#include "app/SocketPacket.h"

#include <QDate>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {

const QDate DayZero(1899, 12, 30);
constexpr double MsPerDay = 86400000.0;

} // namespace

QString MessageCommandName(quint8 command)
{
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

QByteArray TSocketPacket::ToBytes() const
{
    return QByteArray(reinterpret_cast<const char*>(FBytes.data()), Size);
}

bool TSocketPacket::LooksLikePacket(const char* bytes)
{
    return bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0;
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
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6) return {};
    const double whole = std::floor(days);
    const auto ms = qint64(std::llround((days - whole) * MsPerDay));
    return QDateTime(DayZero.addDays(qint64(whole)), QTime(0, 0)).addMSecs(ms);
}

void TSocketPacket::SetNowTime(const QDateTime& value)
{
    const double days = double(DayZero.daysTo(value.date())) + value.time().msecsSinceStartOfDay() / MsPerDay;
    qToLittleEndian<double>(days, FBytes.data() + 8);
}
