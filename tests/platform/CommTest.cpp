#include "platform/Comm.h"
#include "support/PseudoTerminal.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

namespace {

constexpr int TestPort = 7;

TEST(CommTest, DeviceNameFollowsThePortNumberUnlessOverridden)
{
    // COM1 is the first serial device of the machine.
    EXPECT_EQ(TComm::DeviceName(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(TComm::DeviceName(TestPort), QStringLiteral("/dev/ttyS6"));
    TPseudoTerminal pty(TestPort);
    EXPECT_EQ(TComm::DeviceName(TestPort), pty.SlaveName());
}

TEST(CommTest, MissingDeviceFailsToOpenWithCodeMinusOne)
{
    qputenv("ORVAN_COM9", "/nonexistent/tty");
    TComm port;
    port.SetPort(9);
    try {
        port.Open();
        FAIL() << "opened a missing device";
    } catch (const ECommOpenError& e) {
        EXPECT_EQ(e.FErrorCode, -1);
        EXPECT_EQ(e.Message(), QStringLiteral("オープンエラー ErrorCode = -1"));
    }
    qunsetenv("ORVAN_COM9");
    EXPECT_FALSE(port.IsOpen());
}

TEST(CommTest, ClosedPortRefusesTransfersAndReportsNoLines)
{
    TComm port;
    char byte = 0;
    const QString notOpen = QStringLiteral("通信が開始されていない。");
    try { port.SendString(QByteArrayLiteral("x")); FAIL(); } catch (const ECommError& e) { EXPECT_EQ(e.Message(), notOpen); }
    try { port.Read(&byte, 1); FAIL(); } catch (const ECommError& e) { EXPECT_EQ(e.Message(), notOpen); }
    EXPECT_FALSE(port.DsrState());
    EXPECT_FALSE(port.CtsState());
    port.Close();   // nothing to do
}

TEST(CommTest, SettingsStoredWhileClosedAreAppliedAtOpenAndAtOnceWhenOpen)
{
    TPseudoTerminal pty(TestPort);
    TComm port;
    port.SetPort(TestPort);
    port.SetBaudRate(-1);
    port.SetBaudRateUserDefined(2400);
    port.SetParityBits(cpbEven);
    port.Open();
    port.Open();   // already open: nothing changes
    termios t = pty.Settings();
    // BaudRate -1 takes the user-defined speed.
    EXPECT_EQ(cfgetospeed(&t), speed_t(B2400));
    // (A pseudo-terminal keeps no parity bits of its own: the parity is not visible here.)
    EXPECT_TRUE(t.c_cflag & CRTSCTS);   // RTS/CTS handshake is the default
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    // Raw: a carriage return reaches the device unchanged.
    EXPECT_FALSE(t.c_oflag & OPOST);

    port.SetParityBits(cpbOdd);
    port.SetBaudRate(4800);
    t = pty.Settings();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B4800));
    // A pseudo-terminal has no modem lines: they count as on.
    EXPECT_TRUE(port.CtsState());
}

TEST(CommTest, BytesTravelBothWaysAndTheReceiveEventCountsThem)
{
    TPseudoTerminal pty(TestPort);
    TComm port;
    port.SetPort(TestPort);
    port.Open();
    int waiting = 0;
    QObject::connect(&port, &TComm::CommReceive, [&](int size) { waiting = size; });

    port.SendString(QByteArrayLiteral("CR\r"));
    QByteArray sent;
    ASSERT_TRUE(WaitUntil([&] { return (sent += pty.ReadAvailable()).size() >= 3; }));
    EXPECT_EQ(sent, QByteArrayLiteral("CR\r"));

    pty.Write(QByteArray("\x06\r\n", 3));
    ASSERT_TRUE(WaitUntil([&] { return waiting >= 3; }));
    char reply[3] = {};
    EXPECT_EQ(port.Read(reply, 3), 3);
    EXPECT_EQ(QByteArray(reply, 3), QByteArray("\x06\r\n", 3));

    // A purge drops what waits.
    pty.Write(QByteArrayLiteral("junk"));
    WaitUntil([&] { return waiting >= 4; });
    port.Purge();
    port.SetTimeouts(10, 10);
    EXPECT_EQ(port.Read(reply, 1), 0);
}

TEST(CommTest, BlockLongerThanTheOutputQueueIsRefusedAndNothingSent)
{
    TPseudoTerminal pty(TestPort);
    TComm port;
    port.SetPort(TestPort);
    port.SetOutQueueSize(4);
    port.Open();
    try {
        port.SendString(QByteArrayLiteral("12345"));
        FAIL();
    } catch (const ECommError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("送信データ長が長すぎる。"));
    }
    port.SendString(QByteArrayLiteral("1234"));
    EXPECT_TRUE(WaitUntil([&] { return !pty.ReadAvailable().isEmpty(); }));
}

} // namespace
