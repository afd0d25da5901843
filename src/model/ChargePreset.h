#pragma once
// The price tables of the seat charge: charge modes, their time zones, the charge ranks of a
// zone and the price of one kind of period, with the member-class discount of each mode.

#include "app/SystemPreset.h"
#include "platform/Currency.h"

#include <QString>
#include <cstdint>
#include <limits>

constexpr int ChargeModeCount = 16;
constexpr int ChargeZoneCount = 5;
constexpr int ChargeRankCount = 20;

// Whether a set's mode, time zone and rank name an entry of the charge presets.
constexpr bool IsChargeSet(int modeNo, int zoneNo, int chargeRank)
{
    return modeNo >= 1 && modeNo <= ChargeModeCount && zoneNo >= 1 && zoneNo <= ChargeZoneCount &&
           chargeRank >= 1 && chargeRank <= ChargeRankCount;
}
constexpr int ChargeStepCount = 8;
constexpr int MemberClassCount = 100;
// A zone whose start time is this or later is not in use.
constexpr int ZoneNotInUse = 1440;

// Calculation methods of a period (TChargeCalcPreset::CalcMethod).
enum TChargeCalcMethod : uint8_t {
    ccmRoom,          // per table
    ccmPerson,        // per person
    ccmStep,          // per table, stepped by the persons present
    ccmLimit,         // per table, capacity plus extra groups
    ccmStepPerson,    // per person, stepped by the persons present
};
// How a period that crosses into a zone is priced (TChargeRankPreset::BorderMethod).
enum TBorderMethod : uint8_t {
    bmCheaper,        // the cheaper of the two zones
    bmStartZone,      // the zone where the period starts
    bmEndZone,        // the zone where the period ends
    bmLargerPart,     // the zone holding the larger part
    bmSplitUnits,     // split by extension units (first period only)
};

// Display names of the methods, as the charge master screens list them.
inline QString ChargeCalcMethodName(int method)
{
    static const char16_t* const Names[] = {u"テーブル単位", u"人数単位", u"段階制", u"定員制", u"段階人数制"};
    return method >= 0 && method < 5 ? QString::fromUtf16(Names[method]) : QString();
}
inline QString BorderMethodName(int method)
{
    static const char16_t* const Names[] = {u"金額比較", u"開始優先", u"終了優先", u"時間比較１", u"時間比較２"};
    return method >= 0 && method < 5 ? QString::fromUtf16(Names[method]) : QString();
}

// The price of one kind of period: the first period after check-in (Base) or every
// further period (Extend).
struct TChargeCalcPreset {
    uint8_t CalcMethod = 0;
    int Time = 0;                              // minutes; 0 = until the next zone starts
    Currency RoomCharge;
    Currency VIPCharge;
    Currency PersonCharge;
    TBoundArray<Currency, 1, ChargeStepCount> StepCharge;
    TBoundArray<int, 1, ChargeStepCount> StepPerson;   // upper person count of each step
    Currency StepExtraCharge;
    int StepExtraStep = 0;
    Currency LimitBaseCharge;
    int LimitPerson = 0;
    Currency LimitExtraCharge;
    int LimitExtraStep = 0;

    friend bool operator==(const TChargeCalcPreset&, const TChargeCalcPreset&) = default;
};

struct TChargeRankPreset {
    uint8_t BorderMethod = 0;
    bool BaseWithoutService = false;           // base charge bears no service charge, tax-inclusive
    bool BaseWithCardFee = false;              // base charge goes to the settlement's card fee
    TChargeCalcPreset Base;
    TChargeCalcPreset Extend;

    friend bool operator==(const TChargeRankPreset&, const TChargeRankPreset&) = default;
};

struct TChargeZonePreset {
    int StartTime = 0;                         // minutes after midnight; ZoneNotInUse or more = unused
    int StartRelative = 0;                     // the start counted from midnight of the business date
    TBoundArray<TChargeRankPreset, 1, ChargeRankCount> Rank;

    friend bool operator==(const TChargeZonePreset&, const TChargeZonePreset&) = default;
};

enum TDiscountMethod : uint8_t {
    dcmNone, dcmFixedPrice, dcmRoomRate, dcmOrderRate, dcmTotalRate,
    dcmTimeRange, dcmDrinkRate, dcmFoodRate, dcmPriceEntry,
};
constexpr int DiscountMethodCount = 9;

inline QString DiscountMethodName(int method)
{
    static const char16_t* const Names[] = {u"未使用", u"一定金額", u"テーブル料割合", u"飲食商品割合",
                                            u"総額割合", u"一定時間", u"ドリンク割合", u"フード割合",
                                            u"金額入力"};
    return method >= 0 && method < DiscountMethodCount ? QString::fromUtf16(Names[method]) : QString();
}

// The discount of one member class in one charge mode.
struct TDiscountPreset {
    TDiscountMethod Method = dcmNone;
    int Limit = 0;
    Currency Amount;
    int Rate = 0;                              // percent
    int Time = 0;                              // minutes
    int FractionUnit = 0;
    int FractionOmit = 0;

    friend bool operator==(const TDiscountPreset&, const TDiscountPreset&) = default;
};

// One charge mode.
struct TChargePreset {
    QString ModeName;
    int OpenTime = 0;                          // minutes after midnight
    int CloseTime = 0;                         // not after OpenTime: on the next day
    int CompareMode = 0;                       // another mode priced for comparison, 0 = none
    int CheckInDelay = 0;                      // a shorter stay is charged nothing
    int ExtendDelay = 0;                       // a shorter remainder adds no further period
    TBoundArray<TChargeZonePreset, 1, ChargeZoneCount> Zone;
    TBoundArray<TDiscountPreset, 0, MemberClassCount - 1> MemberClassDiscount;

    friend bool operator==(const TChargePreset&, const TChargePreset&) = default;
};

using TChargePresetTable = TBoundArray<TChargePreset, 1, ChargeModeCount>;

// Relative zone starts: zone 1 keeps its start; a later zone that starts before zone 1 lies
// after midnight (+1440); an unused zone comes never. So the zones run through the night.
inline void CalcZoneRelativeStart(TChargePreset& preset)
{
    auto& zone = preset.Zone;
    zone[1].StartRelative = zone[1].StartTime;
    for (int z = 2; z <= ChargeZoneCount; ++z) {
        const int start = zone[z].StartTime;
        if (start >= ZoneNotInUse)
            zone[z].StartRelative = std::numeric_limits<int>::max();
        else if (start < zone[1].StartTime)
            zone[z].StartRelative = start + 1440;
        else
            zone[z].StartRelative = start;
    }
}
