#pragma once
// The one source of "now". The program reads the system clock through it; tests pin it to
// any instant (and move it) so that remaining times, the check-out call, the business-day
// change and settlement times are reproducible. No module reads the wall clock itself.

#include <QDate>
#include <QDateTime>
#include <QTime>

class TClock {
public:
    static QDateTime Now();                          // local time, millisecond precision
    static QDate Today() { return Now().date(); }
    static QTime Time() { return Now().time(); }

    // Tests: from now on Now() returns at (and stays there until moved or released).
    static void Pin(const QDateTime& at);
    static void Advance(qint64 milliseconds);        // moves a pinned clock forward
    static void Release();                           // back to the system clock
    static bool Pinned();
};

// Pins the clock for the life of a scope (tests).
class TPinnedClock {
public:
    explicit TPinnedClock(const QDateTime& at) { TClock::Pin(at); }
    ~TPinnedClock() { TClock::Release(); }
    TPinnedClock(const TPinnedClock&) = delete;
    TPinnedClock& operator=(const TPinnedClock&) = delete;
};
