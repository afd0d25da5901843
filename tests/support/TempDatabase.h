#pragma once
// A temporary folder holding a new, empty database that stays attached for the test's life.

#include "platform/db/Database.h"

#include <QTemporaryDir>

class TTempDatabase {
public:
    explicit TTempDatabase(const QString& fileName = QStringLiteral("test.fdb"));

    TDatabase& Db() { return FDb; }
    QString DatabaseName() const { return FDatabaseName; }
    // A path in the temporary folder (for further databases, backups and the like).
    QString FilePath(const QString& name) const { return FDir.filePath(name); }

private:
    QTemporaryDir FDir;     // declared first: removed after the database has detached
    QString FDatabaseName;
    TDatabase FDb;
};

// Runs DDL in its own committed transaction, as the schema code does.
inline void Ddl(TDatabase& db, const QString& sql)
{
    TTransaction tr(db);
    tr.ExecuteImmediate(sql);
    tr.Commit();
}

// The number of rows table holds, in a transaction of its own.
inline qint64 RowCount(TDatabase& db, const QString& table)
{
    TTransaction tr(db);
    TQuery q(tr, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table));
    q.OpenFirst();
    return q.Field(0).AsInteger();
}
