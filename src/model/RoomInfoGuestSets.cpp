#include "model/RoomInfoDataModule.h"

#include "app/OperationLog.h"
#include "model/RoomInfoStorage.h"
#include "model/GuestSetWrites.h"
#include "platform/db/ExecuteBlock.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;
using RoomInfoStorage::DeleteByRptr;
using RoomInfoStorage::ReadFloorRows;

// The guest sets of the floor tables and their rows (guests, charge sets, nominations).

void TRoomInfoDataModule::DeleteGuestSets(TTransaction& tr, int rptr)
{
    DeleteByRptr(tr, {"LateInEarlyOut", "SetChargeRank", "NominateItem"}, rptr);
}

void TRoomInfoDataModule::WriteGuestSets(TTransaction& tr, int rptr, const TLateInEarlyOutList& list,
                                         bool deleteNominations)
{
    // One statement for every row: one round trip, and all of them or none. Its text depends
    // only on the number of guests, sets and nominations, so each shape is prepared once.
    TExecuteBlock block;
    AddGuestSetWrites(block, rptr, list, deleteNominations);
    block.Execute(tr);
}

void TRoomInfoDataModule::ReadGuestSets(TTransaction& tr, int rptr)
{
    // The caller reads in one snapshot, so that the three tables agree; a row whose guest or set
    // is not there all the same (a table damaged by hand) is left out rather than read past a list.
    const auto guestOf = [this](int r, qint64 index) -> TLateInEarlyOut* {
        TLateInEarlyOutList& guests = FLateInEarlyOutList[size_t(r)];
        return index >= 0 && index < guests.Count() ? guests.Get(int(index)) : nullptr;
    };
    ReadFloorRows(tr, QStringLiteral("SELECT \"Rptr\", \"InTime\", \"OutTime\", \"MemberNo\" FROM \"LateInEarlyOut\""),
                  QStringLiteral("\"Rptr\", \"IndexNo\""), rptr, [this](const TQuery& q, int r) {
                      FLateInEarlyOutList[size_t(r)].AddItem(DateTimeField(q.Field(1)), DateTimeField(q.Field(2)),
                                                             int(q.Field(3).AsInteger()));
                  });
    ReadFloorRows(tr, QStringLiteral("SELECT \"Rptr\", \"IndexNo\", \"SetNo\", \"ModeNo\", \"ZoneNo\", \"ChargeRank\", "
                                     "\"StartTime\", \"Charge\", \"ExtendTime\" FROM \"SetChargeRank\""),
                  QStringLiteral("\"Rptr\", \"IndexNo\", \"SetNo\""), rptr, [&guestOf](const TQuery& q, int r) {
                      TLateInEarlyOut* guest = guestOf(r, q.Field(1).AsInteger());
                      if (!guest)
                          return;
                      TSetChargeRankList& sets = guest->SetChargeRankList;
                      sets.Get(sets.AddItem(int(q.Field(2).AsInteger()), int(q.Field(3).AsInteger()),
                                            int(q.Field(4).AsInteger()), int(q.Field(5).AsInteger()),
                                            DateTimeField(q.Field(6)), q.Field(7).AsCurrency()))
                          ->ExtendTime = int(q.Field(8).AsInteger());
                  });
    ReadFloorRows(tr, QStringLiteral("SELECT \"Rptr\", \"IndexNo\", \"SetNo\", \"MenuCode\", \"CompanionCode\" "
                                     "FROM \"NominateItem\""),
                  QStringLiteral("\"Rptr\", \"IndexNo\", \"SetNo\", \"ItemIndex\""), rptr, [&guestOf](const TQuery& q, int r) {
                      TLateInEarlyOut* guest = guestOf(r, q.Field(1).AsInteger());
                      const qint64 set = q.Field(2).AsInteger() - 1;
                      if (!guest || set < 0 || set >= guest->SetChargeRankList.Count())
                          return;
                      guest->SetChargeRankList.Get(int(set))->NominateItemList.AddItem(int(q.Field(3).AsInteger()),
                                                                                       int(q.Field(4).AsInteger()));
                  });
}

void TRoomInfoDataModule::LoadLateInEarlyOut(int rptr)
{
    if (rptr == -1) {
        // Half-read lists must not be written back over the stored ones.
        FGuestSetsLoaded = false;
        for (int r = 0; r < RoomBufferCount; ++r)
            FLateInEarlyOutList[size_t(r)].Clear();
    } else if (IsRoomPointer(rptr)) {
        FLateInEarlyOutList[size_t(rptr)].Clear();
    } else {
        return;
    }
    // One snapshot for the guests, their sets and nominations: a check-in committed between
    // the three reads must not leave sets without their guest.
    TTransactionScope scope(FDb, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
    TTransaction& tr = scope.Transaction();
    ReadGuestSets(tr, rptr);
    if (rptr == -1) scope.AfterCommit([this] { FGuestSetsLoaded = true; });
    scope.Commit();
}

void TRoomInfoDataModule::SaveLateInEarlyOut(int rptr)
{
    if (rptr == -1) {
        if (!FGuestSetsLoaded) {
            OperationLog().WriteLogFile(QStringLiteral("SaveLateInEarlyOut 来店データが未読込のため保存しません"));
            return;
        }
        TTransactionScope scope(FDb);
        TTransaction& tr = scope.Transaction();
        for (int r = 0; r < RoomBufferCount; ++r)
            WriteGuestSets(tr, r, FLateInEarlyOutList[size_t(r)], false);
        scope.Commit();
        return;
    }
    if (!IsRoomPointer(rptr))
        return;
    TTransactionScope scope(FDb);
    WriteGuestSets(scope.Transaction(), rptr, FLateInEarlyOutList[size_t(rptr)], true);
    scope.AfterCommit([this, rptr] { Notice(rptr); });
    scope.Commit();
}

void TRoomInfoDataModule::SaveLateInEarlyOut(int rptr, const TLateInEarlyOutList& sets)
{
    TTransactionScope scope(FDb);
    SaveLateInEarlyOut(scope, rptr, sets);
    scope.Commit();
}

void TRoomInfoDataModule::SaveLateInEarlyOut(TTransactionScope& unit, int rptr, const TLateInEarlyOutList& sets)
{
    if (!IsRoomPointer(rptr))
        return;
    auto stored = std::make_shared<TLateInEarlyOutList>();
    stored->CopyData(sets);
    WriteGuestSets(unit.Transaction(), rptr, *stored, true);
    unit.AfterCommit([this, rptr, stored] {
        FLateInEarlyOutList[size_t(rptr)].CopyData(*stored);
        Notice(rptr);
    });
}

void TRoomInfoDataModule::ClearLateInEarlyOut(int rptr)
{
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    DeleteGuestSets(tr, rptr);
    scope.Commit();
}

void TRoomInfoDataModule::AddLateIn(int rptr, const TLateInEarlyOutList& data)
{
    CheckRoomPointer(rptr);
    // The guests as they will stand, written in the caller's unit; memory follows its commit.
    TLateInEarlyOutList guests;
    guests.CopyData(FLateInEarlyOutList[size_t(rptr)]);
    for (const auto& guest : data)
        guests.Get(guests.AddItem(QDateTime(), QDateTime(), 0))->CopyData(*guest);
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    SaveLateInEarlyOut(rptr, guests);
    scope.AfterCommit([this, rptr] { Refresh(rptr); });
    scope.Commit();
}

bool TRoomInfoDataModule::LateInEarlyOutTableFieldCheck(const QString& errorMessage)
{
    OperationLog().WriteLogFile(QStringLiteral("LateInEarlyOut: ") + errorMessage);
    return false;
}
