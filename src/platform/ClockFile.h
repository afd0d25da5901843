#pragma once
// A whole program under test: TClock::Now() follows a file the test rewrites. "Now" is the
// local time written in the file (ISO 8601, e.g. 2026-08-05T19:00:00), running on with real
// time from the moment the program read it; writing another time into the file sets the
// clock there. The file is looked at no more than every ClockFileRecheck milliseconds; a
// missing or half-written file keeps the last time read (the system clock before any).
// A pinned clock still wins. Off unless asked for.

#include <QString>

constexpr qint64 ClockFileRecheck = 100;

// Follows the file at path; an empty path goes back to the system clock.
void FollowClockFile(const QString& path);
// FollowClockFile($ORVAN_CLOCK_FILE) when that is set; the program calls it at start.
void FollowClockFileFromEnvironment();
