/*
 * Writes, corrects and reads the Kadou history, in which each record holds a time, a table and an
 * action code. New records go through AddKadouRow, either into a caller's block or into a block
 * run at once in a transaction. Corrections share one error rule: alone they log a database error
 * and carry on, while inside a caller's unit of work they rethrow so that the unit fails. Methods
 * that open a scope commit it explicitly as their last database step.
 */
#include "model/KadouDataModule.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/SystemPreset.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/ExecuteBlock.h"
#include "platform/db/TransactionScope.h"

TKadouDataModule::TKadouDataModule(TDatabase& db) : FDb(db) {
}

TKadouDataModule::~TKadouDataModule() = default;

// Maps a table state to the number stored in Kadou. No state gives 3, because that code is written
// only by SetKadouInCancel. The return after the switch covers values outside the listed states
// and treats them as vacant.
int TKadouDataModule::ActionCode(TRoomCondition condition)
{
    switch (condition) {
    case rcVacant: return 0;
    case rcStaying: return 1;
    case rcCleaning: return 2;
    case rcMaintenance: return 4;
    case rcAfterCheck: return 5;
    case rcStandBy: return 6;
    }
    return 0;
}

void TKadouDataModule::AddKadouRow(TExecuteBlock& block, int rptr, int code, const QDateTime& dt)
{
    // An invalid dt is replaced by the current time here, so both SetKadou and AddKadou accept a
    // null time.
    block.Add(QStringLiteral("INSERT INTO \"Kadou\" (\"DateTime\", \"Rptr\", \"ActionCode\") VALUES (%1, %2, %3)")
                  .arg(block.Input(QStringLiteral("TIMESTAMP"), dt.isValid() ? dt : TClock::Now()),
                       block.Input(QStringLiteral("INTEGER"), rptr), block.Input(QStringLiteral("INTEGER"), code)));
}

void TKadouDataModule::AddKadouRow(TTransaction& tr, int rptr, int code, const QDateTime& dt)
{
    // Wraps the single statement in a block of its own, so the INSERT text exists in one place for
    // both overloads.
    TExecuteBlock block;
    AddKadouRow(block, rptr, code, dt);
    block.Execute(tr);
}

void TKadouDataModule::SetKadou(int rptr, const QDateTime& dt, TRoomCondition condition)
{
    TTransactionScope scope(FDb);
    AddKadouRow(scope.Transaction(), rptr, ActionCode(condition), dt);
    scope.Commit();
}

void TKadouDataModule::AddKadou(TExecuteBlock& block, int rptr, const QDateTime& dt, TRoomCondition condition)
{
    AddKadouRow(block, rptr, ActionCode(condition), dt);
}

bool TKadouDataModule::ExecuteCorrection(const QString& sql, const std::function<void(TQuery&)>& bind)
{
    // Asked before the scope below is opened, so that the answer concerns a unit of the caller and
    // not this method's own scope.
    const bool joined = TTransactionScope::InUnit(FDb);
    try {
        // The scope lives inside the try block, so on an error it is destroyed without Commit
        // before the handler runs.
        TTransactionScope scope(FDb);
        TQuery q(scope.Transaction(), sql);
        bind(q);
        q.Execute();
        scope.Commit();
        return true;
    } catch (const EDatabaseError& e) {
        if (joined)
            throw;   // the caller's unit fails as a whole
        OperationLog().WriteLogFile(e.FailureText(QStringLiteral("稼動データ訂正")));
        return false;
    }
}

// Works in two steps, each with its own scope. Alone, a failed rewrite is only logged and the
// cleaning record is still added. Inside a caller's unit the rewrite's error is rethrown, so the
// insert is not reached.
void TKadouDataModule::SetKadouInCancel(int rptr, const QDateTime& inTime, const QDateTime& outTime)
{
    ExecuteCorrection(QStringLiteral("UPDATE \"Kadou\" SET \"ActionCode\"=:ACODE "
                                     "WHERE \"DateTime\"=:DT AND \"Rptr\"=:RPTR"),
                      [&](TQuery& q) {
                          q.Param(QStringLiteral("ACODE")).SetInteger(3);
                          q.Param(QStringLiteral("DT")).SetDateTime(inTime);
                          q.Param(QStringLiteral("RPTR")).SetInteger(rptr);
                      });
    TTransactionScope scope(FDb);
    // The literal 2 is the code ActionCode gives for rcCleaning.
    AddKadouRow(scope.Transaction(), rptr, 2, outTime);
    scope.Commit();
}

// Looks up the newest matching record, deletes it by serial number and returns its time. A null
// result means that no record matched or, outside a caller's unit, that a database error was
// logged.
QDateTime TKadouDataModule::SetKadouOutCancel(int rptr, const QDateTime& checkInTime)
{
    const bool joined = TTransactionScope::InUnit(FDb);
    try {
        TTransactionScope scope(FDb);
        // The lower bound keeps earlier visits out. With a check-in at 20:00 and code 4 records at
        // 19:30 and 22:00, the one at 22:00 is taken. SerialNo decides between records with the
        // same time.
        TQuery last(scope.Transaction(), QStringLiteral(
            "SELECT FIRST 1 \"SerialNo\", \"DateTime\" FROM \"Kadou\" WHERE \"Rptr\" = :RPTR AND \"ActionCode\" = :CODE "
            "AND \"DateTime\" >= :IN ORDER BY \"DateTime\" DESC, \"SerialNo\" DESC"));
        last.Param(QStringLiteral("RPTR")).SetInteger(rptr);
        // Check-out records are found by the code of the maintenance state, 4.
        last.Param(QStringLiteral("CODE")).SetInteger(ActionCode(rcMaintenance));
        last.Param(QStringLiteral("IN")).SetDateTime(checkInTime);
        QDateTime removed;
        if (last.OpenFirst()) {
            // Both fields are copied out before the cursor is closed, because the delete and the
            // return value need them afterwards.
            const qint64 serialNo = last.Field(0).AsInteger();
            removed = last.Field(1).AsDateTime();
            last.Close();
            TQuery remove(scope.Transaction(), QStringLiteral("DELETE FROM \"Kadou\" WHERE \"SerialNo\" = :NO"));
            remove.Param(QStringLiteral("NO")).SetInteger(serialNo);
            remove.Execute();
        }
        scope.Commit();
        return removed;
    } catch (const EDatabaseError& e) {
        if (joined)
            throw;
        OperationLog().WriteLogFile(e.FailureText(QStringLiteral("稼動データ訂正")));
        return {};
    }
}

void TKadouDataModule::SetKadouInTimeChange(int rptr, const QDateTime& dt1, const QDateTime& dt2)
{
    // Rows are matched by exact time and table whatever their action code, so several records
    // stamped dt1 move together.
    ExecuteCorrection(QStringLiteral("UPDATE \"Kadou\" SET \"DateTime\"=:DT2 "
                                     "WHERE \"DateTime\"=:DT1 AND \"Rptr\"=:RPTR"),
                      [&](TQuery& q) {
                          q.Param(QStringLiteral("DT1")).SetDateTime(dt1);
                          q.Param(QStringLiteral("DT2")).SetDateTime(dt2);
                          q.Param(QStringLiteral("RPTR")).SetInteger(rptr);
                      });
}

void TKadouDataModule::DeleteKadouData()
{
    // The statement has no parameters, but ExecuteCorrection calls bind unconditionally, so an
    // empty function has to be passed.
    ExecuteCorrection(QStringLiteral("DELETE FROM \"Kadou\""), [](TQuery&) {});
}

void TKadouDataModule::InitializeKadouData(TExecuteBlock& block, int lastRoomIndex)
{
    if (lastRoomIndex < 0)
        return;   // a floor without tables
    // One stamp is computed for the whole snapshot, so the records of all tables share the same
    // time.
    const QDateTime dayStart(GetBusinessDate(TClock::Now()), SystemPreset.UpdateTime);
    // Each table's code from the condition its row holds, by the server: the records follow
    // the rows as the unit sees them, whatever memory holds.
    QString codes;
    // Steps through the states by numeric value, so it relies on rcVacant being the lowest and
    // rcStandBy the highest. A state outside that range would get no WHEN branch and fall to the
    // vacant code.
    for (int condition = rcVacant; condition <= rcStandBy; ++condition)
        codes += QStringLiteral(" WHEN %1 THEN %2").arg(condition).arg(ActionCode(TRoomCondition(condition)));
    // The recursive part counts from 0 to lastRoomIndex; with 3 it yields tables 0, 1, 2 and 3.
    // The LEFT JOIN keeps tables that have no RoomInfo row: their Condition is null, matches no
    // WHEN and takes the ELSE code 0.
    block.Add(QStringLiteral("INSERT INTO \"Kadou\" (\"DateTime\", \"Rptr\", \"ActionCode\") "
                             "WITH RECURSIVE \"Tables\" (\"Rptr\") AS (SELECT 0 FROM RDB$DATABASE "
                             "UNION ALL SELECT \"Rptr\" + 1 FROM \"Tables\" WHERE \"Rptr\" < %1) "
                             "SELECT %2, T.\"Rptr\", CASE R.\"Condition\"%3 ELSE %4 END "
                             "FROM \"Tables\" T LEFT JOIN \"RoomInfo\" R ON R.\"Rptr\" = T.\"Rptr\"")
                  .arg(block.Input(QStringLiteral("INTEGER"), lastRoomIndex),
                       block.Input(QStringLiteral("TIMESTAMP"), dayStart), codes,
                       QString::number(ActionCode(rcVacant))));
}

std::vector<TKadouRecord> TKadouDataModule::SelectReportRecords(int rptr, const QDateTime& start,
                                                                 const QDateTime& end) const
{
    TTransactionScope scope(FDb, TTxOptions{.ReadOnly = true});
    TQuery q(scope.Transaction(), QStringLiteral(
        "SELECT \"DateTime\", \"ActionCode\" FROM \"Kadou\""
        " WHERE \"DateTime\" BETWEEN :START_DT AND :END_DT AND \"Rptr\"=:RPTR ORDER BY \"DateTime\""));
    q.Param(QStringLiteral("START_DT")).SetDateTime(start);
    q.Param(QStringLiteral("END_DT")).SetDateTime(end);
    q.Param(QStringLiteral("RPTR")).SetInteger(rptr);
    q.Open();
    // The rows are copied into the vector before the query closes, so the result does not depend
    // on the transaction.
    std::vector<TKadouRecord> records;
    while (q.Next())
        records.push_back({q.Field(0).AsDateTime(), int(q.Field(1).AsInteger())});
    q.Close();
    scope.Commit();
    return records;
}
