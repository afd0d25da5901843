#pragma once
// The charge table of one charge mode as the charge-mode screen ("料金モード設定") edits it,
// apart from any window: a working copy of the mode, the zone of the current tab and the rank
// shown, the step grids written straight into the copy, and the saving of the shown rank with
// the question asked before the rank, the tab or the screen changes over unsaved edits.
//
// The form reads its controls into a TRankEntry and hands it over; the model decides:
//
//     TModePresetModel model(charges, sockets, 3, grid.Mode(3));
//     model.SelectTab(1, form.Entry());           // asks when modified; false: stay
//     model.Register(form.Entry());               // "登録"
//     if (model.Stored()) grid.SetMode(3, *model.Stored());
//
// Only what was stored leaves the screen (Stored): edits the user declined never reach the
// charge settings grid. Each tab edits the zone whose number it shows, also when a zone
// between zones in use is switched off. Questions and warnings go through Prompt().

#include "model/ChargePreset.h"

#include <optional>
#include <vector>

class TChargePresetDataModule;
class TSocketDataModule;

// The base or the extension block as its controls hold it.
struct TPeriodEntry {
    QString TimeText;                 // "hh:mm"
    int CalcMethod = 0;
    Currency VIPCharge;
    Currency RoomCharge;
    Currency PersonCharge;
    int LimitPerson = 0;
    Currency LimitBaseCharge;
    int LimitExtraStep = 0;
    Currency LimitExtraCharge;
    int StepExtraStep = 0;
    Currency StepExtraCharge;
};

struct TRankEntry {
    int BorderMethod = 0;
    bool BaseWithoutService = false;
    bool BaseWithCardFee = false;
    TPeriodEntry Base;
    TPeriodEntry Extend;
};

enum TModePeriod { mpBase, mpExtend };

// What a save made of the shown rank.
enum class TModeSave { Saved, Unchanged, BadBaseTime, BadExtendTime };

class TModePresetModel {
public:
    TModePresetModel(TChargePresetDataModule& charges, TSocketDataModule* sockets, int mode,
                     const TChargePreset& preset);

    int Mode() const { return FMode; }
    const TChargePreset& WorkingCopy() const { return FCopy; }
    // The mode as last stored by this screen; nullopt when nothing was stored.
    const std::optional<TChargePreset>& Stored() const { return FStored; }
    bool Modified() const { return FModified; }
    // A control changed (method, border, check box, amount, time typed).
    void SetModified() { FModified = true; }

    // The zones of the tabs in order: zone 1 and every later zone in use (start not 9999).
    const std::vector<int>& TabZones() const { return FTabZones; }
    int Tab() const { return FTab; }
    int Zone() const { return FTabZones[size_t(FTab)]; }
    int Rank() const { return FRank; }
    // "時間帯３" for the tab of zone 3.
    QString TabCaption(int tab) const;
    // The zone's start in full-width digits: "２１:００ ～".
    QString ZoneStartText() const;

    // What the controls show for the current zone and rank.
    TRankEntry Entry() const;
    // A step-grid cell (row 0 head counts, row 1 amounts; column 1..8): drawn "%3d名迄" and
    // "%6.0n", or bare while edited.
    QString StepText(TModePeriod period, int row, int column, bool editing) const;
    // A confirmed step-grid edit, straight into the working copy: the head count without "名迄"
    // or the amount without commas, 0 when the text is no number.
    void SetStepText(TModePeriod period, int row, int column, const QString& text);

    // Another rank, tab or the end of the screen, with the question over unsaved edits:
    // はい saves the shown rank first, いいえ drops the controls' edits (a tab change also
    // the working copy's: it is read again as stored), キャンセル stays. False: stay.
    bool SelectRank(int rank, const TRankEntry& shown);
    bool SelectTab(int tab, const TRankEntry& shown);
    bool Close(const TRankEntry& shown);
    // "登録": saves when modified; true when the screen may close with OK.
    TModeSave Register(const TRankEntry& shown);

    // Saves the shown rank (zone of the tab, rank given): the entry into the working copy,
    // then the whole mode in one unit of work, then the charge-preset notice. A bad time is
    // warned about and nothing is stored; a database error passes to the caller.
    TModeSave Save(const TRankEntry& shown, int rank);

private:
    // The question's answer: idYes, idNo or idCancel; idNo without edits.
    int Ask() const;
    bool Apply(const TRankEntry& entry, int rank, TModeSave& refused);

    TChargePresetDataModule& FCharges;
    TSocketDataModule* FSockets;
    int FMode;
    TChargePreset FCopy;
    std::optional<TChargePreset> FStored;
    std::vector<int> FTabZones;
    int FTab = 0;
    int FRank = 1;
    bool FModified = false;
};
