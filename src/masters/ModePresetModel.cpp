/*
 * Keeps the editing rules behind the charge mode screen. Edits are gathered in FCopy, a private
 * copy of the whole mode; step cells enter it at once, the other fields when Apply accepts a shown
 * entry. SelectRank, SelectTab and Close first call Ask about pending changes. Save writes the
 * copy, reads the stored mode back into FStored and announces it when there is a socket module.
 */
#include "masters/ModePresetModel.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/SocketDataModule.h"
#include "masters/ChargeTexts.h"
#include "model/ChargePresetDataModule.h"
#include "platform/JapaneseText.h"

using namespace Qt::StringLiterals;

namespace {

TChargeCalcPreset& Period(TChargeRankPreset& rank, TModePeriod period)
{
    return period == mpBase ? rank.Base : rank.Extend;
}

TPeriodEntry EntryOf(const TChargeCalcPreset& c)
{
    TPeriodEntry e;
    e.TimeText = MinutesText(c.Time);
    e.CalcMethod = c.CalcMethod;
    e.VIPCharge = c.VIPCharge;
    e.RoomCharge = c.RoomCharge;
    e.PersonCharge = c.PersonCharge;
    e.LimitPerson = c.LimitPerson;
    e.LimitBaseCharge = c.LimitBaseCharge;
    e.LimitExtraStep = c.LimitExtraStep;
    e.LimitExtraCharge = c.LimitExtraCharge;
    e.StepExtraStep = c.StepExtraStep;
    e.StepExtraCharge = c.StepExtraCharge;
    return e;
}

// Only the fields of the chosen method are taken: the others keep their values.
void Take(const TPeriodEntry& e, int minutes, TChargeCalcPreset& c)
{
    // The caller has already parsed the time; VIPCharge is taken whatever the method.
    c.Time = minutes;
    c.CalcMethod = uint8_t(e.CalcMethod);
    c.VIPCharge = e.VIPCharge;
    switch (e.CalcMethod) {
    case ccmRoom: c.RoomCharge = e.RoomCharge; break;
    case ccmPerson: c.PersonCharge = e.PersonCharge; break;
    case ccmLimit:
        c.LimitPerson = e.LimitPerson;
        c.LimitExtraStep = e.LimitExtraStep;
        c.LimitBaseCharge = e.LimitBaseCharge;
        c.LimitExtraCharge = e.LimitExtraCharge;
        break;
    case ccmStep:
    case ccmStepPerson:
        // The step cells were written into the copy as they were confirmed.
        c.StepExtraStep = e.StepExtraStep;
        c.StepExtraCharge = e.StepExtraCharge;
        break;
    default: break;
    }
}

} // namespace

TModePresetModel::TModePresetModel(TChargePresetDataModule& charges, TSocketDataModule* sockets, int mode,
                                   const TChargePreset& preset)
    : FCharges(charges), FSockets(sockets), FMode(mode), FCopy(preset)
{
    // Zone 1 has a tab even when its StartTime is 9999; other zones with 9999 get none. If only
    // zones 1, 2 and 4 qualify, FTabZones is {1, 2, 4} and tab 2 stands for zone 4, so a tab index
    // must not be used as a zone number.
    for (int z = 1; z <= ChargeZoneCount; ++z)
        if (z == 1 || FCopy.Zone[z].StartTime != 9999) FTabZones.push_back(z);
}

QString TModePresetModel::TabCaption(int tab) const
{
    return u"時間帯"_s + ToZenkaku(QString::number(FTabZones[size_t(tab)]));
}

QString TModePresetModel::ZoneStartText() const
{
    return ToZenkaku(MinutesText(FCopy.Zone[Zone()].StartTime)) + u" ～"_s;
}

TRankEntry TModePresetModel::Entry() const
{
    const TChargeRankPreset& r = FCopy.Zone[Zone()].Rank[FRank];
    TRankEntry e;
    e.BorderMethod = r.BorderMethod;
    e.BaseWithoutService = r.BaseWithoutService;
    e.BaseWithCardFee = r.BaseWithCardFee;
    e.Base = EntryOf(r.Base);
    e.Extend = EntryOf(r.Extend);
    return e;
}

// column starts at 1. A head count of 10 is padded to three characters and gets its suffix only
// outside editing; amounts are padded to six, with the yen format only outside editing.
QString TModePresetModel::StepText(TModePeriod period, int row, int column, bool editing) const
{
    const TChargeCalcPreset& c = period == mpBase ? FCopy.Zone[Zone()].Rank[FRank].Base
                                                  : FCopy.Zone[Zone()].Rank[FRank].Extend;
    if (row == 0) {
        const QString count = u"%1"_s.arg(c.StepPerson[column], 3);
        return editing ? count : count + u"名迄"_s;
    }
    return editing ? u"%1"_s.arg(c.StepCharge[column].Round(), 6) : c.StepCharge[column].ToYenString().rightJustified(6);
}

// Accepts the displayed forms too, so 10名迄 gives 10 and 1,500 gives 1500. Text that cannot be read
// becomes 0 without a message, and the mode counts as modified even if the value is the same.
void TModePresetModel::SetStepText(TModePeriod period, int row, int column, const QString& text)
{
    TChargeCalcPreset& c = Period(FCopy.Zone[Zone()].Rank[FRank], period);
    if (row == 0) {
        c.StepPerson[column] = ParseCount(QString(text).remove(u"名迄"_s)).value_or(0);
    } else {
        bool ok = false;
        const Currency amount = Currency::FromString(QString(text).remove(u',').trimmed(), &ok);
        c.StepCharge[column] = ok ? amount : Currency();
    }
    FModified = true;
}

// An unmodified mode answers idNo without a prompt, so callers go on without saving.
int TModePresetModel::Ask() const
{
    if (!FModified) return idNo;
    return Prompt().Confirm(ChargeChangedQuestion, mbYesNoCancel);
}

// Both times are parsed before the first write, so a refused entry leaves FCopy as it was. If both
// are bad, only the base time is reported.
bool TModePresetModel::Apply(const TRankEntry& e, int rank, TModeSave& refused)
{
    const std::optional<int> base = ParseTimeOfDay(e.Base.TimeText);
    const std::optional<int> extend = ParseTimeOfDay(e.Extend.TimeText);
    if (!base || !extend) {
        refused = !base ? TModeSave::BadBaseTime : TModeSave::BadExtendTime;
        Prompt().Warning(BadTimeText);
        return false;
    }
    TChargeRankPreset& r = FCopy.Zone[Zone()].Rank[rank];
    r.BorderMethod = uint8_t(e.BorderMethod);
    r.BaseWithoutService = e.BaseWithoutService;
    r.BaseWithCardFee = e.BaseWithCardFee;
    Take(e.Base, *base, r.Base);
    Take(e.Extend, *extend, r.Extend);
    return true;
}

TModeSave TModePresetModel::Save(const TRankEntry& shown, int rank)
{
    TModeSave refused = TModeSave::Saved;
    if (!Apply(shown, rank, refused)) return refused;
    // If this throws, FStored and FModified keep their values and nothing is announced, so the
    // edits still count as unsaved.
    FCharges.SaveModePresets({{FMode, FCopy}});
    FStored = FCharges.GetModePreset(FMode);
    FModified = false;
    if (FSockets) FSockets->SendFileEdit(scRoomChargePreset);
    return TModeSave::Saved;
}

bool TModePresetModel::SelectRank(int rank, const TRankEntry& shown)
{
    if (rank == FRank) return true;
    switch (Ask()) {
    case idYes:
        // Saved under the old rank: FRank moves only after this succeeds.
        if (Save(shown, FRank) != TModeSave::Saved) return false;
        break;
    case idNo: break;
    default: return false;
    }
    FRank = rank;
    FModified = false;
    return true;
}

bool TModePresetModel::SelectTab(int tab, const TRankEntry& shown)
{
    // The current tab counts as success and an index outside the tabs as refusal, both without a
    // question.
    if (tab == FTab || tab < 0 || tab >= int(FTabZones.size())) return tab == FTab;
    switch (Ask()) {
    case idYes:
        if (Save(shown, FRank) != TModeSave::Saved) return false;
        break;
    case idNo:
        // Step cells were written into FCopy as they were confirmed, so dropping the edits needs
        // the stored mode again.
        if (FModified) FCopy = FCharges.GetModePreset(FMode);
        break;
    default: return false;
    }
    FTab = tab;
    FModified = false;
    return true;
}

bool TModePresetModel::Close(const TRankEntry& shown)
{
    switch (Ask()) {
    case idYes: return Save(shown, FRank) == TModeSave::Saved;
    case idNo: return true;
    default: return false;
    }
}

// Unlike Close, this asks nothing: a modified mode goes straight to Save.
TModeSave TModePresetModel::Register(const TRankEntry& shown)
{
    if (!FModified) return TModeSave::Unchanged;
    return Save(shown, FRank);
}
