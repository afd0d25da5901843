/*
 * Keeps each table's list of co-serving cast codes the same in memory and in "MeisaiAiban", and
 * counts the casts of a table. The getters answer from FAibanList alone. Each change writes its
 * rows in a transaction and leaves memory and the notice to AfterCommit, so a write that fails
 * leaves the list as it was. Counts are taken from the database and stored in the table's record.
 * Both buffers hold pointers 0 to 128, so every index is guarded by IsRoomPointer or comes from
 * the row reader.
 */
#include "model/RoomInfoDataModule.h"

#include "model/RoomInfoStorage.h"
#include "platform/db/TransactionScope.h"

#include <QElapsedTimer>
#include <algorithm>

using RoomInfoStorage::CountCompanions;
using RoomInfoStorage::DeleteByRptr;
using RoomInfoStorage::LogElapsed;
using RoomInfoStorage::ReadFloorRows;

// The co-serving casts of the floor tables, and the count of casts per table.

void TRoomInfoDataModule::LoadAiban(TTransaction& tr, int rptr, TAibanLists& lists) const
{
    // Rows are appended, so the caller must pass lists that are still empty for the tables being
    // read, or casts would appear twice.
    ReadFloorRows(tr, QStringLiteral("SELECT \"Rptr\", \"CompanionCode\" FROM \"MeisaiAiban\""),
                  QStringLiteral("\"Rptr\", \"CompanionCode\""), rptr, [&lists](const TQuery& q, int r) {
                      lists[size_t(r)].push_back(int(q.Field(1).AsInteger()));
                  });
}

int TRoomInfoDataModule::GetAibanCount(int rptr) const
{
    return IsRoomPointer(rptr) ? int(FAibanList[size_t(rptr)].size()) : 0;
}

int TRoomInfoDataModule::GetAibanCompanionCode(int rptr, int ix) const
{
    // With two casts in the list, ix 0 and 1 are valid and ix 2 gives 0, the same answer as for a
    // pointer without a list.
    if (!IsRoomPointer(rptr) || ix < 0 || ix >= GetAibanCount(rptr))
        return 0;
    return FAibanList[size_t(rptr)][size_t(ix)];
}

void TRoomInfoDataModule::AddAiban(int rptr, int companionCode)
{
    if (!IsRoomPointer(rptr))
        return;
    std::vector<int>& list = FAibanList[size_t(rptr)];
    // A cast already listed costs no transaction and sends no notice.
    if (std::find(list.begin(), list.end(), companionCode) != list.end())
        return;
    // Another terminal may have added the cast since this one last loaded the table: adding
    // it again leaves its one row as it is.
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), QStringLiteral("UPDATE OR INSERT INTO \"MeisaiAiban\" (\"Rptr\", \"CompanionCode\") "
                                                 "VALUES (:RPTR, :CODE) MATCHING (\"Rptr\", \"CompanionCode\")"));
    q.Param(QStringLiteral("RPTR")).SetInteger(rptr);
    q.Param(QStringLiteral("CODE")).SetInteger(companionCode);
    q.Execute();
    // The list is searched again because this runs only after the commit; the check above does not
    // speak for the list at that moment.
    scope.AfterCommit([this, rptr, companionCode] {
        std::vector<int>& casts = FAibanList[size_t(rptr)];
        if (std::find(casts.begin(), casts.end(), companionCode) == casts.end())
            casts.push_back(companionCode);
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::DeleteAiban(int rptr, int companionCode)
{
    if (!IsRoomPointer(rptr))
        return;
    const std::vector<int>& list = FAibanList[size_t(rptr)];
    // Decided by this terminal's list: a cast it does not show ends the call before any statement
    // runs.
    if (std::find(list.begin(), list.end(), companionCode) == list.end())
        return;
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    TQuery q(tr, QStringLiteral("DELETE FROM \"MeisaiAiban\" WHERE \"Rptr\" = :RPTR AND \"CompanionCode\" = :CODE"));
    q.Param(QStringLiteral("RPTR")).SetInteger(rptr);
    q.Param(QStringLiteral("CODE")).SetInteger(companionCode);
    q.Execute();
    scope.AfterCommit([this, rptr, companionCode] {
        std::vector<int>& casts = FAibanList[size_t(rptr)];
        casts.erase(std::remove(casts.begin(), casts.end(), companionCode), casts.end());
        Notice(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::SetAiban(int rptr, const std::vector<int>& aibanList)
{
    if (!IsRoomPointer(rptr))
        return;
    // One row per cast: the key of the co-serving table admits a cast once per table.
    std::vector<int> codes;
    // The first occurrence keeps its place: 5, 3, 5 becomes 5, 3.
    for (int code : aibanList)
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    // Delete and inserts share one transaction, so the old casts are not lost without the new ones
    // being stored. An empty list runs the delete alone and so clears the table.
    DeleteByRptr(tr, {"MeisaiAiban"}, rptr);
    TQuery q(tr, QStringLiteral("INSERT INTO \"MeisaiAiban\" (\"Rptr\", \"CompanionCode\") VALUES (:RPTR, :CODE)"));
    for (int code : codes) {
        q.Param(QStringLiteral("RPTR")).SetInteger(rptr);
        q.Param(QStringLiteral("CODE")).SetInteger(code);
        q.Execute();
    }
    // Memory takes the reduced list, the one written to the rows, not the caller's.
    scope.AfterCommit([this, rptr, codes] {
        FAibanList[size_t(rptr)] = codes;
        Notice(rptr);
    });
    scope.Commit();
}

// ---------------------------------------------------------------- cast count

int TRoomInfoDataModule::CalcCompanionCount(int rptr)
{
    QElapsedTimer timer;
    timer.start();
    int count = 0;
    if (IsRoomPointer(rptr)) {
        TTransactionScope scope(FDb);
        // Looking up rptr gives 0 when the result has no entry for the table.
        count = CountCompanions(scope.Transaction(), rptr)[rptr];
        scope.Commit();
    }
    LogElapsed(QStringLiteral("CalcCompanionCount"), rptr, timer);
    return count;
}

void TRoomInfoDataModule::SetCompanionCount(int rptr)
{
    if (IsRoomPointer(rptr)) {
        FRoomInfoBuffer[size_t(rptr)].CompanionCount = CalcCompanionCount(rptr);
    } else if (rptr == -1) {
        TTransactionScope scope(FDb);
        const auto counts = CountCompanions(scope.Transaction(), -1);
        scope.Commit();
        // The pointer test protects the 129-entry buffer: 1000 would lie past its end.
        for (const auto& [r, count] : counts)
            if (IsRoomPointer(r))
                FRoomInfoBuffer[size_t(r)].CompanionCount = count;
    }
}

void TRoomInfoDataModule::SetCompanionCount(TTransactionScope& unit, int rptr)
{
    if (!IsRoomPointer(rptr))
        return;
    // Counting in the caller's transaction includes bill changes the unit has not committed yet.
    const int count = CountCompanions(unit.Transaction(), rptr)[rptr];
    unit.AfterCommit([this, rptr, count] {
        FRoomInfoBuffer[size_t(rptr)].CompanionCount = count;
        SendCompanionCountPacket(rptr);
    });
}

void TRoomInfoDataModule::SendCompanionCountPacket(int rptr)
{
    emit FEvents.CompanionCountNoticeRequested(rptr);
}
