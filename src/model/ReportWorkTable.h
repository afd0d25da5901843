#pragma once
// A report work table: an ordinary table the reports create at run time, outside the schema.
// Every terminal writes into the same table, so each row carries the terminal's number
// ("ClientNo", first column of the key) and a run replaces only its own terminal's rows, in one
// unit of work: two terminals running a report at once never see or remove each other's rows.

#include "platform/db/TransactionScope.h"
#include "schema/SchemaDefinition.h"

#include <QString>
#include <QStringList>

class TReportWorkTable {
public:
    // def: the table's own columns; "ClientNo" is added in front and to the key.
    TReportWorkTable(TDatabase& db, TTableDef def, int clientNo);

    // Creates the table when it is missing, or anew when it lacks one of its columns (a table
    // left by an older version). A terminal that loses the race to create it takes the other's.
    void Prepare();

    // In one unit: this terminal's rows out, then one row per item, bound by bind(insert, item)
    // (every column of the definition is a parameter of the same name).
    template <typename Rows, typename Bind>
    void Replace(const Rows& rows, Bind bind)
    {
        TTransactionScope scope(FDb);
        DeleteOwnRows(scope.Transaction());
        TQuery insert(scope.Transaction(), InsertSql());
        for (const auto& row : rows) {
            insert.Param(QStringLiteral("ClientNo")).SetInteger(FClientNo);
            bind(insert, row);
            insert.Execute();
        }
        scope.Commit();
    }

    // "WHERE "ClientNo" = <this terminal>" for the readers of the table, as a condition on
    // alias (empty: the bare column) with the parameter :ClientNo.
    QString OwnRows(const QString& alias = {}) const;
    int ClientNo() const { return FClientNo; }
    QString Name() const { return QString::fromUtf8(FDef.Name); }

private:
    void DeleteOwnRows(TTransaction& tr);
    QString InsertSql() const;
    bool IsComplete();

    TDatabase& FDb;
    TTableDef FDef;
    int FClientNo;
};
