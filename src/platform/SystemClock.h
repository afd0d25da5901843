#pragma once
// Setting the computer's clock (the clock follows the server or the time server).

#include <QDateTime>
#include <QString>

// Sets the system clock to the local time D. Returns false when the system refuses
// (the program lacks the right to set the clock) or D is not a valid time; ErrorText
// then receives the system's reason, for the caller's log line.
// Refused too unless the process has allowed it: only the program itself on its real
// clock does, so a test (run as root on a developer's machine or in CI) or a program
// following a test clock can never move the machine's clock.
bool SetSystemClock(const QDateTime& D, QString* ErrorText = nullptr);

// Lets SetSystemClock change the machine's clock in this process.
void AllowSystemClockChanges();
