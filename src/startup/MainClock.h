#pragma once
// The floor screen's heartbeat: a one-second timer that notices each new minute and runs the
// minute work, sends the scheduled reports, keeps the PC's clock right (a stand-alone or
// server terminal at minute 57, a server passing its clock to the clients every fifth minute)
// and beeps every fourth second while a check-out call is pending. The timer is stopped while
// a tick runs, so a dialog opened by the minute work never sees a second tick.

#include "app/SystemPreset.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

struct TMainClockWork {
    // A new minute began: now, and the business date of the previous tick.
    std::function<void(const QDateTime& now, const QDate& preDate)> NewMinute;
    // The scheduled sends between the time of the previous tick and now (may be empty).
    std::function<void(const QTime& from, const QTime& to)> ScheduledSends;
    // The time server's time; nullopt when it did not answer. Throws on a failure worth logging.
    std::function<std::optional<QDateTime>()> TimeServer;
    // Sets the PC's clock; false when the system refuses.
    std::function<bool(const QDateTime& at)> SetClock;
    // A server passes its clock to the clients.
    std::function<void()> BroadcastClock;
    std::function<bool()> CheckOutCallPending;
    std::function<void()> Beep;
};

struct TMainClockRole {
    TSystemType SystemType = stStandAlone;
    bool BackOffice = false;
    bool AutoTimeAdjust = true;
};

class TMainClock : public QObject {
    Q_OBJECT
public:
    TMainClock(TMainClockWork work, TMainClockRole role, QObject* parent = nullptr);

    void Start();
    void Stop();
    bool Active() const { return FTimer.isActive(); }
    void SetAutoTimeAdjust(bool value) { FRole.AutoTimeAdjust = value; }

    // One second's work. The first tick after creation never counts as a new minute.
    void Tick();

private:
    void AdjustTime(QDateTime& now);

    TMainClockWork FWork;
    TMainClockRole FRole;
    QTimer FTimer;
    bool FRunning = false;
    QDate FPreDate;
    QTime FPreTime;
    int FPreSec = 0;
};
