/*
 * Sends the pole display its start-up text, timed texts and idle text, each as one command string
 * through the device host. Display raises FShowing and starts the pause timer, and PauseEnd lowers
 * it and brings the idle text back. While FShowing or FFirstTime is set, AdjustDisplayTime sends
 * nothing, so a clock update cannot disturb a text.
 */
#include "devices/CustomerDisplayModule.h"

#include "devices/DeviceHost.h"
#include "platform/Clock.h"

using namespace Qt::StringLiterals;

namespace {

const QChar ESC(27), US(31), FF(12);
constexpr int InitialiseWait = 300;   // ms the display needs after its initialisation
constexpr int StartupTime = 12;       // seconds of the program name at start-up

} // namespace

const QString TCustomerDisplayModule::IdleText = u"ｺﾞﾘﾖｳ ｱﾘｶﾞﾄｳｺﾞｻﾞｲﾏｽ"_s;

// The hour and minute go out as character codes: 9:05 ends in the characters 9 and 5, not in
// digits.
QString TCustomerDisplayModule::ClockCommand(int hh, int mm)
{
    return QString(US) + u'T' + QChar(hh) + QChar(mm);
}

TCustomerDisplayModule::TCustomerDisplayModule(TDeviceHost& Devices, TCustomerDisplayType Type,
                                               const QString& Version, QObject* parent)
    : QObject(parent)
    , FDevices(Devices)
    , FType(Type)
{
    FPauseTimer.setSingleShot(true);
    connect(&FPauseTimer, &QTimer::timeout, this, &TCustomerDisplayModule::PauseEnd);
    if (FType == cdNone) return;

    FFirstTime = true;
    Send(QString(ESC) + u'@');
    // The character set waits for the display to come up; the screens go on meanwhile.
    QTimer::singleShot(InitialiseWait, this, [this, Version] {
        Send(QString(ESC) + u't' + QChar(1) + ESC + u'R' + QChar(8));
        const QTime now = TClock::Time();
        Display(ClockCommand(now.hour(), now.minute()) + US + u'C' + QChar(0) + u"Orvan4"_s + US + u'$' + QChar(1)
                    + QChar(2) + u"Version "_s + Version,
                StartupTime);
    });
}

TCustomerDisplayModule::~TCustomerDisplayModule()
{
    FPauseTimer.stop();
}

void TCustomerDisplayModule::Send(const QString& Data)
{
    FDevices.CustomerDisplay(Data);
}

// The timer is stopped first, or an earlier text's time would cut this one short. With PauseTime 0
// it stays stopped and FShowing stays set.
void TCustomerDisplayModule::Display(const QString& Data, int PauseTime)
{
    if (FType == cdNone) return;
    FShowing = true;
    FPauseTimer.stop();
    if (PauseTime > 0) FPauseTimer.start(PauseTime * 1000);
    Send(QString(FF) + Data);
}

void TCustomerDisplayModule::PauseEnd()
{
    FShowing = false;
    FFirstTime = false;
    Send(QString(FF) + US + u'U' + IdleText);
}

void TCustomerDisplayModule::AdjustDisplayTime(int hh, int mm)
{
    if (FType == cdNone || FFirstTime || FShowing) return;
    Send(ClockCommand(hh, mm) + IdleText);
}
