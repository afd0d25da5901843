/*
 * Turns the schema definitions into Firebird SQL and runs it. The functions ending in Sql only
 * build text; the Create functions and AddColumns pass that text to ExecuteChange, which runs one
 * list of statements per transaction and reports a database failure through the handler instead of
 * throwing. CreateAll walks the whole schema this way and goes on after failures. The Is...Exists
 * functions look names up in the system tables and let database errors pass to the caller.
 */
#include "schema/SchemaBuilder.h"

#include "platform/db/Database.h"

using namespace Qt::StringLiterals;

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

QString QuotedList(const std::vector<const char*>& names)
{
    QStringList quoted;
    for (const char* name : names)
        quoted << TSchemaBuilder::QuotedName(Utf8(name));
    return quoted.join(u", "_s);
}

// Shared by CreateSequenceSql and InsertTriggerSql, which must agree on the name: the trigger
// draws its numbers from this sequence.
QString SequenceName(const QString& tableName) { return tableName + u"Sequence"_s; }

} // namespace

TSchemaBuilder::TSchemaBuilder(TDatabase& db, TSchemaFailureHandler onFailure)
    : FDb(db), FOnFailure(std::move(onFailure))
{
}

// Doubles inner quotes, so A"B becomes "A""B". Quoted names keep their case in Firebird, so other
// SQL must quote them with the same spelling.
QString TSchemaBuilder::QuotedName(const QString& name)
{
    QString inner = name;
    return u"\""_s + inner.replace(u"\""_s, u"\"\""_s) + u"\""_s;
}

QString TSchemaBuilder::ColumnSql(const TColumnDef& column)
{
    QString sql = QuotedName(Utf8(column.Name)) + u" "_s + Utf8(column.Type);
    // The default is inserted as raw SQL, so a text default must bring its own single quotes.
    // Firebird expects DEFAULT before NOT NULL.
    if (column.Default)
        sql += u" DEFAULT "_s + Utf8(column.Default);
    if (column.NotNull)
        sql += u" NOT NULL"_s;
    return sql;
}

// The suffix changes only the name of the new table; foreign keys still refer to the unsuffixed
// tables. Deleting a referenced row also deletes the rows that point to it.
QString TSchemaBuilder::CreateTableSql(const TTableDef& table, const QString& nameSuffix)
{
    QStringList parts;
    for (const TColumnDef& column : table.Columns)
        parts << u"  "_s + ColumnSql(column);
    if (!table.PrimaryKey.empty())
        parts << u"  PRIMARY KEY ("_s + QuotedList(table.PrimaryKey) + u")"_s;
    for (const TForeignKeyDef& key : table.ForeignKeys)
        parts << u"  FOREIGN KEY ("_s + QuotedList(key.Columns) + u") REFERENCES "_s + QuotedName(Utf8(key.RefTable))
                     + u" ("_s + QuotedList(key.RefColumns) + u") ON DELETE CASCADE ON UPDATE CASCADE"_s;
    return u"CREATE TABLE "_s + QuotedName(Utf8(table.Name) + nameSuffix) + u" (\n"_s + parts.join(u",\n"_s) + u"\n)"_s;
}

QString TSchemaBuilder::CreateIndexSql(const QString& tableName, const TIndexDef& index)
{
    QString sql = u"CREATE "_s;
    if (index.Unique)
        sql += u"UNIQUE "_s;
    if (index.Descending)
        sql += u"DESCENDING "_s;
    return sql + u"INDEX "_s + QuotedName(Utf8(index.Name)) + u" ON "_s + QuotedName(tableName) + u" ("_s
           + QuotedList(index.Columns) + u")"_s;
}

// Builds one ALTER TABLE with an ADD clause per column, so columnNames needs at least one name. An
// unknown name throws std::invalid_argument before any SQL runs; AddColumns does not turn that
// into a reported failure.
QString TSchemaBuilder::AddColumnsSql(const TTableDef& table, const QStringList& columnNames)
{
    QStringList clauses;
    for (const QString& name : columnNames) {
        const TColumnDef* column = FindColumnDef(table, name.toUtf8().constData());
        if (!column)
            throw std::invalid_argument("unknown column " + name.toStdString() + " of " + table.Name);
        clauses << u"ADD "_s + ColumnSql(*column);
    }
    return u"ALTER TABLE "_s + QuotedName(Utf8(table.Name)) + u" "_s + clauses.join(u", "_s);
}

QString TSchemaBuilder::CreateSequenceSql(const QString& tableName)
{
    return u"CREATE SEQUENCE "_s + QuotedName(SequenceName(tableName));
}

// The trigger numbers a row whose key is NULL or 0 and keeps any other key. A row inserted with
// key 7 stays 7 and does not advance the sequence. NULL has its own test because NULL = 0 is not
// true in SQL.
QString TSchemaBuilder::InsertTriggerSql(const QString& tableName, const QString& keyColumn)
{
    const QString key = u"NEW."_s + QuotedName(keyColumn);
    const QString next = u"NEXT VALUE FOR "_s + QuotedName(SequenceName(tableName));
    return u"CREATE TRIGGER "_s + QuotedName(tableName + u"InsertTrigger"_s) + u" FOR "_s + QuotedName(tableName) + u"\n"_s
           u"BEFORE INSERT AS\n"_s
           u"BEGIN\n"_s
           u"  IF ("_s + key + u" IS NULL) THEN "_s + key + u" = "_s + next + u";\n"_s
           u"  ELSE IF ("_s + key + u" = 0) THEN "_s + key + u" = "_s + next + u";\n"_s
           u"END"_s;
}

// Overwrites whatever value the statement itself gave for "Renew", on inserts as well as updates.
QString TSchemaBuilder::RenewTriggerSql(const QString& tableName)
{
    return u"CREATE TRIGGER "_s + QuotedName(tableName + u"Edit"_s) + u" FOR "_s + QuotedName(tableName) + u"\n"_s
           u"BEFORE UPDATE OR INSERT AS\n"_s
           u"BEGIN\n"_s
           u"  NEW.\"Renew\" = CURRENT_TIMESTAMP;\n"_s
           u"END"_s;
}

// Each input name serves as both parameter and column, so it must match a column of the table; the
// colon marks the parameter. RETURNING hands back the key as stored, including one that a
// before-insert trigger filled in. RECREATE replaces an existing procedure, so the statement can
// run again.
QString TSchemaBuilder::ProcedureSql(const TProcedureDef& procedure)
{
    QStringList params, columns, values;
    for (const TProcedureParamDef& input : procedure.Inputs) {
        const QString name = QuotedName(Utf8(input.Name));
        params << name + u" "_s + Utf8(input.Type);
        columns << name;
        values << u":"_s + name;
    }
    const QString output = QuotedName(Utf8(procedure.Output.Name));
    return u"RECREATE PROCEDURE "_s + QuotedName(Utf8(procedure.Name)) + u" ("_s + params.join(u", "_s) + u")\n"_s
           u"RETURNS ("_s + output + u" "_s + Utf8(procedure.Output.Type) + u")\n"_s
           u"AS\n"_s
           u"BEGIN\n"_s
           u"  INSERT INTO "_s + QuotedName(Utf8(procedure.Table)) + u" ("_s + columns.join(u", "_s) + u")\n"_s
           u"  VALUES ("_s + values.join(u", "_s) + u")\n"_s
           u"  RETURNING "_s + QuotedName(Utf8(procedure.KeyColumn)) + u" INTO :"_s + output + u";\n"_s
           u"END"_s;
}

// The code is appended directly, so message must end with its label: "Code:" and error 123 give
// "Code:123", then the error text on the next line.
QString TSchemaBuilder::FailureText(const QString& message, const EDatabaseError& error)
{
    return message + QString::number(error.ErrorCode()) + u"\r"_s + error.Message();
}

// All statements take effect together or not at all. Only EDatabaseError is reported and answered
// with false; other exceptions pass, as does a failure to start the transaction.
bool TSchemaBuilder::ExecuteChange(const QStringList& statements, const QString& failureMessage)
{
    TTransaction tr(FDb);
    try {
        for (const QString& sql : statements)
            tr.ExecuteImmediate(sql);
        // Inside the try because Firebird can reject a schema change as late as the commit.
        tr.Commit();
        return true;
    } catch (const EDatabaseError& e) {
        // Rolled back before the handler is called, so no transaction stays open while it shows
        // the message.
        if (tr.Active())
            tr.Rollback();
        FOnFailure(FailureText(failureMessage, e));
        return false;
    }
}

bool TSchemaBuilder::CreateTable(const TTableDef& table, const QString& nameSuffix)
{
    const QString name = Utf8(table.Name) + nameSuffix;
    QStringList statements{CreateTableSql(table, nameSuffix)};
    for (const TIndexDef& index : table.Indexes)
        statements << CreateIndexSql(name, index);
    // The table and its indexes share one transaction: a failed index takes the table with it.
    bool ok = ExecuteChange(statements, Utf8(table.FailureMessage));
    // The triggers are attempted even when the table failed: each reports its own failure.
    if (HasRenewColumn(table))
        ok = CreateRenewTrigger(name) && ok;
    // A suffixed table gets no sequence or insert trigger, so its rows must bring their keys. In
    // these lines the call stands left of && so that it runs even when ok is already false.
    if (table.AutoKey && nameSuffix.isEmpty())
        ok = CreateAutoNumber(name, Utf8(table.AutoKey)) && ok;
    return ok;
}

bool TSchemaBuilder::CreateRenewTrigger(const QString& tableName)
{
    return ExecuteChange({RenewTriggerSql(tableName)},
                         u"更新日時設定トリガーの登録に失敗しました\rTableName:"_s + tableName + u"\rCode:"_s);
}

// The sequence comes first because the trigger body names it. They share a transaction, so a
// failure leaves neither behind.
bool TSchemaBuilder::CreateAutoNumber(const QString& tableName, const QString& keyColumn)
{
    return ExecuteChange({CreateSequenceSql(tableName), InsertTriggerSql(tableName, keyColumn)},
                         u"自動カウントトリガーの登録に失敗しました Code:"_s);
}

bool TSchemaBuilder::CreateProcedure(const TProcedureDef& procedure)
{
    return ExecuteChange({ProcedureSql(procedure)}, Utf8(procedure.FailureMessage));
}

bool TSchemaBuilder::CreateIndex(const QString& tableName, const TIndexDef& index, const QString& failureMessage)
{
    return ExecuteChange({CreateIndexSql(tableName, index)}, failureMessage);
}

bool TSchemaBuilder::AddColumns(const TTableDef& table, const QStringList& columnNames, const QString& failureMessage)
{
    return ExecuteChange({AddColumnsSql(table, columnNames)}, failureMessage);
}

// Tables are created in the order of SchemaTables, where a referenced table must precede those
// with foreign keys to it. Procedures follow because their bodies insert into the tables. False
// means at least one change failed.
bool TSchemaBuilder::CreateAll()
{
    bool ok = true;
    for (const TTableDef& table : SchemaTables())
        ok = CreateTable(table) && ok;
    for (const TProcedureDef& procedure : SchemaProcedures())
        ok = CreateProcedure(procedure) && ok;
    return ok;
}

// Binds names in order to :Name1, :Name2 and so on, so the SQL must use exactly these parameters.
// True when at least one row comes back.
bool TSchemaBuilder::Exists(const QString& sql, const QStringList& names)
{
    TTransaction tr(FDb, TTxIsolation::ReadCommitted, false, true);
    bool found = false;
    {
        // The inner block destroys the query before its transaction is committed.
        TQuery query(tr, sql);
        for (int i = 0; i < names.size(); ++i)
            query.Param(u"Name"_s + QString::number(i + 1)).SetString(names[i]);
        found = query.OpenFirst();
    }
    tr.Commit();
    return found;
}

// Takes the bare name without quotes and in its exact case. Firebird lists views in RDB$RELATIONS
// too, so a view of that name also answers true.
bool TSchemaBuilder::IsTableExists(const QString& tableName)
{
    return Exists(u"SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :Name1"_s, {tableName});
}

bool TSchemaBuilder::IsFielldExists(const QString& tableName, const QString& fieldName)
{
    return Exists(u"SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :Name1 AND RDB$FIELD_NAME = :Name2"_s,
                  {tableName, fieldName});
}

bool TSchemaBuilder::IsIndexExists(const QString& indexName)
{
    return Exists(u"SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :Name1"_s, {indexName});
}

// Needs the full trigger name, such as the table name followed by "InsertTrigger" or "Edit".
bool TSchemaBuilder::IsTriggerExists(const QString& triggerName)
{
    return Exists(u"SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :Name1"_s, {triggerName});
}

bool TSchemaBuilder::IsProcedureExists(const QString& procedureName)
{
    return Exists(u"SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :Name1"_s, {procedureName});
}

// Firebird keeps sequences in RDB$GENERATORS. Pass the full name, with the "Sequence" ending, not
// the table name.
bool TSchemaBuilder::IsSequenceExists(const QString& sequenceName)
{
    return Exists(u"SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :Name1"_s, {sequenceName});
}
