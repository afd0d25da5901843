#pragma once
// Charge rank, late arrival time and nominations of a seated party, guest by guest, without a
// window: a working copy of the table and its guest sets (guests who left included), each
// guest's charge recomputed as ranks and times change, the last set's rank moving the planned
// stay by its extension time, and the copy stored as one unit of work with the nominations
// added and removed booked as orders (+1 / −1).
//
//     TChargeRankChange change(modules);
//     change.Open(rptr);
//     change.SetRank(0, 3);                    // guest 1's last set to rank 3
//     change.SetArrival(1, QTime(21, 40));     // guest 2 came late
//     change.Nominations(0) = ...;             // guest 1's last-set nominations
//     change.Save();
//
// A typed arrival time is dated on today's date, a day earlier when that would lie after now:
// an arrival is never in the future. The charges shown and the time stored use this one rule.

#include "model/LateInEarlyOut.h"
#include "model/RoomInfo.h"
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <vector>

class TDataModules;

// One guest as a row of the dialog.
struct TChargeRankRow {
    QString Arrival;        // "hh:nn"; a late guest ">hh:nn"
    QString Leave;          // a guest who left "hh:nn<", others empty
    int Rank = 0;           // the rank selected for the guest's last set
    int SetCount = 0;       // sets charged
    Currency Charge;
    QString CastNames;      // the working nominations' casts, joined by ","
    bool Marked = false;    // late or gone: shown in money green
    bool HasSets = false;   // only a guest with sets has nominations to edit
    bool TimeChanged = false;
};

class TChargeRankChange {
public:
    explicit TChargeRankChange(TDataModules& modules);

    // Takes working copies of the table and its guest sets and computes every row.
    void Open(int rptr);

    int Rptr() const { return FRptr; }
    const TRoomInfo& Room() const { return FRoom; }
    int Count() const { return int(FRows.size()); }
    const TChargeRankRow& Row(int i) const { return FRows.at(size_t(i)); }
    // The planned stay as the rank changes leave it (minutes).
    int ReserveTime() const { return FRoom.ReserveTime; }
    Currency Total() const;

    // Guest i's last set to rank: the planned stay, the guest's charge.
    void SetRank(int i, int rank);
    // Every guest to rank: the planned stay, every charge.
    void SetAllRanks(int rank);
    // The arrival time shown on guest i's row, for the time entry.
    QTime ArrivalTime(int i) const;
    // Guest i arrived at t (a time of the table's own check-in makes it a guest from the start).
    void SetArrival(int i, const QTime& t);
    // True when one of guest i's nominated casts has order lines split for order-back on this
    // table; the nominations should then be left as they are.
    bool NominationShared(int i) const;
    // Guest i's working nominations, edited by the caller; NominationsEdited shows them.
    TNominateItemList& Nominations(int i) { return *FNominations.at(size_t(i)); }
    void NominationsEdited(int i);
    // The table's guest sets were changed set by set meanwhile (and saved): the working copy is
    // taken again; typed arrival times and edited nominations stay.
    void ReloadSets();

    // Stores ranks, arrival times and nominations of every guest, books the nominations added
    // (+1) and removed (−1), and a moved planned stay, in one unit of work.
    void Save();

    // The moment a typed arrival time stands for at now.
    static QDateTime ArrivalAt(const QTime& t, const QDateTime& now);

private:
    QString TableInText() const;
    QDateTime InTime(int i) const;
    QDateTime OutTime(int i) const;
    void CalcRow(int i);
    void FillRow(int i);
    // The longest extension time of the last sets among the guests holding the most sets, at
    // the ranks selected on the rows (or, rowRanks false, at the ranks stored).
    int MaxSetExtendTime(bool rowRanks) const;
    void AdjustReserveTime();

    TDataModules& FModules;
    int FRptr = 0;
    TRoomInfo FRoom;
    TLateInEarlyOutList FGuests;
    std::vector<TChargeRankRow> FRows;
    std::vector<std::unique_ptr<TNominateItemList>> FNominations;
    std::vector<QTime> FTypedArrival;   // valid where the row's time was changed here
    int FOriginalReserveTime = 0;
    int FOriginalSetTime = 0;
};
