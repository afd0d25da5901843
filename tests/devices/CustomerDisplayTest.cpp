// The customer display on a pseudo-terminal: the start-up text, a shown text that falls back
// to the idle text, and the clock kept away while a text is shown.
#include "devices/CustomerDisplayModule.h"
#include "devices/DeviceFixture.h"
#include "platform/Clock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The display's serial port is the other side of a pseudo-terminal.
class TPseudoTerminal {
public:
    TPseudoTerminal()
    {
        FMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(FMaster);
        ::unlockpt(FMaster);
        FPortName = QString::fromLocal8Bit(::ptsname(FMaster));
        FSlave = ::open(::ptsname(FMaster), O_RDWR | O_NOCTTY);   // keeps the line up between writes
    }
    ~TPseudoTerminal()
    {
        ::close(FSlave);
        ::close(FMaster);
    }
    QString PortName() const { return FPortName; }
    // What has arrived so far, processing events meanwhile.
    QByteArray ReadUntil(const QByteArray& ending, int milliseconds = 8000)
    {
        WaitUntil([&] {
            pollfd p{FMaster, POLLIN, 0};
            while (::poll(&p, 1, 0) > 0) {
                char buffer[256];
                const ssize_t n = ::read(FMaster, buffer, sizeof buffer);
                if (n <= 0) break;
                FData.append(buffer, n);
            }
            return !ending.isEmpty() && FData.endsWith(ending);
        }, milliseconds);
        QByteArray data = FData;
        FData.clear();
        return data;
    }

private:
    int FMaster = -1;
    int FSlave = -1;
    QString FPortName;
    QByteArray FData;
};

const QByteArray Idle = QByteArray::fromHex("bade d8d6 b320 b1d8 b6de c4b3 baDE bbDE b2cf bd");

class CustomerDisplayTest : public TDeviceFixture {
protected:
    void SetUp() override
    {
        TDeviceFixture::SetUp();
        SetDevice(u"DISPLAY"_s, u"Port"_s, u"serial:"_s + Pty.PortName());
        LocalPreset.CustomerDisplayType = cdEpson;
    }
    TPseudoTerminal Pty;
};

TEST_F(CustomerDisplayTest, StartsWithNameAndVersionThenShowsTextsAndTheIdleText)
{
    TPinnedClock pin(QDateTime(QDate(2026, 12, 12), QTime(21, 5)));
    TCustomerDisplayModule display(CreateHost(), cdEpson, u"4.0.0.98"_s);
    // initialise, character set, then the start-up text with the clock codes 21 and 5
    const QByteArray startup = QByteArray("\x1b@\x1bt\x01\x1bR\x08\x0c\x1fT\x15\x05\x1f" "C", 15) + '\0'
                               + "Orvan4\x1f$\x01\x02Version 4.0.0.98";
    EXPECT_EQ(Pty.ReadUntil("4.0.0.98"), startup);

    display.Display(u"\x1f$\x01\x01合計"_s, 1);
    display.AdjustDisplayTime(21, 6);   // a text is shown: no clock
    EXPECT_EQ(Pty.ReadUntil(Idle), QByteArray("\x0c\x1f$\x01\x01\x8d\x87\x8c\x76\x0c\x1fU") + Idle);
    display.AdjustDisplayTime(9, 5);    // the codes 9 and 5, not the digits
    EXPECT_EQ(Pty.ReadUntil(Idle), QByteArray("\x1fT\x09\x05") + Idle);
}

TEST_F(CustomerDisplayTest, StartUpTextKeepsTheClockAwayUntilItEnds)
{
    TCustomerDisplayModule display(CreateHost(), cdEpson, u"4.0.0.98"_s);
    Pty.ReadUntil("4.0.0.98");
    display.AdjustDisplayTime(10, 0);
    display.Display(u"X"_s, 0);        // no time: shown until the next text
    display.AdjustDisplayTime(10, 1);
    EXPECT_EQ(Pty.ReadUntil("\x0cX"), QByteArray("\x0cX"));
}

TEST_F(CustomerDisplayTest, NoDisplaySendsNothing)
{
    LocalPreset.CustomerDisplayType = cdNone;
    TCustomerDisplayModule display(CreateHost(), cdNone, u"4.0.0.98"_s);
    display.Display(u"X"_s, 1);
    display.AdjustDisplayTime(10, 0);
    EXPECT_EQ(Pty.ReadUntil({}, 700), QByteArray());
}

} // namespace
