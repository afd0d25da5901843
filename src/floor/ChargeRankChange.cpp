/*
 * Keeps a working copy of one table's row and guest sets and recomputes charges as ranks and times
 * are edited. Open must come first: it loads the copies and remembers the planned stay and
 * extension time that later changes are measured against. Edits live beside the guest sets, in
 * FRows, FTypedArrival and FNominations, which share the guest's index. FGuests itself keeps the
 * stored values, so Save can tell what changed and write it all in one transaction.
 */
#include "floor/ChargeRankChange.h"

#include "app/SystemPreset.h"
#include "devices/DataModules.h"
#include "floor/EarlyOut.h"
#include "model/ChargePreset.h"
#include "model/ChargePresetDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/db/TransactionScope.h"

#include <QStringList>
#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// Times are also compared and parsed back through this format, so two times within the same minute
// count as equal.
const QString TimeFormat = u"hh:mm"_s;

// Null for a guest without sets; callers have to check.
const TSetChargeRank* LastSet(const TLateInEarlyOut& guest)
{
    const TSetChargeRankList& sets = guest.SetChargeRankList;
    return sets.IsEmpty() ? nullptr : sets.Get(sets.Count() - 1);
}
} // namespace

TChargeRankChange::TChargeRankChange(TDataModules& modules) : FModules(modules) {}

// At 01:10 a typed 23:40 would lie ahead, so it becomes yesterday's 23:40, while 00:50 stays
// today. A time equal to now also stays today.
QDateTime TChargeRankChange::ArrivalAt(const QTime& t, const QDateTime& now)
{
    const QDateTime at(now.date(), t);
    return at > now ? at.addDays(-1) : at;
}

void TChargeRankChange::Open(int rptr)
{
    TRoomInfoDataModule& rooms = FModules.Rooms();
    FRptr = rptr;
    rooms.GetRoomInfo(rptr, FRoom);
    FGuests.CopyData(rooms.GetLateInEarlyOutList(rptr));
    FOriginalReserveTime = FRoom.ReserveTime;
    // The three per-guest vectors start over here, so typed times and edited nominations are lost
    // unless the caller keeps them, as ReloadSets does.
    FRows.assign(size_t(FGuests.Count()), {});
    FTypedArrival.assign(size_t(FGuests.Count()), QTime());
    FNominations.clear();
    for (int i = 0; i < FGuests.Count(); ++i) {
        FNominations.push_back(std::make_unique<TNominateItemList>());
        FillRow(i);
    }
    // Measured at the stored ranks, as the base that AdjustReserveTime compares with.
    FOriginalSetTime = MaxSetExtendTime(false);
}

QString TChargeRankChange::TableInText() const { return FRoom.CheckInTime.toString(TimeFormat); }

void TChargeRankChange::FillRow(int i)
{
    const TLateInEarlyOut& guest = *FGuests.Get(i);
    TChargeRankRow& row = FRows[size_t(i)];
    const bool late = IsLateGuest(guest.CheckInTime, FRoom);
    row.Arrival = late ? u">"_s + guest.CheckInTime.toString(TimeFormat) : TableInText();
    row.Leave = guest.CheckOutTime.isValid() ? guest.CheckOutTime.toString(TimeFormat) + u"<"_s : QString();
    const TSetChargeRank* last = LastSet(guest);
    // A guest without sets shows the table's rank. The rank must be set before CalcRow, which
    // charges the last set by it.
    row.Rank = last ? last->ChargeRank : FRoom.ChargeRank;
    row.HasSets = last != nullptr;
    row.Marked = late || guest.CheckOutTime.isValid();
    CalcRow(i);
    if (last) {
        // A separate copy, so that editing leaves the stored list intact for the comparison in
        // Save.
        FNominations[size_t(i)]->CopyData(last->NominateItemList);
        NominationsEdited(i);
    }
}

// A typed time wins over the guest's own check-in, and that over the table's. A typed time in the
// table's check-in minute gives the table's exact moment, with its date and seconds.
QDateTime TChargeRankChange::InTime(int i) const
{
    const QTime typed = FTypedArrival[size_t(i)];
    if (typed.isValid())
        return typed.toString(TimeFormat) == TableInText() ? FRoom.CheckInTime : ArrivalAt(typed, TClock::Now());
    const QDateTime own = FGuests.Get(i)->CheckInTime;
    return own.isValid() ? own : FRoom.CheckInTime;
}

QDateTime TChargeRankChange::OutTime(int i) const
{
    const TLateInEarlyOut& guest = *FGuests.Get(i);
    if (guest.CheckOutTime.isValid()) return guest.CheckOutTime;
    // A stopped table is charged up to its stop, as its bill is.
    if (FRoom.ChargeStop) return FRoom.ChargeStopTime;
    // Here the charge runs to the planned end: check-in at 20:00 with a stay of 90 minutes gives
    // 21:30, whatever the time is now.
    if (SystemPreset.DisableAutoCalcCharge) return FRoom.CheckInTime.addSecs(qint64(FRoom.ReserveTime) * 60);
    return TClock::Now();
}

// Charges a temporary copy of the sets whose last one has the row's rank, so FGuests keeps the
// stored rank. A guest without sets keeps a charge and set count of zero.
void TChargeRankChange::CalcRow(int i)
{
    const TLateInEarlyOut& guest = *FGuests.Get(i);
    if (guest.SetChargeRankList.IsEmpty()) return;
    TChargeRankRow& row = FRows[size_t(i)];
    TSetChargeRankList sets;
    sets.CopyData(guest.SetChargeRankList);
    sets.Get(sets.Count() - 1)->ChargeRank = row.Rank;
    const TGuestRoomCharge charge =
        FModules.Charges().CalcRoomCharge(FRptr, 1, FGuests.Count(), FRoom.MemberNumber, FRoom.ReStartCount, sets,
                                          InTime(i), OutTime(i), false, i == 0);
    row.Charge = charge.Charge;
    row.SetCount = charge.ChargeCount;
}

Currency TChargeRankChange::Total() const
{
    Currency total;
    for (const TChargeRankRow& row : FRows) total += row.Charge;
    return total;
}

// With set counts 3, 3 and 2 only the first two guests count; extension times of 30 and 40 give
// 40. Combinations that are not a charge set are skipped before the preset is asked, and 0 means
// that none was found.
int TChargeRankChange::MaxSetExtendTime(bool rowRanks) const
{
    const int most = FGuests.MaxSetCount();
    int result = 0;
    for (int i = 0; most > 0 && i < FGuests.Count(); ++i) {
        const TSetChargeRankList& sets = FGuests.Get(i)->SetChargeRankList;
        if (sets.Count() != most) continue;
        const TSetChargeRank& last = *sets.Get(most - 1);
        const int rank = rowRanks ? FRows[size_t(i)].Rank : last.ChargeRank;
        if (IsChargeSet(last.ModeNo, last.ZoneNo, rank))
            result = std::max(result, FModules.Charges().GetChargeExtendTime(last.ModeNo, last.ZoneNo, rank));
    }
    return result;
}

// Works from the original stay each time, so repeated changes do not add up. With a stay of 120
// and an extension time going from 30 to 40 it becomes 130; going back to the old rank gives 120
// again.
void TChargeRankChange::AdjustReserveTime()
{
    const int e = MaxSetExtendTime(true);
    FRoom.ReserveTime = e <= 0 ? FOriginalReserveTime : e + FOriginalReserveTime - FOriginalSetTime;
}

// The stay is adjusted before the charges, because OutTime may read it. A bad index throws
// std::out_of_range.
void TChargeRankChange::SetRank(int i, int rank)
{
    FRows.at(size_t(i)).Rank = rank;
    AdjustReserveTime();
    // A charge running to the planned stay moves with it.
    for (int n = 0; n < Count(); ++n)
        if (n == i || (SystemPreset.DisableAutoCalcCharge && !FGuests.Get(n)->CheckOutTime.isValid())) CalcRow(n);
}

void TChargeRankChange::SetAllRanks(int rank)
{
    for (TChargeRankRow& row : FRows) row.Rank = rank;
    AdjustReserveTime();
    for (int n = 0; n < Count(); ++n) CalcRow(n);
}

// Reads the time back from the row's text without the late mark, so a time typed earlier is
// offered again.
QTime TChargeRankChange::ArrivalTime(int i) const
{
    QString text = FRows.at(size_t(i)).Arrival;
    if (text.startsWith(u'>')) text.remove(0, 1);
    return QTime::fromString(text, TimeFormat);
}

void TChargeRankChange::SetArrival(int i, const QTime& t)
{
    TChargeRankRow& row = FRows.at(size_t(i));
    // Seconds are dropped, so the value matches the hh:mm text it is compared by.
    FTypedArrival[size_t(i)] = QTime(t.hour(), t.minute());
    const QString text = FTypedArrival[size_t(i)].toString(TimeFormat);
    row.Arrival = text == TableInText() ? text : u">"_s + text;
    row.TimeChanged = true;
    CalcRow(i);
}

bool TChargeRankChange::NominationShared(int i) const
{
    for (const auto& item : *FNominations.at(size_t(i)))
        if (item->CompanionNo > 0 && FModules.Uriage().CheckOrderBackMenu(FRptr, item->CompanionNo)) return true;
    return false;
}

void TChargeRankChange::NominationsEdited(int i)
{
    std::vector<int> casts;
    for (const auto& item : *FNominations.at(size_t(i)))
        if (item->CompanionNo > 0) casts.push_back(item->CompanionNo);
    FRows[size_t(i)].CastNames = FModules.Menu().GetCompanionNameList(casts).join(u',');
}

// Typed times and nominations are set aside before Open clears them, then put back by guest index.
// Ranks chosen on the rows but not stored give way to the ranks just loaded.
void TChargeRankChange::ReloadSets()
{
    const std::vector<QTime> typed = FTypedArrival;
    std::vector<std::unique_ptr<TNominateItemList>> edited = std::move(FNominations);
    Open(FRptr);
    for (int i = 0; i < Count() && i < int(typed.size()); ++i) {
        if (typed[size_t(i)].isValid()) SetArrival(i, typed[size_t(i)]);
        if (FRows[size_t(i)].HasSets) {
            FNominations[size_t(i)]->CopyData(*edited[size_t(i)]);
            NominationsEdited(i);
        }
    }
}

// Edits go into a second copy of the guest sets, so a failed save leaves FGuests as it was and
// another try finds the same differences.
void TChargeRankChange::Save()
{
    TRoomInfoDataModule& rooms = FModules.Rooms();
    TUriageDataModule& bill = FModules.Uriage();
    TLateInEarlyOutList guests;
    guests.CopyData(FGuests);
    const QDateTime now = TClock::Now();

    TTransactionScope scope(FModules.Database());
    for (int i = 0; i < guests.Count(); ++i) {
        TLateInEarlyOut& guest = *guests.Get(i);
        const TChargeRankRow& row = FRows[size_t(i)];
        // An empty check-in time marks a guest who was there from the start.
        if (const QTime typed = FTypedArrival[size_t(i)]; typed.isValid())
            guest.CheckInTime = typed.toString(TimeFormat) == TableInText() ? QDateTime() : ArrivalAt(typed, now);
        if (guest.SetChargeRankList.IsEmpty()) continue;
        TSetChargeRank& last = *guest.SetChargeRankList.Get(guest.SetChargeRankList.Count() - 1);
        last.ChargeRank = row.Rank;
        TNominateItemList added, removed;
        // The difference has to be taken before the next step overwrites the stored list, or no
        // order would be booked. Entries without a cast number are stored but not booked.
        last.NominateItemList.GetDiffernce(*FNominations[size_t(i)], added, removed);
        last.NominateItemList.CopyData(*FNominations[size_t(i)]);
        for (const auto& item : added)
            if (item->CompanionNo > 0) bill.AddMeisaiOrder(FRptr, item->MenuCode, 1, item->CompanionNo, QString());
        for (const auto& item : removed)
            if (item->CompanionNo > 0) bill.AddMeisaiOrder(FRptr, item->MenuCode, -1, item->CompanionNo, QString());
    }
    rooms.SaveLateInEarlyOut(FRptr, guests);
    if (FRoom.ReserveTime != FOriginalReserveTime) {
        // Only the stay moves: the rest of the row stays as it is now.
        TRoomInfo current;
        rooms.GetRoomInfo(FRptr, current);
        // Adds the difference only: if the stay went from 120 to 130 here while the stored row was
        // moved to 150, the result is 160.
        current.ReserveTime += FRoom.ReserveTime - FOriginalReserveTime;
        rooms.SetRoomInfo(FRptr, current);
    }
    // Runs after the commit so that listeners reading the table find the stored data. The table
    // number is captured by value and does not depend on this object.
    scope.AfterCommit([&rooms, rptr = FRptr] {
        rooms.OutCallCheck();
        rooms.SetCompanionCount(rptr);
        emit rooms.Events().CastNameListChanged(rptr);
        emit rooms.Events().RoomChanged(rptr);
    });
    scope.Commit();
}
