#pragma once
// Setting the computer's clock (the clock follows the server or the time server).

#include <QDateTime>
#include <QString>

// Sets the system clock to the local time D. Returns false when the system refuses
// (the program lacks the right to set the clock) or D is not a valid time; ErrorText
// then receives the system's reason, for the caller's log line.
bool SetSystemClock(const QDateTime& D, QString* ErrorText = nullptr);
