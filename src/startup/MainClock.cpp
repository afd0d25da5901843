/*
 * Checks the time about once a second and starts the work that falls due on a new minute, at set
 * minutes or every few seconds. Tick compares the present time with that of the tick before, which
 * the constructor sets up for the first one. Work functions left empty are skipped.
 */
#include "startup/MainClock.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "platform/Clock.h"

using namespace Qt::StringLiterals;

TMainClock::TMainClock(TMainClockWork work, TMainClockRole role, QObject* parent)
    : QObject(parent), FWork(std::move(work)), FRole(role)
{
    FTimer.setInterval(1000);
    connect(&FTimer, &QTimer::timeout, this, &TMainClock::Tick);
    const QDateTime now = TClock::Now();
    FPreDate = GetBusinessDate(now);
    FPreTime = now.time();
}

void TMainClock::Start()
{
    FRunning = true;
    FTimer.start();
}

void TMainClock::Stop()
{
    FRunning = false;
    FTimer.stop();
}

void TMainClock::Tick()
{
    // Work that runs its own event loop could otherwise be entered again by the next tick.
    FTimer.stop();
    // Restarted on every path: an error of one tick must not stop the clock.
    struct TRestart {
        TMainClock& Clock;
        ~TRestart()
        {
            // A Stop called during the work clears FRunning and so holds.
            if (Clock.FRunning) Clock.FTimer.start();
        }
    } restart{*this};

    QDateTime now = TClock::Now();
    const int second = now.time().second();
    // The seconds fall back when a minute turns: 59 then 0, or 58 then 1 after a late tick.
    const bool newMinute = second < FPreSec;
    const QDate preDate = FPreDate;
    const QTime preTime = FPreTime;
    // Taken before the work, so that a minute whose work failed is not run again each second.
    FPreSec = second;
    FPreTime = now.time();
    FPreDate = GetBusinessDate(now);

    const bool counter = FRole.SystemType == stStandAlone || FRole.SystemType == stServer;
    if (newMinute) {
        if (FWork.NewMinute) FWork.NewMinute(now, preDate);
        if (counter && FWork.ScheduledSends) FWork.ScheduledSends(preTime, now.time());
        if (counter && FRole.AutoTimeAdjust && now.time().minute() == 57) {
            AdjustTime(now);
            // The next span of scheduled sends starts from the corrected time.
            FPreTime = now.time();
            FPreDate = GetBusinessDate(now);
        }
        if (FRole.SystemType == stServer && now.time().minute() % 5 == 0 && FWork.BroadcastClock)
            FWork.BroadcastClock();
    }
    if (second % 4 == 0 && !FRole.BackOffice && FWork.CheckOutCallPending && FWork.CheckOutCallPending() && FWork.Beep)
        FWork.Beep();
}

void TMainClock::AdjustTime(QDateTime& now)
{
    if (!FWork.TimeServer || !FWork.SetClock) return;
    try {
        const std::optional<QDateTime> served = FWork.TimeServer();
        if (!served || !FWork.SetClock(*served)) {
            OperationLog().WriteLogFile(u"時刻合わせ失敗"_s);
            return;
        }
        const QString format = u"MM/dd HH:mm:ss"_s;
        OperationLog().WriteLogFile(u"時刻合わせ "_s + now.toString(format) + u" → "_s + served->toString(format));
        // Changed only once the clock has been set, so after a failure the caller goes on with its
        // old time.
        now = *served;
    } catch (const std::exception& e) {
        OperationLog().WriteLogFile(u"時刻合わせ失敗 E:"_s + QString::fromUtf8(e.what()));
    }
}
