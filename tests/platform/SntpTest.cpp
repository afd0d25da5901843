// The time server's question and answer, against a server on loopback.
#include "platform/Sntp.h"

#include <QUdpSocket>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Answers one request on a loopback port with the given first two bytes and transmit time.
class TTimeServer {
public:
    // Port 0 in the zeroed address lets the system choose a free port, and getsockname reads it
    // back. The socket is bound before the thread starts, so a request sent early waits in its
    // buffer.
    TTimeServer(quint8 modeByte, quint8 stratum, quint32 seconds, quint32 fraction)
    {
        FSocket = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &length);
        Port = ntohs(address.sin_port);
        FThread = std::thread([=, this] {
            unsigned char packet[48];
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            // A failed receive or a datagram of another size ends the thread without a reply, and
            // Request stays -1.
            if (::recvfrom(FSocket, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&from), &fromLength) != 48) return;
            Request = packet[0];
            unsigned char reply[48] = {};
            reply[0] = modeByte;
            reply[1] = stratum;
            // The wire is big-endian: whole seconds go in bytes 40 to 43, the fraction in units of
            // 1/2^32 second in bytes 44 to 47.
            const quint32 s = htonl(seconds), f = htonl(fraction);
            std::memcpy(reply + 40, &s, 4);
            std::memcpy(reply + 44, &f, 4);
            ::sendto(FSocket, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), fromLength);
        });
    }
    // The thread must be joined before its member is destroyed, or std::thread ends the program.
    ~TTimeServer()
    {
        ::shutdown(FSocket, SHUT_RDWR);
        ::close(FSocket);
        if (FThread.joinable()) FThread.join();
    }
    quint16 Port = 0;
    // Set on the server's thread before the reply goes out, so read it only after an answer has
    // arrived.
    int Request = -1;

private:
    int FSocket;
    std::thread FThread;
};

TEST(SntpTest, TakesTheServersTransmitTime)
{
    // 2026-08-05 12:00:00 UTC is 1785931200 seconds after 1970; a half second as fraction.
    TTimeServer server(0x1C, 2, quint32(1785931200LL + 2208988800LL), 0x80000000u);
    const std::optional<QDateTime> at = SntpTime(QStringLiteral("127.0.0.1"), server.Port, 2000);
    ASSERT_TRUE(at.has_value());
    // 2208988800 is the seconds from 1900 to 1970; 0x80000000 / 2^32 is 0.5, hence the final 500
    // ms.
    EXPECT_EQ(at->toMSecsSinceEpoch(), 1785931200500LL);
    EXPECT_EQ(server.Request, 0x1B);   // version 3, client
}

// The first byte matches the accepted answer's and the seconds are not zero, so the stratum is
// what differs in kind.
TEST(SntpTest, RefusesAnAnswerThatIsNoServersTime)
{
    // Stratum 0 is a "kiss-of-death" answer: its time means nothing.
    TTimeServer server(0x1C, 0, 3999999999u, 0);
    EXPECT_FALSE(SntpTime(QStringLiteral("127.0.0.1"), server.Port, 2000).has_value());
}

TEST(SntpTest, NoAnswerInTimeIsNoTime)
{
    // Bound but never read: the port exists, so the request is swallowed and the 100 ms must run
    // out.
    QUdpSocket silent;
    ASSERT_TRUE(silent.bind(QHostAddress::LocalHost, 0));
    EXPECT_FALSE(SntpTime(QStringLiteral("127.0.0.1"), silent.localPort(), 100).has_value());
}

} // namespace
