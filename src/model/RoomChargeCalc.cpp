#include "model/RoomChargeCalc.h"

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"

#include <algorithm>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

// The best charge a guest entry starts from before any mode was priced.
const Currency NoChargeYet = Currency(9999999);

qint64 FloorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// ⌈x / y⌉ as the price rules count it: truncated quotient, plus one when a remainder is left.
qint64 CeilDiv(qint64 x, qint64 y) { return x / y + (x % y != 0 ? 1 : 0); }

struct TPeriodLength {
    qint64 Length;
    bool Last;   // the period reaches the end of the stay
};

// A period lasts its own time, cut at the end of the stay (stayLeft minutes away); a time of 0
// lasts until the next zone begins (toBorder minutes away).
TPeriodLength PeriodLength(qint64 time, qint64 toBorder, qint64 stayLeft)
{
    if (time == 0)
        return {toBorder, toBorder >= stayLeft};
    if (time > stayLeft)
        return {stayLeft, true};
    return {time, false};
}

} // namespace

EChargeCalcError::EChargeCalcError(const QString& message)
    : std::runtime_error(message.toStdString()), FMessage(message)
{
}

// A time zone of the walk: mode, zone and the days passed since the business date.
struct TRoomChargeCalc::TZoneCursor {
    int Mode = 0;
    int Zone = 0;
    qint64 DayOffset = 0;
};

// The local-time conversions of a table's charge, each made once for all its guest entries
// and compared modes: period starts and the persons present at them per wall-clock minute (the
// entries of a table mostly start their periods at the same minutes), the moments of arrival
// and departure and the start of the next business day. A local time costs a time zone
// conversion, the arithmetic of the walk does not.
class TRoomChargeCalc::TLocalTimeCache {
public:
    const QDateTime& Start(const QDate& businessDate, qint64 minute) { return At(businessDate, minute).Time; }

    int Persons(const TLateInEarlyOutList& list, const QDate& businessDate, qint64 minute)
    {
        if (&list != FList) {
            for (auto& entry : FEntries)
                entry.second.Persons = -1;
            FList = &list;
        }
        TEntry& entry = At(businessDate, minute);
        if (entry.Persons < 0)
            entry.Persons = list.CurrentPerson(entry.Time);
        return entry.Persons;
    }

    // Start of the business day after businessDate, where the next day's modes are compared.
    const QDateTime& NextDayStart(const QDate& businessDate)
    {
        if (businessDate != FNextDayOf || !FNextDayStart.isValid()) {
            FNextDayStart = QDateTime(businessDate.addDays(1), SystemPreset.UpdateTime);
            FNextDayOf = businessDate;
        }
        return FNextDayStart;
    }

    // SignedMinutesBetween(to, from), both valid.
    int MinutesBetween(const QDateTime& to, const QDateTime& from)
    {
        return SignedMinutesBetween(Utc(to), Utc(from));
    }

private:
    // The same moment in UTC, where the distance of two moments costs no conversion.
    QDateTime Utc(const QDateTime& t)
    {
        for (const auto& [moment, utc] : FMoments)
            if (moment == t)
                return utc;
        FMoments.emplace_back(t, t.toUTC());
        return FMoments.back().second;
    }

    struct TEntry {
        QDateTime Time;
        int Persons = -1;   // not asked yet
    };

    TEntry& At(const QDate& businessDate, qint64 minute)
    {
        // The local time depends on the date and time of day only, not on the business date
        // the minute is counted from.
        const auto [it, added] = FEntries.try_emplace(businessDate.toJulianDay() * 1440 + minute);
        if (added)
            it->second.Time = MinutesToBusinessTime(businessDate, minute);
        return it->second;
    }

    std::unordered_map<qint64, TEntry> FEntries;
    std::vector<std::pair<QDateTime, QDateTime>> FMoments;
    const TLateInEarlyOutList* FList = nullptr;
    QDate FNextDayOf;
    QDateTime FNextDayStart;
};

// One guest entry as the walk prices it.
struct TRoomChargeCalc::TWalk {
    int Rptr = 0;
    int Nsuu = 0;
    int TotalNsuu = 0;
    int MemberNo = 0;
    int ReStartCount = 0;
    bool Delegate = false;
    QDateTime InTime;
    QDateTime OutTime;
    const TLateInEarlyOutList* TableList = nullptr;   // persons present at a period's start
    bool Staying = false;
    // The same for every compared mode: worked out once per guest entry.
    QDate BusinessDate;       // of InTime
    qint64 InMinute = 0;      // InTime and OutTime as minutes of the business day
    qint64 OutMinute = 0;
    int Stay = 0;             // minutes from InTime to OutTime
    TLocalTimeCache* Cache = nullptr;
};

// A walked period as it is written to its set; only the cheapest walk is written.
struct TRoomChargeCalc::TPeriodRecord {
    int Mode = 0;
    int Zone = 0;
    int Rank = 0;
    Currency Charge;
    qint64 Start = 0;         // minute of the business day
};

// A priced period: its charge, the VIP part and the zone whose price was taken.
struct TRoomChargeCalc::TPeriodPrice {
    Currency Charge;
    Currency VIP;
    int Mode = 0;
    int Zone = 0;
};

TRoomChargeCalc::TRoomChargeCalc(const TChargePresetTable& presets, TRoomChargeContext context)
    : FPresets(presets), FContext(std::move(context))
{
}

qint64 TRoomChargeCalc::MinuteOfBusinessDay(const QDate& BusinessDate, const QDateTime& Time)
{
    const QTime t = Time.time();
    return BusinessDate.daysTo(Time.date()) * 1440 + t.hour() * 60 + t.minute();
}

QDateTime TRoomChargeCalc::MinutesToBusinessTime(const QDate& BusinessDate, qint64 Minute)
{
    const qint64 days = FloorDiv(Minute, 1440);
    const qint64 minuteOfDay = Minute - days * 1440;
    return QDateTime(BusinessDate.addDays(days), QTime(0, 0).addSecs(int(minuteOfDay * 60)));
}

int TRoomChargeCalc::ChargeModeOf(const QDateTime& t) const
{
    if (!FContext.ChargeMode)
        throw EChargeCalcError(u"料金モードのカレンダーが設定されていません"_s);
    return FContext.ChargeMode(t);
}

const TChargePreset& TRoomChargeCalc::Mode(int mode) const
{
    if (mode < 1 || mode > ChargeModeCount)
        throw EChargeCalcError(u"料金モードの番号が範囲外です: %1"_s.arg(mode));
    return FPresets[mode];
}

const TChargeRankPreset& TRoomChargeCalc::RankPreset(int mode, int zone, int rank) const
{
    return Mode(mode).Zone[zone].Rank[rank];
}

int TRoomChargeCalc::ZoneOfMinute(int mode, qint64 minute) const
{
    const TChargePreset& preset = Mode(mode);
    for (int z = ChargeZoneCount; z >= 2; --z)
        if (preset.Zone[z].StartRelative <= minute)
            return z;
    return 1;
}

TRoomChargeCalc::TZoneCursor TRoomChargeCalc::NextZone(const TZoneCursor& current, int modeB) const
{
    if (current.Zone + 1 <= ChargeZoneCount && Mode(current.Mode).Zone[current.Zone + 1].StartTime < ZoneNotInUse)
        return {current.Mode, current.Zone + 1, current.DayOffset};
    return {modeB, 1, current.DayOffset + 1440};
}

qint64 TRoomChargeCalc::ZoneStart(const TZoneCursor& zone) const
{
    return qint64(Mode(zone.Mode).Zone[zone.Zone].StartRelative) + zone.DayOffset;
}

int TRoomChargeCalc::RankOf(const TSetChargeRank& set, int rptr, int memberNo) const
{
    if (set.ChargeRank >= 1 && set.ChargeRank <= ChargeRankCount)
        return set.ChargeRank;
    const int rank = FContext.DefaultChargeRank ? FContext.DefaultChargeRank(rptr, memberNo != 0) : 0;
    if (rank < 1 || rank > ChargeRankCount)
        throw EChargeCalcError(u"料金ランクが範囲外です: テーブル連番%1 ランク%2"_s.arg(rptr).arg(rank));
    return rank;
}

namespace {
// A period length of a preset; negative lengths would walk backwards for ever.
int PeriodTime(const TChargeCalcPreset& c, int mode, int zone, int rank)
{
    if (c.Time < 0)
        throw EChargeCalcError(u"料金設定の時間が負の値です: モード%1 時間帯%2 ランク%3"_s.arg(mode).arg(zone).arg(rank));
    return c.Time;
}
} // namespace

TRoomChargeCalc::TPeriodPrice TRoomChargeCalc::PeriodCharge(const TChargeCalcPreset& c, const TWalk& walk,
                                                            qint64 start) const
{
    TPeriodPrice price;
    const auto persons = [&] {
        return walk.Staying && walk.TableList ? walk.Cache->Persons(*walk.TableList, walk.BusinessDate, start)
                                              : walk.TotalNsuu;
    };
    // Step of the persons present: the first step whose upper count reaches them, or the last
    // step plus the extra groups beyond it.
    const auto stepCharge = [&](int p) {
        int i = 1;
        int previous = -1;
        while (i <= ChargeStepCount && c.StepPerson[i] > previous && c.StepPerson[i] < p) {
            previous = c.StepPerson[i];
            ++i;
        }
        if (i <= ChargeStepCount && c.StepPerson[i] > previous)
            return c.StepCharge[i];
        i = std::max(1, i - 1);
        const qint64 groups = c.StepExtraStep == 0 ? 0 : CeilDiv(p - c.StepPerson[i], c.StepExtraStep);
        return c.StepCharge[i] + c.StepExtraCharge * groups;
    };

    switch (c.CalcMethod) {
    case ccmRoom:
        if (walk.Delegate) price.Charge = c.RoomCharge;
        break;
    case ccmPerson:
        price.Charge = c.PersonCharge * walk.Nsuu;
        break;
    case ccmStep:
        if (walk.Delegate) price.Charge = stepCharge(persons());
        break;
    case ccmLimit:
        if (walk.Delegate) {
            const int p = persons();
            if (p <= c.LimitPerson) {
                price.Charge = c.LimitBaseCharge;
            } else {
                const qint64 groups = c.LimitExtraStep == 0 ? 1 : CeilDiv(p - c.LimitPerson, c.LimitExtraStep);
                price.Charge = c.LimitBaseCharge + c.LimitExtraCharge * groups;
            }
        }
        break;
    case ccmStepPerson:
        price.Charge = stepCharge(persons()) * walk.Nsuu;
        break;
    default:
        break;
    }
    if (walk.Delegate)
        price.VIP = c.VIPCharge;
    return price;
}

TRoomChargeCalc::TPeriodPrice TRoomChargeCalc::PricePeriod(const TWalk& walk, TChargeCalcPreset TChargeRankPreset::*block,
                                                           const TZoneCursor& current, const TZoneCursor& next,
                                                           int rank, qint64 rem, qint64 length, bool firstPeriod,
                                                           qint64 start) const
{
    const TChargeRankPreset& here = RankPreset(current.Mode, current.Zone, rank);
    const auto inZone = [&](const TChargeCalcPreset& c, const TZoneCursor& zone) {
        TPeriodPrice p = PeriodCharge(c, walk, start);
        p.Mode = zone.Mode;
        p.Zone = zone.Zone;
        return p;
    };
    if (rem >= length)
        return inZone(here.*block, current);

    // The period crosses into the next zone: the rank's border rule there decides.
    const TChargeRankPreset& there = RankPreset(next.Mode, next.Zone, rank);
    int border = there.BorderMethod;
    if (!firstPeriod && border == bmSplitUnits)
        border = bmLargerPart;
    switch (border) {
    case bmCheaper: {
        const TPeriodPrice a = inZone(here.*block, current);
        const TPeriodPrice b = inZone(there.*block, next);
        return b.Charge < a.Charge ? b : a;
    }
    case bmStartZone:
        return inZone(here.*block, current);
    case bmEndZone:
        return inZone(there.*block, next);
    case bmLargerPart:
        return rem >= length - rem ? inZone(here.*block, current) : inZone(there.*block, next);
    case bmSplitUnits: {
        int unit = PeriodTime(here.Extend, current.Mode, current.Zone, rank);
        if (unit == 0) unit = 1;
        const TPeriodPrice a = inZone(here.Extend, current);
        const TPeriodPrice b = inZone(there.Extend, next);
        TPeriodPrice p;
        p.Charge = a.Charge * (rem / unit) + b.Charge * ((length - rem) / unit);
        if (rem % unit != 0)
            p.Charge += (rem % unit < unit / 2) ? b.Charge : a.Charge;
        p.VIP = b.VIP;
        p.Mode = current.Mode;
        p.Zone = current.Zone;
        return p;
    }
    default: {
        TPeriodPrice p;
        p.Mode = current.Mode;
        p.Zone = current.Zone;
        return p;
    }
    }
}

TGuestRoomCharge TRoomChargeCalc::CalcSetCharges(const TWalk& walk, int modeA, int modeB,
                                                 const TSetChargeRankList& sets,
                                                 std::vector<TPeriodRecord>& periods) const
{
    TGuestRoomCharge result;
    periods.clear();
    // A stay without both ends has no length to price.
    if (walk.Rptr == FrontPointer || sets.IsEmpty() || !walk.InTime.isValid() || !walk.OutTime.isValid())
        return result;
    const TChargePreset& presetA = Mode(modeA);
    Mode(modeB);
    if (walk.Stay < presetA.CheckInDelay)
        return result;

    qint64 m = walk.InMinute;
    const qint64 outMinute = walk.OutMinute;

    const auto record = [&](int rank, const TPeriodPrice& price) {
        periods.push_back({price.Mode, price.Zone, rank, price.Charge, m});
        result.Charge += price.Charge;
        if (price.VIP > Currency()) {
            result.VIPRoomCharge += price.VIP;
            ++result.VIPChargeCount;
        }
    };

    // First period: the base period, or an extension period for a restarted visit.
    int k = 0;
    int rank = RankOf(*sets.Get(0), walk.Rptr, walk.MemberNo);
    TZoneCursor current{modeA, ZoneOfMinute(modeA, m), 0};
    TZoneCursor next = NextZone(current, modeB);
    qint64 rem = ZoneStart(next) - m;

    const bool restarted = walk.ReStartCount > 0;
    const auto block = restarted ? &TChargeRankPreset::Extend : &TChargeRankPreset::Base;
    const TChargeRankPreset& firstRank = RankPreset(current.Mode, current.Zone, rank);
    // Moves past a period, into the next zone when the period reached its border.
    const auto advance = [&](qint64 length) {
        if (rem <= length) {
            current = next;
            next = NextZone(current, modeB);
        }
        m += length;
    };
    TPeriodLength period = PeriodLength(PeriodTime(firstRank.*block, current.Mode, current.Zone, rank), rem,
                                        walk.Stay);
    const TPeriodPrice first = PricePeriod(walk, block, current, next, rank, rem, period.Length, true, m);
    record(rank, first);
    if (!restarted) {
        if (firstRank.BaseWithoutService) result.WithService = first.Charge;
        if (firstRank.BaseWithCardFee) result.WithCardFee = first.Charge;
    }
    advance(period.Length);

    // Extension periods while enough of the stay remains.
    while (!period.Last) {
        const qint64 remaining = outMinute - m;
        if (Mode(current.Mode).ExtendDelay > remaining)
            break;
        ++k;
        if (k >= MaxPeriods)
            throw EChargeCalcError(u"料金計算のセット数が上限を超えました: テーブル連番%1"_s.arg(walk.Rptr));
        // Periods beyond the list go on at the rank of the period before.
        if (k < sets.Count())
            rank = RankOf(*sets.Get(k), walk.Rptr, walk.MemberNo);
        rem = ZoneStart(next) - m;
        const int time = PeriodTime(RankPreset(current.Mode, current.Zone, rank).Extend, current.Mode,
                                    current.Zone, rank);
        // A time of 0 runs to the next border, also when that is zone 1 of the next day: taking
        // zone 1's start minute as the length would misplace the border (and never end at 0).
        period = PeriodLength(time, rem, remaining);
        record(rank, PricePeriod(walk, &TChargeRankPreset::Extend, current, next, rank, rem, period.Length, false, m));
        advance(period.Length);
    }
    result.ChargeCount = k + 1;
    return result;
}

TGuestRoomCharge TRoomChargeCalc::CalcRoomCharge(int Rptr, int Nsuu, int TotalNsuu, int MemberNo, int ReStartCount,
                                                 TSetChargeRankList& SetChargeRankList, const QDateTime& InTime,
                                                 const QDateTime& OutTime, bool EditSetChargeRankList,
                                                 bool DelegateTableCharge) const
{
    TLocalTimeCache cache;
    return CalcRoomCharge(Rptr, Nsuu, TotalNsuu, MemberNo, ReStartCount, SetChargeRankList, InTime, OutTime,
                          EditSetChargeRankList, DelegateTableCharge, cache);
}

TGuestRoomCharge TRoomChargeCalc::CalcRoomCharge(int Rptr, int Nsuu, int TotalNsuu, int MemberNo, int ReStartCount,
                                                 TSetChargeRankList& SetChargeRankList, const QDateTime& InTime,
                                                 const QDateTime& OutTime, bool EditSetChargeRankList,
                                                 bool DelegateTableCharge, TLocalTimeCache& cache) const
{
    TWalk walk;
    walk.Rptr = Rptr;
    walk.Nsuu = Nsuu;
    walk.TotalNsuu = TotalNsuu;
    walk.MemberNo = MemberNo;
    walk.ReStartCount = ReStartCount;
    walk.Delegate = DelegateTableCharge;
    walk.InTime = InTime;
    walk.OutTime = OutTime;
    walk.TableList = FContext.GuestList ? FContext.GuestList(Rptr) : nullptr;
    walk.Staying = FContext.RoomCondition && FContext.RoomCondition(Rptr) == rcStaying;

    TGuestRoomCharge best;
    best.Charge = NoChargeYet;
    best.ModeA = ChargeModeOf(InTime);
    best.ModeB = ChargeModeOf(InTime.addDays(1));
    std::vector<TPeriodRecord> bestPeriods;
    std::vector<TPeriodRecord> work;
    bool found = false;

    // The walked sets receive mode, zone, start time and charge, the others no charge; periods
    // beyond the list become sets of their own when the list is to be edited.
    const auto writeBack = [&] {
        if (!found)
            return;
        for (size_t i = 0; i < bestPeriods.size(); ++i) {
            const TPeriodRecord& p = bestPeriods[i];
            const QDateTime& start = cache.Start(walk.BusinessDate, p.Start);
            if (int(i) < SetChargeRankList.Count()) {
                TSetChargeRank* set = SetChargeRankList.Get(int(i));
                set->ModeNo = p.Mode;
                set->ZoneNo = p.Zone;
                set->StartTime = start;
                set->Charge = p.Charge;
            } else if (EditSetChargeRankList) {
                SetChargeRankList.AddItem(int(i) + 1, p.Mode, p.Zone, p.Rank, start, p.Charge);
            }
        }
        for (int i = int(bestPeriods.size()); i < SetChargeRankList.Count(); ++i)
            SetChargeRankList.Get(i)->Charge = Currency();
    };
    // Walks one pair of modes; a strictly cheaper result becomes the best.
    const auto tryModes = [&](int modeA, int modeB) {
        TGuestRoomCharge r = CalcSetCharges(walk, modeA, modeB, SetChargeRankList, work);
        if (r.Charge + r.VIPRoomCharge < best.Charge + best.VIPRoomCharge) {
            r.ModeA = modeA;
            r.ModeB = modeB;
            best = r;
            bestPeriods.swap(work);
            found = true;
        }
    };
    // A mode and up to three modes reached through CompareMode.
    const auto compareChain = [&](int firstMode, const auto& walkMode) {
        int candidate = firstMode;
        for (int i = 0; i < 4; ++i) {
            walkMode(candidate);
            candidate = Mode(candidate).CompareMode;
            if (candidate == 0)
                break;
        }
    };

    try {
        if (Rptr == FrontPointer || SetChargeRankList.IsEmpty()) {
            // Nothing is charged; the walk of any mode would only clear the charges.
            SetChargeRankList.ResetCharge();
            best.Charge = Currency();
            return best;
        }
        walk.BusinessDate = GetBusinessDate(InTime);
        walk.Cache = &cache;
        if (InTime.isValid() && OutTime.isValid()) {
            walk.Stay = cache.MinutesBetween(OutTime, InTime);
            walk.InMinute = MinuteOfBusinessDay(walk.BusinessDate, InTime);
            walk.OutMinute = MinuteOfBusinessDay(walk.BusinessDate, OutTime);
        }
        compareChain(best.ModeA, [&](int candidate) { tryModes(candidate, best.ModeB); });
        if (OutTime >= cache.NextDayStart(walk.BusinessDate)) {
            const int bestA = best.ModeA;
            compareChain(best.ModeB, [&](int candidate) { tryModes(bestA, candidate); });
        }
    } catch (...) {
        writeBack();
        throw;
    }
    writeBack();
    return best;
}

int TRoomChargeCalc::TotalSetTime(const TSetChargeRankList& sets) const
{
    int minutes = 0;
    for (int i = 0; i < sets.Count(); ++i) {
        const TSetChargeRank* set = sets.Get(i);
        // Only sets already priced once carry a mode and zone to read the time from.
        if (set->ModeNo < 1 || set->ModeNo > ChargeModeCount || set->ZoneNo < 1 || set->ZoneNo > ChargeZoneCount
            || set->ChargeRank < 1 || set->ChargeRank > ChargeRankCount)
            continue;
        const TChargeRankPreset& rank = RankPreset(set->ModeNo, set->ZoneNo, set->ChargeRank);
        minutes += i == 0 ? rank.Base.Time : rank.Extend.Time;
    }
    return minutes;
}

TRoomChargeTotal TRoomChargeCalc::CalcTotalRoomCharge(const TRoomInfo& RoomInfo, const QDateTime& CheckOutTime,
                                                      TLateInEarlyOutList* LateInEarlyOutList, bool IsExtend) const
{
    TRoomChargeTotal total;
    TLateInEarlyOutList* list = LateInEarlyOutList;
    if (!list && FContext.GuestList)
        list = FContext.GuestList(RoomInfo.Rptr);
    const int entries = list ? list->Count() : 0;
    const int totalNsuu = list ? list->CurrentPerson(QDateTime()) : 0;
    const bool bySetTime = FContext.DisableAutoCalcCharge && FContext.DisableAutoCalcCharge();
    TLocalTimeCache cache;

    const auto plus = [](const QDateTime& t, int minutes) { return t.addSecs(qint64(minutes) * 60); };
    // Check-out of a guest still present while the charge runs (or for an estimate).
    const auto presentOut = [&](const QDateTime& in, const TSetChargeRankList* sets) {
        if (CheckOutTime.isValid())
            return CheckOutTime;
        if (bySetTime)
            return IsExtend ? RoomInfo.CheckOutTime : plus(in, sets ? TotalSetTime(*sets) : 0);
        return RoomInfo.CheckOutTime;
    };

    for (int e = 0; e < entries; ++e) {
        TLateInEarlyOut* guest = list->Get(e);
        const QDateTime in = guest->CheckInTime.isValid() ? guest->CheckInTime : RoomInfo.CheckInTime;
        QDateTime out;
        if (guest->CheckOutTime.isValid())
            out = bySetTime ? plus(in, TotalSetTime(guest->SetChargeRankList)) : guest->CheckOutTime;
        else if (!RoomInfo.ChargeStop || IsExtend)
            out = presentOut(in, &guest->SetChargeRankList);
        else if (CheckOutTime.isValid())
            out = CheckOutTime;
        else
            out = bySetTime ? plus(in, TotalSetTime(guest->SetChargeRankList)) : RoomInfo.ChargeStopTime;

        const TGuestRoomCharge r = CalcRoomCharge(RoomInfo.Rptr, 1, totalNsuu, RoomInfo.MemberNumber,
                                                  RoomInfo.ReStartCount, guest->SetChargeRankList, in, out,
                                                  false, e == 0, cache);
        total.Charge += r.Charge;
        total.RoomChargeCount += r.ChargeCount;
        total.MaxSetCount = std::max(total.MaxSetCount, r.ChargeCount);
        total.WithService += r.WithService;
        total.WithCardFee += r.WithCardFee;
        total.VIPRoomCharge += r.VIPRoomCharge;
        if (e == 0)
            total.VIPRoomChargeCount = r.VIPChargeCount;
    }

    // Persons beyond the guest entries are charged together on dummy sets of the table's rank.
    if (RoomInfo.Person > entries) {
        const TLateInEarlyOut* lastGuest = entries > 0 ? list->Get(entries - 1) : nullptr;
        const QDateTime in = lastGuest && lastGuest->CheckInTime.isValid() ? lastGuest->CheckInTime
                                                                           : RoomInfo.CheckInTime;
        QDateTime out;
        if (!RoomInfo.ChargeStop || IsExtend)
            out = presentOut(in, lastGuest ? &lastGuest->SetChargeRankList : nullptr);
        else if (CheckOutTime.isValid() && RoomInfo.ChargeStopTime.isValid())
            out = std::min(CheckOutTime, RoomInfo.ChargeStopTime);
        else
            out = CheckOutTime.isValid() ? CheckOutTime : RoomInfo.ChargeStopTime;

        const TLateInEarlyOutList* live = FContext.GuestList ? FContext.GuestList(RoomInfo.Rptr) : nullptr;
        TSetChargeRankList dummy;
        dummy.MakeDummy(live ? live->MaxSetCount() : 0, RoomInfo.ChargeRank);
        const TGuestRoomCharge r = CalcRoomCharge(RoomInfo.Rptr, RoomInfo.Person - entries, totalNsuu,
                                                  RoomInfo.MemberNumber, RoomInfo.ReStartCount, dummy, in, out,
                                                  false, false, cache);
        total.Charge += r.Charge;
        total.WithService += r.WithService;
        total.WithCardFee += r.WithCardFee;
        total.VIPRoomCharge += r.VIPRoomCharge;
    }
    return total;
}

int TRoomChargeCalc::GetCurrentZone(const QDateTime& NowTime) const
{
    const int mode = ChargeModeOf(NowTime);
    return ZoneOfMinute(mode, MinuteOfBusinessDay(GetBusinessDate(NowTime), NowTime));
}

int TRoomChargeCalc::GetRemainTimeOfFree(int Rank, const QDateTime& InTime) const
{
    if (Rank < 1 || Rank > ChargeRankCount)
        throw EChargeCalcError(u"料金ランクが範囲外です: ランク%1"_s.arg(Rank));
    const int modeA = ChargeModeOf(InTime);
    const int modeB = ChargeModeOf(InTime.addDays(1));
    const qint64 m = MinuteOfBusinessDay(GetBusinessDate(InTime), InTime);
    const TZoneCursor current{modeA, ZoneOfMinute(modeA, m), 0};
    if (RankPreset(current.Mode, current.Zone, Rank).Base.Time != 0)
        return 0;
    Mode(modeB);
    return int(ZoneStart(NextZone(current, modeB)) - m);
}
