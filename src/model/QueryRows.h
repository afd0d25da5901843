#pragma once
// The rows of one statement read whole: what a screen's list or picker shows (the open bill's
// lines, the cast pickers, the menu list). Read in the caller's unit of work or a read-only
// one of its own; the values keep their column types (money exact, see TField).

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

using TQueryParams = std::vector<std::pair<QString, QVariant>>;

class TQueryRows {
public:
    // Runs sql with the named parameters bound and keeps every row.
    static TQueryRows Read(TDatabase& db, const QString& sql, const TQueryParams& params = {});
    // Several listings read in one statement: its first column numbers the listing (0 to
    // parts - 1) each row belongs to; the rows of each, in the statement's order.
    static std::vector<TQueryRows> ReadParts(TDatabase& db, const QString& sql, const TQueryParams& params, int parts);

    int Count() const { return int(FRows.size()); }
    // The statement's column names or aliases, in order (also without rows).
    const QStringList& Columns() const { return FColumns; }
    // The field of a row by column name or alias (any case); throws std::out_of_range for a
    // row or a name the statement does not have.
    const TField& Field(int row, const QString& name) const;
    // A column's place by name or alias (any case), for reading many rows by place; throws
    // std::out_of_range for a name the statement does not have.
    int Column(const QString& name) const;
    const TField& Field(int row, int column) const { return FRows.at(size_t(row)).at(size_t(column)); }

private:
    QStringList FColumns;
    std::vector<std::vector<TField>> FRows;
};
