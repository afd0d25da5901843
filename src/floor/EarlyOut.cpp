/*
 * Serves four actions on single guests of a table: leaving early, undoing a leave, cancelling an
 * arrival and assigning nominations. Rows lists the guests that fit the mode, each with its index
 * in the table's guest list, and Carry takes ticked indexes of that same list. Carry works on a
 * copy of the guests, saves it in one transaction and announces the change after the commit.
 * Refusal and SelectionProblem hold the limits and must be asked beforehand, since Carry does not
 * repeat them.
 */
#include "floor/EarlyOut.h"

#include "app/ReigaiDataModule.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "devices/DataModules.h"
#include "model/ChargePresetDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/db/TransactionScope.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <memory>
#include <set>

using namespace Qt::StringLiterals;

TEarlyOutTexts EarlyOutTexts(int mode)
{
    switch (mode) {
    case eoCancelArrival:
        return {u"個別来店取消"_s, u"来店取消する顧客にチェックを入れてください"_s, u"来店取消"_s};
    case eoCancelLeave:
        return {u"途中退席取消"_s, u"退席を取り消す顧客にチェックを入れてください"_s, u"退席取消"_s};
    case eoAssign:
        return {u"指名割付"_s, u"指名を割り付ける顧客を選択してください"_s, u"割付確定"_s};
    default:
        return {u"途中退席"_s, u"退席する顧客にチェックを入れてください"_s, u"途中退席"_s};
    }
}

// Leaving and cancelling an arrival must spare at least one listed guest: with 3 shown, 2 ticks
// pass and 3 are refused. The other modes accept a tick on everyone.
QString SelectionProblem(int mode, int shown, int ticked)
{
    if (ticked == 0) return u"１つもチェックされていません"_s;
    if ((mode == eoLeave || mode == eoCancelArrival) && ticked == shown) return u"全てをチェックする事はできません"_s;
    return {};
}

// An unset check-in time counts as arriving with the party, just like one equal to the table's.
bool IsLateGuest(const QDateTime& guestCheckIn, const TRoomInfo& room)
{
    // Guests written with the table's own check-in time arrived with the party.
    return guestCheckIn.isValid() && guestCheckIn != room.CheckInTime;
}

namespace {
bool ShownInMode(int mode, const TLateInEarlyOut& guest)
{
    switch (mode) {
    case eoLeave: return !guest.CheckOutTime.isValid();
    case eoCancelLeave: return guest.CheckOutTime.isValid();
    default: return true;
    }
}

int GuestsGone(const TLateInEarlyOutList& guests)
{
    return int(std::count_if(guests.begin(), guests.end(),
                             [](const auto& guest) { return guest->CheckOutTime.isValid(); }));
}
} // namespace

QString TEarlyOut::Refusal(int rptr, int mode) const
{
    if (mode != eoLeave) return {};
    TRoomInfoDataModule& rooms = FModules.Rooms();
    TRoomInfo room;
    rooms.GetRoomInfo(rptr, room);
    // Counts from the table's number of persons: 4 with 3 gone leaves 1, so nobody else may go,
    // while 4 with 2 gone still lets one leave.
    if (room.Person - GuestsGone(rooms.GetLateInEarlyOutList(rptr)) <= 1) return u"これ以上退席できません"_s;
    return {};
}

Currency TEarlyOut::CurrentCharge(const TRoomInfo& room, const TLateInEarlyOutList& guests, int index) const
{
    const TLateInEarlyOut& guest = *guests.Get(index);
    // A guest without any set is charged nothing, and the calculation is skipped.
    if (guest.SetChargeRankList.IsEmpty()) return {};
    const QDateTime in = guest.CheckInTime.isValid() ? guest.CheckInTime : room.CheckInTime;
    QDateTime out;
    // The first end that applies wins: the guest's own leave, then the table's stopped charge,
    // then the reserved stay if automatic charging is off, and the clock last.
    if (guest.CheckOutTime.isValid()) out = guest.CheckOutTime;
    else if (room.ChargeStop) out = room.ChargeStopTime;
    else if (SystemPreset.DisableAutoCalcCharge) out = room.CheckInTime.addSecs(qint64(room.ReserveTime) * 60);
    else out = TClock::Now();
    // The calculation can extend the list it is given, as CompleteGuestSets relies on, so it gets
    // a copy and the guest's stored sets stay as they are.
    TSetChargeRankList sets;
    sets.CopyData(guest.SetChargeRankList);
    // One person is charged here, with the number of guests passed beside it; the last argument is
    // true for the first guest of the list alone.
    return FModules.Charges()
        .CalcRoomCharge(room.Rptr, 1, guests.Count(), room.MemberNumber, room.ReStartCount, sets, in, out, false,
                        index == 0)
        .Charge;
}

std::vector<TEarlyOutRow> TEarlyOut::Rows(int rptr, int mode, const TSetIndexList* assigned) const
{
    TRoomInfo room;
    FModules.Rooms().GetRoomInfo(rptr, room);
    const TLateInEarlyOutList& guests = FModules.Rooms().GetLateInEarlyOutList(rptr);
    // The names of the casts nominated in the guests' last sets, read at once.
    std::set<int> casts;
    for (const auto& guest : guests)
        if (!guest->SetChargeRankList.IsEmpty())
            for (const auto& item : guest->SetChargeRankList.Get(guest->SetChargeRankList.Count() - 1)->NominateItemList)
                if (item->CompanionNo > 0) casts.insert(item->CompanionNo);
    const std::map<int, QString> castNames = FModules.Menu().GetCompanionNames(casts);
    std::vector<TEarlyOutRow> rows;
    for (int i = 0; i < guests.Count(); ++i) {
        const TLateInEarlyOut& guest = *guests.Get(i);
        if (!ShownInMode(mode, guest)) continue;
        TEarlyOutRow row;
        // The position in the full guest list, not among the rows. If guest 0 has already left,
        // the first row in leave mode carries 1, and Carry depends on that number.
        row.IndexNo = i;
        const bool late = IsLateGuest(guest.CheckInTime, room);
        row.Arrival = late ? u">"_s + guest.CheckInTime.toString(u"hh:mm"_s) : room.CheckInTime.toString(u"hh:mm"_s);
        const TSetChargeRank* last =
            guest.SetChargeRankList.IsEmpty() ? nullptr : guest.SetChargeRankList.Get(guest.SetChargeRankList.Count() - 1);
        // A guest without sets shows the table's own rank.
        row.RankName = FModules.Charges().GetChargeRankName(last ? last->ChargeRank : room.ChargeRank);
        row.Charge = CurrentCharge(room, guests, i);
        if (last) {
            QStringList names;
            for (const auto& item : last->NominateItemList)
                if (item->CompanionNo > 0) names << TMenuItemDataModule::NameOf(castNames, item->CompanionNo);
            row.CastNames = names.join(u',');
        }
        row.Marked = late || guest.CheckOutTime.isValid();
        rows.push_back(row);
    }
    if (mode == eoAssign && assigned) {
        // The casts of this terminal's pending orders, read at once.
        const std::map<qint64, QString> pending =
            FModules.Menu().GetOrderTempCompanionNames(FModules.Settings().GetClientNo());
        for (const TSetIndexEntry& entry : *assigned) {
            // Marker entries, which Carry appends after each assignment, name no order and are
            // passed over.
            if (entry.Serial == SetIndexMarker) continue;
            const auto row = std::find_if(rows.begin(), rows.end(),
                                          [&](const TEarlyOutRow& r) { return r.IndexNo == entry.GuestIndex; });
            if (row == rows.end()) continue;
            const auto cast = pending.find(entry.Serial.toLongLong());
            const QString name = cast != pending.end() ? cast->second : QString();
            row->CastNames = row->CastNames.isEmpty() ? name : row->CastNames + u',' + name;
        }
    }
    return rows;
}

// Adds the sets missing from a guest who came with the party, by charging a trial list over the
// table's stay and copying what lies beyond the guest's own sets. A late guest is left as is.
void TEarlyOut::CompleteGuestSets(int rptr, TLateInEarlyOutList& guests, int index) const
{
    TRoomInfo room;
    FModules.Rooms().GetRoomInfo(rptr, room);
    TLateInEarlyOut& guest = *guests.Get(index);
    if (IsLateGuest(guest.CheckInTime, room)) return;
    TRoomPresetDataModule& presets = FModules.RoomPresets();
    TSetChargeRankList work;
    work.AddItem(1, 0, 0, room.MemberNumber > 0 ? presets.GetRoomMemberChargeRank(rptr) : presets.GetRoomChargeRank(rptr),
                 QDateTime(), Currency());
    work.Get(0)->NominateItemList.AddItem(0, 0);
    // The guest's first rank replaces the table's default, so the added sets are worked out from
    // the rank the guest started with.
    if (!guest.SetChargeRankList.IsEmpty()) work.Get(0)->ChargeRank = guest.SetChargeRankList.Get(0)->ChargeRank;
    const QDateTime in = room.CheckInTime;
    // Ends one minute short of the reserved stay, or now if that is later. From 19:00 with 120
    // minutes reserved this gives 20:59, but at 21:30 it gives 21:30.
    const QDateTime out = std::max(in.addSecs(qint64(room.ReserveTime) * 60 - 60), TClock::Now());
    const TGuestRoomCharge charged = FModules.Charges().CalcRoomCharge(
        rptr, 1, room.Person, room.MemberNumber, room.ReStartCount, work, in, out, true, index == 0);
    // Starts behind the sets the guest already has: with 1 present and 3 charged, only those at
    // index 1 and 2 are added and the first keeps its charge.
    for (int i = guest.SetChargeRankList.Count(); i < charged.ChargeCount && i < work.Count(); ++i) {
        const TSetChargeRank& set = *work.Get(i);
        guest.SetChargeRankList.AddItem(set.SetNo, set.ModeNo, set.ZoneNo, set.ChargeRank, set.StartTime, set.Charge);
    }
}

void TEarlyOut::Carry(int rptr, int mode, const std::vector<int>& ticked, TSetIndexList* assigned)
{
    TRoomInfoDataModule& rooms = FModules.Rooms();
    TRoomInfo room;
    rooms.GetRoomInfo(rptr, room);
    TLateInEarlyOutList guests;
    guests.CopyData(rooms.GetLateInEarlyOutList(rptr));

    TTransactionScope scope(FModules.Database());
    switch (mode) {
    case eoLeave: {
        // After the table's charge was stopped, guests leave at the stop time, so no time beyond
        // it is charged to them.
        const QDateTime leave = room.ChargeStop ? room.ChargeStopTime : TClock::Now();
        for (int index : ticked) guests.Get(index)->CheckOutTime = leave;
        break;
    }
    case eoCancelArrival: {
        std::vector<int> gone = ticked;
        // Highest index first, because a deletion moves the later guests down. With 1 and 3
        // ticked, deleting 1 first would put another guest at index 3.
        std::sort(gone.rbegin(), gone.rend());
        for (int index : gone) {
            // Each nomination of the cancelled guest is countered by an order of quantity -1 for
            // the same item and cast. This must come before the guest's sets are deleted.
            for (const auto& set : guests.Get(index)->SetChargeRankList)
                for (const auto& item : set->NominateItemList)
                    if (item->CompanionNo > 0)
                        FModules.Uriage().AddMeisaiOrder(rptr, item->MenuCode, -1, item->CompanionNo, QString());
            guests.Delete(index);
        }
        const int count = int(gone.size());
        // The person count falls along with the list, as Refusal and the charge calculation both
        // read it.
        rooms.ChangeRoomPerson(rptr, room.Person - count);
        FModules.Reigai().SaveReigaiInfo(
            TClock::Now(), rgCheckInCancel,
            u"テーブル:%1 個別来店取消:%2名"_s.arg(FModules.RoomPresets().GetRoomNumber(rptr)).arg(count));
        break;
    }
    case eoCancelLeave:
        for (int index : ticked) {
            guests.Get(index)->CheckOutTime = QDateTime();
            CompleteGuestSets(rptr, guests, index);
        }
        break;
    default: break;
    }
    // The stored guest sets are written again whole: a cancelled guest's rows must go.
    if (mode != eoLeave) rooms.ClearLateInEarlyOut(rptr);
    rooms.SaveLateInEarlyOut(rptr, guests);
    // Registered before the commit but run after it, so listeners read the saved state and the
    // marker is not added for a failed save. The list behind assigned must live until then.
    scope.AfterCommit([this, rptr, mode, ticked, assigned] {
        if (mode == eoAssign && assigned && !ticked.empty()) assigned->push_back({SetIndexMarker, ticked.front()});
        TRoomInfoDataModule& rooms = FModules.Rooms();
        if (mode == eoCancelArrival) rooms.SetCompanionCount(rptr);
        emit rooms.Events().CastNameListChanged(rptr);
        emit rooms.Events().RoomChanged(rptr);
    });
    scope.Commit();
}
