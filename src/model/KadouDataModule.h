#pragma once
// The operation history of the tables: one Kadou record per change of a table's state.

#include "model/RoomInfo.h"

#include <QDateTime>
#include <functional>
#include <vector>

class TDatabase;
class TTransaction;
class TExecuteBlock;
class TQuery;

// One record of a table's history as the table-utilisation report reads it.
struct TKadouRecord {
    QDateTime DateTime;
    int ActionCode = 0;
    friend bool operator==(const TKadouRecord&, const TKadouRecord&) = default;
};

class TKadouDataModule {
public:
    explicit TKadouDataModule(TDatabase& db);
    ~TKadouDataModule();
    TKadouDataModule(const TKadouDataModule&) = delete;
    TKadouDataModule& operator=(const TKadouDataModule&) = delete;

    // Operation code of a table state.
    static int ActionCode(TRoomCondition condition);

    // Adds one record with the state's code (in the caller's unit of work when one is open);
    // a null dt stamps the current time. Database errors pass to the caller.
    void SetKadou(int rptr, const QDateTime& dt, TRoomCondition condition);
    // The same record as a statement of block, written with the block's other statements.
    static void AddKadou(TExecuteBlock& block, int rptr, const QDateTime& dt, TRoomCondition condition);

    // The check-in cancellation: the records stamped inTime become "cancelled visit" (3), then a
    // cleaning record (2) at outTime is added. The rewrite swallows its errors; the insert does not.
    void SetKadouInCancel(int rptr, const QDateTime& inTime, const QDateTime& outTime);
    // The check-out cancellation: deletes the check-out record of the visit that began at
    // checkInTime (the table's last check-out since then; the stored check-out time moves while
    // guests stay seated, so it cannot find it) and returns its time, null when there is none.
    // Errors as with the corrections.
    QDateTime SetKadouOutCancel(int rptr, const QDateTime& checkInTime);
    // Moves the records of rptr stamped exactly dt1 to dt2; errors are swallowed.
    void SetKadouInTimeChange(int rptr, const QDateTime& dt1, const QDateTime& dt2);
    // Deletes every record; errors are swallowed.
    void DeleteKadouData();
    // Start-of-day snapshot, as a statement of block: one record per floor table
    // 0..lastRoomIndex at the start of the current business day with the code of the condition
    // its stored row holds (vacant for a table without a row).
    static void InitializeKadouData(TExecuteBlock& block, int lastRoomIndex);

    // The report's selection: the records of one table stamped from start to end (both
    // included), ordered by time. Database errors pass to the caller.
    std::vector<TKadouRecord> SelectReportRecords(int rptr, const QDateTime& start, const QDateTime& end) const;

private:
    static void AddKadouRow(TExecuteBlock& block, int rptr, int code, const QDateTime& dt);
    static void AddKadouRow(TTransaction& tr, int rptr, int code, const QDateTime& dt);
    // Runs one correction statement; alone, an error rolls back and is logged and swallowed;
    // inside a caller's unit of work it passes on and fails that unit.
    bool ExecuteCorrection(const QString& sql, const std::function<void(TQuery&)>& bind);

    TDatabase& FDb;
};
