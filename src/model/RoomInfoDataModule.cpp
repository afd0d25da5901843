/*
 * Sets up and takes down the table state, reaches the modules linked to it and passes its changes
 * on as events. Links are resolved at each use, so a module may be created after this one but must
 * exist when an accessor needs it.
 */
#include "model/RoomInfoDataModule.h"

#include "app/ReigaiDataModule.h"
#include "model/KadouDataModule.h"
#include "model/ReserveDataModule.h"
#include "model/RoomInfoStorage.h"
#include "model/RoomPresetDataModule.h"

// The module's construction, its links and its announcements. The rest of it lives in a file
// per concern: RoomInfoFloorCache, RoomInfoRows, RoomInfoTransitions, RoomInfoTableData,
// RoomInfoGuestSets, RoomInfoAiban and RoomInfoCastStatus.

using RoomInfoStorage::Existing;
using RoomInfoStorage::Linked;

// The busy text asks staff to wait and retry; the other says the latest state was loaded.
// toStdString stores either as UTF-8.
ERoomStateChanged::ERoomStateChanged(int rptr, int roomNumber, bool busy)
    : std::runtime_error((busy ? QStringLiteral("テーブル%1は他の端末で処理中です。しばらくしてからもう一度操作してください。")
                               : QStringLiteral("テーブル%1は他の端末で変更されています。最新の状態を読み込みました。もう一度操作してください。"))
                             .arg(roomNumber).toStdString()),
      FRptr(rptr), FBusy(busy)
{
}

TRoomInfoDataModule::TRoomInfoDataModule(TDatabase& db, TRoomPresetDataModule& presets)
    : FDb(db), FPresets(presets)
{
    NumberRecords();
}

TRoomInfoDataModule::~TRoomInfoDataModule()
{
    // Uses Linked directly because a missing module is acceptable here, whereas Reserve() requires
    // one. Clearing the pointer keeps the reservations from holding a destroyed object.
    if (TReserveDataModule* reserve = Linked(FLinks.Reserve))
        reserve->SetRoomInfoDataModule(nullptr);
}

TKadouDataModule& TRoomInfoDataModule::Kadou() const
{
    return Existing(Linked(FLinks.Kadou), "TKadouDataModule");
}

TReserveDataModule& TRoomInfoDataModule::Reserve() const
{
    return Existing(Linked(FLinks.Reserve), "TReserveDataModule");
}

TReigaiDataModule& TRoomInfoDataModule::Reigai() const
{
    return Existing(Linked(FLinks.Reigai), "TReigaiDataModule");
}

// ---------------------------------------------------------------- announcements

void TRoomInfoDataModule::Lamp(int rptr, TRoomCondition condition, int outCallStatus, bool chargeStop)
{
    emit FEvents.LampRequested(FPresets.GetRoomDIOPortNo(rptr), condition, outCallStatus, chargeStop);
}

void TRoomInfoDataModule::Refresh(int rptr) { emit FEvents.RoomChanged(rptr); }
void TRoomInfoDataModule::Notice(int rptr) { emit FEvents.RoomEditNoticeRequested(rptr); }
// Needs the reservations to be linked already.
void TRoomInfoDataModule::Marks() { Reserve().SetReserveData(); }
