// The pole display on a pseudo-terminal as its serial port, and on the spool folder.
#include "platform/JapaneseText.h"
#include "platform/devices/LineDisplay.h"
#include "support/PseudoTerminal.h"
#include "support/TestPrinter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(LineDisplayTest, WritesTheCommandsInShiftJisToItsSerialPort)
{
    TPseudoTerminal pty;
    TDevicePort port;
    port.Kind = TDevicePort::dkSerial;
    port.Path = pty.SlaveName();
    TLineDisplay display;
    ASSERT_EQ(display.Open(port), 0);
    // Open, claim and enable come in this order before any output.
    ASSERT_EQ(display.ClaimDevice(2000), 0);
    display.SetDeviceEnabled(true);
    int data = 0;
    QString text = u"\x0c\x1fT\x09\x05ｺﾞﾘﾖｳ\n"_s;
    ASSERT_EQ(display.DirectIO(0, data, text), 0);
    // FF, US "T" with the codes 9 and 5, half-width kana as single bytes, the line feed untouched
    const QByteArray expected("\x0c\x1fT\x09\x05\xba\xde\xd8\xd6\xb3\n");
    EXPECT_EQ(pty.ReadUntil(expected), expected);
}

TEST(LineDisplayTest, AMissingPortShowsInTheNextResult)
{
    TDevicePort port;
    port.Kind = TDevicePort::dkSerial;
    port.Path = u"/nonexistent/ttyX"_s;
    TLineDisplay display;
    ASSERT_EQ(display.Open(port), 0);
    ASSERT_EQ(display.ClaimDevice(2000), 0);
    display.SetDeviceEnabled(true);
    int data = 0;
    QString text = u"x"_s;
    EXPECT_EQ(display.DirectIO(0, data, text), 0);   // handed over; the port fails on the worker
    // The failure happens on the worker after the first call has returned 0, so the call is
    // repeated until a later one returns Offline.
    EXPECT_TRUE(WaitUntil([&] { return display.DirectIO(0, data, text) == DeviceResult::Offline; }));
}

TEST(LineDisplayTest, SpoolFileShowsTheTwoLines)
{
    QTemporaryDir dir;
    TDevicePort port;
    // Kind keeps its default here, which makes Path a spool folder rather than a port; the
    // display's content appears in Display.txt inside it.
    port.Path = dir.filePath(u"DISPLAY"_s);
    TLineDisplay display;
    ASSERT_EQ(display.Open(port), 0);
    ASSERT_EQ(display.ClaimDevice(2000), 0);
    display.SetDeviceEnabled(true);
    int data = 0;
    // The literal is split before "C" because C is a hex digit and would otherwise be read as part
    // of the escape \x1f. The later US "$" with 1 and 2 puts the version on the second line.
    QString text = u"\x0c\x1fT\x15\x1e\x1f" "C"_s + QChar(0) + u"Orvan4\x1f$\x01\x02Version 4.0"_s;
    display.DirectIO(0, data, text);
    const QString file = port.Path + u"/Display.txt"_s;
    // Reads the file afresh on each poll and gives an empty string while it cannot be opened.
    auto shown = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    EXPECT_TRUE(WaitUntil([&] { return shown() == u"Orvan4\nVersion 4.0"_s; })) << shown().toStdString();
    // The form feed clears both lines, so the old version text must vanish and the second line
    // stays empty after the line break.
    text = u"\x0c\x1fUｺﾞﾘﾖｳ ｱﾘｶﾞﾄｳｺﾞｻﾞｲﾏｽ"_s;
    display.DirectIO(0, data, text);
    EXPECT_TRUE(WaitUntil([&] { return shown() == u"ｺﾞﾘﾖｳ ｱﾘｶﾞﾄｳｺﾞｻﾞｲﾏｽ\n"_s; })) << shown().toStdString();
}

} // namespace
