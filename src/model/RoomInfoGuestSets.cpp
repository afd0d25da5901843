#include "model/RoomInfoDataModule.h"

#include "app/OperationLog.h"
#include "model/RoomInfoStorage.h"
#include "model/GuestSetWrites.h"
#include "platform/db/ExecuteBlock.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;
using RoomInfoStorage::DeleteByRptr;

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

namespace {

// The parts of GuestSetParts, by their "Part" after the first.
enum TGuestSetPart { gpGuest = 0, gpSet = 1, gpNomination = 2 };

// The guests, their sets and nominations of table :RPTR (every table with -1) in one statement.
const QString GuestSetsSql = RoomInfoStorage::GuestSetParts(gpGuest, QString()) + u"ORDER BY 1, 2, 3, 4, 5"_s;

} // namespace

QString RoomInfoStorage::GuestSetParts(int firstPart, const QString& between)
{
    return u"SELECT %1 AS \"Part\", \"Rptr\", %4\"IndexNo\", 0 AS \"SetNo\", 0 AS \"ItemIndex\", \"InTime\" AS \"Time1\", "
           "\"OutTime\" AS \"Time2\", \"MemberNo\" AS \"V1\", 0 AS \"V2\", 0 AS \"V3\", 0 AS \"V4\", "
           "CAST(0 AS DOUBLE PRECISION) AS \"Charge\" FROM \"LateInEarlyOut\" WHERE \"Rptr\" = :RPTR OR :RPTR = -1 "
           "UNION ALL SELECT %2, \"Rptr\", %4\"IndexNo\", \"SetNo\", 0, \"StartTime\", NULL, \"ModeNo\", \"ZoneNo\", "
           "\"ChargeRank\", \"ExtendTime\", \"Charge\" FROM \"SetChargeRank\" WHERE \"Rptr\" = :RPTR OR :RPTR = -1 "
           "UNION ALL SELECT %3, \"Rptr\", %4\"IndexNo\", \"SetNo\", \"ItemIndex\", NULL, NULL, \"MenuCode\", "
           "\"CompanionCode\", 0, 0, 0 FROM \"NominateItem\" WHERE \"Rptr\" = :RPTR OR :RPTR = -1 "_s
        .arg(firstPart + gpGuest)
        .arg(firstPart + gpSet)
        .arg(firstPart + gpNomination)
        .arg(between);
}

void RoomInfoStorage::AddGuestSetRow(const TQuery& q, int part, int first, TLateInEarlyOutList& guests)
{
    const qint64 index = q.Field(first).AsInteger();
    const auto number = [&](int column) { return int(q.Field(first + column).AsInteger()); };
    const auto time = [&](int column) { return DateTimeField(q.Field(first + column)); };
    // After "IndexNo": 1 "SetNo", 2 "ItemIndex", 3 "Time1", 4 "Time2", 5..8 "V1".."V4", 9 "Charge".
    if (part == gpGuest) {
        guests.AddItem(time(3), time(4), number(5));
        return;
    }
    if (index < 0 || index >= guests.Count())
        return;
    TSetChargeRankList& sets = guests.Get(int(index))->SetChargeRankList;
    if (part == gpSet) {
        sets.Get(sets.AddItem(number(1), number(5), number(6), number(7), time(3), q.Field(first + 9).AsCurrency()))
            ->ExtendTime = number(8);
    } else if (part == gpNomination) {
        const qint64 set = q.Field(first + 1).AsInteger() - 1;
        if (set >= 0 && set < sets.Count())
            sets.Get(int(set))->NominateItemList.AddItem(number(5), number(6));
    }
}

void TRoomInfoDataModule::ReadGuestSets(TTransaction& tr, int rptr)
{
    // The caller reads in one snapshot, so that the three tables agree.
    TQuery q(tr, GuestSetsSql);
    q.Param(u"RPTR"_s).SetInteger(rptr);
    q.Open();
    while (q.Next()) {
        const int r = int(q.Field(1).AsInteger());
        if (IsRoomPointer(r))
            RoomInfoStorage::AddGuestSetRow(q, int(q.Field(0).AsInteger()), 2, FLateInEarlyOutList[size_t(r)]);
    }
    q.Close();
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
