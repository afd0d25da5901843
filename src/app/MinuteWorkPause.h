#pragma once
// The floor's once-a-minute bill recalculation waits while a screen that works on a table's
// bill is open (check-in, order entry, the settlement): such a screen holds a pause for as long
// as it runs, and the recalculation goes on at the first minute after the last pause has ended.

class TMinuteWorkPause {
public:
    TMinuteWorkPause();
    ~TMinuteWorkPause();
    TMinuteWorkPause(const TMinuteWorkPause&) = delete;
    TMinuteWorkPause& operator=(const TMinuteWorkPause&) = delete;

    // True while any pause is held.
    static bool Paused();
};
