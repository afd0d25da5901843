#pragma once
// The seat charge of a table: each guest's stay cut into a base period and extension periods,
// each period priced in the time zone where it lies, with the border rules between zones, the
// grace times, the cheapest of the compared charge modes and the VIP room charge counted apart.
// A plain class over the charge presets; what it needs of the calendar, the table presets and
// the table state comes in through TRoomChargeContext, so it runs without a database.

#include "model/ChargePreset.h"
#include "model/LateInEarlyOut.h"
#include "model/RoomInfo.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

// A charge preset the calculation cannot work with: a mode, zone or rank number out of
// range, a negative period length, a walk that would not end. The text names the culprit.
class EChargeCalcError : public std::runtime_error {
public:
    explicit EChargeCalcError(const QString& message);
    QString Message() const { return FMessage; }
private:
    QString FMessage;
};

// What the calculation reads besides the charge presets.
struct TRoomChargeContext {
    // Charge mode 1..16 of the business day of a moment (the calendar).
    std::function<int(const QDateTime&)> ChargeMode;
    // The table's default charge rank from the table presets: for a member or not.
    std::function<int(int rptr, bool member)> DefaultChargeRank;
    // The table's live guest list (nullptr when the table has none); an estimate without a
    // list of its own writes the computed sets into it.
    std::function<TLateInEarlyOutList*(int rptr)> GuestList;
    // The table's live state.
    std::function<TRoomCondition(int rptr)> RoomCondition;
    // Shared setting: no automatic adding of the table charge (charge by the set times).
    std::function<bool()> DisableAutoCalcCharge;
};

// Result of CalcRoomCharge: the charge of one guest entry.
struct TGuestRoomCharge {
    Currency Charge;                  // without VIP
    int ModeA = 0;                    // charge mode taken for the business day of the arrival
    int ModeB = 0;                    // charge mode taken for the next day
    int ChargeCount = 0;              // periods charged
    Currency WithService;             // first-period charge without service charge
    Currency WithCardFee;             // first-period charge handed to the card fee
    Currency VIPRoomCharge;
    int VIPChargeCount = 0;
};

// Result of CalcTotalRoomCharge: the charge of a whole table.
struct TRoomChargeTotal {
    Currency Charge;                  // without VIP
    int MaxSetCount = 0;              // most periods of one guest entry
    int RoomChargeCount = 0;          // periods charged over all guest entries
    int VIPRoomChargeCount = 0;       // VIP periods of the first guest entry
    Currency WithService;
    Currency WithCardFee;
    Currency VIPRoomCharge;
};

class TRoomChargeCalc {
public:
    TRoomChargeCalc(const TChargePresetTable& presets, TRoomChargeContext context);

    // The table charge. List nullptr: the table's live guest list. A valid CheckOutTime
    // overrides the table's check-out time; IsExtend marks an extension estimate. The sets
    // of the list receive the mode, zone, start time and charge computed for them.
    TRoomChargeTotal CalcTotalRoomCharge(const TRoomInfo& RoomInfo, const QDateTime& CheckOutTime,
                                         TLateInEarlyOutList* LateInEarlyOutList, bool IsExtend) const;

    // The charge of Nsuu persons sharing one set list, the cheapest of the compared modes.
    // EditSetChargeRankList: the list is replaced by the walked one (with appended sets);
    // otherwise only the sets it has receive mode, zone, start time and charge.
    TGuestRoomCharge CalcRoomCharge(int Rptr, int Nsuu, int TotalNsuu, int MemberNo, int ReStartCount,
                                    TSetChargeRankList& SetChargeRankList, const QDateTime& InTime,
                                    const QDateTime& OutTime, bool EditSetChargeRankList,
                                    bool DelegateTableCharge) const;

    // Zone 1..5 of the charge mode of NowTime in which NowTime lies.
    int GetCurrentZone(const QDateTime& NowTime) const;
    // Minutes a base period of Rank that lasts until the next zone still runs after InTime;
    // 0 when the base period has a length of its own.
    int GetRemainTimeOfFree(int Rank, const QDateTime& InTime) const;

    // Minutes of a moment counted from midnight of a business date (01:30 after midnight
    // of that date is 1530), and back.
    static qint64 MinuteOfBusinessDay(const QDate& BusinessDate, const QDateTime& Time);
    static QDateTime MinutesToBusinessTime(const QDate& BusinessDate, qint64 Minute);

    // A walk is cut off with an error beyond this many periods (a month of one-minute sets).
    static constexpr int MaxPeriods = 50000;

private:
    struct TWalk;
    struct TZoneCursor;
    struct TPeriodPrice;
    struct TPeriodRecord;
    class TLocalTimeCache;

    int ChargeModeOf(const QDateTime& t) const;
    const TChargePreset& Mode(int mode) const;
    const TChargeRankPreset& RankPreset(int mode, int zone, int rank) const;
    int ZoneOfMinute(int mode, qint64 minute) const;
    TZoneCursor NextZone(const TZoneCursor& current, int modeB) const;
    qint64 ZoneStart(const TZoneCursor& zone) const;
    int RankOf(const TSetChargeRank& set, int rptr, int memberNo) const;
    TPeriodPrice PeriodCharge(const TChargeCalcPreset& c, const TWalk& walk, qint64 start) const;
    TPeriodPrice PricePeriod(const TWalk& walk, TChargeCalcPreset TChargeRankPreset::*block,
                             const TZoneCursor& current, const TZoneCursor& next, int rank, qint64 rem,
                             qint64 length, bool firstPeriod, qint64 start) const;
    TGuestRoomCharge CalcSetCharges(const TWalk& walk, int modeA, int modeB, const TSetChargeRankList& sets,
                                    std::vector<TPeriodRecord>& periods) const;
    // CalcRoomCharge with the local times of the table shared with its other guest entries.
    TGuestRoomCharge CalcRoomCharge(int Rptr, int Nsuu, int TotalNsuu, int MemberNo, int ReStartCount,
                                    TSetChargeRankList& SetChargeRankList, const QDateTime& InTime,
                                    const QDateTime& OutTime, bool EditSetChargeRankList,
                                    bool DelegateTableCharge, TLocalTimeCache& cache) const;
    int TotalSetTime(const TSetChargeRankList& sets) const;

    const TChargePresetTable& FPresets;
    TRoomChargeContext FContext;
};
