#include "platform/Comm.h"
#include "support/PseudoTerminal.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QList>

#include <cerrno>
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

// A device that takes nothing more (its flow control holds us off): the block that does not
// go out in time is reported, not lost in silence.
TEST(CommTest, WriteTheDeviceDoesNotTakeInTimeFailsWithATimeOut)
{
    TPseudoTerminal pty(TestPort);
    TComm port;
    port.SetPort(TestPort);
    port.Open();
    port.SetTimeouts(10, 50);
    const QByteArray block(port.OutQueueSize(), 'x');
    try {
        // The far end reads nothing: its buffer fills after some blocks.
        for (int i = 0; i < 1000; ++i) port.SendString(block);
        FAIL() << "every block went out";
    } catch (const ECommReadWriteError& e) {
        EXPECT_EQ(e.FErrorCode, unsigned(ETIMEDOUT));
        EXPECT_EQ(e.Message(), QStringLiteral("入出力エラー ErrorCode = %1").arg(ETIMEDOUT));
    }
}

// Which conditions a pair of line readings report: counters (or states) that moved.
TEST(CommTest, LineReadingsGiveTheEventsOfWhatMoved)
{
    const TCommLineCounts before{.Cts = 3, .Dsr = 1, .Rlsd = 0, .Ring = 2, .Break = 0, .Err = 5};
    EXPECT_EQ(CommLineEvents(before, before), 0);
    TCommLineCounts after = before;
    after.Cts = 4;
    after.Break = 1;
    EXPECT_EQ(CommLineEvents(before, after), evCts | evBreak);
    after = before;
    after.Dsr = 0;   // a state that went off is a change too
    after.Rlsd = 1;
    after.Ring = 3;
    after.Err = 6;
    EXPECT_EQ(CommLineEvents(before, after), evDsr | evRlsd | evRing | evErr);
}

TEST(CommTest, EmptiedOutputQueueIsReportedOnlyWhenAskedFor)
{
    TPseudoTerminal pty(TestPort);
    TComm port;
    port.SetPort(TestPort);
    port.Open();
    QList<int> transmitted;
    QObject::connect(&port, &TComm::CommTransmit, [&](int size) { transmitted << size; });
    port.SendString(QByteArrayLiteral("RS 1000\r"));
    pty.ReadUntil(QByteArrayLiteral("\r"));
    port.SetEventMask(evTxempty);
    EXPECT_EQ(port.EventMask(), evTxempty);
    port.SendString(QByteArrayLiteral("ST 1000\r"));
    pty.ReadUntil(QByteArrayLiteral("\r"));
    ASSERT_TRUE(WaitUntil([&] { return !transmitted.isEmpty(); }));
    EXPECT_EQ(transmitted, QList<int>{0});   // the write before the mask was asked for is not reported
}

// More bytes arrive than ReceiveNotifySize: the port stops taking them until a read brings the
// waiting ones below SendNotifySize; then the rest comes in.
TEST(CommTest, TooManyUnreadBytesHoldTheDeviceOffUntilReadDown)
{
    TPseudoTerminal pty(TestPort);
    TComm port;
    port.SetPort(TestPort);
    port.SetReceiveNotifySize(100);
    port.SetSendNotifySize(50);
    EXPECT_EQ(port.ReceiveNotifySize(), 100);
    EXPECT_EQ(port.SendNotifySize(), 50);
    port.Open();
    int waiting = 0;
    QObject::connect(&port, &TComm::CommReceive, [&](int size) { waiting = size; });
    pty.Write(QByteArray(2000, 'a'));
    ASSERT_TRUE(WaitUntil([&] { return waiting > 100; }));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_LT(waiting, 2000);   // held: the rest waits at the device
    QByteArray all;
    char buffer[4096];
    ASSERT_TRUE(WaitUntil([&] {
        if (waiting > 0) {
            const qsizetype n = port.Read(buffer, waiting);
            all.append(buffer, n);
            waiting = 0;
        }
        return all.size() >= 2000;
    }));
    EXPECT_EQ(all, QByteArray(2000, 'a'));
}

} // namespace
