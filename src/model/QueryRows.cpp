/*
 * Runs a statement in a read-only scope and copies its column names and rows into memory, so that
 * splitting into listings and lookups by name need no further query.
 */
#include "model/QueryRows.h"

#include "platform/db/TransactionScope.h"

#include <stdexcept>

TQueryRows TQueryRows::Read(TDatabase& db, const QString& sql, const TQueryParams& params)
{
    TQueryRows rows;
    TTransactionScope scope(db, {.ReadOnly = true});
    TQuery q(scope.Transaction(), sql);
    for (const auto& [name, value] : params)
        q.Param(name).SetValue(value);
    q.Open();
    // The names are taken before the first fetch, so a result without rows still knows its
    // columns.
    for (int i = 0; i < q.FieldCount(); ++i)
        rows.FColumns << q.Field(i).Name();
    while (q.Next()) {
        std::vector<TField> row;
        row.reserve(size_t(q.FieldCount()));
        for (int i = 0; i < q.FieldCount(); ++i)
            row.push_back(q.Field(i));
        rows.FRows.push_back(std::move(row));
    }
    q.Close();
    scope.Commit();
    return rows;
}

std::vector<TQueryRows> TQueryRows::ReadParts(TDatabase& db, const QString& sql, const TQueryParams& params, int parts)
{
    const TQueryRows all = Read(db, sql, params);
    std::vector<TQueryRows> listed(static_cast<size_t>(parts));
    for (TQueryRows& part : listed)
        part.FColumns = all.FColumns;
    // Column 0 picks the part: with parts = 3, a row holding 2 goes to listed[2], and one holding
    // 3 makes at() throw std::out_of_range. The number stays in the row, so a listing's own values
    // start at column 1.
    for (const std::vector<TField>& row : all.FRows)
        listed.at(size_t(row.at(0).AsInteger())).FRows.push_back(row);
    return listed;
}

int TQueryRows::Column(const QString& name) const
{
    // If two names differ only in case, the leftmost wins.
    for (int c = 0; c < FColumns.size(); ++c)
        if (FColumns[c].compare(name, Qt::CaseInsensitive) == 0) return c;
    throw std::out_of_range("no field " + name.toStdString());
}

const TField& TQueryRows::Field(int row, const QString& name) const
{
    return Field(row, Column(name));
}
