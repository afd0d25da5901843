/*
 * Loads a schema-defined table into memory, tracks edits field by field and turns them into SQL
 * when posted. Open fills the rows and keeps each row's key as read; SetValue, Append and Delete
 * change memory only; Post sends deletions, then inserts and updates, and reloads once the unit
 * commits. Fields are addressed by position in FColumns, which differs from the position in the
 * schema definition after a left-out column. An empty Key marks a row the database does not have
 * yet.
 */
#include "model/MasterTable.h"

#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"
#include "schema/ColumnLimit.h"
#include "schema/SchemaDefinition.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const TTableDef& TableDef(const char* table)
{
    if (const TTableDef* def = FindTableDef(table))
        return *def;
    throw std::invalid_argument(std::string("no table ") + table);
}

QString Quoted(const char* name) { return u'"' + QLatin1String(name) + u'"'; }

bool IsNumberType(const QLatin1String type)
{
    return type == "INTEGER"_L1 || type == "SMALLINT"_L1 || type == "BIGINT"_L1 || type == "DOUBLE PRECISION"_L1
        || type.startsWith("NUMERIC"_L1) || type.startsWith("DECIMAL"_L1);
}

} // namespace

// With the texts A, B, C a stored 1 shows as B and typed C stores 2. An index outside the list
// shows as empty text; indexOf gives -1 for unknown text, which max turns into 0.
TMasterTable::TTextHandler TMasterTable::IndexTexts(QStringList texts)
{
    return {[texts](const QVariant& v) {
                const int i = v.toInt();
                return i >= 0 && i < texts.size() ? texts[i] : QString();
            },
            [texts](const QString& text) { return QVariant(std::max(0, int(texts.indexOf(text)))); }};
}

TMasterTable::TMasterTable(TDatabase& db, const char* table) : FDb(db), FDef(TableDef(table))
{
    // The update-time stamp is the database's own: never shown, never written.
    for (int i = 0; i < int(FDef.Columns.size()); ++i)
        if (QLatin1String(FDef.Columns[size_t(i)].Name) != "Renew"_L1)
            FColumns.push_back(i);
    // Column searches FColumns, so the loop above must have filled it. For columns A, Renew, B it
    // holds 0 and 2, and a key on B gets position 1, not 2.
    for (const char* key : FDef.PrimaryKey)
        FKey.push_back(Column(QLatin1String(key)));
}

int TMasterTable::Column(const QString& column) const
{
    for (int i = 0; i < int(FColumns.size()); ++i)
        if (column.compare(QLatin1String(FDef.Columns[size_t(FColumns[size_t(i)])].Name), Qt::CaseInsensitive) == 0)
            return i;
    throw std::out_of_range("no column " + column.toStdString());
}

const TColumnDef& TMasterTable::Def(int column) const { return FDef.Columns[size_t(FColumns[size_t(column)])]; }

QStringList TMasterTable::Columns() const
{
    QStringList names;
    for (int c = 0; c < int(FColumns.size()); ++c)
        names << QLatin1String(Def(c).Name);
    return names;
}

QStringList TMasterTable::KeyColumns() const
{
    QStringList names;
    for (const char* key : FDef.PrimaryKey)
        names << QLatin1String(key);
    return names;
}

int TMasterTable::TextLength(const QString& column) const { return ColumnTextLength(TableName(), column); }

QString TMasterTable::TableName() const { return QLatin1String(FDef.Name); }

// The checked at() also catches a negative row, which becomes a huge size_t and throws
// std::out_of_range.
TMasterTable::TRow& TMasterTable::At(int row) { return FRows.at(size_t(row)); }
const TMasterTable::TRow& TMasterTable::At(int row) const { return FRows.at(size_t(row)); }

void TMasterTable::Open()
{
    QStringList columns, keys;
    for (int c : FColumns)
        columns << Quoted(FDef.Columns[size_t(c)].Name);
    for (const char* key : FDef.PrimaryKey)
        keys << Quoted(key);
    // Rows are gathered in a local vector and swapped in after the commit, so a failed read leaves
    // the current rows and edits as they were.
    std::vector<TRow> rows;
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT %1 FROM %2 ORDER BY %3"_s.arg(columns.join(u", "_s), Quoted(FDef.Name),
                                                                      keys.join(u", "_s)));
    q.Open();
    while (q.Next()) {
        TRow row;
        for (int i = 0; i < q.FieldCount(); ++i)
            row.Values.push_back(q.Field(i).AsVariant());
        for (int k : FKey)
            row.Key.push_back(row.Values[size_t(k)]);
        row.Changed.assign(row.Values.size(), false);
        rows.push_back(std::move(row));
    }
    q.Close();
    scope.Commit();
    FRows = std::move(rows);
    FStored = FRows;
    FDeleted.clear();
}

QVariant TMasterTable::Value(int row, const QString& column) const { return At(row).Values[size_t(Column(column))]; }

// The field counts as changed even when the new value equals the old one, so Post writes it either
// way.
void TMasterTable::SetValue(int row, const QString& column, const QVariant& value)
{
    TRow& r = At(row);
    const int c = Column(column);
    r.Values[size_t(c)] = value;
    r.Changed[size_t(c)] = true;
}

// The Key stays empty, which is how Post and Delete recognise a new row. Nothing is marked as
// changed, so a row that never gets a value is not inserted.
int TMasterTable::Append()
{
    TRow row;
    row.Values.resize(FColumns.size());
    row.Changed.assign(FColumns.size(), false);
    FRows.push_back(std::move(row));
    return Count() - 1;
}

void TMasterTable::Delete(int row)
{
    TRow& r = At(row);
    // A row that was never stored has nothing to delete in the database and simply disappears.
    // Rows behind the deleted one move up by one index.
    if (!r.Key.empty())
        FDeleted.push_back(r.Key);
    FRows.erase(FRows.begin() + row);
}

void TMasterTable::Post()
{
    auto name = [this](int c) { return Quoted(FDef.Columns[size_t(FColumns[size_t(c)])].Name); };
    QStringList keyTerms;
    for (int k = 0; k < int(FKey.size()); ++k)
        keyTerms << u"%1 = :K%2"_s.arg(name(FKey[size_t(k)])).arg(k);
    // The condition compares with the key as read, not the current field values, so an edited key
    // column still finds its row. K and V prefixes keep key and value parameters apart in one
    // UPDATE.
    const QString where = keyTerms.join(u" AND "_s);
    auto bindKey = [](TQuery& q, const std::vector<QVariant>& key) {
        for (int k = 0; k < int(key.size()); ++k)
            q.Param(u"K%1"_s.arg(k)).SetValue(key[size_t(k)]);
    };

    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    // Deletions run before the inserts and updates, so a new row may reuse the key of a row
    // deleted in the same Post.
    for (const std::vector<QVariant>& key : FDeleted) {
        TQuery q(tr, u"DELETE FROM %1 WHERE %2"_s.arg(Quoted(FDef.Name), where));
        bindKey(q, key);
        q.Execute();
    }
    for (const TRow& row : FRows) {
        QStringList columns, values;
        // Only changed columns enter the statement: an insert leaves the others to their database
        // defaults, and an update does not overwrite them with values read earlier.
        for (int c = 0; c < int(FColumns.size()); ++c)
            if (row.Changed[size_t(c)]) {
                columns << name(c);
                values << u":V%1"_s.arg(c);
            }
        if (columns.isEmpty())
            continue;
        QString sql;
        if (row.Key.empty()) {
            sql = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(Quoted(FDef.Name), columns.join(u", "_s),
                                                           values.join(u", "_s));
        } else {
            QStringList sets;
            for (int i = 0; i < columns.size(); ++i)
                sets << columns[i] + u" = "_s + values[i];
            sql = u"UPDATE %1 SET %2 WHERE %3"_s.arg(Quoted(FDef.Name), sets.join(u", "_s), where);
        }
        TQuery q(tr, sql);
        for (int c = 0; c < int(FColumns.size()); ++c)
            if (row.Changed[size_t(c)])
                q.Param(u"V%1"_s.arg(c)).SetValue(row.Values[size_t(c)]);
        if (!row.Key.empty())
            bindKey(q, row.Key);
        q.Execute();
    }
    scope.AfterCommit([this] {
        // Stored: nothing of it is written again, even if the reading fails.
        for (TRow& row : FRows) {
            // Keys are rebuilt from the current values before Open runs. If that read throws, an
            // inserted row already has its key, and the next Post updates it instead of inserting
            // it twice.
            row.Key.clear();
            for (int k : FKey)
                row.Key.push_back(row.Values[size_t(k)]);
            row.Changed.assign(row.Values.size(), false);
        }
        FStored = FRows;
        FDeleted.clear();
        Open();
        if (FAfterPost)
            FAfterPost();
    });
    scope.Commit();
}

// Deleted rows come back and appended rows vanish, because the whole row list is replaced by the
// stored copy.
void TMasterTable::Revert()
{
    FRows = FStored;
    FDeleted.clear();
}

void TMasterTable::SetTextHandler(const QString& column, TTextHandler handler)
{
    FHandlers[Column(column)] = std::move(handler);
}

QString TMasterTable::Text(int row, const QString& column) const { return TextOf(column, Value(row, column)); }

void TMasterTable::SetText(int row, const QString& column, const QString& text)
{
    SetValue(row, column, ValueOf(column, text));
}

QString TMasterTable::TextOf(const QString& column, const QVariant& value) const
{
    const auto it = FHandlers.find(Column(column));
    return it != FHandlers.end() ? it->second.Get(value) : value.toString();
}

QVariant TMasterTable::ValueOf(const QString& column, const QString& text) const
{
    const int c = Column(column);
    if (const auto it = FHandlers.find(c); it != FHandlers.end())
        return it->second.Set(text);
    // Without a handler the column type decides. In an integer column " 12 " gives 12, while "3.5"
    // or empty text fails to parse and gives a null value; text columns keep the input untrimmed.
    const QLatin1String type(Def(c).Type);
    if (!IsNumberType(type))
        return text;
    bool ok = false;
    if (type == "DOUBLE PRECISION"_L1 || type.startsWith("NUMERIC"_L1) || type.startsWith("DECIMAL"_L1)) {
        const double number = text.trimmed().toDouble(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(number) : QVariant();
}
