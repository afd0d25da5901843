/*
 * Holds the floor's room and lounge records in memory and answers questions about them by table
 * pointer. Numbering gives each record its pointer first and then its preset number, name and
 * seats, since the preset lookup goes by that pointer. Record() is the common way from a pointer
 * to its record, while the Check methods throw for a pointer outside their range. Remaining time
 * is derived from the check-in time, the reserved minutes and an end time, which is either the
 * clock or the stored check-out time depending on the caller.
 */
#include "model/RoomInfoDataModule.h"

#include "app/CommonProcedures.h"
#include "model/RoomPresetDataModule.h"
#include "platform/Clock.h"

#include <stdexcept>

// The floor in memory: the records by pointer, their remaining time and the getters.

namespace {

[[noreturn]] void RaiseOutOfRange()
{
    throw std::out_of_range(QStringLiteral("テーブル連番に範囲外の値が指定されました.").toStdString());
}

} // namespace

// Replaces both buffers whole, so conditions, times and guests' data held in the records are lost.
// Memos and guest sets are left as they are.
void TRoomInfoDataModule::NumberRecords()
{
    TFloorCopy floor;
    NumberFloor(floor);
    FRoomInfoBuffer = floor.Rooms;
    FLoungeInfoBuffer = floor.Lounges;
    FRegiMinusRoomInfo.Rptr = RegiMinusPointer;
}

// Works on the caller's copy and leaves the members alone, so LoadRoomInfo can number a floor,
// read rows over it and swap it in only after the commit.
void TRoomInfoDataModule::NumberFloor(TFloorCopy& floor) const
{
    // A table without a stored row yet shows its number, name and seats as the presets give them.
    for (int r = 0; r < RoomBufferCount; ++r) {
        floor.Rooms[size_t(r)].Rptr = r;
        TakePresets(floor.Rooms[size_t(r)]);
    }
    for (int r = FirstLoungePointer; r <= LastLoungePointer; ++r) {
        floor.Lounges[size_t(r - FirstLoungePointer)].Rptr = r;
        TakePresets(floor.Lounges[size_t(r - FirstLoungePointer)]);
    }
}

void TRoomInfoDataModule::TakePresets(TRoomInfo& info) const
{
    // Lounges have no presets: the number comes from the pointer's last three digits, so a pointer
    // ending in 004 gives number 5.
    if (IsLoungePointer(info.Rptr)) {
        info.RoomNumber = info.Rptr % 1000 + 1;
        info.RoomName.clear();
        info.Capacity = 5;
        return;
    }
    info.RoomNumber = FPresets.GetRoomNumber(info.Rptr);
    info.RoomName = FPresets.GetRoomName(info.Rptr);
    info.Capacity = FPresets.GetRoomCapacity(info.Rptr);
}

TRoomInfo* TRoomInfoDataModule::Record(int rptr)
{
    return const_cast<TRoomInfo*>(std::as_const(*this).Record(rptr));
}

// Returns nullptr for a pointer of no known range, so callers test the range or the result before
// dereferencing. The two buffers are indexed from zero, hence the offset for lounges.
const TRoomInfo* TRoomInfoDataModule::Record(int rptr) const
{
    if (IsRoomPointer(rptr))
        return &FRoomInfoBuffer[size_t(rptr)];
    if (IsLoungePointer(rptr))
        return &FLoungeInfoBuffer[size_t(rptr - FirstLoungePointer)];
    if (rptr == RegiMinusPointer)
        return &FRegiMinusRoomInfo;
    return nullptr;
}

void TRoomInfoDataModule::CheckRoomPointer(int rptr) const
{
    if (!IsRoomPointer(rptr))
        RaiseOutOfRange();
}

void TRoomInfoDataModule::CheckFloorPointer(int rptr) const
{
    if (rptr < 0 || rptr > FEvents.LastRoomIndex() || rptr > FrontPointer)
        RaiseOutOfRange();
}

void TRoomInfoDataModule::CheckRoomOrLounge(int rptr) const
{
    if (!IsRoomPointer(rptr) && !IsLoungePointer(rptr))
        RaiseOutOfRange();
}

// Reserved minutes less the minutes elapsed: 120 reserved and 45 elapsed leave 75, while 130
// elapsed give -10, an overrun. A missing time counts as the zero date.
int TRoomInfoDataModule::RemainMinutes(const TRoomInfo& info, const QDateTime& at) const
{
    const QDateTime from = info.CheckInTime.isValid() ? info.CheckInTime : ZeroDateTime();
    const QDateTime to = at.isValid() ? at : ZeroDateTime();
    return info.ReserveTime - SignedMinutesBetween(to, from);
}

void TRoomInfoDataModule::ClearRoomInfo(TRoomInfo& info)
{
    // Resets the pointer and the preset values too, so a record that stays on the floor must be
    // numbered again.
    info = TRoomInfo();
}

bool TRoomInfoDataModule::GetRoomInfo(int rptr, TRoomInfo& info) const
{
    const TRoomInfo* record = Record(rptr);
    if (!record)
        return false;
    info = *record;
    // The stored RemainTime is recomputed in the caller's copy only. A running room counts against
    // the clock, any other against its check-out time; the register-minus record keeps what it
    // holds.
    if (IsRoomPointer(rptr)) {
        const bool running = record->Condition == rcStaying || record->Condition == rcAfterCheck ||
                             record->Condition == rcStandBy;
        info.RemainTime = RemainMinutes(*record, running ? TClock::Now() : record->CheckOutTime);
    } else if (IsLoungePointer(rptr)) {
        info.RemainTime = RemainMinutes(*record, record->CheckOutTime);
    }
    return true;
}

void TRoomInfoDataModule::UpdateCheckOutTime()
{
    // One reading of the clock for the whole floor, so that tables are measured against the same
    // moment. Only memory changes here; no row is written.
    const QDateTime now = TClock::Now();
    auto follow = [&](TRoomInfo& info) {
        info.CheckOutTime = now;
        info.RemainTime = RemainMinutes(info, now);
    };
    for (TRoomInfo& info : FRoomInfoBuffer)
        if (info.Condition == rcStaying || info.Condition == rcAfterCheck || info.Condition == rcStandBy)
            follow(info);
    for (TRoomInfo& info : FLoungeInfoBuffer)
        if (info.Condition == rcStaying)
            follow(info);
}

void TRoomInfoDataModule::ReloadRoomPreset()
{
    for (int r = 0; r < RoomBufferCount; ++r) {
        TRoomInfo& info = FRoomInfoBuffer[size_t(r)];
        TakePresets(info);
        // No pause between the requests here: a whole floor would freeze the screen for
        // seconds. The lamp box's output queue paces what reaches the device.
        if (info.RoomNumber != 0)
            Lamp(r, info.Condition, info.OutCallStatus, info.ChargeStop);
    }
    for (int r = FirstLoungePointer; r <= LastLoungePointer; ++r)
        TakePresets(*Record(r));
    // Sent last, so that listeners find the new presets in every room and lounge.
    emit FEvents.RoomPresetReloaded();
}

QString TRoomInfoDataModule::GetRoomMemo(int rptr) const
{
    return IsRoomPointer(rptr) ? FRoomMemoBuffer[size_t(rptr)] : QString();
}

// ---------------------------------------------------------------- getters

TRoomCondition TRoomInfoDataModule::GetRoomCondition(int rptr) const
{
    return IsRoomPointer(rptr) || IsLoungePointer(rptr) ? Record(rptr)->Condition : rcVacant;
}

QDateTime TRoomInfoDataModule::GetRoomCheckInTime(int rptr) const
{
    // The fallback is the present, so a visit time computed from it comes out near zero.
    return IsRoomPointer(rptr) || IsLoungePointer(rptr) ? Record(rptr)->CheckInTime
                                                        : TClock::Now();
}

int TRoomInfoDataModule::GetRoomReserveTime(int rptr, int& h, int& m) const
{
    const int minutes = IsRoomPointer(rptr) || IsLoungePointer(rptr) ? Record(rptr)->ReserveTime : 0;
    // 135 minutes give h = 2 and m = 15.
    h = minutes / 60;
    m = minutes % 60;
    return minutes;
}

int TRoomInfoDataModule::GetRoomRemainTime(int rptr, int& h, int& m) const
{
    if (!IsRoomPointer(rptr) && !IsLoungePointer(rptr))
        return 0;
    const TRoomInfo& info = *Record(rptr);
    // Measured to the stored check-out time, so for a running table it is as fresh as the last
    // UpdateCheckOutTime. Division truncates toward zero: an overrun of 70 minutes gives h = -1
    // and m = -10.
    const int minutes = RemainMinutes(info, info.CheckOutTime);
    h = minutes / 60;
    m = minutes % 60;
    return minutes;
}

int TRoomInfoDataModule::GetRemainTime(int rptr) const
{
    if (!IsRoomPointer(rptr))
        return 0;
    const TRoomInfo& info = FRoomInfoBuffer[size_t(rptr)];
    // Unlike GetRoomRemainTime this reads the clock itself, and any condition but rcStaying gives
    // 0.
    return info.Condition == rcStaying ? RemainMinutes(info, TClock::Now()) : 0;
}

int TRoomInfoDataModule::GetRoomPersons(int rptr) const
{
    return IsRoomPointer(rptr) || IsLoungePointer(rptr) ? Record(rptr)->Person : 0;
}

int TRoomInfoDataModule::GetRoomOutCallStatus(int rptr) const
{
    return IsRoomPointer(rptr) || IsLoungePointer(rptr) ? Record(rptr)->OutCallStatus : 0;
}

bool TRoomInfoDataModule::GetRoomChargeStop(int rptr) const
{
    return IsRoomPointer(rptr) || IsLoungePointer(rptr) ? Record(rptr)->ChargeStop : false;
}

bool TRoomInfoDataModule::GetChargeStop(int rptr) const
{
    return IsRoomPointer(rptr) ? FRoomInfoBuffer[size_t(rptr)].ChargeStop : false;
}

int TRoomInfoDataModule::GetServiceRatePattern(int rptr) const
{
    return IsRoomPointer(rptr) ? FRoomInfoBuffer[size_t(rptr)].ServiceRatePattern : 0;
}

int TRoomInfoDataModule::GetCompanionCount(int rptr) const
{
    return IsRoomPointer(rptr) ? FRoomInfoBuffer[size_t(rptr)].CompanionCount : 0;
}

int TRoomInfoDataModule::GetGuideNo(int rptr) const
{
    return IsRoomPointer(rptr) ? FRoomInfoBuffer[size_t(rptr)].GuideNo : 0;
}

TLateInEarlyOutList& TRoomInfoDataModule::GetLateInEarlyOutList(int rptr)
{
    if (rptr == RegiMinusPointer)
        return FLateInEarlyOutList[RoomBufferCount];
    CheckRoomPointer(rptr);
    // This is the live list, not a copy: changes show at once in memory but reach the database
    // only through SaveLateInEarlyOut.
    return FLateInEarlyOutList[size_t(rptr)];
}
