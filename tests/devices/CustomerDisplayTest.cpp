// The customer display on a pseudo-terminal: the start-up text, a shown text that falls back
// to the idle text, and the clock kept away while a text is shown.
#include "devices/CustomerDisplayModule.h"
#include "devices/DeviceFixture.h"
#include "platform/Clock.h"
#include "support/PseudoTerminal.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray Idle = QByteArray::fromHex("bade d8d6 b320 b1d8 b6de c4b3 baDE bbDE b2cf bd");

class CustomerDisplayTest : public TDeviceFixture {
protected:
    void SetUp() override
    {
        TDeviceFixture::SetUp();
        SetDevice(u"DISPLAY"_s, u"Port"_s, u"serial:"_s + Pty.SlaveName());
        LocalPreset.CustomerDisplayType = cdEpson;
    }
    TPseudoTerminal Pty;   // the display's serial port is its other side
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
