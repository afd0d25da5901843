#pragma once
// The live state of one table and the table-pointer ranges every table operation uses.

#include "platform/db/Database.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

// Table pointers: the floor tiles, the front-sale table, the settlement-correction
// pseudo table and the lounge tables.
constexpr int FirstFloorPointer = 0;
constexpr int LastFloorPointer = 127;
constexpr int FrontPointer = 128;
constexpr int RegiMinusPointer = 999;
constexpr int FirstLoungePointer = 1000;
constexpr int LastLoungePointer = 1009;
constexpr int RoomBufferCount = 129;       // pointers 0 to 128

inline bool IsRoomPointer(int rptr) { return rptr >= FirstFloorPointer && rptr <= FrontPointer; }
inline bool IsLoungePointer(int rptr) { return rptr >= FirstLoungePointer && rptr <= LastLoungePointer; }

enum TRoomCondition : uint8_t {
    rcVacant,
    rcStaying,
    rcCleaning,
    rcMaintenance,
    rcAfterCheck,
    rcStandBy,
};

// Bits of TRoomInfo::ChargeCourse.
enum TChargeCourseBit : int16_t {
    ccAddedCharge = 1,     // charges were added after check-in ("未収")
    ccRankFixed = 2,       // the charge rank was chosen by hand and stays on a member change
    ccAccompany = 4,       // accompanied arrival ("同伴")
};

struct TRoomInfo {
    int Rptr = 0;
    int RoomNumber = 0;
    QString RoomName;
    int Capacity = 0;
    TRoomCondition Condition = rcVacant;
    QDateTime CheckInTime;         // null = no time
    QDateTime CheckOutTime;
    int RemainTime = 0;            // computed, never stored
    int ReserveTime = 0;
    int Person = 0;
    int ReStartCount = 0;
    int MemberNumber = 0;
    int MemberClass = 0;
    QString MemberName;
    int MemberAge = 0;
    int MemberSex = 0;
    bool ChargeStop = false;
    int16_t OutCallStatus = 0;     // 0 none, 1 pending, 2 acknowledged at a terminal, 3 from the table
    int16_t ChargeCourse = 0;      // TChargeCourseBit flags
    int ChargeRank = 0;
    int PreReceiptNo = 0;
    QDateTime ChargeStopTime;
    int ReserveKeyNo = 0;
    int FirstReserveTime = 0;
    int CompanionCount = 0;        // never stored
    int GuideNo = 0;
    int ServiceRatePattern = 0;

    friend bool operator==(const TRoomInfo&, const TRoomInfo&) = default;
};
