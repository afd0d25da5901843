/*
 * Moves a table or lounge between visit states: vacant, stood by, staying, after check,
 * maintenance, or its visit moved to another pointer. A typical transition checks the pointer,
 * opens a TTransactionScope, calls ExpectAsShown, writes the row with its history, bill or audit
 * records, and queues an AfterCommit step before Commit. That step alone touches the shared
 * buffers (records, memos, guest sets, cast lists), the lamp and the notices, so a failed write
 * leaves memory as it was. Check-in and stand-by of tables share ReplaceVisit, and the plain state
 * changes share SetSimpleState. Lounges take shorter paths without memo, lamp or history.
 */
#include "model/RoomInfoDataModule.h"

#include "app/OperationLog.h"
#include "app/ReigaiDataModule.h"
#include "app/SystemPreset.h"
#include "model/ChargePreset.h"
#include "model/GuestSetWrites.h"
#include "model/KadouDataModule.h"
#include "model/ReserveDataModule.h"
#include "model/RoomInfoStorage.h"
#include "model/RoomPresetDataModule.h"
#include "platform/Clock.h"
#include "platform/db/ExecuteBlock.h"
#include "platform/db/TransactionScope.h"

#include <algorithm>

using RoomInfoStorage::AddDeleteByRptr;
using RoomInfoStorage::ChargeCourseColumn;
using RoomInfoStorage::DeleteByRptr;
using RoomInfoStorage::MemoParam;
using RoomInfoStorage::RowColumns;
using RoomInfoStorage::TColumns;

namespace {

// Hands every row of one table from pointer src to pointer dis. Rows already stored under dis are
// not told apart afterwards, so SetRoomChange deletes those first. No matching row is a normal
// case and changes nothing.
void MoveByRptr(TTransaction& tr, const char* table, int src, int dis)
{
    // SQL takes no bound parameter for a table name, so it goes into the text; callers must pass
    // fixed names. The two pointers are bound as parameters.
    TQuery q(tr, QStringLiteral("UPDATE \"%1\" SET \"Rptr\" = :DIS_PTR WHERE \"Rptr\" = :SRC_PTR")
                     .arg(QLatin1String(table)));
    q.Param(QStringLiteral("DIS_PTR")).SetInteger(dis);
    q.Param(QStringLiteral("SRC_PTR")).SetInteger(src);
    q.Execute();
}

} // namespace

// The state transitions. Each one writes in one unit of work (joining the caller's when one
// is open) and changes memory, lamps, tiles and notices only after that unit committed.

void TRoomInfoDataModule::SetRoomVacant(int rptr)
{
    CheckRoomOrLounge(rptr);
    const bool lounge = IsLoungePointer(rptr);
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    // The memo belongs to tables only. A null QVariant empties the column, matching the buffer
    // cleared after the commit; a lounge's write leaves the column out.
    TColumns columns{{"Condition", int(rcVacant)}};
    if (!lounge)
        columns.emplace_back("Memo", QVariant());
    // For a lounge this block stays empty, and WriteColumnsAlong still gets it, so both kinds go
    // through the same write.
    TExecuteBlock history;
    if (!lounge)
        TKadouDataModule::AddKadou(history, rptr, QDateTime(), rcVacant);
    WriteColumnsAlong(scope.Transaction(), rptr, columns, history);
    // The lambda captures by value because it can run after this method has returned, when the
    // scope joined a caller's unit of work.
    scope.AfterCommit([this, rptr, lounge] {
        Record(rptr)->Condition = rcVacant;
        if (!lounge) {
            FRoomMemoBuffer[size_t(rptr)].clear();
            Lamp(rptr, rcVacant, 0, false);
        }
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

// Common path for states that change nothing but the condition: times, member data, memo and guest
// sets stay as they are. One value of condition feeds the row, the history, the record and the
// lamp, which keeps the four in step.
void TRoomInfoDataModule::SetSimpleState(int rptr, TRoomCondition condition)
{
    CheckFloorPointer(rptr);
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    TExecuteBlock history;
    TKadouDataModule::AddKadou(history, rptr, QDateTime(), condition);
    WriteColumnsAlong(scope.Transaction(), rptr, {{"Condition", int(condition)}}, history);
    scope.AfterCommit([this, rptr, condition] {
        Record(rptr)->Condition = condition;
        Lamp(rptr, condition, 0, false);
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::SetRoomCleaning(int rptr) { SetSimpleState(rptr, rcCleaning); }
void TRoomInfoDataModule::SetRoomAfterCheck(int rptr) { SetSimpleState(rptr, rcAfterCheck); }

void TRoomInfoDataModule::SetRoomMaintenance(int rptr)
{
    CheckFloorPointer(rptr);
    // The audit record stands or falls with the state change.
    TTransactionScope scope(FDb);
    Reigai().SaveReigaiInfo(QDateTime(), rgMaintenanceStart,
                           QStringLiteral("テーブル:%1").arg(Record(rptr)->RoomNumber));
    // The inner scope joins the one opened above, so the memory and lamp changes queued in
    // SetSimpleState wait for the Commit below. Without the outer scope the two writes would
    // commit separately.
    SetSimpleState(rptr, rcMaintenance);
    scope.Commit();
}

// Column values for a fresh visit. Guest, time and charge data come from info, while the marks a
// previous visit may have left are reset: charge stop and out-call to 0, the receipt number to -1.
// Condition and ReStartCount are missing on purpose of the callers, which add them as the case
// needs. The OptionFlag column carries FirstReserveTime.
TColumns TRoomInfoDataModule::CheckInColumns(const TRoomInfo& info)
{
    return {
        {"CheckInTime", DateTimeParam(info.CheckInTime)},
        {"CheckOutTime", DateTimeParam(info.CheckOutTime)},
        {"ReserveTime", info.ReserveTime},
        {"Person", info.Person},
        {"GuideNo", info.GuideNo},
        {"MemberNo", qint64(info.MemberNumber)},
        {"MemberName", info.MemberName},
        {"MemberClass", info.MemberClass},
        {"MemberAge", info.MemberAge},
        {"MemberSex", info.MemberSex},
        {"ChargeStop", 0},
        {"OutCallStatus", 0},
        {"ChargeCourse", ChargeCourseColumn(info)},
        {"ChargeRank", info.ChargeRank},
        {"ReserveKeyNo", qint64(info.ReserveKeyNo)},
        {"OptionFlag", info.FirstReserveTime},
        {"PreReceiptNo", -1},
    };
}

// Puts a new visit on a table in place of whatever visit its row held. The caller's bill
// statements arrive in visit by value, and the deletes, guest sets and history are appended to
// that block, so the caller's statements stand first. Callers have checked that rptr is a table,
// since it indexes the buffers directly.
void TRoomInfoDataModule::ReplaceVisit(int rptr, const TRoomInfo& info, const TLateInEarlyOutList& chargeRankList,
                                       TRoomCondition condition, TExecuteBlock visit, bool clearRestarts)
{
    TColumns columns = CheckInColumns(info);
    columns.emplace_back("Condition", int(condition));
    // Without this column the row keeps its restart count. Example: a check-in with clearRestarts
    // false on a row counting 2 leaves 2, while a stand-by sets 0 whatever the flag says.
    if (condition == rcStandBy || clearRestarts)
        columns.emplace_back("ReStartCount", 0);

    // The row, the cleared co-serving casts and the new guest sets go in together.
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    // The co-serving casts and guest sets of the visit before go, the new guest sets, the
    // history record and the row come, in one statement with the caller's, which reads the row
    // back with the casts of the new bill counted.
    AddDeleteByRptr(visit, {"MeisaiAiban", "LateInEarlyOut", "SetChargeRank", "NominateItem"}, rptr);
    // With an empty list nothing is inserted, and the delete added above still removes the old
    // sets, so the table ends up with none.
    if (!chargeRankList.IsEmpty())
        AddGuestSetWrites(visit, rptr, chargeRankList, false);
    TKadouDataModule::AddKadou(visit, rptr, info.CheckInTime, condition);
    // Both are filled by the write below. Taking the record from the stored row, not from info,
    // keeps columns that CheckInColumns does not list, such as a restart count left alone.
    TRoomInfo stored;
    int companions = 0;
    WriteColumnsAlong(scope.Transaction(), rptr, columns, visit, stored, companions);
    // The callback may outlive the chargeRankList reference when a caller's unit of work is open,
    // so it holds its own copy of the guest sets.
    auto guests = std::make_shared<TLateInEarlyOutList>();
    guests->CopyData(chargeRankList);
    const bool reservationTaken = info.ReserveKeyNo != 0;
    scope.AfterCommit([this, rptr, stored, guests, companions, reservationTaken] {
        TRoomInfo& record = FRoomInfoBuffer[size_t(rptr)];
        // Replaces the whole record, so the companion count has to be set after it, not before.
        record = stored;
        record.CompanionCount = companions;
        FAibanList[size_t(rptr)].clear();
        FLateInEarlyOutList[size_t(rptr)].CopyData(*guests);
        // The lamp shows a staying guest for a stood-by visit too; condition is not used here.
        Lamp(rptr, rcStaying, 0, false);
        // A visit that took no reservation changes only the timeline's running visits.
        if (reservationTaken) Marks();
        else Reserve().RunningVisitsChanged();
        SendCompanionCountPacket(rptr);
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::SetRoomStandBy(int rptr, const TRoomInfo& info, const TLateInEarlyOutList& chargeRankList,
                                         TExecuteBlock bill)
{
    CheckRoomPointer(rptr);
    ReplaceVisit(rptr, info, chargeRankList, rcStandBy, std::move(bill), true);
}

void TRoomInfoDataModule::SetRoomCheckIn(int rptr, const TRoomInfo& info, const TLateInEarlyOutList& chargeRankList,
                                         TExecuteBlock bill, bool clearRestarts)
{
    CheckRoomOrLounge(rptr);
    // Tables take the full path with guest sets, history, lamp and timeline. What follows is for
    // lounges: chargeRankList and clearRestarts have no effect there, and only the row and the
    // bill are written.
    if (IsRoomPointer(rptr)) {
        ReplaceVisit(rptr, info, chargeRankList, rcStaying, std::move(bill), clearRestarts);
        return;
    }
    TColumns columns = CheckInColumns(info);
    columns.emplace_back("Condition", int(rcStaying));
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    TRoomInfo stored;
    WriteColumns(scope.Transaction(), rptr, columns, &stored);
    // An empty bill is skipped. Otherwise it runs in the same transaction as the row, so a bill
    // that fails takes the check-in with it.
    if (!bill.Empty())
        bill.Execute(scope.Transaction());
    scope.AfterCommit([this, rptr, stored] {
        *Record(rptr) = stored;
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

// Turns a stood-by visit into a running one. Guest sets, member data and bill were stored by
// SetRoomStandBy and stay untouched; only the condition and the two times change.
void TRoomInfoDataModule::SetRoomCheckInFromStandBy(int rptr)
{
    CheckFloorPointer(rptr);
    // One reading of the clock serves the history, the row and the record; separate readings could
    // differ between database and memory. Check-out time starts equal to check-in time.
    const QDateTime now = TClock::Now();
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    TExecuteBlock history;
    TKadouDataModule::AddKadou(history, rptr, now, rcStaying);
    WriteColumnsAlong(scope.Transaction(), rptr,
                      {{"Condition", int(rcStaying)}, {"CheckInTime", now}, {"CheckOutTime", now}}, history);
    scope.AfterCommit([this, rptr, now] {
        TRoomInfo& record = FRoomInfoBuffer[size_t(rptr)];
        record.Condition = rcStaying;
        record.CheckInTime = now;
        record.CheckOutTime = now;
        Lamp(rptr, rcStaying, 0, false);
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

// Settles a visit. Of info only PreReceiptNo and CheckOutTime are used: the number goes to the row
// and the record, the time to the history alone. Memo, guest sets and member data stay in place,
// which lets SetRoomCheckOutCancel reopen the visit.
void TRoomInfoDataModule::SetRoomCheckOut(int rptr, const TRoomInfo& info)
{
    CheckRoomOrLounge(rptr);
    const bool lounge = IsLoungePointer(rptr);
    // The after-check state is used when the system option says guests stay seated after settling.
    const TRoomCondition newState = lounge ? rcVacant : SystemOption(spCheckInRankSelect) ? rcAfterCheck : rcMaintenance;
    const int receiptNo = info.PreReceiptNo;
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    TExecuteBlock history;
    // The history gets rcMaintenance even when the row goes to rcAfterCheck, so newState must not
    // be assumed to match the history record.
    if (!lounge)
        TKadouDataModule::AddKadou(history, rptr, info.CheckOutTime, rcMaintenance);
    WriteColumnsAlong(scope.Transaction(), rptr, {{"Condition", int(newState)}, {"PreReceiptNo", qint64(receiptNo)}},
                      history);
    scope.AfterCommit([this, rptr, lounge, newState, receiptNo] {
        TRoomInfo& record = *Record(rptr);
        record.Condition = newState;
        record.PreReceiptNo = receiptNo;
        if (!lounge) {
            Lamp(rptr, newState, 0, false);
            // The visit leaves the timeline's running visits; the reservations stay as they are.
            Reserve().RunningVisitsChanged();
        }
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

// Takes back a check-in as if the guests had not come: the table turns vacant, its reservation is
// released and the history entry is cancelled. The visit's data is read from the row, not from
// memory, because the audit text and the reservation key must match what is stored.
void TRoomInfoDataModule::SetRoomCheckInCancel(int rptr)
{
    CheckRoomOrLounge(rptr);
    const bool lounge = IsLoungePointer(rptr);
    const QDateTime now = TClock::Now();
    // The row, the reservation's mark, the history and the audit record: all or nothing.
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    TRoomInfo cancelled = ReadExistingRow(scope.Transaction(), rptr);
    // The row's guest data is left in place; the changed condition, and for a table the emptied
    // memo, are what make it vacant.
    TColumns columns{{"Condition", int(rcVacant)}};
    if (!lounge)
        columns.emplace_back("Memo", QVariant());
    WriteColumns(scope.Transaction(), rptr, columns);
    // The copy was read before the write, so its condition is brought in line by hand. It becomes
    // the memory record after the commit.
    cancelled.Condition = rcVacant;

    QString text = QStringLiteral("テーブル:%1 会員番号:%2").arg(cancelled.RoomNumber).arg(cancelled.MemberNumber);
    if (!lounge) {
        // A key of 0 means the visit took no reservation, so there is none to release.
        if (cancelled.ReserveKeyNo != 0)
            Reserve().ResetKanriNo(cancelled.ReserveKeyNo);
        // The check-in time passed here is the one from the stored row, read before anything
        // changed.
        Kadou().SetKadouInCancel(rptr, cancelled.CheckInTime, now);
        // Each arg() binds to its own literal before the parts are joined. Table 12, member 345,
        // in at 19:30 with 4 guests gives "テーブル:12 会員番号:345 来店時刻(19:30) 人数:4".
        text += QStringLiteral(" 来店時刻(") + cancelled.CheckInTime.toString(QStringLiteral("hh:mm")) +
                QStringLiteral(") 人数:%1").arg(cancelled.Person);
    }
    Reigai().SaveReigaiInfo(now, rgCheckInCancel, text);
    scope.AfterCommit([this, rptr, lounge, cancelled] {
        *Record(rptr) = cancelled;
        if (!lounge) {
            emit FEvents.ReserveFlagChanged(rptr, Reserve().NextReserveCheck(rptr));
            FRoomMemoBuffer[size_t(rptr)].clear();
            Lamp(rptr, rcVacant, 0, false);
            Marks();
        }
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

// Reopens a settled visit: the row returns to staying, its check-out time becomes now and its
// receipt number -1. The receipt number and amount are only quoted in the audit text of a table; a
// lounge's text leaves them out.
void TRoomInfoDataModule::SetRoomCheckOutCancel(int rptr, qint64 receiptNo, Currency amount)
{
    CheckRoomOrLounge(rptr);
    const bool lounge = IsLoungePointer(rptr);
    const QDateTime now = TClock::Now();
    // The row, the history and the audit record: all or nothing.
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    TTransaction& tr = scope.Transaction();
    // Read before the write below, which overwrites the check-out time. The audit text falls back
    // on that old time when the history yields none.
    const TRoomInfo settled = ReadExistingRow(tr, rptr);
    TRoomInfo reopened;
    // The row as it stands after the write comes back in reopened and later becomes the memory
    // record.
    WriteColumns(tr, rptr, {{"Condition", int(rcStaying)}, {"CheckOutTime", now}, {"PreReceiptNo", -1}}, &reopened);
    if (lounge) {
        Reigai().SaveReigaiInfo(now, rgSettlementCancel,
                               QStringLiteral("テーブル:%1 会員番号:%2").arg(settled.RoomNumber).arg(settled.MemberNumber));
    } else {
        // The check-out's history record holds the settlement time; the row's check-out time
        // has moved on since when guests stayed seated.
        const QDateTime settledAt = Kadou().SetKadouOutCancel(rptr, settled.CheckInTime);
        Reigai().SaveReigaiInfo(now, rgSettlementCancel,
                               QStringLiteral("伝票番号:%1 テーブル:%2 会員番号:%3 精算時刻(")
                                       .arg(receiptNo).arg(settled.RoomNumber).arg(settled.MemberNumber) +
                                   (settledAt.isValid() ? settledAt : settled.CheckOutTime).toString(QStringLiteral("hh:mm")) +
                                   QStringLiteral(") 人数:%1 金額:%2").arg(settled.Person).arg(amount.Round()));
    }
    scope.AfterCommit([this, rptr, lounge, reopened] {
        TRoomInfo& record = *Record(rptr);
        // The count is saved and put back because the assignment from reopened replaces the whole
        // record. The casts on the bill do not change here, so the count in memory still holds.
        const int companions = record.CompanionCount;
        record = reopened;
        record.CompanionCount = companions;
        if (!lounge) {
            emit FEvents.CastNameListChanged(rptr);
            Lamp(rptr, rcStaying, 0, reopened.ChargeStop);
            Marks();
        }
        Refresh(rptr);
        Notice(rptr);
    });
    scope.Commit();
}

// Finds the reserved minutes for a restarted visit: the longest extension time among the last sets
// of those guests who have the most sets. With guests of 3, 3 and 2 sets whose last sets extend by
// 30, 60 and 90, the third is passed over and the result is 60. Without sets, or without an
// ExtendTime hook, it is 0.
int TRoomInfoDataModule::RestartReserveTime(int rptr) const
{
    const TLateInEarlyOutList& guests = FLateInEarlyOutList[size_t(rptr)];
    const int maxSets = guests.MaxSetCount();
    int result = 0;
    for (const auto& guest : guests) {
        const TSetChargeRankList& sets = guest->SetChargeRankList;
        if (maxSets == 0 || sets.Count() != maxSets || !FRestart.ExtendTime)
            continue;
        const TSetChargeRank* last = sets.Get(sets.Count() - 1);
        // A set stored before its charge was settled (mode or zone 0) has no extension time.
        if (!IsChargeSet(last->ModeNo, last->ZoneNo, last->ChargeRank)) {
            OperationLog().WriteLogFile(QStringLiteral("IncReStartCount(%1): 料金セット %2/%3/%4 は延長時間なし")
                                            .arg(rptr).arg(last->ModeNo).arg(last->ZoneNo).arg(last->ChargeRank));
            continue;
        }
        result = std::max(result, FRestart.ExtendTime(last->ModeNo, last->ZoneNo, last->ChargeRank));
    }
    return result;
}

// Starts the clock of a running visit again and counts the restart. Each guest is reduced to one
// new set that begins now, keeping the charge rank and the nominations of that guest's last set.
// The FRestart hooks are optional, and each one is tested before its call.
void TRoomInfoDataModule::IncReStartCount(int rptr)
{
    CheckRoomPointer(rptr);
    const QDateTime now = TClock::Now();
    const TRoomInfo& record = FRoomInfoBuffer[size_t(rptr)];
    // Worked out before the guest lists are rebuilt, since it needs the full run of sets that each
    // guest has now.
    const int reserveTime = RestartReserveTime(rptr);
    const int restarts = record.ReStartCount + 1;

    // The row, the open bill, the nomination orders and the new sets in one unit of work.
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    WriteColumns(scope.Transaction(), rptr,
                 {{"Condition", int(rcStaying)}, {"ReStartCount", restarts}, {"CheckInTime", now},
                  {"CheckOutTime", now}, {"ReserveTime", reserveTime}});
    // Comes before the loop below, which adds nomination orders for the new start; deleting later
    // would endanger those new orders.
    if (FRestart.DeleteMeisai)
        FRestart.DeleteMeisai(rptr);
    // The rebuilding is done on a copy, so the live guest list stays whole if one of the writes
    // fails.
    auto guests = std::make_shared<TLateInEarlyOutList>();
    guests->CopyData(FLateInEarlyOutList[size_t(rptr)]);
    for (const auto& guest : *guests) {
        TSetChargeRankList& sets = guest->SetChargeRankList;
        // The table's own rank serves a guest who has no set yet; otherwise the rank of the last
        // set wins.
        int rank = record.ChargeRank;
        TNominateItemList nominations;
        if (!sets.IsEmpty()) {
            const TSetChargeRank* last = sets.Get(sets.Count() - 1);
            rank = last->ChargeRank;
            // Copied out before sets.Clear(), because last and its nominations belong to the list
            // being emptied.
            nominations.CopyData(last->NominateItemList);
        }
        sets.Clear();
        TSetChargeRank* set = sets.Get(sets.AddItem(1, 1, 1, rank, now, Currency()));
        for (const auto& item : nominations) {
            // The menu code can depend on the charge rank, so the hook may translate it. The same
            // translated code goes into both the set and the order, which keeps them matching.
            const int code = FRestart.RestartMenuCode ? FRestart.RestartMenuCode(item->MenuCode, rank) : item->MenuCode;
            set->NominateItemList.AddItem(code, item->CompanionNo);
            if (FRestart.AddNominationOrder)
                FRestart.AddNominationOrder(rptr, now, code, item->CompanionNo);
        }
    }
    // The old sets must go before the new ones are written under the same pointer, or both
    // generations would be stored.
    DeleteGuestSets(scope.Transaction(), rptr);
    WriteGuestSets(scope.Transaction(), rptr, *guests, false);
    scope.AfterCommit([this, rptr, now, reserveTime, restarts, guests] {
        TRoomInfo& restarted = FRoomInfoBuffer[size_t(rptr)];
        restarted.ReStartCount = restarts;
        restarted.Condition = rcStaying;
        restarted.CheckInTime = now;
        restarted.CheckOutTime = now;
        restarted.ReserveTime = reserveTime;
        FLateInEarlyOutList[size_t(rptr)].CopyData(*guests);
        Notice(rptr);
        emit FEvents.CastNameListChanged(rptr);
        Refresh(rptr);
    });
    scope.Commit();
}

// Moves a visit with its bill, guest sets and memo from src to dis; either may be a table or a
// lounge. The new records are prepared as copies, then the database is written, and MoveInMemory
// installs the copies after the commit. With chargeTakeOver the guests keep their charge rank;
// without it a staying visit takes the rank of the new table.
void TRoomInfoDataModule::SetRoomChange(int src, int dis, bool chargeTakeOver)
{
    CheckRoomOrLounge(src);
    CheckRoomOrLounge(dis);
    if (src == dis)
        return;   // moving a visit onto itself would discard its own bill
    const QDateTime now = TClock::Now();
    const bool srcRoom = IsRoomPointer(src);
    const bool disRoom = IsRoomPointer(dis);
    // Lounges count as the restart class. That also keeps them out of the lamp calls further down.
    const int srcClass = srcRoom ? FPresets.GetRoomClass(src) : TRoomPresetDataModule::RestartClockClass;
    const int disClass = disRoom ? FPresets.GetRoomClass(dis) : TRoomPresetDataModule::RestartClockClass;
    // Only the source's class decides. A visit leaving such a table or a lounge for a table starts
    // its time now; a visit merely arriving at one keeps its times.
    const bool restartClock = srcClass == TRoomPresetDataModule::RestartClockClass;

    // Build the new state aside; memory changes only after the database took it.
    TRoomInfo source = *Record(src);
    TRoomInfo target = source;
    TLateInEarlyOutList targetGuests;
    // Guest sets and memo travel only between two tables. A move from a lounge leaves both empty,
    // which then clears what the target table held.
    if (srcRoom && disRoom)
        targetGuests.CopyData(FLateInEarlyOutList[size_t(src)]);
    const QString targetMemo = srcRoom && disRoom ? FRoomMemoBuffer[size_t(src)] : QString();

    const TRoomCondition state = source.Condition;
    source.Condition = rcVacant;
    source.CompanionCount = 0;   // its whole bill goes with the visit

    if (!disRoom) {
        target.Rptr = dis;
        target.Condition = state;
        target.OutCallStatus = 0;
        // Same numbering as GetRoomNumber uses for lounges: pointer 1002 gives number 3. The
        // capacity of 5 below also matches GetRoomCapacity.
        target.RoomNumber = dis % 1000 + 1;
        target.RoomName.clear();
        target.Capacity = 5;
    } else {
        // A member's visit takes the member rank of the new table, any other visit its common
        // rank. Just the last set of each guest changes: of three sets, the first two keep the
        // rank they were used at.
        if (!chargeTakeOver && state == rcStaying) {
            target.ChargeRank = target.MemberNumber != 0 ? FPresets.GetRoomMemberChargeRank(dis)
                                                         : FPresets.GetRoomChargeRank(dis);
            for (const auto& guest : targetGuests)
                if (!guest->SetChargeRankList.IsEmpty())
                    guest->SetChargeRankList.Get(guest->SetChargeRankList.Count() - 1)->ChargeRank =
                        target.ChargeRank;
        }
        target.Rptr = dis;
        target.Condition = state;
        if (restartClock) {
            target.CheckInTime = now;
            target.CheckOutTime = now;
            target.OutCallStatus = 0;
        }
        target.RoomNumber = FPresets.GetRoomNumber(dis);
        target.RoomName = FPresets.GetRoomName(dis);
        target.Capacity = FPresets.GetRoomCapacity(dis);
    }

    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), src);
    ExpectAsShown(scope.Transaction(), dis);
    TTransaction& tr = scope.Transaction();
    // The row is read before it is set vacant, and its stored data is what gets written to the
    // target. The values decided above, rank and restarted times, are then laid over it.
    TRoomInfo moved = ReadExistingRow(tr, src);
    WriteColumns(tr, src, {{"Condition", int(rcVacant)}});
    // A table never used since the database was made has no row yet: it gets one.
    TRoomInfo targetRow;
    // The number goes into the audit text: the stored one if the target has a row, otherwise the
    // one prepared above.
    const int targetNumber = ReadRow(tr, dis, targetRow) ? targetRow.RoomNumber : target.RoomNumber;
    if (disRoom) {
        moved.ChargeRank = target.ChargeRank;
        if (restartClock) {
            moved.CheckInTime = now;
            moved.CheckOutTime = now;
        }
    } else {
        moved.OutCallStatus = 0;
    }
    moved.Rptr = dis;
    TColumns columns = RowColumns(moved, false);
    // The row takes the moved state, not always "staying": a settled or stood-by visit must
    // reload on the other terminals as what this one holds.
    columns.emplace_back("Condition", int(state));
    if (disRoom)
        columns.emplace_back("Memo", MemoParam(targetMemo));
    WriteColumns(tr, dis, columns);
    if (srcRoom)
        WriteColumns(tr, src, {{"Memo", QVariant()}});

    if (disRoom) {
        DeleteGuestSets(tr, dis);
        WriteGuestSets(tr, dis, targetGuests, false);
    }
    // The target's own open bill is discarded; the visit's bill, advances and co-serving
    // casts move over whole, so nothing of the visit stays behind on the source.
    DeleteByRptr(tr, {"MeisaiOrder", "MeisaiSeisan", "MeisaiCharge", "MeisaiTatekae", "MeisaiAiban"}, dis);
    // Must follow the delete for dis. In the opposite order the delete would wipe out the bill
    // just moved, and without the delete two bills would merge under one pointer.
    for (const char* table : {"MeisaiOrder", "MeisaiSeisan", "MeisaiCharge", "MeisaiTatekae", "MeisaiAiban"})
        MoveByRptr(tr, table, src, dis);
    // The history covers pointers below FrontPointer, so the front table and the lounges get no
    // entry.
    if (src < FrontPointer)
        Kadou().SetKadou(src, now, rcCleaning);
    if (dis < FrontPointer)
        Kadou().SetKadou(dis, now, rcStaying);
    Reigai().SaveReigaiInfo(now, rgRoomChange,
                           QStringLiteral("%1→%2 会員番号:%3").arg(moved.RoomNumber).arg(targetNumber).arg(moved.MemberNumber));
    // Shared copy for the callback, which may run after the local list is gone.
    auto guests = std::make_shared<TLateInEarlyOutList>();
    guests->CopyData(targetGuests);
    scope.AfterCommit([=, this] {
        // First in the callback: the companion count, marks, refreshes and notices that follow
        // must find the visit already at its new pointer.
        MoveInMemory(src, dis, source, target, targetMemo, *guests);
        if (src < FrontPointer && srcClass != TRoomPresetDataModule::RestartClockClass)
            Lamp(src, rcVacant, 0, false);
        if (dis < FrontPointer && disClass != TRoomPresetDataModule::RestartClockClass)
            Lamp(dis, state, moved.OutCallStatus, moved.ChargeStop);
        if (disRoom)
            SetCompanionCount(dis);
        Marks();
        emit FEvents.CastNameListChanged(src);
        emit FEvents.CastNameListChanged(dis);
        Refresh(src);
        Refresh(dis);
        Notice(src);
        Notice(dis);
    });
    scope.Commit();
}

// Installs the prepared records and carries over what hangs on them. Runs after the commit, with
// src and dis different, as SetRoomChange returns early when they are equal; otherwise the final
// clear would empty the target's own cast list.
void TRoomInfoDataModule::MoveInMemory(int src, int dis, const TRoomInfo& source, const TRoomInfo& target,
                                       const QString& targetMemo, const TLateInEarlyOutList& targetGuests)
{
    const bool srcRoom = IsRoomPointer(src);
    const bool disRoom = IsRoomPointer(dis);
    *Record(src) = source;
    *Record(dis) = target;
    if (srcRoom)
        FRoomMemoBuffer[size_t(src)].clear();
    if (disRoom) {
        FRoomMemoBuffer[size_t(dis)] = targetMemo;
        FLateInEarlyOutList[size_t(dis)].CopyData(targetGuests);
        // Copied before the source list is cleared below. A visit from a lounge has no list of its
        // own, so the target table's old casts are dropped.
        FAibanList[size_t(dis)] = srcRoom ? FAibanList[size_t(src)] : std::vector<int>();
    }
    if (srcRoom)
        FAibanList[size_t(src)].clear();
}
