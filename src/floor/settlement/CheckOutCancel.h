#pragma once
// The cancel of a table's settlement ("精算取消") without a window: what its screen shows of
// the settled visit, and the cancel, as plain operations tests drive headless.
//
//  - Open: the table's record, which must still name the receipt of its settlement; the
//    member; the open bill's class lines, orders and payment lines, the bill and the
//    advanced money; and what the slip will print of them.
//  - Cancel: one unit of work. The table goes back to staying, the sale is deleted with the
//    open bill's cash and advanced-money payment lines, the cash-book row of the receipt's
//    advanced money goes, and the member's visit, points, receivable and rank-up are taken
//    back: all of it or nothing. A failure is said and leaves the sale, the member's figures
//    and the table as they were, so that a retry starts from the beginning; a sale that is no
//    longer there (cancelled on another terminal) is refused. Only after the commit do the log
//    line, the slip and the call check follow. In practice mode nothing is touched: the
//    settled table is a real one.
//
//     TCheckOutCancel cancel(modules);
//     if (!cancel.Open(rptr)) return;                 // said: nothing to cancel
//     if (cancel.Cancel() == coCancelled) … rewrite the member's card …

#include "floor/settlement/SettlementReceipt.h"
#include "model/MemberDataModule.h"
#include "model/QueryRows.h"
#include "model/RoomInfo.h"

#include <QString>

class TDataModules;

enum TCheckOutCancelOutcome {
    coCancelled,     // committed; the slip has been queued
    coPractice,      // practice mode: nothing changed
    coFailed,        // said; nothing changed
};

class TCheckOutCancel {
public:
    explicit TCheckOutCancel(TDataModules& modules);

    // Reads the settled visit of rptr; false (warned "このテーブルは精算取消できません。")
    // when the table names no settlement. Database errors reach the caller.
    bool Open(int rptr);

    int Rptr() const { return FRptr; }
    // The table's record; its CheckOutTime is the settlement's, as the sale recorded it.
    const TRoomInfo& Info() const { return FInfo; }
    bool HasMember() const { return FInfo.MemberNumber != 0; }
    const TMemberRecord& Member() const { return FMember; }
    QString MemberClassName() const { return FMemberClassName; }
    QString MemberMemo() const { return FMemberMemo; }
    // The member's points are shown: a member and a point unit.
    bool ShowPoints() const;
    // The table number as shown: pointer mod 1000 + 1 from the front sale on.
    int TableNumber() const;
    QString RoomName() const { return FRoomName; }
    QString ChargeRankName() const { return FChargeRankName; }
    // "滞在": hours and minutes from check-in to the settlement, "**:**" when negative.
    QString StayText() const;

    // The open bill: class lines ("Name", "Quantity", "Price"), orders ("MenuCode", "Name",
    // "ReceiptPrint", "CompanionName", "Quantity", "Price"), the bill and the advanced money.
    const TQueryRows& Charges() const { return FCharges; }
    const TQueryRows& Orders() const { return FOrders; }
    Currency Billed() const { return FBilled; }
    Currency Tatekae() const { return FTatekae; }

    // The cancel, after the staff confirmed it.
    TCheckOutCancelOutcome Cancel();
    // What the slip prints, as gathered by Open.
    const TCancelSlip& Slip() const { return FSlip; }
    // Queues the slip; nothing without a receipt printer.
    void PrintCancelSlip() const;

private:
    void ReadSlip();
    void WriteCancel();

    TDataModules& FModules;
    int FRptr = -1;
    TRoomInfo FInfo;
    TMemberRecord FMember;
    QString FMemberClassName;
    QString FMemberMemo;
    QString FRoomName;
    QString FChargeRankName;
    TQueryRows FCharges;
    TQueryRows FOrders;
    Currency FBilled;
    Currency FTatekae;
    TCancelSlip FSlip;
};

// The log line of a settlement cancel.
QString CheckOutCancelLogText(int roomNumber);
