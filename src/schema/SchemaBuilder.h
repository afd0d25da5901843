#pragma once
// DDL of the database generated from the schema definitions, the creation of each schema object
// in its own transaction, and the existence tests on the system tables.

#include "schema/SchemaDefinition.h"

#include <QString>
#include <QStringList>
#include <functional>

class TDatabase;
class EDatabaseError;

// Receives the text of one failed schema change, e.g. "稼動データ定義に失敗しました Code:335544351\r<error text>".
// The start-up shows it with ErrorMessage; tests collect it.
using TSchemaFailureHandler = std::function<void(const QString& message)>;

class TSchemaBuilder {
public:
    // onFailure must be set: every failed change is reported through it, one call per failure.
    TSchemaBuilder(TDatabase& db, TSchemaFailureHandler onFailure);

    // --- Statement texts (every name double-quoted, so case-sensitive) ---
    static QString QuotedName(const QString& name);
    static QString ColumnSql(const TColumnDef& column);          // "Name" TYPE [DEFAULT x] [NOT NULL]
    static QString CreateTableSql(const TTableDef& table, const QString& nameSuffix = {});
    static QString CreateIndexSql(const QString& tableName, const TIndexDef& index);
    static QString AddColumnsSql(const TTableDef& table, const QStringList& columnNames);  // one ALTER TABLE
    static QString CreateSequenceSql(const QString& tableName);   // "<Table>Sequence"
    static QString InsertTriggerSql(const QString& tableName, const QString& keyColumn);  // "<Table>InsertTrigger"
    static QString RenewTriggerSql(const QString& tableName);     // "<Table>Edit"
    static QString ProcedureSql(const TProcedureDef& procedure);  // RECREATE PROCEDURE
    // message + Firebird code + CR + error text: the form of every schema failure.
    static QString FailureText(const QString& message, const EDatabaseError& error);

    // --- Creation. A database error rolls back that object's transaction, is reported through
    // onFailure and answered false; the caller goes on with the next object. Other exceptions pass. ---

    // Table with its keys and indexes in one transaction, then (whatever happened) its update-time
    // trigger when it has a Renew column and its sequence and insert trigger when it has a generated
    // key. A non-empty suffix makes a copy of the layout named table + suffix, without sequence and trigger.
    bool CreateTable(const TTableDef& table, const QString& nameSuffix = {});
    bool CreateRenewTrigger(const QString& tableName);
    bool CreateAutoNumber(const QString& tableName, const QString& keyColumn);  // sequence + insert trigger
    bool CreateProcedure(const TProcedureDef& procedure);                        // replaces an existing one
    bool CreateIndex(const QString& tableName, const TIndexDef& index, const QString& failureMessage);
    bool AddColumns(const TTableDef& table, const QStringList& columnNames, const QString& failureMessage);
    // Runs the statements in one transaction; on a database error reports FailureText(failureMessage, error).
    bool ExecuteChange(const QStringList& statements, const QString& failureMessage);
    // Every table in creation order, then every procedure; true when nothing failed.
    bool CreateAll();

    // --- Existence tests on the system tables; exact, case-sensitive names. Database errors pass. ---
    bool IsTableExists(const QString& tableName);
    bool IsFielldExists(const QString& tableName, const QString& fieldName);
    bool IsIndexExists(const QString& indexName);
    bool IsTriggerExists(const QString& triggerName);
    bool IsProcedureExists(const QString& procedureName);
    bool IsSequenceExists(const QString& sequenceName);

private:
    bool Exists(const QString& sql, const QStringList& names);

    TDatabase& FDb;
    TSchemaFailureHandler FOnFailure;
};
