/*
 * Asks a time server for the time in one blocking exchange: resolve the host, let MayReach decide,
 * send, wait, decode. A step that fails ends in nullopt, so the caller gets a whole answer or
 * none.
 */
#include "platform/Sntp.h"

#include "platform/NetworkScope.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QUdpSocket>

namespace {

constexpr int PacketSize = 48;
// Seconds from 1900-01-01 (the protocol's era) to 1970-01-01.
constexpr qint64 EraOffset = 2208988800LL;

quint32 ReadBigEndian(const QByteArray& bytes, int at)
{
    quint32 value = 0;
    // quint8 keeps bytes from 0x80 up from being sign-extended over the bits already gathered.
    for (int i = 0; i < 4; ++i) value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

} // namespace

std::optional<QDateTime> SntpTime(const QString& host, quint16 port, int timeoutMs)
{
    QHostAddress address(host);
    if (address.isNull()) {
        const QHostInfo info = QHostInfo::fromName(host);
        if (info.addresses().isEmpty()) return std::nullopt;
        address = info.addresses().first();
    }
    if (!MayReach(address)) return std::nullopt;
    QUdpSocket socket;
    QByteArray request(PacketSize, '\0');
    request[0] = char(0x1B);   // no leap warning, version 3, client
    if (socket.writeDatagram(request, address, port) != PacketSize) return std::nullopt;
    if (!socket.waitForReadyRead(timeoutMs)) return std::nullopt;
    QByteArray answer(int(socket.pendingDatagramSize()), '\0');
    // The length check also keeps the reads at offsets 40 and 44 inside the buffer.
    if (socket.readDatagram(answer.data(), answer.size()) < PacketSize) return std::nullopt;
    const int mode = quint8(answer[0]) & 0x07;
    const int stratum = quint8(answer[1]);
    if ((mode != 4 && mode != 5) || stratum == 0) return std::nullopt;
    const qint64 seconds = qint64(ReadBigEndian(answer, 40)) - EraOffset;
    const qint64 fraction = qint64(ReadBigEndian(answer, 44));
    // The fraction counts 1/2^32 seconds: 0x80000000 * 1000 >> 32 gives 500 ms.
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + (fraction * 1000 >> 32));
}
