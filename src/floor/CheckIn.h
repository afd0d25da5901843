#pragma once
// Check-in of a vacant table, without a window: what the check-in screen and the direct
// check-in collect (TCheckInEntry) becomes one unit of work. The table row and its guest sets,
// the guests' nomination orders, the advance and card-fee lines, the reservation taken, the
// stand-by audit record and the log lines are written together or not at all; the slip is
// printed after the commit. Refusals are said through Prompt() in the system's words.
//
//     TCheckIn checkIn(modules, printSlip);
//     const int rptr = checkIn.VacantRoomPointer(roomNumber);        // -1: refused, said
//     … guest detail, advance …
//     if (checkIn.Commit(entry) == ciDone) … order entry …

#include "floor/CheckInSlip.h"
#include "model/LateInEarlyOut.h"
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

class TDataModules;
class TDatabase;

// Settlement code of an advance paid in cash; a card company's code (100..199) otherwise.
constexpr int AdvanceCashClass = 800;
// Sales class of the card fee ("Ｃ手数料").
constexpr int CardFeeClass = 54;

struct TCheckInEntry {
    int RoomNumber = 0;
    int MemberNumber = 0;          // 0: no member
    int Persons = 1;
    int StayHours = 0;
    int StayMinutes = 0;
    int GuideNo = 0;
    QDateTime CheckInTime;         // captured when the table or reservation was chosen; null: now
    int ReserveKeyNo = 0;          // the member's reservation taken, 0 when none
    bool StandBy = false;
    const TLateInEarlyOutList* Guests = nullptr;   // the guest details, nominations included
    QString GuestLog;              // the guest details' log line, written with the commit
    bool AdvanceTaken = false;     // the advance dialog ran and returned OK
    Currency Advance;
    int AdvanceClass = AdvanceCashClass;
    Currency CardFee;

    int PlannedMinutes() const { return StayHours * 60 + StayMinutes; }
};

enum TCheckInResult {
    ciDone,
    ciRefused,            // bad input or a table that cannot be checked in; said, nothing written
    ciReserveConflict,    // the next reservation would be disturbed; said, nothing written
    ciFailed,             // the unit of work failed (another terminal was quicker, a database error)
};

// One reservation of a member today, for the check-in screen's grid.
struct TMemberReservation {
    int KeyNo = 0;
    int Rptr = 0;
    QDateTime StartTime;
    int StayMinutes = 0;
    int RoomNumber = 0;
    int Persons = 0;
    QString ReserveName;
};

// The member's (0: those taken without a member) unused reservations of this store up to the
// end of the present business day, by start.
std::vector<TMemberReservation> MemberReservations(TDatabase& db, int memberNo, const QDateTime& now);

// A stay as the reservation grid shows it: "h:nn".
QString StayText(int minutes);

class TCheckIn {
public:
    // printSlip receives each slip to print; none: the slip is not printed.
    explicit TCheckIn(TDataModules& modules, std::function<void(const TCheckInSlip&)> printSlip = {});

    // The pointer of the typed table when it is vacant; otherwise "テーブル番号が違います。" or
    // "そのテーブルは空席ではありません。" is said and -1 returned.
    int VacantRoomPointer(int roomNumber) const;
    // The charge rank recorded for the table: its member rank with a member, else its rank.
    int DefaultRank(int rptr, int memberNumber) const;
    // What the advance is proposed on: the guests' set charges and their nominations' prices.
    Currency AdvanceBase(const TCheckInEntry& entry, Currency guestsCharge) const;
    // Checks the entry again, then writes the visit in one unit of work and prints the slip.
    TCheckInResult Commit(const TCheckInEntry& entry);

private:
    TCheckInResult Refuse(const QString& text) const;
    void PrintSlips(int rptr, const TCheckInEntry& entry, const QString& memberName, const QDateTime& checkIn) const;

    TDataModules& FModules;
    std::function<void(const TCheckInSlip&)> FPrintSlip;
};
