#include "model/RoomInfoDataModule.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "model/RoomInfoStorage.h"
#include "model/RoomPresetDataModule.h"
#include "model/UnitRefusal.h"
#include "platform/Clock.h"
#include "platform/db/ExecuteBlock.h"
#include "platform/db/TransactionChecks.h"
#include "platform/db/TransactionScope.h"

#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

// The "RoomInfo" rows: reading and writing them, loading and saving the floor, and the check
// that a row still holds what this terminal shows.

using RoomInfoStorage::CompanionOrders;
using RoomInfoStorage::CountCompanions;
using RoomInfoStorage::LogElapsed;
using RoomInfoStorage::MemoParam;
using RoomInfoStorage::RowColumns;
using RoomInfoStorage::StoredReserveTime;
using RoomInfoStorage::TColumns;

namespace {

// A row key of the transaction's checks: the row was found and held as shown.
QString RowCheck(int rptr) { return QStringLiteral("RoomInfo %1").arg(rptr); }

[[noreturn]] void RaiseMissingRow()
{
    throw std::runtime_error(QStringLiteral("テーブル情報テーブルに異常があります").toStdString());
}

// A column to write against what the row holds in it: the stored value itself, not the record
// read from it (reading resolves values, such as the shared default stay, that the row must
// then be given). Only a value that is plainly the same counts as the same.
bool SameAsStored(const QVariant& stored, const QVariant& written)
{
    // No time: the zero date written and a NULL left by a partial write read back the same.
    const auto noTime = [](const QVariant& v) {
        return v.typeId() == QMetaType::QDateTime && IsZeroDateTime(v.toDateTime());
    };
    const bool storedNull = !stored.isValid() || stored.isNull() || noTime(stored);
    const bool writtenNull = !written.isValid() || written.isNull() || noTime(written);
    if (storedNull || writtenNull) return storedNull == writtenNull;
    // Text only against text (QVariant would take "5" and 5 for the same).
    if (stored.typeId() == QMetaType::QString || written.typeId() == QMetaType::QString)
        return stored.typeId() == written.typeId() && stored.toString() == written.toString();
    return stored == written;
}

// "col" = :P1, … of columns: the names come from this file only, every value is a parameter.
QString Assignments(const TColumns& columns)
{
    QStringList assignments;
    for (size_t i = 0; i < columns.size(); ++i)
        assignments << QStringLiteral("\"%1\" = :P%2").arg(QLatin1String(columns[i].first)).arg(i + 1);
    return assignments.join(QStringLiteral(", "));
}

// The statement that finds a sale of a table's visit, over the SQL of the table's pointer and of
// the visit's check-in time. A visit's sale is checked out after it began (a day is left for a
// clock set back meanwhile): the sales are found through the index of their check-out time,
// not by reading every sale the club ever made.
QString SaleOfVisit(const QString& rptr, const QString& checkIn)
{
    return QStringLiteral("SELECT FIRST 1 1 FROM \"Uriage\" U WHERE U.\"Rptr\" = %1 AND U.\"CheckInTime\" = %2 "
                          "AND U.\"CheckOutTime\" >= DATEADD(-1 DAY TO CAST(%2 AS TIMESTAMP))")
        .arg(rptr, checkIn);
}

// ":P0" the table, ":P1"… the columns' values in order.
void BindColumns(TQuery& q, int rptr, const TColumns& values)
{
    q.Param(QStringLiteral("P0")).SetInteger(rptr);
    for (size_t i = 0; i < values.size(); ++i)
        q.Param(QStringLiteral("P%1").arg(i + 1)).SetValue(values[i].second);
}

// The columns of a "RoomInfo" row that a record and its memo are read from.
constexpr std::array<const char*, 25> RoomInfoColumns{
    "Rptr", "RoomNumber", "RoomName", "Capacity", "Condition", "CheckInTime", "CheckOutTime", "ReserveTime",
    "Person", "ReStartCount", "MemberNo", "MemberName", "MemberClass", "MemberAge", "MemberSex", "ChargeStop",
    "OutCallStatus", "ChargeCourse", "ChargeRank", "PreReceiptNo", "ChargeStopTime", "ReserveKeyNo", "OptionFlag",
    "GuideNo", "Memo"};

// The columns a record reads (ReadRoomInfoRow), every one but the memo: a write that returns
// them leaves the record read back in its own round trip.
const QString& RecordColumns()
{
    static const QString columns = [] {
        QStringList names;
        for (const char* column : RoomInfoColumns)
            if (qstrcmp(column, "Memo") != 0) names << QStringLiteral("\"%1\"").arg(QLatin1String(column));
        return names.join(QStringLiteral(", "));
    }();
    return columns;
}

// The parts of FloorSql, by their first column: the rows, the cast counts, the co-serving casts
// and, from fpGuestSets, the guest sets' parts (RoomInfoStorage::GuestSetParts).
enum TFloorPart { fpRoom = 0, fpCompanionCount = 1, fpAiban = 2, fpGuestSets = 3 };
// "Part", the row's columns (the first one "Rptr"), then "Value": the count or the cast's code,
// then the guest sets' columns.
constexpr int FloorValueColumn = int(RoomInfoColumns.size()) + 1;

QString FloorSql()
{
    QString rows, blanks;
    for (const char* column : RoomInfoColumns) {
        rows += QStringLiteral("R.\"%1\", ").arg(QLatin1String(column));
        if (qstrcmp(column, "Rptr") != 0) blanks += QStringLiteral("NULL, ");
    }
    // The guest sets' columns in the floor's parts, typed in the first.
    const QString noGuestSet = QStringLiteral(", NULL").repeated(RoomInfoStorage::GuestSetColumns);
    return QStringLiteral("SELECT 0 AS \"Part\", %1CAST(0 AS BIGINT) AS \"Value\", CAST(NULL AS INTEGER), "
                          "CAST(NULL AS INTEGER), CAST(NULL AS INTEGER), CAST(NULL AS TIMESTAMP), "
                          "CAST(NULL AS TIMESTAMP), CAST(NULL AS BIGINT), CAST(NULL AS INTEGER), CAST(NULL AS INTEGER), "
                          "CAST(NULL AS INTEGER), CAST(NULL AS DOUBLE PRECISION) FROM \"RoomInfo\" R "
                          "UNION ALL SELECT 1, O.\"Rptr\", %2COUNT(DISTINCT O.\"Tanto\")%3 FROM \"MeisaiOrder\" O "
                          "JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" WHERE M.\"CompanionColorDispFlag\" <> 0 "
                          "GROUP BY O.\"Rptr\" "
                          "UNION ALL SELECT 2, A.\"Rptr\", %2A.\"CompanionCode\"%3 FROM \"MeisaiAiban\" A "
                          "UNION ALL ")
               .arg(rows, blanks, noGuestSet)
        + RoomInfoStorage::GuestSetParts(fpGuestSets, blanks + QStringLiteral("NULL, "))
        + QStringLiteral("ORDER BY 1, 2, %1, %2, %3, %4")
              .arg(FloorValueColumn + 1)
              .arg(FloorValueColumn + 2)
              .arg(FloorValueColumn + 3)
              .arg(FloorValueColumn + 4);
}

// Reads the floor in one statement: each table's row goes to row(query, rptr), each table's
// cast count to count(rptr, value) after every row, each co-serving cast to aiban(rptr, code)
// in code order, each row of a table's guest sets to guestSet(query, rptr, part of
// GuestSetParts, column of "IndexNo"). One statement instead of four: two round trips each
// across a LAN, and all of them in the reader's snapshot.
template <typename Row, typename Count, typename Aiban, typename GuestSet>
void ReadFloorParts(TTransaction& tr, Row&& row, Count&& count, Aiban&& aiban, GuestSet&& guestSet)
{
    TQuery q(tr, FloorSql());
    q.Param(QStringLiteral("RPTR")).SetInteger(-1);
    q.Open();
    while (q.Next()) {
        const int r = int(q.Field(1).AsInteger());
        const int part = int(q.Field(0).AsInteger());
        const auto value = [&q] { return int(q.Field(FloorValueColumn).AsInteger()); };
        switch (part) {
        case fpRoom: row(q, r); break;
        case fpCompanionCount: count(r, value()); break;
        case fpAiban: aiban(r, value()); break;
        default: guestSet(q, r, part - fpGuestSets, FloorValueColumn + 1); break;
        }
    }
    q.Close();
}

// The update of the row's columns as a statement of block; the input holding rptr.
QString AddRowUpdate(TExecuteBlock& block, int rptr, const TColumns& columns)
{
    QStringList assignments;
    for (const auto& [name, value] : columns)
        assignments << QStringLiteral("\"%1\" = %2").arg(QLatin1String(name),
            block.Input(QStringLiteral("TYPE OF COLUMN \"RoomInfo\".\"%1\"").arg(QLatin1String(name)), value));
    const QString r = block.Input(QStringLiteral("INTEGER"), rptr);
    block.Add(QStringLiteral("UPDATE \"RoomInfo\" SET %1 WHERE \"Rptr\" = %2").arg(assignments.join(QStringLiteral(", ")), r));
    return r;
}

} // namespace

void TRoomInfoDataModule::ReadRoomInfoRow(const TQuery& q, TRoomInfo& info) const
{
    auto integer = [&q](const char* name) { return q.Field(QLatin1String(name)).AsInteger(); };
    info.Rptr = int(integer("Rptr"));
    info.RoomNumber = int(integer("RoomNumber"));
    info.RoomName = q.Field(QStringLiteral("RoomName")).AsString();
    info.Capacity = int(integer("Capacity"));
    const qint64 condition = integer("Condition");
    info.Condition = condition >= rcVacant && condition <= rcStandBy ? TRoomCondition(condition) : rcVacant;
    info.CheckInTime = DateTimeField(q.Field(QStringLiteral("CheckInTime")));
    info.CheckOutTime = DateTimeField(q.Field(QStringLiteral("CheckOutTime")));
    info.ReserveTime = StoredReserveTime(int(integer("ReserveTime")));
    info.Person = int(integer("Person"));
    info.ReStartCount = int(integer("ReStartCount"));
    info.MemberNumber = int(int32_t(integer("MemberNo")));
    info.MemberName = q.Field(QStringLiteral("MemberName")).AsString();
    info.MemberClass = int(integer("MemberClass"));
    info.MemberAge = int(integer("MemberAge"));
    info.MemberSex = int(integer("MemberSex"));
    info.ChargeStop = integer("ChargeStop") != 0;
    info.OutCallStatus = int16_t(integer("OutCallStatus"));
    const qint64 chargeCourse = integer("ChargeCourse");
    info.ChargeCourse = int16_t(chargeCourse & 0xFFFF);
    info.ChargeRank = int(integer("ChargeRank"));
    info.PreReceiptNo = int(integer("PreReceiptNo"));
    info.ChargeStopTime = DateTimeField(q.Field(QStringLiteral("ChargeStopTime")));
    info.RemainTime = RemainMinutes(info, info.Condition == rcStaying ? TClock::Now()
                                                                       : info.CheckOutTime);
    info.ReserveKeyNo = int(integer("ReserveKeyNo"));
    info.FirstReserveTime = int(integer("OptionFlag"));
    info.GuideNo = int(integer("GuideNo"));
    info.ServiceRatePattern = int(uint32_t(chargeCourse) >> 16);
}

void TRoomInfoDataModule::WriteColumns(TTransaction& tr, int rptr, const TColumns& columns, TRoomInfo* written)
{
    const QString returning = written ? RecordColumns() : QStringLiteral("\"Rptr\"");
    if (!columns.empty()) {
        // The key returned says whether the row is there, in the update's own round trip.
        TQuery update(tr, QStringLiteral("UPDATE \"RoomInfo\" SET %1 WHERE \"Rptr\" = :P0 RETURNING %2")
                              .arg(Assignments(columns), returning));
        BindColumns(update, rptr, columns);
        update.Execute();
        if (!update.Field(0).IsNull()) {
            if (written) ReadRoomInfoRow(update, *written = TRoomInfo());
            return;
        }
    }
    // A new row takes the table's number, name and seats from the presets, so that a record
    // read back from it is complete.
    TColumns inserted = columns;
    auto missing = [&](const char* name) {
        return std::none_of(columns.begin(), columns.end(),
                            [name](const auto& column) { return qstrcmp(column.first, name) == 0; });
    };
    if (missing("RoomNumber"))
        inserted.emplace_back("RoomNumber", FPresets.GetRoomNumber(rptr));
    if (missing("RoomName"))
        inserted.emplace_back("RoomName", FPresets.GetRoomName(rptr));
    if (missing("Capacity"))
        inserted.emplace_back("Capacity", FPresets.GetRoomCapacity(rptr));
    QString names = QStringLiteral("\"Rptr\"");
    QString values = QStringLiteral(":P0");
    for (size_t i = 0; i < inserted.size(); ++i) {
        names += QStringLiteral(", \"%1\"").arg(QLatin1String(inserted[i].first));
        values += QStringLiteral(", :P%1").arg(i + 1);
    }
    TQuery insert(tr, QStringLiteral("INSERT INTO \"RoomInfo\" (%1) VALUES (%2) RETURNING %3").arg(names, values, returning));
    BindColumns(insert, rptr, inserted);
    try {
        insert.Execute();
    } catch (const EDatabaseError& e) {
        // A table's first use by two terminals at once: the second meets the first one's row
        // (committed or not) and is refused in the system's words, its unit rolled back.
        if (!IsConcurrencyConflict(e.ErrorCode()) || !Record(rptr))
            throw;
        const int roomNumber = ShownRoomNumber(rptr);
        ReloadCommitted(rptr);
        throw ERoomStateChanged(rptr, roomNumber, true);
    }
    if (written) ReadRoomInfoRow(insert, *written = TRoomInfo());
}

void TRoomInfoDataModule::WriteColumnsAlong(TTransaction& tr, int rptr, const TColumns& columns, TExecuteBlock& along)
{
    if (!CheckedInTransaction(tr, RowCheck(rptr))) {
        WriteColumns(tr, rptr, columns);
        along.Execute(tr);
        return;
    }
    AddRowUpdate(along, rptr, columns);
    along.Execute(tr);
}

void TRoomInfoDataModule::WriteColumnsAlong(TTransaction& tr, int rptr, const TColumns& columns, TExecuteBlock& along,
                                            TRoomInfo& written, int& companions)
{
    if (!CheckedInTransaction(tr, RowCheck(rptr))) {
        WriteColumns(tr, rptr, columns, &written);
        along.Execute(tr);
        companions = CountCompanions(tr, rptr)[rptr];
        return;
    }
    const QString r = AddRowUpdate(along, rptr, columns);
    // The block gives the row back under the columns' own names, which ReadRoomInfoRow reads.
    static const auto [returns, into] = [] {
        QStringList types, variables;
        for (const char* column : RoomInfoColumns)
            if (qstrcmp(column, "Memo") != 0) {
                types << QStringLiteral("\"%1\" TYPE OF COLUMN \"RoomInfo\".\"%1\"").arg(QLatin1String(column));
                variables << QStringLiteral(":\"%1\"").arg(QLatin1String(column));
            }
        types << QStringLiteral("\"CompanionCount\" INTEGER");
        variables << QStringLiteral(":\"CompanionCount\"");
        return std::pair{types.join(QStringLiteral(", ")), variables.join(QStringLiteral(", "))};
    }();
    along.Add(QStringLiteral("SELECT %1, (SELECT COUNT(DISTINCT O.\"Tanto\") %2 AND O.\"Rptr\" = %3) FROM \"RoomInfo\" "
                             "WHERE \"Rptr\" = %3 INTO %4; SUSPEND")
                  .arg(RecordColumns(), CompanionOrders, r, into));
    const std::unique_ptr<TQuery> row = along.Open(tr, returns, QString());
    if (!row->Next())
        RaiseMissingRow();
    ReadRoomInfoRow(*row, written = TRoomInfo());
    companions = int(row->Field(QStringLiteral("CompanionCount")).AsInteger());
    row->Close();
}

bool TRoomInfoDataModule::ReadRow(TTransaction& tr, int rptr, TRoomInfo& info, QString* memo) const
{
    TQuery q(tr, QStringLiteral("SELECT * FROM \"RoomInfo\" WHERE \"Rptr\" = :RPTR"));
    q.Param(QStringLiteral("RPTR")).SetInteger(rptr);
    if (!q.OpenFirst())
        return false;
    ReadRoomInfoRow(q, info);
    if (memo)
        *memo = q.Field(QStringLiteral("Memo")).AsString();
    q.Close();
    return true;
}

TRoomInfo TRoomInfoDataModule::ReadExistingRow(TTransaction& tr, int rptr) const
{
    TRoomInfo info;
    if (!ReadRow(tr, rptr, info))
        RaiseMissingRow();
    return info;
}

void TRoomInfoDataModule::LoadRoomInfo(int rptr)
{
    QElapsedTimer timer;
    timer.start();
    // Read in one unit of work into a copy of the floor, which replaces memory after the commit.
    // The whole floor with its guest sets in one snapshot: a check-in committed meanwhile is
    // either all there or not at all.
    TTransactionScope scope(FDb, {.Isolation = rptr == -1 ? TTxIsolation::Snapshot : TTxIsolation::ReadCommitted,
                                  .ReadOnly = true});
    TTransaction& tr = scope.Transaction();
    if (rptr == -1) {
        auto floor = std::make_shared<TFloorCopy>();
        NumberFloor(*floor);
        TFloorCopy& read = *floor;
        ReadFloorParts(
            tr,
            [this, &read](const TQuery& q, int r) {
                if (IsRoomPointer(r)) {
                    ReadRoomInfoRow(q, read.Rooms[size_t(r)]);
                    read.Memos[size_t(r)] = q.Field(QStringLiteral("Memo")).AsString();
                } else if (IsLoungePointer(r)) {
                    ReadRoomInfoRow(q, read.Lounges[size_t(r - FirstLoungePointer)]);
                }
            },
            [&read](int r, int count) {
                if (IsRoomPointer(r) && read.Rooms[size_t(r)].Condition == rcStaying)
                    read.Rooms[size_t(r)].CompanionCount = count;
            },
            [&read](int r, int code) {
                if (IsRoomPointer(r)) read.Aiban[size_t(r)].push_back(code);
            },
            [&read](const TQuery& q, int r, int part, int first) {
                if (IsRoomPointer(r)) RoomInfoStorage::AddGuestSetRow(q, part, first, read.Guests[size_t(r)]);
            });
        scope.AfterCommit([this, floor] {
            FRoomInfoBuffer = floor->Rooms;
            FRoomMemoBuffer = floor->Memos;
            FLoungeInfoBuffer = floor->Lounges;
            FAibanList = floor->Aiban;
            for (int r = 0; r < RoomBufferCount; ++r)
                FLateInEarlyOutList[size_t(r)].CopyData(floor->Guests[size_t(r)]);
            FFloorLoaded = true;
            FGuestSetsLoaded = true;
        });
    } else if (IsLoungePointer(rptr)) {
        TRoomInfo info = *Record(rptr);
        if (ReadRow(tr, rptr, info))
            scope.AfterCommit([this, rptr, info] { *Record(rptr) = info; });
    } else if (IsRoomPointer(rptr)) {
        TRoomInfo info = FRoomInfoBuffer[size_t(rptr)];
        QString memo;
        const bool found = ReadRow(tr, rptr, info, &memo);
        if (found)
            info.CompanionCount = CountCompanions(tr, rptr)[rptr];
        auto aiban = std::make_shared<TAibanLists>();
        LoadAiban(tr, rptr, *aiban);
        scope.AfterCommit([this, rptr, info, memo, found, aiban] {
            if (found) {
                FRoomInfoBuffer[size_t(rptr)] = info;
                FRoomMemoBuffer[size_t(rptr)] = memo;
            }
            FAibanList[size_t(rptr)] = (*aiban)[size_t(rptr)];
        });
    }
    scope.Commit();
    LogElapsed(QStringLiteral("LoadRoomInfo"), rptr, timer);
}

void TRoomInfoDataModule::SaveRoomInfo()
{
    if (!FFloorLoaded) {
        OperationLog().WriteLogFile(QStringLiteral("SaveRoomInfo テーブル状態が未読込のため保存しません"));
        return;
    }
    // What memory gives each row, column by column.
    std::map<int, TColumns> rows;
    for (int r = 0; r < RoomBufferCount; ++r) {
        TColumns columns = RowColumns(FRoomInfoBuffer[size_t(r)], true);
        columns.emplace_back("Memo", MemoParam(FRoomMemoBuffer[size_t(r)]));
        rows.emplace(r, std::move(columns));
    }
    for (int r = FirstLoungePointer; r <= LastLoungePointer; ++r) rows.emplace(r, RowColumns(*Record(r), true));

    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    // The rows as stored, read in one statement: a row every column of which already holds what
    // it would be given is not written (most rows on a close; a missing row is written).
    TQuery q(tr, QStringLiteral("SELECT * FROM \"RoomInfo\""));
    q.Open();
    while (q.Next()) {
        const auto row = rows.find(int(q.Field(QStringLiteral("Rptr")).AsInteger()));
        if (row == rows.end()) continue;
        const TColumns& columns = row->second;
        if (std::all_of(columns.begin(), columns.end(), [&q](const auto& column) {
                return SameAsStored(q.Field(QLatin1String(column.first)).AsVariant(), column.second);
            }))
            rows.erase(row);
    }
    q.Close();
    for (const auto& [r, columns] : rows) WriteColumns(tr, r, columns);
    scope.Commit();
}

void TRoomInfoDataModule::SetRoomInfo(int rptr, const TRoomInfo& info)
{
    if (!Record(rptr))
        return;
    TTransactionScope scope(FDb);
    WriteColumns(scope.Transaction(), rptr, RowColumns(info, false));
    scope.AfterCommit([this, rptr, info] { *Record(rptr) = info; });
    scope.Commit();
}

void TRoomInfoDataModule::SetRoomCheckOutTime(int rptr, const QDateTime& outTime)
{
    CheckRoomOrLounge(rptr);
    // Only the one column, on the visit this terminal shows: a stale record must not write
    // another terminal's changes back.
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr, {{"CheckOutTime", DateTimeParam(outTime)}});
    scope.AfterCommit([this, rptr, outTime] {
        Record(rptr)->CheckOutTime = outTime;
        if (IsRoomPointer(rptr))
            Refresh(rptr);
    });
    scope.Commit();
}

void TRoomInfoDataModule::LockAsShown(int rptr)
{
    CheckRoomOrLounge(rptr);
    TTransactionScope scope(FDb);
    ExpectAsShown(scope.Transaction(), rptr);
    // A table never used has no row to hold: the check-out time shown is written, which inserts
    // the row and holds it until the unit ends.
    if (!CheckedInTransaction(scope.Transaction(), RowCheck(rptr)))
        WriteColumns(scope.Transaction(), rptr, {{"CheckOutTime", DateTimeParam(Record(rptr)->CheckOutTime)}});
    scope.AfterCommit([this, rptr] {
        if (IsRoomPointer(rptr))
            Refresh(rptr);
    });
    scope.Commit();
}

// ---------------------------------------------------------------- the floor as shown

int TRoomInfoDataModule::ShownRoomNumber(int rptr) const
{
    // A table never used since the database was made has no number in its record yet.
    const int number = Record(rptr)->RoomNumber;
    return number != 0 || !IsRoomPointer(rptr) ? number : FPresets.GetRoomNumber(rptr);
}

void TRoomInfoDataModule::ExpectAsShown(TTransaction& tr, int rptr, const TColumns& columns, bool* settled)
{
    // Once in a unit: the row held since the first check, nobody else can have changed it.
    const QString row = RowCheck(rptr);
    if (CheckedInTransaction(tr, row)) {
        if (!columns.empty())
            WriteColumns(tr, rptr, columns);
        if (settled)
            *settled = SaleRecorded(tr, rptr);
        return;
    }
    // The lock keeps any other terminal from changing the row until this unit ends; one that
    // changed it before shows in the columns it returns (in the same round trip). A unit of
    // another terminal that holds the row now is the same refusal: its change is not there to
    // reload yet. Once the row is held, a sale of its visit recorded by another terminal is
    // committed: the same statement tells whether there is one.
    TQuery lock(tr, QStringLiteral("UPDATE \"RoomInfo\" R SET %1 WHERE R.\"Rptr\" = :P0 "
                                   "RETURNING R.\"Rptr\", R.\"Condition\", R.\"CheckInTime\"%2")
                        .arg(columns.empty() ? QStringLiteral("\"Condition\" = R.\"Condition\"") : Assignments(columns),
                             settled ? QStringLiteral(", (%1)").arg(SaleOfVisit(QStringLiteral("R.\"Rptr\""),
                                                                                 QStringLiteral("R.\"CheckInTime\"")))
                                     : QString()));
    BindColumns(lock, rptr, columns);
    try {
        lock.Execute();
    } catch (const EDatabaseError& e) {
        if (!IsConcurrencyConflict(e.ErrorCode()))
            throw;
        const int roomNumber = ShownRoomNumber(rptr);
        ReloadCommitted(rptr);
        throw ERoomStateChanged(rptr, roomNumber, true);
    }
    const TRoomInfo& shown = *Record(rptr);
    const bool found = !lock.Field(0).IsNull();
    bool same = shown.Condition == rcVacant;
    if (found) {
        const qint64 condition = lock.Field(1).AsInteger();
        const TRoomCondition stored = condition >= rcVacant && condition <= rcStandBy ? TRoomCondition(condition) : rcVacant;
        same = stored == shown.Condition
               && (shown.Condition == rcVacant || DateTimeField(lock.Field(2)) == shown.CheckInTime);
    }
    if (!same) {
        // What the statement wrote goes back with the unit.
        const int roomNumber = ShownRoomNumber(rptr);
        ReloadCommitted(rptr);
        throw ERoomStateChanged(rptr, roomNumber);
    }
    if (settled)
        *settled = found && !lock.Field(3).IsNull();
    if (found) {
        SetCheckedInTransaction(tr, row);
        return;
    }
    // A table never used has no row: the columns insert it, and it is checked again after.
    if (!columns.empty())
        WriteColumns(tr, rptr, columns);
}

bool TRoomInfoDataModule::SaleRecorded(TTransaction& tr, int rptr) const
{
    TQuery recorded(tr, SaleOfVisit(QStringLiteral(":RPTR"), QStringLiteral(":CHECKIN")));
    recorded.Param(QStringLiteral("RPTR")).SetInteger(rptr);
    recorded.Param(QStringLiteral("CHECKIN")).SetValue(DateTimeParam(Record(rptr)->CheckInTime));
    const bool found = recorded.OpenFirst();
    recorded.Close();
    return found;
}

void TRoomInfoDataModule::ExpectUnsettled(int rptr)
{
    if (!IsRoomPointer(rptr) && !IsLoungePointer(rptr))
        return;
    TTransactionScope scope(FDb);
    // Once in a unit, as the row's check: held since, no other terminal can record the sale.
    const QString unsettled = QStringLiteral("Unsettled %1").arg(rptr);
    if (CheckedInTransaction(scope.Transaction(), unsettled)) {
        scope.Commit();
        return;
    }
    bool settled = false;
    ExpectAsShown(scope.Transaction(), rptr, {}, &settled);
    if (settled) {
        const int roomNumber = ShownRoomNumber(rptr);
        ReloadCommitted(rptr);
        throw ERoomStateChanged(rptr, roomNumber);
    }
    SetCheckedInTransaction(scope.Transaction(), unsettled);
    scope.Commit();
}

void TRoomInfoDataModule::ReloadCommitted(int rptr)
{
    // A transaction of its own: the unit of the refused transition is about to fail, and
    // memory must show what the other terminals committed.
    TTransaction tr(FDb, TTxIsolation::Snapshot, false, true);
    TRoomInfo info = *Record(rptr);
    QString memo;
    const bool found = ReadRow(tr, rptr, info, &memo);
    if (IsRoomPointer(rptr)) {
        if (found)
            info.CompanionCount = CountCompanions(tr, rptr)[rptr];
        FAibanList[size_t(rptr)].clear();
        LoadAiban(tr, rptr, FAibanList);
        FLateInEarlyOutList[size_t(rptr)].Clear();
        ReadGuestSets(tr, rptr);
        if (found)
            FRoomMemoBuffer[size_t(rptr)] = memo;
    }
    tr.Commit();
    if (found)
        *Record(rptr) = info;
    if (IsRoomPointer(rptr) || IsLoungePointer(rptr))
        Refresh(rptr);
}
