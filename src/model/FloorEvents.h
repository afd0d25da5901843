#pragma once
// What the model asks of the floor screen, the lamp box and the terminal messaging. The model
// sits below them, so it only announces; the modules above connect to these signals at start.

#include "model/RoomInfo.h"

#include <QDateTime>
#include <QObject>

// The floor screen's buzzer: it beeps while a check-out call is pending.
enum TBuzzerStatus { bsSilent, bsCheckOutCall };

class TFloorEvents : public QObject {
    Q_OBJECT
public:
    explicit TFloorEvents(QObject* parent = nullptr);

    // Highest tile index of the floor screen; every loop over the floor tables ends here.
    // The floor screen sets it from its number of tiles.
    int LastRoomIndex() const { return FLastRoomIndex; }
    void SetLastRoomIndex(int index) { FLastRoomIndex = index; }

signals:
    // Sound or silence the check-out call buzzer.
    void BuzzerStatusChanged(TBuzzerStatus status);
    // Queue a lamp output: the lamp-box port of the table and what it shows.
    void LampRequested(int portNo, TRoomCondition condition, int outCallStatus, bool chargeStop);
    // Redraw the table's tile.
    void RoomChanged(int rptr);
    // The table presets were read again: the floor builds its tiles from them.
    void RoomPresetReloaded();
    // Re-read the names of the casts shown on the table's tile.
    void CastNameListChanged(int rptr);
    // Show the table's next reservation on its tile (a null time removes the mark).
    void ReserveFlagChanged(int rptr, const QDateTime& startTime);
    // Tell the other terminals to reload the table (mcRoomEdit).
    void RoomEditNoticeRequested(int rptr);
    // Tell the other terminals to recount the table's casts (mcCompanionCount).
    void CompanionCountNoticeRequested(int rptr);
    // Tell the other terminals to reload a kind of master (mcFileEdit with the sub-command).
    void FileEditNoticeRequested(int subCommand);

private:
    int FLastRoomIndex = LastFloorPointer;
};
