/*
 * Holds the working copy of the charge modes and the rules for changing it. Load fills the copy,
 * the edit methods check and change it while FModified notes real differences, and Save writes it
 * all out and reads it back. Grid columns from ColZone1 on stand for the zones, so drawing,
 * editing and dragging all translate them through ZoneOf. Refused input comes back as a warning
 * text, while storage errors leave Save as exceptions.
 */
#include "masters/ChargePresetModel.h"

#include "app/SocketDataModule.h"
#include "app/SystemPresetDataModule.h"
#include "masters/ChargeTexts.h"
#include "model/ChargePresetDataModule.h"
#include "platform/JapaneseText.h"

#include <map>

using namespace Qt::StringLiterals;

namespace {

// The start SetCellText stores when 99:99 is typed for a zone.
constexpr int ZoneOff = 9999;

// A limit rather than one exact value: every start from ZoneNotInUse upwards counts as unused.
bool InUse(int start) { return start < ZoneNotInUse; }

// The zone cell's column of zone z and back.
int ZoneOf(int column) { return column - ColZone1 + 1; }

} // namespace

// A blank name falls back to the number, so mode 3 without a name reads "料金モード３" and messages
// never show an empty name.
QString ModeDisplayName(const TChargePreset& preset, int mode)
{
    const QString name = preset.ModeName.trimmed();
    return name.isEmpty() ? u"料金モード"_s + ToZenkaku(QString::number(mode)) : name;
}

TChargePresetModel::TChargePresetModel(TChargePresetDataModule& charges, TSystemPresetDataModule& settings,
                                       TSocketDataModule* sockets)
    : FCharges(charges), FSettings(settings), FSockets(sockets)
{
}

// Replaces the copy without asking, so unsaved edits are lost; the caller has to check Modified
// first if they matter.
void TChargePresetModel::Load()
{
    for (int mode = 1; mode <= ChargeModeCount; ++mode)
        FModes[mode] = FCharges.GetModePreset(mode);
    FWarningChangePerson = SystemPreset.WarningChangePerson;
    FModified = false;
}

void TChargePresetModel::SetMode(int mode, const TChargePreset& preset)
{
    // A screen that returns an unchanged mode must not cause the question about changes on
    // closing.
    if (FModes[mode] == preset) return;
    FModes[mode] = preset;
    FModified = true;
}

void TChargePresetModel::SetWarningChangePerson(bool on)
{
    if (on == FWarningChangePerson) return;
    FWarningChangePerson = on;
    FModified = true;
}

QString TChargePresetModel::Title(int column)
{
    static const char16_t* const Titles[] = {u"No", u"モ　ー　ド　名", u"開店時刻", u"閉店時刻", u"来店猶予", u"延長猶予", u"比較"};
    // The table covers columns 0 to 6 only; later columns must take the branch below, where column
    // 7 gives "時間帯１".
    if (column < ColZone1) return QString::fromUtf16(Titles[column]);
    return u"時間帯"_s + ToZenkaku(QString::number(ZoneOf(column)));
}

QString TChargePresetModel::Hint(int column)
{
    switch (column) {
    case ColModeName: return u"料金モード名を入力してください。"_s;
    case ColOpenTime: return u"開店時刻を入力してください。"_s;
    case ColCloseTime: return u"閉店時刻を入力してください。"_s;
    case ColCheckInDelay: return u"来店してから料金が課金されるまでの猶予時間を入力してください。"_s;
    case ColExtendDelay: return u"延長料金が課金されるまでの猶予時間を入力してください。"_s;
    case ColCompareMode: return u"比較する料金モードを入力してください。"_s;
    case ColNo: return {};
    default: return u"各時間帯の開始時刻を入力してください。"_s;
    }
}

// Numbers are padded with spaces here, and with zeros in EditText. A comparison mode of 0 is drawn
// as an empty cell, and an unused zone as "--:--".
QString TChargePresetModel::CellText(int row, int column) const
{
    if (row == 0) return Title(column);
    const TChargePreset& p = FModes[row];
    switch (column) {
    case ColNo: return row <= 9 ? ToZenkaku(QString::number(row)) : QString::number(row);
    case ColModeName: return p.ModeName;
    case ColOpenTime: return MinutesText(p.OpenTime);
    case ColCloseTime: return MinutesText(p.CloseTime);
    case ColCheckInDelay: return u"%1"_s.arg(p.CheckInDelay, 2);
    case ColExtendDelay: return u"%1"_s.arg(p.ExtendDelay, 2);
    case ColCompareMode: return p.CompareMode == 0 ? QString() : QString::number(p.CompareMode);
    default: {
        const int start = p.Zone[ZoneOf(column)].StartTime;
        return InUse(start) ? MinutesText(start) : u"--:--"_s;
    }
    }
}

// Gives texts that SetCellText accepts again: an unused zone starts as "99:99", not the drawn
// "--:--", which the time parser would refuse. Opening and confirming such a cell therefore
// changes nothing in its state of use.
QString TChargePresetModel::EditText(int row, int column) const
{
    const TChargePreset& p = FModes[row];
    switch (column) {
    case ColOpenTime: return MinutesEditText(p.OpenTime);
    case ColCloseTime: return MinutesEditText(p.CloseTime);
    case ColCheckInDelay: return u"%1"_s.arg(p.CheckInDelay, 2, 10, QChar(u'0'));
    case ColExtendDelay: return u"%1"_s.arg(p.ExtendDelay, 2, 10, QChar(u'0'));
    case ColCompareMode: return u"%1"_s.arg(p.CompareMode, 2, 10, QChar(u'0'));
    default:
        if (column >= ColZone1) {
            const int start = p.Zone[ZoneOf(column)].StartTime;
            return InUse(start) ? MinutesEditText(start) : u"99:99"_s;
        }
        return CellText(row, column);
    }
}

bool TChargePresetModel::Selectable(int row, int column) const
{
    if (row < 1 || row > ChargeModeCount || column < 0 || column >= ChargeGridColumns) return false;
    // Zone 1 is always open to choice. Zone 3, in column 9, needs zone 2 in use, so zones are
    // filled from the left.
    if (column > ColZone1) return InUse(FModes[row].Zone[ZoneOf(column) - 1].StartTime);
    return true;
}

// Tries the new start on a copy, so a refusal leaves the working copy untouched. Returns an empty
// text when the start is acceptable.
QString TChargePresetModel::RefuseZone(int mode, int zone, int start) const
{
    if (zone == 1 && !InUse(start)) return u"時間帯１は使用しない設定にできません。"_s;
    // The zones in use must follow each other through the night, none at another's start.
    TChargePreset p = FModes[mode];
    p.Zone[zone].StartTime = start;
    // Order is judged by StartRelative because clock times fail across midnight: 01:00 is 60
    // minutes and 23:00 is 1380, though it may come later in the same night.
    CalcZoneRelativeStart(p);
    // Starts below zero so that a first zone with relative start 0 passes. Unused zones are
    // skipped and leave last as it was, so the next used zone is compared with the last used one.
    int last = -1;
    for (int z = 1; z <= ChargeZoneCount; ++z) {
        if (!InUse(p.Zone[z].StartTime)) continue;
        if (p.Zone[z].StartRelative <= last) return u"時間帯の開始時刻は前の時間帯より後の時刻にしてください。"_s;
        last = p.Zone[z].StartRelative;
    }
    return {};
}

// Each case checks the text completely before it writes, so a warning always means the old value
// is still there. A row outside the modes is ignored and returns no warning.
QString TChargePresetModel::SetCellText(int row, int column, const QString& text)
{
    if (row < 1 || row > ChargeModeCount) return {};
    TChargePreset& p = FModes[row];
    // Confirming a cell with its old value does not mark the copy as modified.
    auto store = [this](int& field, int value) {
        if (field != value) FModified = true;
        field = value;
    };
    switch (column) {
    case ColModeName:
        if (text.trimmed().isEmpty()) return u"料金モード名を入力してください。"_s;
        if (p.ModeName != text) FModified = true;
        p.ModeName = text;
        return {};
    case ColOpenTime:
    case ColCloseTime: {
        const std::optional<int> minutes = ParseTimeOfDay(text);
        if (!minutes) return BadTimeText;
        store(column == ColOpenTime ? p.OpenTime : p.CloseTime, *minutes);
        return {};
    }
    case ColCheckInDelay:
    case ColExtendDelay: {
        const std::optional<int> n = ParseCount(text);
        if (!n || *n < 0)
            return column == ColCheckInDelay ? u"来店猶予時間が正しくありません。"_s : u"延長猶予時間が正しくありません。"_s;
        store(column == ColCheckInDelay ? p.CheckInDelay : p.ExtendDelay, *n);
        return {};
    }
    case ColCompareMode: {
        const std::optional<int> n = ParseCount(text);
        // 0 is allowed and means that no mode is entered for comparison.
        if (!n || *n < 0 || *n > ChargeModeCount) return u"比較モードが正しくありません。"_s;
        store(p.CompareMode, *n);
        return {};
    }
    default: {
        if (column < ColZone1 || column > ColZone5) return {};
        // Tested before parsing, because ParseTimeOfDay refuses hours above 23 and would reject
        // 99:99 as a bad time.
        std::optional<int> start = text.trimmed() == u"99:99"_s ? std::optional<int>(ZoneOff) : ParseTimeOfDay(text);
        if (!start) return BadTimeText;
        const QString refused = RefuseZone(row, ZoneOf(column), *start);
        if (!refused.isEmpty()) return refused;
        store(p.Zone[ZoneOf(column)].StartTime, *start);
        return {};
    }
    }
}

// The column decides the kind of drag: row 3, column 8 gives mode 3 with zone 2, while row 3,
// column 1 gives the whole mode with Zone left at -1.
std::optional<TModeDragObject> TChargePresetModel::StartDrag(int row, int column) const
{
    if (row < 1 || row > ChargeModeCount || column < 0 || column >= ChargeGridColumns) return std::nullopt;
    TModeDragObject drag;
    drag.Mode = row;
    if (column >= ColZone1) {
        drag.Zone = ZoneOf(column);
        drag.Name = u"時間帯"_s + ToZenkaku(QString::number(drag.Zone));
    } else {
        drag.Name = ModeDisplayName(FModes[row], row);
    }
    return drag;
}

bool TChargePresetModel::AcceptDrop(const TModeDragObject& drag, int row, int column) const
{
    if (row < 1 || row > ChargeModeCount || column < 0 || column >= ChargeGridColumns) return false;
    // For a whole mode the column is irrelevant, only its own row is refused.
    if (drag.Zone == -1) return row != drag.Mode;
    return column >= ColZone1;
}

QString TChargePresetModel::DropQuestion(const TModeDragObject& drag, int row) const
{
    return drag.Name + u"の設定を"_s + ModeDisplayName(FModes[row], row) + u"へコピーします．\r\nよろしいですか？"_s;
}

// Everything in the mode is copied, zones included; only the name differs. Mode 2 named "平日"
// copied onto 5 becomes "平日~5". The target's former values are overwritten.
void TChargePresetModel::CopyMode(int source, int target)
{
    const QString name = AnsiTruncate(FModes[source].ModeName.trimmed(), 12);
    FModes[target] = FModes[source];
    FModes[target].ModeName = name + u'~' + QString::number(target);
    FModified = true;
}

// The order matters: storing comes before each notice, so other terminals are not told of modes
// that failed to store. FModified is cleared last, so an exception from either store leaves it set
// and the user can try again.
void TChargePresetModel::Save()
{
    std::map<int, TChargePreset> modes;
    for (int mode = 1; mode <= ChargeModeCount; ++mode)
        modes[mode] = FModes[mode];
    FCharges.SaveModePresets(modes);
    if (FSockets) FSockets->SendFileEdit(scRoomChargePreset);
    // The copy is read back so that it matches what the data module holds after the save.
    for (int mode = 1; mode <= ChargeModeCount; ++mode)
        FModes[mode] = FCharges.GetModePreset(mode);
    // SavePreset takes no argument, so the shared setting must carry the new value before the
    // call.
    SystemPreset.WarningChangePerson = FWarningChangePerson;
    FSettings.SavePreset();
    if (FSockets) FSockets->SendFileEdit(scSystemPreset);
    FModified = false;
}
