#pragma once
// How a staying table's table charge is made up, set by set, without a window: one row per
// guest set (each arriving party), one rank and amount per charge set; the ranks changed on a
// working copy with the amounts recomputed, the last set's rank moving the planned stay, and
// the copy saved as one unit of work. Also where each guest set's charge periods begin, for
// the time bars.
//
//     TChargeSetCheck check(modules.Database(), modules.Rooms(), modules.Charges());
//     check.Open(rptr);
//     if (check.ChangeRank({0, 1}, 1, 3)) ...   // the second set of guests 1 and 2 to rank 3
//     check.Save();

#include "model/LateInEarlyOut.h"
#include "model/RoomInfo.h"

#include <QStringList>
#include <vector>

class TChargePresetDataModule;
class TDatabase;
class TRoomInfoDataModule;

class TChargeSetCheck {
public:
    TChargeSetCheck(TDatabase& db, TRoomInfoDataModule& rooms, TChargePresetDataModule& charges)
        : FDb(db), FRooms(rooms), FCharges(charges)
    {
    }

    // Takes working copies of the table and its guest sets.
    void Open(int rptr);

    const TLateInEarlyOutList& Guests() const { return FGuests; }
    const TRoomInfo& Room() const { return FRoom; }
    // The grid's texts: the header row, then one row per guest set (number, then rank name
    // and amount per charge set; guests with fewer sets have shorter rows).
    QStringList Header() const;
    std::vector<QStringList> Rows() const;

    // Sets charge set `set` (from 0) of the listed guest sets (from 0) that have it to rank;
    // a last set moves the planned stay by its base time. True when a rank actually changed;
    // the amounts are then recomputed.
    bool ChangeRank(const std::vector<int>& guests, int set, int rank);
    bool Changed() const { return FChanged; }
    int ReserveTime() const { return FRoom.ReserveTime; }
    // The working copy replaces the table's guest sets, and a moved planned stay its stay.
    void Save();

    // Where the charge periods of guest set i begin, in minutes from the table's check-in,
    // left of the end of its bar (its check-out or now) and below a day.
    std::vector<int> Ticks(int i, const QDateTime& now) const;

private:
    int LastSetBaseTime() const;
    int BaseTime(const TSetChargeRank& set) const;
    int ExtendTime(const TSetChargeRank& set) const;

    TDatabase& FDb;
    TRoomInfoDataModule& FRooms;
    TChargePresetDataModule& FCharges;
    int FRptr = 0;
    TRoomInfo FRoom;
    TLateInEarlyOutList FGuests;
    int FOriginalReserveTime = 0;
    int FOriginalSetTime = 0;
    bool FChanged = false;
};
