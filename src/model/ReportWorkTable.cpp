/*
 * Keeps one shared table usable by several terminals by putting a ClientNo column before the
 * caller's definition. Prepare has to succeed before rows are written, as it checks the table and
 * creates or rebuilds it. The delete and insert statements are built from the same definition, so
 * columns, key and parameters stay in step.
 */
#include "model/ReportWorkTable.h"

#include "schema/SchemaBuilder.h"

using namespace Qt::StringLiterals;

TReportWorkTable::TReportWorkTable(TDatabase& db, TTableDef def, int clientNo)
    : FDb(db), FDef(std::move(def)), FClientNo(clientNo)
{
    // ClientNo becomes an ordinary entry of FDef, so the column check, the CREATE and the INSERT
    // cover it without special cases. The caller's definition must not list it too.
    FDef.Columns.insert(FDef.Columns.begin(), TColumnDef{"ClientNo", "INTEGER", true});
    FDef.PrimaryKey.insert(FDef.PrimaryKey.begin(), "ClientNo");
}

bool TReportWorkTable::IsComplete()
{
    TSchemaBuilder schema(FDb, [](const QString&) {});
    // Only the names are compared: a changed type or an extra column does not cause a rebuild.
    for (const TColumnDef& column : FDef.Columns)
        if (!schema.IsFielldExists(Name(), QString::fromUtf8(column.Name)))
            return false;
    return true;
}

void TReportWorkTable::Prepare()
{
    TSchemaBuilder schema(FDb, [](const QString&) {});
    if (schema.IsTableExists(Name()) && IsComplete())
        return;
    // An error in either step is passed over when a complete table exists afterwards; otherwise it
    // is rethrown.
    try {
        if (schema.IsTableExists(Name())) {
            // The drop is committed first, so the name is free for the create. It takes the rows
            // of all terminals with it.
            TTransaction drop(FDb);
            drop.ExecuteImmediate(u"DROP TABLE "_s + TSchemaBuilder::QuotedName(Name()));
            drop.Commit();
        }
        TTransaction create(FDb);
        create.ExecuteImmediate(TSchemaBuilder::CreateTableSql(FDef));
        create.Commit();
    } catch (const EDatabaseError&) {
        // Another terminal made it in the meantime.
        if (!schema.IsTableExists(Name()) || !IsComplete())
            throw;
    }
}

QString TReportWorkTable::OwnRows(const QString& alias) const
{
    return (alias.isEmpty() ? QString() : alias + u"."_s) + u"\"ClientNo\" = :ClientNo"_s;
}

void TReportWorkTable::DeleteOwnRows(TTransaction& tr)
{
    TQuery del(tr, u"DELETE FROM "_s + TSchemaBuilder::QuotedName(Name()) + u" WHERE "_s + OwnRows());
    del.Param(u"ClientNo"_s).SetInteger(FClientNo);
    del.Execute();
}

QString TReportWorkTable::InsertSql() const
{
    QStringList columns, values;
    // Both lists grow in one pass, which keeps each column paired with the parameter of its name.
    for (const TColumnDef& column : FDef.Columns) {
        const QString name = QString::fromUtf8(column.Name);
        columns << TSchemaBuilder::QuotedName(name);
        values << u":"_s + name;
    }
    return u"INSERT INTO "_s + TSchemaBuilder::QuotedName(Name()) + u" ("_s + columns.join(u", "_s) + u") VALUES ("_s
           + values.join(u", "_s) + u")"_s;
}
