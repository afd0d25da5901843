#pragma once
// The per-guest operations of a seated party without a window: guests leaving early (mode 0),
// one guest's arrival cancelled (1), a leave cancelled (2) and the guest a nomination being
// entered belongs to (3). What each mode lists, what it refuses before showing and on
// confirming, and what it writes, each mode one unit of work. A guest who comes back gets the
// sets charged since check-in (CompleteGuestSets).
//
//     TEarlyOut early(modules);
//     if (const QString refusal = early.Refusal(rptr, eoLeave); !refusal.isEmpty()) ...
//     const std::vector<TEarlyOutRow> rows = early.Rows(rptr, eoLeave);
//     if (SelectionProblem(eoLeave, rows.size(), ticked.size()).isEmpty()) early.Carry(rptr, eoLeave, ticked);

#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <vector>

class TDataModules;
class TLateInEarlyOutList;
struct TRoomInfo;

// The modes (CancelFlag).
enum TEarlyOutMode { eoLeave = 0, eoCancelArrival = 1, eoCancelLeave = 2, eoAssign = 3 };

// What a mode calls itself: caption, instruction and confirm button.
struct TEarlyOutTexts {
    QString Caption;
    QString Instruction;
    QString ExecCaption;
};
TEarlyOutTexts EarlyOutTexts(int mode);

// The nominations assigned to guests during one order entry (mode 3): each entry the serial
// number, as decimal text, of a pending nomination line of this terminal with the guest's
// index, or SetIndexMarker for the assignment just made, which order entry replaces by the
// serial number of the line it then writes.
struct TSetIndexEntry {
    QString Serial;
    int GuestIndex = 0;
};
using TSetIndexList = std::vector<TSetIndexEntry>;
inline const QString SetIndexMarker = QStringLiteral("$$$");

// One guest as a row of the dialog.
struct TEarlyOutRow {
    int IndexNo = -1;        // the guest's index in the table's guest sets
    QString Arrival;         // "hh:nn", a late guest ">hh:nn"
    QString RankName;        // the rank of the guest's last set
    Currency Charge;         // the guest's charge up to now
    QString CastNames;       // the casts of the last set, joined by ","
    bool Marked = false;     // late or gone: shown in money green
};

// The message when the ticked rows may not be confirmed; empty when they may.
QString SelectionProblem(int mode, int shown, int ticked);

// A late guest: one with a check-in time of its own.
bool IsLateGuest(const QDateTime& guestCheckIn, const TRoomInfo& room);

class TEarlyOut {
public:
    explicit TEarlyOut(TDataModules& modules) : FModules(modules) {}

    // Mode 0 of a party that would be left with nobody: "これ以上退席できません"; else empty.
    QString Refusal(int rptr, int mode) const;
    // The guests the mode shows, in the order of the guest sets; in mode 3 with the casts
    // already assigned during this order entry added to their guests.
    std::vector<TEarlyOutRow> Rows(int rptr, int mode, const TSetIndexList* assigned = nullptr) const;
    // Carries the mode out for the ticked guests (their indexes, in row order) in one unit of
    // work; the table's guest sets in memory, its tile and cast names follow the commit. Mode
    // 3 then adds the marker with the first ticked guest to assigned.
    void Carry(int rptr, int mode, const std::vector<int>& ticked, TSetIndexList* assigned = nullptr);
    // A guest from the start who comes back gets the sets charged since check-in (up to the
    // planned stay, or now when that is later) that it does not hold yet, without
    // nominations; a late guest keeps its sets.
    void CompleteGuestSets(int rptr, TLateInEarlyOutList& guests, int index) const;

private:
    Currency CurrentCharge(const TRoomInfo& room, const TLateInEarlyOutList& guests, int index) const;

    TDataModules& FModules;
};
