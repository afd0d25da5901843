#include "model/RoomInfoDataModule.h"

#include "app/OperationLog.h"
#include "model/RoomInfoStorage.h"
#include "platform/db/TransactionScope.h"

using RoomInfoStorage::DeleteByRptr;
using RoomInfoStorage::ReadFloorRows;

// The guest sets of the floor tables and their rows (guests, charge sets, nominations).

void TRoomInfoDataModule::DeleteGuestSets(TTransaction& tr, int rptr)
{
    DeleteByRptr(tr, "LateInEarlyOut", rptr);
    DeleteByRptr(tr, "SetChargeRank", rptr);
    DeleteByRptr(tr, "NominateItem", rptr);
}

void TRoomInfoDataModule::WriteGuestSets(TTransaction& tr, int rptr, const TLateInEarlyOutList& list,
                                         bool deleteNominations)
{
    if (deleteNominations)
        DeleteByRptr(tr, "NominateItem", rptr);
    TQuery guestQuery(tr, QStringLiteral(
        "UPDATE OR INSERT INTO \"LateInEarlyOut\" (\"Rptr\", \"IndexNo\", \"InTime\", \"OutTime\", \"MemberNo\") "
        "VALUES (:RPTR, :INDEXNO, :INTIME, :OUTTIME, :MEMBERNO) MATCHING (\"Rptr\", \"IndexNo\")"));
    TQuery setQuery(tr, QStringLiteral(
        "UPDATE OR INSERT INTO \"SetChargeRank\" (\"Rptr\", \"IndexNo\", \"SetNo\", \"ModeNo\", \"ZoneNo\", "
        "\"ChargeRank\", \"StartTime\", \"Charge\", \"ExtendTime\") VALUES (:RPTR, :INDEXNO, :SETNO, :MODENO, "
        ":ZONENO, :CHARGERANK, :STARTTIME, :CHARGE, :EXTENDTIME) MATCHING (\"Rptr\", \"IndexNo\", \"SetNo\")"));
    TQuery nominateQuery(tr, QStringLiteral(
        "UPDATE OR INSERT INTO \"NominateItem\" (\"Rptr\", \"IndexNo\", \"SetNo\", \"ItemIndex\", \"MenuCode\", "
        "\"CompanionCode\") VALUES (:RPTR, :INDEXNO, :SETNO, :ITEMINDEX, :MENUCODE, :COMPANIONCODE) "
        "MATCHING (\"Rptr\", \"IndexNo\", \"SetNo\", \"ItemIndex\")"));
    for (int i = 0; i < list.Count(); ++i) {
        const TLateInEarlyOut* guest = list.Get(i);
        guestQuery.Param(QStringLiteral("RPTR")).SetInteger(rptr);
        guestQuery.Param(QStringLiteral("INDEXNO")).SetInteger(i);
        guestQuery.Param(QStringLiteral("INTIME")).SetValue(DateTimeParam(guest->CheckInTime));
        guestQuery.Param(QStringLiteral("OUTTIME")).SetValue(DateTimeParam(guest->CheckOutTime));
        guestQuery.Param(QStringLiteral("MEMBERNO")).SetInteger(guest->MemberNo);
        guestQuery.Execute();
        for (int j = 0; j < guest->SetChargeRankList.Count(); ++j) {
            const TSetChargeRank* set = guest->SetChargeRankList.Get(j);
            setQuery.Param(QStringLiteral("RPTR")).SetInteger(rptr);
            setQuery.Param(QStringLiteral("INDEXNO")).SetInteger(i);
            setQuery.Param(QStringLiteral("SETNO")).SetInteger(j + 1);
            setQuery.Param(QStringLiteral("MODENO")).SetInteger(set->ModeNo);
            setQuery.Param(QStringLiteral("ZONENO")).SetInteger(set->ZoneNo);
            setQuery.Param(QStringLiteral("CHARGERANK")).SetInteger(set->ChargeRank);
            setQuery.Param(QStringLiteral("STARTTIME")).SetValue(DateTimeParam(set->StartTime));
            setQuery.Param(QStringLiteral("CHARGE")).SetCurrency(set->Charge);
            setQuery.Param(QStringLiteral("EXTENDTIME")).SetInteger(set->ExtendTime);
            setQuery.Execute();
            for (int k = 0; k < set->NominateItemList.Count(); ++k) {
                const TNominateItem* item = set->NominateItemList.Get(k);
                nominateQuery.Param(QStringLiteral("RPTR")).SetInteger(rptr);
                nominateQuery.Param(QStringLiteral("INDEXNO")).SetInteger(i);
                nominateQuery.Param(QStringLiteral("SETNO")).SetInteger(j + 1);
                nominateQuery.Param(QStringLiteral("ITEMINDEX")).SetInteger(k);
                nominateQuery.Param(QStringLiteral("MENUCODE")).SetInteger(item->MenuCode);
                nominateQuery.Param(QStringLiteral("COMPANIONCODE")).SetInteger(item->CompanionNo);
                nominateQuery.Execute();
            }
        }
    }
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
    if (!IsRoomPointer(rptr))
        return;
    auto stored = std::make_shared<TLateInEarlyOutList>();
    stored->CopyData(sets);
    TTransactionScope scope(FDb);
    WriteGuestSets(scope.Transaction(), rptr, *stored, true);
    scope.AfterCommit([this, rptr, stored] {
        FLateInEarlyOutList[size_t(rptr)].CopyData(*stored);
        Notice(rptr);
    });
    scope.Commit();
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
