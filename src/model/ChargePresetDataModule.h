#pragma once
// The charge presets in memory: 16 charge modes with their zones, ranks, step charges and
// member-class discounts, the charge-rank names, their loading and saving, and the seat-charge
// calculation over them (TRoomChargeCalc).

#include "model/ChargePreset.h"
#include "model/RoomChargeCalc.h"
#include "platform/db/ReadOnFirstUse.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <map>
#include <memory>

class TCalendarPreset;
class TDatabase;
class TRoomInfoDataModule;
class TRoomPresetDataModule;

class TChargePresetDataModule : public QObject {
    Q_OBJECT
public:
    // Every mode gets its defaults; the stored rows over them are read when first used.
    explicit TChargePresetDataModule(TDatabase& database, QObject* parent = nullptr);
    ~TChargePresetDataModule() override;
    TChargePresetDataModule(const TChargePresetDataModule&) = delete;
    TChargePresetDataModule& operator=(const TChargePresetDataModule&) = delete;

    // Modes 1..16, zones 1..5, ranks 1..20, member classes 0..99: the caller keeps them in range.
    TChargePreset GetModePreset(int mode) const;
    // Replaces a mode in memory and recomputes its relative zone starts.
    void SetModePreset(int mode, const TChargePreset& ChargePreset);
    // Copies a mode over another, named after the source (cut to 12 bytes) + "~" + target number.
    void CopyModePreset(int SrcMode, int DisMode);
    QString GetModeName(int ModeCode) const;
    // Throw EChargeCalcError for a mode, zone or rank outside the presets.
    int GetChargeBaseTime(int AMode, int AZone, int ARank) const;
    int GetChargeExtendTime(int AMode, int AZone, int ARank) const;
    QString GetChargeRankName(int ChargeRank) const;
    // The service-rate pattern a table of this rank starts with.
    int GetServiceRatePattern(int ChargeRank) const;
    int GetExtendDelay(int ModeCode) const;
    TDiscountPreset GetMemberDiscountPreset(int Mode, int M_Class) const;
    // The calendar's charge mode of t, as the calculation reads it. Throws EChargeCalcError
    // without a calendar or for a mode out of range.
    int GetChargeMode(const QDateTime& t) const;
    // Opening and closing of the business day of nowtime in the calendar's mode of that day.
    // Throws EChargeCalcError when the mode's times are not times of day (0..1439).
    void GetOpenCloseTime(const QDateTime& nowtime, QDateTime& OpenTime, QDateTime& CloseTime) const;
    // Zone 1 keeps its start; later zones are counted through the night, unused ones last.
    void CalcZoneRelativeStart(int mode);

    // Read every stored row over the defaults in one unit of work (the rank names too); an
    // error passes to the caller. The relative zone starts are derived from the start times read.
    // Every other member reads them first unless they were read; a reload calls this at once.
    void LoadPreset();
    // The rank names alone.
    void LoadChargeRankName();
    // Writes mode AMode, or every mode when AMode is 0, in one unit of work, and announces the
    // change after its commit. A failed write rolls every row back and throws EDatabaseError.
    void SavePreset(int AMode);
    // Writes the given modes (number -> record) in one unit of work; once it commits they
    // replace the modes in memory (relative zone starts recomputed) and PresetSaved follows. A
    // failure writes nothing, leaves memory as it was and throws EDatabaseError.
    void SaveModePresets(const std::map<int, TChargePreset>& modes);

    const TChargePresetTable& Presets() const { FPresetsRead.Ensure(); return FChargePreset; }

    // What the calculation reads of the calendar, the table presets and the table state;
    // the program's is StandardRoomChargeContext(…), set when it is wired.
    void SetCalcContext(TRoomChargeContext context);
    const TRoomChargeContext& CalcContext() const { return FContext; }
    TRoomChargeTotal CalcTotalRoomCharge(const TRoomInfo& RoomInfo, const QDateTime& ACheckOutTime,
                                         TLateInEarlyOutList* ALateInEarlyOutList, bool IsExtend) const;
    TGuestRoomCharge CalcRoomCharge(int Rptr, int Nsuu, int TotalNsuu, int MemberNo, int ReStartCount,
                                    TSetChargeRankList& SetChargeRankList, const QDateTime& InTime,
                                    const QDateTime& OutTime, bool EditSetChargeRankList,
                                    bool DelegateTableCharge) const;
    int GetCurrentZone(const QDateTime& NowTime) const;
    int GetRemainTimeOfFree(int Rank, const QDateTime& InTime) const;

signals:
    // The presets were saved: the other terminals must reload them (scRoomChargePreset).
    void PresetSaved();

private:
    // A rank name row over the defaults; a code outside 1..20 is skipped.
    void StoreRankName(int code, const QString& name, int servicePattern);
    const TChargeRankPreset& RankPreset(int AMode, int AZone, int ARank) const;
    void SaveMode(class TTransaction& tr, int mode, const TChargePreset& p);
    void Saved(qint64 elapsed);

    TDatabase& FDatabase;
    TChargePresetTable FChargePreset;
    TBoundArray<QString, 1, ChargeRankCount> FChargeRankName;
    TBoundArray<int, 1, ChargeRankCount> FDefaultServiceRatePattern;
    TRoomChargeContext FContext;
    std::unique_ptr<TRoomChargeCalc> FCalc;
    TReadOnFirstUse FPresetsRead{[this] { LoadPreset(); }};
};

// The program's own sources of the calculation: the calendar (created after the charges at
// start-up, so looked up when a charge is computed; nullptr until then), the table presets,
// the floor and SystemPreset.DisableAutoCalcCharge.
TRoomChargeContext StandardRoomChargeContext(std::function<const TCalendarPreset*()> calendar,
                                             const TRoomPresetDataModule& presets, TRoomInfoDataModule& rooms);
