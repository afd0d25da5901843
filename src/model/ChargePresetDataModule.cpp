/*
 * Keeps the charge presets in a fixed in-memory table, fills it from the database, writes it back
 * and runs the seat-charge calculation over it. Public reads, edits and calculations that use the
 * table first call FPresetsRead.Ensure(), which leads to LoadPreset, so the stored rows are in
 * memory before an index is used. Loading and its helpers work on the table directly, without
 * Ensure, because they run while that read is in progress. Saving goes through SaveMode inside one
 * transaction, and PresetSaved is emitted only from a callback registered for after the commit.
 * The calendar, table presets and table state reach the calculation as functions in a
 * TRoomChargeContext, so SetCalcContext must supply them before a charge can be computed.
 */
#include "model/ChargePresetDataModule.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "model/CalendarPreset.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"
#include "platform/db/RowsBlock.h"
#include "platform/db/TransactionScope.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace {

// The rank and its two period blocks share one column layout: prefix "Base" or "Extend".
void ReadCalcPreset(const TQuery& q, const QString& prefix, TChargeCalcPreset& c)
{
    // The prefix and the field suffix together give the column name, so prefix "Base" reads
    // "BaseTime" and "Extend" reads "ExtendTime". StepCharge and StepPerson are not filled here:
    // they come from the step rows of SmallSetsSql.
    c.CalcMethod = uint8_t(q.Field(prefix + u"CalcMethod"_s).AsInteger());
    c.Time = int(q.Field(prefix + u"Time"_s).AsInteger());
    c.VIPCharge = q.Field(prefix + u"VIPCharge"_s).AsCurrency();
    c.RoomCharge = q.Field(prefix + u"RoomCharge"_s).AsCurrency();
    c.PersonCharge = q.Field(prefix + u"PersonCharge"_s).AsCurrency();
    c.LimitBaseCharge = q.Field(prefix + u"LimitBaseCharge"_s).AsCurrency();
    c.LimitPerson = int(q.Field(prefix + u"LimitPerson"_s).AsInteger());
    c.LimitExtraCharge = q.Field(prefix + u"LimitExtraCharge"_s).AsCurrency();
    c.LimitExtraStep = int(q.Field(prefix + u"LimitExtraStep"_s).AsInteger());
    c.StepExtraCharge = q.Field(prefix + u"StepExtraCharge"_s).AsCurrency();
    c.StepExtraStep = int(q.Field(prefix + u"StepExtraStep"_s).AsInteger());
}

// Mirror of ReadCalcPreset for writing. The parameter names built here must match the placeholders
// of the ChargeRank statement in SaveMode, so a new field needs its column in that statement
// twice, once per prefix, and a line in both helpers. The step arrays are again left out, as they
// have their own table.
void BindCalcPreset(TQuery& q, const QString& prefix, const TChargeCalcPreset& c)
{
    q.Param(prefix + u"CalcMethod"_s).SetInteger(c.CalcMethod);
    q.Param(prefix + u"Time"_s).SetInteger(c.Time);
    q.Param(prefix + u"VIPCharge"_s).SetCurrency(c.VIPCharge);
    q.Param(prefix + u"RoomCharge"_s).SetCurrency(c.RoomCharge);
    q.Param(prefix + u"PersonCharge"_s).SetCurrency(c.PersonCharge);
    q.Param(prefix + u"LimitBaseCharge"_s).SetCurrency(c.LimitBaseCharge);
    q.Param(prefix + u"LimitPerson"_s).SetInteger(c.LimitPerson);
    q.Param(prefix + u"LimitExtraCharge"_s).SetCurrency(c.LimitExtraCharge);
    q.Param(prefix + u"LimitExtraStep"_s).SetInteger(c.LimitExtraStep);
    q.Param(prefix + u"StepExtraCharge"_s).SetCurrency(c.StepExtraCharge);
    q.Param(prefix + u"StepExtraStep"_s).SetInteger(c.StepExtraStep);
}

// Both ends are inclusive.
bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// The sets SmallSetsSql reads, by their "Tag".
enum class TSmallSet { Mode = 0, Discount = 1, Zone = 2, RankName = 3, Step = 4 };

// Modes: name, V1..V5 = open, close, compare mode, check-in delay, extend delay.
// Member discounts (SubNo = member class): V1..V6 = method, limit, rate, time, fraction unit,
// fraction omit; Amount. Zones (SubNo = zone): V1 = start time. Rank names (SubNo = rank code):
// name, V1 = service-rate pattern. Steps (SubNo = zone): V1..V4 = rank, step, base persons,
// extension persons; Amount = base charge, Amount2 = extension charge. Of the table's step rows
// (every mode, zone, rank and step) most stay unused, all figures 0: only the others are read.
const QString SmallSetsSql =
    u"SELECT 0 AS \"Tag\", \"ModeNo\", 0 AS \"SubNo\", \"ModeName\" AS \"Name\", \"OpenTime\" AS \"V1\", "
    "\"CloseTime\" AS \"V2\", \"CompareMode\" AS \"V3\", \"CheckInDelay\" AS \"V4\", \"ExtendDelay\" AS \"V5\", "
    "0 AS \"V6\", CAST(0 AS DOUBLE PRECISION) AS \"Amount\", CAST(0 AS DOUBLE PRECISION) AS \"Amount2\" "
    "FROM \"ChargeMode\" "
    "UNION ALL SELECT 1, \"ModeNo\", \"MemberClass\", NULL, \"Method\", \"Limit\", \"Rate\", \"Time\", "
    "\"FractionUnit\", \"FractionOmit\", \"Amount\", 0 FROM \"MemberDiscount\" "
    "UNION ALL SELECT 2, \"ModeNo\", \"ZoneNo\", NULL, \"StartTime\", 0, 0, 0, 0, 0, 0, 0 FROM \"ChargeTimeZone\" "
    "UNION ALL SELECT 3, 0, \"RankCode\", \"RankName\", \"ServiceRatePattern\", 0, 0, 0, 0, 0, 0, 0 "
    "FROM \"ChargeRankName\" "
    "UNION ALL SELECT 4, \"ModeNo\", \"ZoneNo\", NULL, \"RankNo\", \"StepNo\", \"PersonBase\", \"PersonExtra\", 0, 0, "
    "\"ChargeBase\", \"ChargeExtra\" FROM \"StepChargePreset\" WHERE \"ChargeBase\" <> 0 OR \"PersonBase\" <> 0 "
    "OR \"ChargeExtra\" <> 0 OR \"PersonExtra\" <> 0"_s;

// A minute of the day as a time of day; the presets hold 0..1439.
QTime TimeOfDay(int minutes, int mode)
{
    // QTime would turn an hour outside 0..23 into an invalid time without an error, so the range
    // is checked first. For example 600 gives 10:00 and 1439 gives 23:59, while 1440 throws.
    if (!InRange(minutes, 0, 1439))
        throw EChargeCalcError(u"料金モード%1の営業時間が範囲外です: %2"_s.arg(mode).arg(minutes));
    return QTime(minutes / 60, minutes % 60);
}

} // namespace

// Builds the context from functions that look their values up at each call, so later changes to
// the calendar, presets or rooms are seen without building it again. The presets and rooms are
// captured by reference and must outlive the returned context and its copies.
TRoomChargeContext StandardRoomChargeContext(std::function<const TCalendarPreset*()> calendar,
                                             const TRoomPresetDataModule& presets, TRoomInfoDataModule& rooms)
{
    TRoomChargeContext context;
    context.ChargeMode = [calendar = std::move(calendar)](const QDateTime& t) {
        // The pointer is fetched again for each charge, since the calendar may not exist yet when
        // the context is built.
        const TCalendarPreset* days = calendar();
        if (!days)
            throw EChargeCalcError(u"料金モードのカレンダーが設定されていません"_s);
        return days->GetChargeMode(t);
    };
    context.DefaultChargeRank = [&presets](int rptr, bool member) {
        return member ? presets.GetRoomMemberChargeRank(rptr) : presets.GetRoomChargeRank(rptr);
    };
    context.GuestList = [&rooms](int rptr) -> TLateInEarlyOutList* {
        // Besides real tables, RegiMinusPointer is accepted as having a guest list. Any other
        // number gets nullptr instead of reaching the rooms module.
        if (!(IsRoomPointer(rptr) || rptr == RegiMinusPointer))
            return nullptr;
        return &rooms.GetLateInEarlyOutList(rptr);
    };
    context.RoomCondition = [&rooms](int rptr) { return rooms.GetRoomCondition(rptr); };
    // Read at call time, so switching the setting takes effect without a new context.
    context.DisableAutoCalcCharge = [] { return SystemPreset.DisableAutoCalcCharge; };
    return context;
}

// Fills the table without touching the database. The defaults describe a mode open from 600 to
// 120, that is 10:00 to 02:00 the next day, with a single zone starting at opening time. They stay
// in force for a mode that has no stored rows.
TChargePresetDataModule::TChargePresetDataModule(TDatabase& database, QObject* parent)
    : QObject(parent), FDatabase(database)
{
    for (int mode = 1; mode <= ChargeModeCount; ++mode) {
        TChargePreset& p = FChargePreset[mode];
        p = TChargePreset();
        p.ModeName = u"料金モード"_s + ToZenkaku(QString::number(mode));
        p.OpenTime = 600;
        p.CloseTime = 120;
        p.Zone[1].StartTime = 600;
        // 9999 lies above ZoneNotInUse (1440), so zones 2 to 5 start out unused. Their relative
        // starts are not computed here; LoadPreset derives them for all modes after reading.
        for (int zone = 2; zone <= ChargeZoneCount; ++zone)
            p.Zone[zone].StartTime = 9999;
    }
    // Alone it knows no calendar: a charge throws until the program's context is set.
    SetCalcContext({.DisableAutoCalcCharge = [] { return SystemPreset.DisableAutoCalcCharge; }});
}

TChargePresetDataModule::~TChargePresetDataModule() = default;

// Returns a copy, so changes to it have no effect until they are handed back through SetModePreset
// or SaveModePresets.
TChargePreset TChargePresetDataModule::GetModePreset(int mode) const
{
    FPresetsRead.Ensure();
    return FChargePreset[mode];
}

void TChargePresetDataModule::SetModePreset(int mode, const TChargePreset& ChargePreset)
{
    // The stored rows must be in memory before the replacement. Otherwise the first later access
    // would trigger the read and overwrite the new record with the old rows.
    FPresetsRead.Ensure();
    FChargePreset[mode] = ChargePreset;
    CalcZoneRelativeStart(mode);
}

// Changes memory only; SavePreset has to be called to keep the copy. The relative zone starts are
// copied along with the start times they were derived from, so they need no new computation.
void TChargePresetDataModule::CopyModePreset(int SrcMode, int DisMode)
{
    FPresetsRead.Ensure();
    // The name is taken and shortened before the target is overwritten. Copying a mode named
    // "Night" onto mode 5 gives "Night~5"; the cut applies to the source name alone, so the suffix
    // is kept whole.
    const QString name = AnsiTruncate(FChargePreset[SrcMode].ModeName.trimmed(), 12);
    FChargePreset[DisMode] = FChargePreset[SrcMode];
    FChargePreset[DisMode].ModeName = name + u'~' + QString::number(DisMode);
}

QString TChargePresetDataModule::GetModeName(int ModeCode) const
{
    FPresetsRead.Ensure();
    return FChargePreset[ModeCode].ModeName;
}

// The checked way into the table, used by the two period-time getters below. It returns a
// reference into the table, so a later edit or reload of that mode shows through it.
const TChargeRankPreset& TChargePresetDataModule::RankPreset(int AMode, int AZone, int ARank) const
{
    FPresetsRead.Ensure();
    if (!IsChargeSet(AMode, AZone, ARank))
        throw EChargeCalcError(u"料金設定の範囲外です: モード%1 時間帯%2 ランク%3"_s.arg(AMode).arg(AZone).arg(ARank));
    return FChargePreset[AMode].Zone[AZone].Rank[ARank];
}

int TChargePresetDataModule::GetChargeBaseTime(int AMode, int AZone, int ARank) const
{
    return RankPreset(AMode, AZone, ARank).Base.Time;
}

int TChargePresetDataModule::GetChargeExtendTime(int AMode, int AZone, int ARank) const
{
    return RankPreset(AMode, AZone, ARank).Extend.Time;
}

QString TChargePresetDataModule::GetChargeRankName(int ChargeRank) const
{
    FPresetsRead.Ensure();
    return FChargeRankName[ChargeRank];
}

// Comes from the same rows as the rank name, so StoreRankName keeps the two in step under one rank
// code.
int TChargePresetDataModule::GetServiceRatePattern(int ChargeRank) const
{
    FPresetsRead.Ensure();
    return FDefaultServiceRatePattern[ChargeRank];
}

int TChargePresetDataModule::GetExtendDelay(int ModeCode) const
{
    FPresetsRead.Ensure();
    return FChargePreset[ModeCode].ExtendDelay;
}

// Member classes count from 0, unlike modes, zones and ranks, so class 0 has a discount entry of
// its own.
TDiscountPreset TChargePresetDataModule::GetMemberDiscountPreset(int Mode, int M_Class) const
{
    FPresetsRead.Ensure();
    return FChargePreset[Mode].MemberClassDiscount[M_Class];
}

// Needs no Ensure, because it reads the context and not the table. A returned mode is within
// 1..16, so GetOpenCloseTime can index the table with it unchecked.
int TChargePresetDataModule::GetChargeMode(const QDateTime& t) const
{
    // An empty std::function would throw std::bad_function_call when called; the check turns that
    // into the error type the callers of a charge expect.
    if (!FContext.ChargeMode)
        throw EChargeCalcError(u"料金モードのカレンダーが設定されていません"_s);
    const int mode = FContext.ChargeMode(t);
    if (!InRange(mode, 1, ChargeModeCount))
        throw EChargeCalcError(u"料金モードの番号が範囲外です: %1"_s.arg(mode));
    return mode;
}

void TChargePresetDataModule::GetOpenCloseTime(const QDateTime& nowtime, QDateTime& OpenTime,
                                               QDateTime& CloseTime) const
{
    FPresetsRead.Ensure();
    const int mode = GetChargeMode(nowtime);
    const TChargePreset& p = FChargePreset[mode];
    // Both times are first set on the business date, which is the date the night belongs to and
    // may differ from the calendar date of nowtime after midnight.
    const QDate base = GetBusinessDate(nowtime);
    OpenTime = QDateTime(base, TimeOfDay(p.OpenTime, mode));
    CloseTime = QDateTime(base, TimeOfDay(p.CloseTime, mode));
    // A closing time not after the opening time belongs to the next day. With 600 and 120 the span
    // is 10:00 to 02:00 the next day; with equal times it is a full 24 hours.
    if (OpenTime >= CloseTime)
        CloseTime = CloseTime.addDays(1);
}

// Must be called again whenever a start time of the mode changes in memory. It calls no Ensure,
// since LoadPreset uses it before the read is finished. With starts 600, 1080, 120 and 9999 the
// relative starts become 600, 1080, 1560 and the largest int.
void TChargePresetDataModule::CalcZoneRelativeStart(int mode)
{
    ::CalcZoneRelativeStart(FChargePreset[mode]);
}

// Reads over what memory holds: a mode, discount, zone or rank without a row keeps its present
// value, and only the step figures are cleared first. Calling it again also replaces edits that
// were never saved wherever a stored row exists.
void TChargePresetDataModule::LoadPreset()
{
    QElapsedTimer timer;
    timer.start();
    // Whatever was read before an error stays in memory; the error passes to the caller.
    TTransactionScope scope(FDatabase, {.ReadOnly = true});
    TTransaction& tr = scope.Transaction();
    {
        // A step not read is unused: 0 here, also where a reload finds one cleared.
        for (int no = 1; no <= ChargeModeCount; ++no)
            for (int z = 1; z <= ChargeZoneCount; ++z)
                for (int r = 1; r <= ChargeRankCount; ++r) {
                    TChargeRankPreset& p = FChargePreset[no].Zone[z].Rank[r];
                    for (int s = 1; s <= ChargeStepCount; ++s) {
                        // SmallSetsSql leaves out step rows whose figures are all 0. Without this
                        // reset, a step cleared in the database would keep its former price in
                        // memory after a reload.
                        p.Base.StepCharge[s] = p.Extend.StepCharge[s] = Currency();
                        p.Base.StepPerson[s] = p.Extend.StepPerson[s] = 0;
                    }
                }
        // The small sets (modes, member discounts, zone starts, rank names, steps) come in one statement,
        // a row's set named by its "Tag"; the columns after the keys hold each set's fields in
        // the order SmallSetsSql lists them.
        TQuery sets(tr, SmallSetsSql);
        sets.Open();
        while (sets.Next()) {
            const int no = int(sets.Field(u"ModeNo"_s).AsInteger());
            const int sub = int(sets.Field(u"SubNo"_s).AsInteger());
            // Builds the column name from the number, so value(3) reads "V3". What that column
            // means depends on the row's Tag, so the numbers in each case below must follow the
            // column order of the matching SELECT.
            const auto value = [&sets](int i) { return int(sets.Field(u"V%1"_s.arg(i)).AsInteger()); };
            switch (TSmallSet(sets.Field(u"Tag"_s).AsInteger())) {
            case TSmallSet::Mode: {
                // The break leaves the switch and not the loop, so a row with a number outside the
                // table is skipped and reading goes on with the next one.
                if (!InRange(no, 1, ChargeModeCount))
                    break;
                TChargePreset& p = FChargePreset[no];
                p.ModeName = sets.Field(u"Name"_s).AsString();
                p.OpenTime = value(1);
                p.CloseTime = value(2);
                p.CompareMode = value(3);
                p.CheckInDelay = value(4);
                p.ExtendDelay = value(5);
                break;
            }
            case TSmallSet::Discount: {
                if (!InRange(no, 1, ChargeModeCount) || !InRange(sub, 0, MemberClassCount - 1))
                    break;
                TDiscountPreset& d = FChargePreset[no].MemberClassDiscount[sub];
                d.Method = TDiscountMethod(value(1));
                d.Limit = value(2);
                d.Rate = value(3);
                d.Time = value(4);
                d.FractionUnit = value(5);
                d.FractionOmit = value(6);
                d.Amount = sets.Field(u"Amount"_s).AsCurrency();
                break;
            }
            // Only the start time is taken from the row; the relative start has to wait until all
            // zones of the mode are known, because it depends on zone 1 and the rows come in no
            // fixed order.
            case TSmallSet::Zone:
                if (InRange(no, 1, ChargeModeCount) && InRange(sub, 1, ChargeZoneCount))
                    FChargePreset[no].Zone[sub].StartTime = value(1);
                break;
            // These rows carry mode 0, as rank names are shared by all modes, so only the rank
            // code is checked, inside StoreRankName.
            case TSmallSet::RankName:
                StoreRankName(sub, sets.Field(u"Name"_s).AsString(), value(1));
                break;
            case TSmallSet::Step: {
                // For steps SubNo is the zone, while rank and step come in V1 and V2. A row with
                // SubNo 2, V1 5, V2 3 and V3 4 sets step 3 of rank 5 in zone 2, with 4 as the
                // upper person count of the first period.
                const int r = value(1), step = value(2);
                if (!InRange(no, 1, ChargeModeCount) || !InRange(sub, 1, ChargeZoneCount) || !InRange(r, 1, ChargeRankCount)
                    || !InRange(step, 1, ChargeStepCount))
                    break;
                TChargeRankPreset& p = FChargePreset[no].Zone[sub].Rank[r];
                p.Base.StepCharge[step] = sets.Field(u"Amount"_s).AsCurrency();
                p.Base.StepPerson[step] = value(3);
                p.Extend.StepCharge[step] = sets.Field(u"Amount2"_s).AsCurrency();
                p.Extend.StepPerson[step] = value(4);
                break;
            }
            }
        }
        sets.Close();
        // The relative starts follow from the start times. A new database stores 0 for every
        // zone, which would put each minute into zone 5; so they are derived, not read.
        for (int m = 1; m <= ChargeModeCount; ++m)
            CalcZoneRelativeStart(m);

        // All columns are selected because ReadCalcPreset finds its fields by name, so their order
        // in the table does not matter.
        TQuery rank(tr, u"SELECT * FROM \"ChargeRank\""_s);
        rank.Open();
        while (rank.Next()) {
            const int no = int(rank.Field(u"ModeNo"_s).AsInteger());
            const int z = int(rank.Field(u"ZoneNo"_s).AsInteger());
            const int r = int(rank.Field(u"RankNo"_s).AsInteger());
            if (!InRange(no, 1, ChargeModeCount) || !InRange(z, 1, ChargeZoneCount) || !InRange(r, 1, ChargeRankCount))
                continue;
            TChargeRankPreset& p = FChargePreset[no].Zone[z].Rank[r];
            p.BorderMethod = uint8_t(rank.Field(u"BorderMethod"_s).AsInteger());
            // Flags are stored as integers: 0 is false and any other value is true. SaveMode
            // writes them back as 0 or 1.
            p.BaseWithoutService = rank.Field(u"BaseWithoutService"_s).AsInteger() != 0;
            p.BaseWithCardFee = rank.Field(u"BaseWithCardFee"_s).AsInteger() != 0;
            ReadCalcPreset(rank, u"Base"_s, p.Base);
            ReadCalcPreset(rank, u"Extend"_s, p.Extend);
        }

    }
    scope.Commit();
    // Reached only when both queries and the commit have succeeded, so an error on the way leaves
    // before the presets are marked as read here.
    FPresetsRead.Done();
    OperationLog().WriteLogFile(u"料金設定読み込み:"_s + QString::number(timer.elapsed()) + u"ms"_s);
}

// Shared by LoadPreset and LoadChargeRankName so that both treat a row alike. It calls no Ensure,
// since it runs during the read itself.
void TChargePresetDataModule::StoreRankName(int code, const QString& name, int servicePattern)
{
    if (!InRange(code, 1, ChargeRankCount))
        return;
    FChargeRankName[code] = name;
    FDefaultServiceRatePattern[code] = servicePattern;
}

// Refreshes names and service patterns without calling Ensure or Done. It therefore does not count
// as reading the presets: a later first use still runs LoadPreset, which reads the names once
// more.
void TChargePresetDataModule::LoadChargeRankName()
{
    TTransactionScope scope(FDatabase, {.ReadOnly = true});
    TTransaction& tr = scope.Transaction();
    {
        TQuery q(tr, u"SELECT \"RankCode\", \"RankName\", \"ServiceRatePattern\" FROM \"ChargeRankName\" ORDER BY \"RankCode\""_s);
        q.Open();
        while (q.Next())
            StoreRankName(int(q.Field(u"RankCode"_s).AsInteger()), q.Field(u"RankName"_s).AsString(),
                          int(q.Field(u"ServiceRatePattern"_s).AsInteger()));
    }
    scope.Commit();
}

void TChargePresetDataModule::SavePreset(int AMode)
{
    // Without this, saving before any other access would write the constructor's defaults over the
    // stored rows.
    FPresetsRead.Ensure();
    QElapsedTimer timer;
    timer.start();
    // All modes or none: a failed write rolls the whole save back and passes the error on.
    TTransactionScope scope(FDatabase);
    // With AMode 0 the loop runs from 1 to 16; with AMode 4 it runs from 4 to 4 and so writes that
    // mode alone.
    for (int mode = AMode == 0 ? 1 : AMode; mode <= (AMode == 0 ? ChargeModeCount : AMode); ++mode)
        SaveMode(scope.Transaction(), mode, FChargePreset[mode]);
    // Registered before the commit so that it is in place when the commit succeeds. The elapsed
    // time is taken at this point, so the logged figure covers the writes but not the commit.
    scope.AfterCommit([this, elapsed = timer.elapsed()] { Saved(elapsed); });
    scope.Commit();
}

// Works on copies and leaves the table alone until the commit, unlike SetModePreset followed by
// SavePreset, where memory changes first.
void TChargePresetDataModule::SaveModePresets(const std::map<int, TChargePreset>& modes)
{
    FPresetsRead.Ensure();
    QElapsedTimer timer;
    timer.start();
    std::map<int, TChargePreset> written;
    TTransactionScope scope(FDatabase);
    for (const auto& [mode, preset] : modes) {
        // The keys come from the caller and later index the table. Throwing here leaves the scope
        // uncommitted, so modes written earlier in the loop are not kept either.
        if (!InRange(mode, 1, ChargeModeCount))
            throw std::out_of_range("charge mode out of range");
        // The relative starts are recomputed on the copy before it is written, so the database row
        // and the record that later enters memory hold the same values, whatever the caller left
        // in StartRelative.
        TChargePreset p = preset;
        ::CalcZoneRelativeStart(p);
        SaveMode(scope.Transaction(), mode, p);
        written[mode] = std::move(p);
    }
    scope.AfterCommit([this, written = std::move(written), elapsed = timer.elapsed()] {
        // Memory is updated before Saved emits its signal, so a directly connected receiver that
        // reads the presets already finds the new records.
        for (const auto& [mode, preset] : written)
            FChargePreset[mode] = preset;
        Saved(elapsed);
    });
    scope.Commit();
}

// Common end of both save paths, meant to run from an AfterCommit callback: the signal tells
// others to reload, and they must find the committed rows.
void TChargePresetDataModule::Saved(qint64 elapsed)
{
    OperationLog().WriteLogFile(u"料金設定書き込み:"_s + QString::number(elapsed) + u"ms"_s);
    emit PresetSaved();
}

// Writes the complete mode whether or not a part has changed: 1 mode row, 100 discounts, 5 zones,
// 100 ranks and 800 steps. It neither commits nor reads the table, so the caller owns the
// transaction and decides which record is written.
void TChargePresetDataModule::SaveMode(TTransaction& tr, int mode, const TChargePreset& p)
{
    // UPDATE OR INSERT without a MATCHING clause compares the primary key, so the same statement
    // serves the first save of a mode and each later one.
    TQuery modeRow(tr, u"UPDATE OR INSERT INTO \"ChargeMode\" (\"ModeNo\", \"ModeName\", \"OpenTime\", \"CloseTime\", "
                       "\"CompareMode\", \"CheckInDelay\", \"ExtendDelay\") VALUES (:ModeNo, :ModeName, :OpenTime, "
                       ":CloseTime, :CompareMode, :CheckInDelay, :ExtendDelay)"_s);
    modeRow.Param(u"ModeNo"_s).SetInteger(mode);
    modeRow.Param(u"ModeName"_s).SetString(p.ModeName);
    modeRow.Param(u"OpenTime"_s).SetInteger(p.OpenTime);
    modeRow.Param(u"CloseTime"_s).SetInteger(p.CloseTime);
    modeRow.Param(u"CompareMode"_s).SetInteger(p.CompareMode);
    modeRow.Param(u"CheckInDelay"_s).SetInteger(p.CheckInDelay);
    modeRow.Param(u"ExtendDelay"_s).SetInteger(p.ExtendDelay);
    modeRow.Execute();

    TQuery discount(tr, u"UPDATE OR INSERT INTO \"MemberDiscount\" (\"ModeNo\", \"MemberClass\", \"Method\", \"Limit\", "
                        "\"Amount\", \"Rate\", \"Time\", \"FractionUnit\", \"FractionOmit\") VALUES (:ModeNo, "
                        ":MemberClass, :Method, :Limit, :Amount, :Rate, :Time, :FractionUnit, :FractionOmit)"_s);
    // Each class is written, including those with dcmNone. A discount that was switched off thus
    // replaces its stored row instead of surviving there.
    for (int memberClass = 0; memberClass < MemberClassCount; ++memberClass) {
        const TDiscountPreset& d = p.MemberClassDiscount[memberClass];
        discount.Param(u"ModeNo"_s).SetInteger(mode);
        discount.Param(u"MemberClass"_s).SetInteger(memberClass);
        discount.Param(u"Method"_s).SetInteger(d.Method);
        discount.Param(u"Limit"_s).SetInteger(d.Limit);
        discount.Param(u"Amount"_s).SetCurrency(d.Amount);
        discount.Param(u"Rate"_s).SetInteger(d.Rate);
        discount.Param(u"Time"_s).SetInteger(d.Time);
        discount.Param(u"FractionUnit"_s).SetInteger(d.FractionUnit);
        discount.Param(u"FractionOmit"_s).SetInteger(d.FractionOmit);
        discount.Execute();
    }

    TQuery zone(tr, u"UPDATE OR INSERT INTO \"ChargeTimeZone\" (\"ModeNo\", \"ZoneNo\", \"StartTime\", \"_StartRelative\") "
                    "VALUES (:ModeNo, :ZoneNo, :StartTime, :StartRelative)"_s);
    TQuery rank(tr, u"UPDATE OR INSERT INTO \"ChargeRank\" (\"ModeNo\", \"ZoneNo\", \"RankNo\", \"BorderMethod\", "
                    "\"BaseWithoutService\", \"BaseWithCardFee\", \"BaseCalcMethod\", \"BaseTime\", \"BaseVIPCharge\", "
                    "\"BaseRoomCharge\", \"BasePersonCharge\", \"BaseLimitBaseCharge\", \"BaseLimitPerson\", "
                    "\"BaseLimitExtraCharge\", \"BaseLimitExtraStep\", \"BaseStepExtraCharge\", \"BaseStepExtraStep\", "
                    "\"ExtendCalcMethod\", \"ExtendTime\", \"ExtendVIPCharge\", \"ExtendRoomCharge\", "
                    "\"ExtendPersonCharge\", \"ExtendLimitBaseCharge\", \"ExtendLimitPerson\", \"ExtendLimitExtraCharge\", "
                    "\"ExtendLimitExtraStep\", \"ExtendStepExtraCharge\", \"ExtendStepExtraStep\") VALUES (:ModeNo, "
                    ":ZoneNo, :RankNo, :BorderMethod, :BaseWithoutService, :BaseWithCardFee, :BaseCalcMethod, :BaseTime, "
                    ":BaseVIPCharge, :BaseRoomCharge, :BasePersonCharge, :BaseLimitBaseCharge, :BaseLimitPerson, "
                    ":BaseLimitExtraCharge, :BaseLimitExtraStep, :BaseStepExtraCharge, :BaseStepExtraStep, "
                    ":ExtendCalcMethod, :ExtendTime, :ExtendVIPCharge, :ExtendRoomCharge, :ExtendPersonCharge, "
                    ":ExtendLimitBaseCharge, :ExtendLimitPerson, :ExtendLimitExtraCharge, :ExtendLimitExtraStep, "
                    ":ExtendStepExtraCharge, :ExtendStepExtraStep)"_s);
    // A mode has 800 step rows: written in blocks, a few dozen round trips across a LAN less.
    TRowsBlock step(tr, u"UPDATE OR INSERT INTO \"StepChargePreset\" (\"ModeNo\", \"ZoneNo\", \"RankNo\", \"StepNo\", "
                        "\"ChargeBase\", \"PersonBase\", \"ChargeExtra\", \"PersonExtra\") VALUES (:ModeNo, :ZoneNo, "
                        ":RankNo, :StepNo, :ChargeBase, :PersonBase, :ChargeExtra, :PersonExtra)"_s,
                    {{u"ModeNo"_s, u"INTEGER"_s}, {u"ZoneNo"_s, u"INTEGER"_s}, {u"RankNo"_s, u"INTEGER"_s},
                     {u"StepNo"_s, u"INTEGER"_s}, {u"ChargeBase"_s, u"DOUBLE PRECISION"_s}, {u"PersonBase"_s, u"INTEGER"_s},
                     {u"ChargeExtra"_s, u"DOUBLE PRECISION"_s}, {u"PersonExtra"_s, u"INTEGER"_s}});
    for (int z = 1; z <= ChargeZoneCount; ++z) {
        zone.Param(u"ModeNo"_s).SetInteger(mode);
        zone.Param(u"ZoneNo"_s).SetInteger(z);
        zone.Param(u"StartTime"_s).SetInteger(p.Zone[z].StartTime);
        // Written as it stands in p, so it must be computed beforehand; an unused zone stores the
        // largest int. LoadPreset does not read this column back but derives the value again.
        zone.Param(u"StartRelative"_s).SetInteger(p.Zone[z].StartRelative);
        zone.Execute();
    }
    for (int z = 1; z <= ChargeZoneCount; ++z) {
        for (int r = 1; r <= ChargeRankCount; ++r) {
            const TChargeRankPreset& rp = p.Zone[z].Rank[r];
            rank.Param(u"ModeNo"_s).SetInteger(mode);
            rank.Param(u"ZoneNo"_s).SetInteger(z);
            rank.Param(u"RankNo"_s).SetInteger(r);
            rank.Param(u"BorderMethod"_s).SetInteger(rp.BorderMethod);
            rank.Param(u"BaseWithoutService"_s).SetInteger(rp.BaseWithoutService ? 1 : 0);
            rank.Param(u"BaseWithCardFee"_s).SetInteger(rp.BaseWithCardFee ? 1 : 0);
            BindCalcPreset(rank, u"Base"_s, rp.Base);
            BindCalcPreset(rank, u"Extend"_s, rp.Extend);
            rank.Execute();
            // Steps with all figures 0 are written too. That is how a cleared step overwrites its
            // stored row, which SmallSetsSql then leaves out on the next load.
            for (int s = 1; s <= ChargeStepCount; ++s) {
                step.AddRow();
                step.Param(u"ModeNo"_s).SetInteger(mode);
                step.Param(u"ZoneNo"_s).SetInteger(z);
                step.Param(u"RankNo"_s).SetInteger(r);
                step.Param(u"StepNo"_s).SetInteger(s);
                // One row carries both periods of a step: the Base figures belong to the first
                // period, the Extra figures to the extensions. The load reads them back as Amount
                // with V3 and Amount2 with V4.
                step.Param(u"ChargeBase"_s).SetCurrency(rp.Base.StepCharge[s]);
                step.Param(u"PersonBase"_s).SetInteger(rp.Base.StepPerson[s]);
                step.Param(u"ChargeExtra"_s).SetCurrency(rp.Extend.StepCharge[s]);
                step.Param(u"PersonExtra"_s).SetInteger(rp.Extend.StepPerson[s]);
            }
        }
    }
    // Sends the rows still waiting in the last block. It has to come before the caller's commit,
    // or those steps would miss the transaction.
    step.Flush();
}

// The context is stored first because the new calculator is built from the member, not from the
// argument, which has been moved from. The constructor calls this too, so FCalc is set from then
// on and the methods below use it without a null check.
void TChargePresetDataModule::SetCalcContext(TRoomChargeContext context)
{
    FContext = std::move(context);
    FCalc = std::make_unique<TRoomChargeCalc>(FChargePreset, FContext);
}

TRoomChargeTotal TChargePresetDataModule::CalcTotalRoomCharge(const TRoomInfo& RoomInfo, const QDateTime& ACheckOutTime,
                                                              TLateInEarlyOutList* ALateInEarlyOutList,
                                                              bool IsExtend) const
{
    // The calculator is built on the table itself and not on Presets(), so it cannot trigger the
    // read; each forwarding method here has to do it first, or charges would be priced from the
    // defaults.
    FPresetsRead.Ensure();
    return FCalc->CalcTotalRoomCharge(RoomInfo, ACheckOutTime, ALateInEarlyOutList, IsExtend);
}

// SetChargeRankList goes through as a non-const reference, so the calculation can change the
// caller's list; EditSetChargeRankList is passed along with it. Pass a copy where the original has
// to stay as it is.
TGuestRoomCharge TChargePresetDataModule::CalcRoomCharge(int Rptr, int Nsuu, int TotalNsuu, int MemberNo,
                                                         int ReStartCount, TSetChargeRankList& SetChargeRankList,
                                                         const QDateTime& InTime, const QDateTime& OutTime,
                                                         bool EditSetChargeRankList, bool DelegateTableCharge) const
{
    FPresetsRead.Ensure();
    return FCalc->CalcRoomCharge(Rptr, Nsuu, TotalNsuu, MemberNo, ReStartCount, SetChargeRankList, InTime, OutTime,
                                 EditSetChargeRankList, DelegateTableCharge);
}

int TChargePresetDataModule::GetCurrentZone(const QDateTime& NowTime) const
{
    FPresetsRead.Ensure();
    return FCalc->GetCurrentZone(NowTime);
}

int TChargePresetDataModule::GetRemainTimeOfFree(int Rank, const QDateTime& InTime) const
{
    FPresetsRead.Ensure();
    return FCalc->GetRemainTimeOfFree(Rank, InTime);
}
