#pragma once
// The sixteen charge modes as the charge settings grid ("料金設定") edits them, apart from any
// window: a working copy of every mode, the cells of the 17 x 12 grid as drawn and as edited,
// the checks of a confirmed cell, which cells may be chosen, the copy of a mode by drag and
// drop, and the save of all modes with the notices after it.
//
//     TChargePresetModel grid(charges, settings, sockets);
//     grid.SetCellText(3, ColOpenTime, u"18:00"_s);   // a warning text when refused
//     if (auto drag = grid.StartDrag(3, 1); drag && grid.AcceptDrop(*drag, 7, 1)) ...
//     grid.Save();                                    // throws; nothing announced then
//
// Rows 1..16 are the modes; row 0 is the title row, where no drag starts or ends.

#include "model/ChargePreset.h"

#include <optional>

class TChargePresetDataModule;
class TSocketDataModule;
class TSystemPresetDataModule;

// The columns of the grid.
enum TChargeGridColumn {
    ColNo, ColModeName, ColOpenTime, ColCloseTime, ColCheckInDelay, ColExtendDelay, ColCompareMode,
    ColZone1, ColZone5 = ColZone1 + ChargeZoneCount - 1,
};
constexpr int ChargeGridColumns = ColZone5 + 1;
constexpr int ChargeGridRows = ChargeModeCount + 1;

// The payload of a drag: the source mode, the zone (1..5) or -1 for a whole mode, and the
// name the copy question uses.
struct TModeDragObject {
    int Mode = 0;
    int Zone = -1;
    QString Name;
};

class TChargePresetModel {
public:
    TChargePresetModel(TChargePresetDataModule& charges, TSystemPresetDataModule& settings,
                       TSocketDataModule* sockets);

    // The working copy from the charge presets and the check box from the shared setting;
    // nothing modified.
    void Load();

    const TChargePreset& Mode(int mode) const { return FModes[mode]; }
    // A mode as the charge-mode or member-class discount screen returns it; modified when it
    // differs from the working copy.
    void SetMode(int mode, const TChargePreset& preset);
    // A mode the charge-mode screen has stored: it replaces the working copy's, which holds
    // nothing unsaved of it any more.
    void SetStoredMode(int mode, const TChargePreset& preset) { FModes[mode] = preset; }
    bool Modified() const { return FModified; }
    bool WarningChangePerson() const { return FWarningChangePerson; }
    void SetWarningChangePerson(bool on);

    static QString Title(int column);
    // The status-bar hint of a column.
    static QString Hint(int column);
    // A cell as drawn and as the cell editor starts (row 1..16).
    QString CellText(int row, int column) const;
    QString EditText(int row, int column) const;
    // Whether the cell may be chosen: a zone cell only while the zone before it is in use.
    bool Selectable(int row, int column) const;
    // A confirmed cell edit: empty when stored (modified when the value changed), else the
    // warning to show, the old value kept.
    QString SetCellText(int row, int column, const QString& text);

    // A drag from a cell: nullopt from the title row or outside the modes.
    std::optional<TModeDragObject> StartDrag(int row, int column) const;
    // Whether a drop on the cell is taken: a whole mode onto another mode's row, a zone onto
    // a zone cell; never the title row.
    bool AcceptDrop(const TModeDragObject& drag, int row, int column) const;
    // The copy question of a whole mode dropped on row.
    QString DropQuestion(const TModeDragObject& drag, int row) const;
    // Copies the whole source mode onto the mode of row: named after the source cut to 12
    // bytes of Shift-JIS + "~" + the target number. Modified.
    void CopyMode(int source, int target);

    // Stores every mode in one unit of work (the charge-preset notice after its commit), then
    // the check box's shared setting (the system-settings notice); not modified then. A
    // failure passes to the caller, still modified, and nothing is announced.
    void Save();

private:
    QString RefuseZone(int mode, int zone, int start) const;

    TChargePresetDataModule& FCharges;
    TSystemPresetDataModule& FSettings;
    TSocketDataModule* FSockets;
    TChargePresetTable FModes;
    bool FWarningChangePerson = false;
    bool FModified = false;
};

// The name of a mode in messages: its trimmed name, or "料金モード" + its full-width number.
QString ModeDisplayName(const TChargePreset& preset, int mode);
