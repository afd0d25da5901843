#pragma once
// The change of a staying table's check-in time without a window: what the typed date and
// time come to, the range a new time must lie in, and the change itself with the late
// arrivals and early leaves of the guests moved along, as one unit of work.
//
//     TCheckInTimeModify modify(modules);
//     const QDateTime t = EncodeInTime(y, mo, d, h, mi);
//     if (const QString refusal = modify.Refusal(rptr, t); refusal.isEmpty()) ...
//     modify.Apply(rptr, inTime, t, modify.HasLateOrEarly(rptr) && asked);

#include <QDateTime>
#include <QString>

class TDataModules;

// The date and time of the fields; invalid when they make no date or time.
QDateTime EncodeInTime(int year, int month, int day, int hour, int minute);

// Whether newTime is inTime taken to the minute.
bool SameMinute(const QDateTime& inTime, const QDateTime& newTime);

class TCheckInTimeModify {
public:
    explicit TCheckInTimeModify(TDataModules& modules) : FModules(modules) {}

    // The warning refusing newTime for the table, empty when it may be set: an invalid time,
    // one before the start of the present business day, or one after now unless the table
    // is in after-check state.
    QString Refusal(int rptr, const QDateTime& newTime) const;
    // Whether a guest of the table arrived late or left early.
    bool HasLateOrEarly(int rptr) const;
    // Sets the table's check-in time to newTime; with shiftGuests the guests' own arrival and
    // leave times move by the same length. One unit of work.
    void Apply(int rptr, const QDateTime& inTime, const QDateTime& newTime, bool shiftGuests);

private:
    TDataModules& FModules;
};
