/*
 * Links the table numbers that staff type and read to the table indexes that the modules work
 * with, and passes a move on to the room module.
 */
#include "floor/RoomChange.h"

#include "app/SystemPreset.h"
#include "devices/DataModules.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "platform/JapaneseText.h"

using namespace Qt::StringLiterals;

TRoomChangeTarget TRoomChange::Target(int number) const
{
    TRoomChangeTarget target;
    target.Rptr = FModules.RoomPresets().GetRoomPointer(number);
    // The index is tested first so that GetRoomCondition is not asked about a negative one. An
    // unknown number therefore comes back with an empty Refusal, and callers have to test Rptr
    // too.
    if (target.Rptr >= 0 && FModules.Rooms().GetRoomCondition(target.Rptr) != rcVacant)
        target.Refusal = u"そのテーブルは空席ではありません。"_s;
    return target;
}

QString TRoomChange::Question(int oldRptr, int newRptr) const
{
    const TRoomPresetDataModule& presets = FModules.RoomPresets();
    return ToZenkaku(QString::number(presets.GetRoomNumber(oldRptr))) + u"を"_s +
           ToZenkaku(QString::number(presets.GetRoomNumber(newRptr))) + u"へ移動しますか？"_s;
}

void TRoomChange::Move(int oldRptr, int newRptr)
{
    FModules.Rooms().SetRoomChange(oldRptr, newRptr, SystemOption(spCheckInRankSelectHold));
}
