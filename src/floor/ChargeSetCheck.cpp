/*
 * Lets single charge sets of a table be given another rank and works out the moments at which a
 * guest's charging periods end. Open loads working copies that Header and Rows show as a grid, and
 * ChangeRank edits them and has the amounts recomputed. Save writes the copies in one transaction
 * and makes them the new starting point, so editing can go on afterwards.
 */
#include "floor/ChargeSetCheck.h"

#include "app/SystemPreset.h"
#include "model/ChargePreset.h"
#include "model/ChargePresetDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "platform/Clock.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int MinutesOfDay = 24 * 60;

// Whole minutes, cut toward zero: 90 seconds give 1. Negative when to lies before from.
int MinutesBetween(const QDateTime& from, const QDateTime& to)
{
    return int(from.secsTo(to) / 60);
}
} // namespace

// The check-out time filled in here stays in the working copy; Save reads the row again and
// changes only its stay.
void TChargeSetCheck::Open(int rptr)
{
    FRptr = rptr;
    FGuests.CopyData(FRooms.GetLateInEarlyOutList(rptr));
    FRooms.GetRoomInfo(rptr, FRoom);
    // The amounts run to now, as the once-a-minute update would have it.
    if (!FRoom.CheckOutTime.isValid()) FRoom.CheckOutTime = TClock::Now();
    FOriginalReserveTime = FRoom.ReserveTime;
    FOriginalSetTime = LastSetBaseTime();
    FChanged = false;
}

// One column for the guest's number and two per set, so at most three sets give seven columns.
QStringList TChargeSetCheck::Header() const
{
    QStringList header{QString()};
    for (int n = 1; n <= FGuests.MaxSetCount(); ++n)
        header << u"SET%1ランク"_s.arg(n) << u"SET%1金額"_s.arg(n);
    return header;
}

// A guest with fewer sets than the header allows gives a shorter row, which the caller must
// expect.
std::vector<QStringList> TChargeSetCheck::Rows() const
{
    std::vector<QStringList> rows;
    for (int i = 0; i < FGuests.Count(); ++i) {
        QStringList row{QString::number(i + 1)};
        for (const auto& set : FGuests.Get(i)->SetChargeRankList)
            row << FCharges.GetChargeRankName(set->ChargeRank) << set->Charge.ToYenString();
        rows.push_back(row);
    }
    return rows;
}

// A combination that is not a charge set counts as 0 minutes and is not looked up.
int TChargeSetCheck::BaseTime(const TSetChargeRank& set) const
{
    return IsChargeSet(set.ModeNo, set.ZoneNo, set.ChargeRank)
               ? FCharges.GetChargeBaseTime(set.ModeNo, set.ZoneNo, set.ChargeRank)
               : 0;
}

int TChargeSetCheck::ExtendTime(const TSetChargeRank& set) const
{
    return IsChargeSet(set.ModeNo, set.ZoneNo, set.ChargeRank)
               ? FCharges.GetChargeExtendTime(set.ModeNo, set.ZoneNo, set.ChargeRank)
               : 0;
}

// The longest base time of the last set over the guest sets holding the most charge sets.
int TChargeSetCheck::LastSetBaseTime() const
{
    const int most = FGuests.MaxSetCount();
    int result = 0;
    for (const auto& guest : FGuests) {
        const TSetChargeRankList& sets = guest->SetChargeRankList;
        if (most > 0 && sets.Count() == most) result = std::max(result, BaseTime(*sets.Get(most - 1)));
    }
    return result;
}

// Guest and set indexes out of range are skipped. Returns false, without recomputing, when every
// target already had the rank.
bool TChargeSetCheck::ChangeRank(const std::vector<int>& guests, int set, int rank)
{
    bool changed = false;
    for (const int i : guests) {
        if (i < 0 || i >= FGuests.Count()) continue;
        TSetChargeRankList& sets = FGuests.Get(i)->SetChargeRankList;
        if (set < 0 || set >= sets.Count()) continue;
        TSetChargeRank& target = *sets.Get(set);
        changed = changed || target.ChargeRank != rank;
        target.ChargeRank = rank;
        // Only a guest's last set can move the stay. With a stay of 120 and a longest base time
        // going from 60 to 90 it becomes 150, always counted from the original values.
        if (set == sets.Count() - 1) {
            const int base = LastSetBaseTime();
            FRoom.ReserveTime = base <= 0 ? FOriginalReserveTime : base + FOriginalReserveTime - FOriginalSetTime;
        }
    }
    if (!changed) return false;
    FCharges.CalcTotalRoomCharge(FRoom, QDateTime(), &FGuests, false);
    FChanged = true;
    return true;
}

void TChargeSetCheck::Save()
{
    TTransactionScope scope(FDb);
    if (FRoom.ReserveTime != FOriginalReserveTime) {
        // Only the stay moves: the rest of the row stays as it is now.
        TRoomInfo current;
        FRooms.GetRoomInfo(FRptr, current);
        current.ReserveTime += FRoom.ReserveTime - FOriginalReserveTime;
        FRooms.SetRoomInfo(FRptr, current);
    }
    FRooms.SaveLateInEarlyOut(FRptr, FGuests);
    scope.AfterCommit([this] { FRooms.OutCallCheck(); });
    scope.Commit();
    // The base values move only after the commit, so a second Save does not add the same
    // difference again, and a failed one can be repeated.
    FOriginalReserveTime = FRoom.ReserveTime;
    FOriginalSetTime = LastSetBaseTime();
    FChanged = false;
}

// Minutes are counted from the table's check-in. With no presets, a base time of 60, an extension
// of 30 and an end at 130, the ticks are 60, 90 and 120; a guest arriving 20 minutes late gets 80
// and 110. A tick falling exactly on the end is left out.
std::vector<int> TChargeSetCheck::Ticks(int i, const QDateTime& now) const
{
    std::vector<int> ticks;
    const TLateInEarlyOut& guest = *FGuests.Get(i);
    const TSetChargeRankList& sets = guest.SetChargeRankList;
    const int offset = guest.CheckInTime.isValid() ? MinutesBetween(FRoom.CheckInTime, guest.CheckInTime) : 0;
    const int end = MinutesBetween(FRoom.CheckInTime, guest.CheckOutTime.isValid() ? guest.CheckOutTime : now);
    const int stay = SystemPreset.DefaultStayTime, remain = SystemPreset.DefaultRemainTime;
    // Without a preset stay the first period comes from the first set, so there must be one.
    if (stay == 0 && sets.Count() == 0) return ticks;
    int tick = offset + (stay != 0 ? stay : BaseTime(*sets.Get(0)));
    // The base time covers the first set, so extensions start with the second where there is one.
    // The last set's extension then repeats until the end.
    int current = sets.Count() > 1 ? 1 : 0;
    while (tick < end && tick < MinutesOfDay) {
        ticks.push_back(tick);
        const int step = remain != 0 ? remain : sets.Count() > 0 ? ExtendTime(*sets.Get(current)) : 0;
        // A period of no length would never reach the end.
        if (step <= 0) break;
        tick += step;
        if (current < sets.Count() - 1) ++current;
    }
    return ticks;
}
