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

// The parts of GuestSetsSql, by their "Part".
enum TGuestSetPart { gpGuest = 0, gpSet = 1, gpNomination = 2 };

// The guests, their sets and nominations in one statement, with generic columns. Guests:
// "Time1" in, "Time2" out, "V1" member. Sets: "Time1" start, "V1".."V4" mode, zone, rank,
// extension, "Charge". Nominations: "V1" menu item, "V2" cast. Ordered by part and key, so that
// every guest is in before its sets and every set before its nominations.
const QString GuestSetsSql =
    u"SELECT 0 AS \"Part\", \"Rptr\", \"IndexNo\", 0 AS \"SetNo\", 0 AS \"ItemIndex\", \"InTime\" AS \"Time1\", "
    "\"OutTime\" AS \"Time2\", \"MemberNo\" AS \"V1\", 0 AS \"V2\", 0 AS \"V3\", 0 AS \"V4\", "
    "CAST(0 AS DOUBLE PRECISION) AS \"Charge\" FROM \"LateInEarlyOut\" WHERE \"Rptr\" = :RPTR OR :RPTR = -1 "
    "UNION ALL SELECT 1, \"Rptr\", \"IndexNo\", \"SetNo\", 0, \"StartTime\", NULL, \"ModeNo\", \"ZoneNo\", "
    "\"ChargeRank\", \"ExtendTime\", \"Charge\" FROM \"SetChargeRank\" WHERE \"Rptr\" = :RPTR OR :RPTR = -1 "
    "UNION ALL SELECT 2, \"Rptr\", \"IndexNo\", \"SetNo\", \"ItemIndex\", NULL, NULL, \"MenuCode\", "
    "\"CompanionCode\", 0, 0, 0 FROM \"NominateItem\" WHERE \"Rptr\" = :RPTR OR :RPTR = -1 "
    "ORDER BY 1, 2, 3, 4, 5"_s;

} // namespace

void TRoomInfoDataModule::ReadGuestSets(TTransaction& tr, int rptr)
{
    // The caller reads in one snapshot, so that the three tables agree; a row whose guest or set
    // is not there all the same (a table damaged by hand) is left out rather than read past a list.
    TQuery q(tr, GuestSetsSql);
    q.Param(u"RPTR"_s).SetInteger(rptr);
    q.Open();
    while (q.Next()) {
        const int r = int(q.Field(1).AsInteger());
        if (!IsRoomPointer(r))
            continue;
        TLateInEarlyOutList& guests = FLateInEarlyOutList[size_t(r)];
        const qint64 index = q.Field(2).AsInteger();
        const auto number = [&q](int column) { return int(q.Field(column).AsInteger()); };
        const qint64 part = q.Field(0).AsInteger();
        if (part == gpGuest) {
            guests.AddItem(DateTimeField(q.Field(5)), DateTimeField(q.Field(6)), number(7));
            continue;
        }
        if (index < 0 || index >= guests.Count())
            continue;
        TSetChargeRankList& sets = guests.Get(int(index))->SetChargeRankList;
        if (part == gpSet) {
            sets.Get(sets.AddItem(number(3), number(7), number(8), number(9), DateTimeField(q.Field(5)),
                                  q.Field(11).AsCurrency()))
                ->ExtendTime = number(10);
        } else if (part == gpNomination) {
            const qint64 set = q.Field(3).AsInteger() - 1;
            if (set >= 0 && set < sets.Count())
                sets.Get(int(set))->NominateItemList.AddItem(number(7), number(8));
        }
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
