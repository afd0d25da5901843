#include "model/GridModel.h"

#include "platform/db/TransactionScope.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

bool SameValue(const QVariant& a, const QVariant& b)
{
    const bool nullA = !a.isValid() || a.isNull(), nullB = !b.isValid() || b.isNull();
    if (nullA || nullB)
        return nullA == nullB;
    bool numberA = false, numberB = false;
    const double x = a.toDouble(&numberA), y = b.toDouble(&numberB);
    if (numberA && numberB && a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString)
        return x == y;
    return a.toString() == b.toString();
}

} // namespace

// ---------------------------------------------------------------- sources

// Where the rows come from and how one row is stored or removed (inside the model's unit).
class TGridModel::TSource {
public:
    virtual ~TSource() = default;
    virtual void Read() = 0;
    // After a commit of Write or Remove: reads again unless storing did so.
    virtual void ReadAfterStore() = 0;
    virtual int Count() const = 0;
    virtual QStringList Fields() const = 0;
    virtual QStringList Key() const = 0;
    virtual QVariant Value(int row, const QString& field) const = 0;
    virtual QString TextOf(const QString& field, const QVariant& value) const = 0;
    virtual QVariant ValueOf(const QString& field, const QString& text) const = 0;
    virtual int TextLength(const QString& field) const = 0;
    // The table the fields are columns of; empty for a statement's rows.
    virtual QString Table() const = 0;
    // row -1: a new row.
    virtual void Write(int row, const TGridRecord& before, const TGridRecord& after) = 0;
    virtual void Remove(int row, const TGridRecord& values) = 0;
    // Drops what a write that did not commit left in memory.
    virtual void Revert() = 0;
};

class TGridModel::TTableSource : public TSource {
public:
    explicit TTableSource(TMasterTable& table) : FTable(table) {}
    void Read() override { FTable.Open(); }
    void ReadAfterStore() override {}   // the table reads itself once its post commits
    int Count() const override { return FTable.Count(); }
    QStringList Fields() const override { return FTable.Columns(); }
    QStringList Key() const override { return FTable.KeyColumns(); }
    QVariant Value(int row, const QString& field) const override { return FTable.Value(row, field); }
    QString TextOf(const QString& field, const QVariant& value) const override { return FTable.TextOf(field, value); }
    QVariant ValueOf(const QString& field, const QString& text) const override { return FTable.ValueOf(field, text); }
    int TextLength(const QString& field) const override { return FTable.TextLength(field); }
    QString Table() const override { return FTable.TableName(); }
    void Write(int row, const TGridRecord& before, const TGridRecord& after) override
    {
        if (row < 0)
            row = FTable.Append();
        for (auto it = after.begin(); it != after.end(); ++it) {
            const bool isNew = before.isEmpty();
            // A new row leaves unset columns to their defaults; a stored one writes what changed.
            if (isNew ? !it.value().isNull() : !SameValue(before.value(it.key()), it.value()))
                FTable.SetValue(row, it.key(), it.value());
        }
        FTable.Post();
    }
    void Remove(int row, const TGridRecord&) override
    {
        FTable.Delete(row);
        FTable.Post();
    }
    void Revert() override { FTable.Revert(); }

private:
    TMasterTable& FTable;
};

class TGridModel::TQuerySource : public TSource {
public:
    TQuerySource(TDatabase& db, TGridQuery query) : FDb(db), FQuery(std::move(query)) {}
    void Read() override { FRows = TQueryRows::Read(FDb, FQuery.Sql, FQuery.Params); }
    void ReadAfterStore() override { Read(); }
    int Count() const override { return FRows.Count(); }
    QStringList Fields() const override { return FRows.Columns(); }
    QStringList Key() const override { return FQuery.Key; }
    QVariant Value(int row, const QString& field) const override { return FRows.Field(row, field).AsVariant(); }
    QString TextOf(const QString& field, const QVariant& value) const override
    {
        const auto it = FQuery.Texts.find(field);
        return it != FQuery.Texts.end() ? it->second.Get(value) : value.toString();
    }
    QVariant ValueOf(const QString& field, const QString& text) const override
    {
        const auto it = FQuery.Texts.find(field);
        return it != FQuery.Texts.end() ? it->second.Set(text) : QVariant(text);
    }
    int TextLength(const QString&) const override { return 0; }
    QString Table() const override { return {}; }
    void Write(int, const TGridRecord& before, const TGridRecord& after) override { FQuery.Write(before, after); }
    void Remove(int, const TGridRecord& values) override
    {
        if (!FQuery.Remove)
            throw std::logic_error("the rows of this list cannot be removed");
        FQuery.Remove(values);
    }
    void Revert() override {}

private:
    TDatabase& FDb;
    TGridQuery FQuery;
    TQueryRows FRows;
};

class TGridModel::TRowsSource : public TSource {
public:
    explicit TRowsSource(TGridRows rows) : FRows(std::move(rows)) {}
    void Read() override { FRecords = FRows.Read(); }
    void ReadAfterStore() override {}
    int Count() const override { return int(FRecords.size()); }
    QStringList Fields() const override { return FRecords.empty() ? QStringList() : FRecords.front().keys(); }
    QStringList Key() const override { return FRows.Key; }
    QVariant Value(int row, const QString& field) const override { return FRecords[size_t(row)].value(field); }
    QString TextOf(const QString&, const QVariant& value) const override { return value.toString(); }
    QVariant ValueOf(const QString&, const QString& text) const override { return text; }
    int TextLength(const QString&) const override { return 0; }
    QString Table() const override { return {}; }
    // Not reached: without a database the model opens no unit to store in.
    void Write(int, const TGridRecord&, const TGridRecord&) override { ReadOnly(); }
    void Remove(int, const TGridRecord&) override { ReadOnly(); }
    void Revert() override {}

private:
    [[noreturn]] static void ReadOnly() { throw std::logic_error("the rows of this list are read only"); }

    TGridRows FRows;
    std::vector<TGridRecord> FRecords;
};

// ---------------------------------------------------------------- model

TGridModel::TGridModel(TMasterTable& table, std::vector<TGridColumn> columns, QObject* parent)
    : TGridModel(&table.Database(), std::make_unique<TTableSource>(table), std::move(columns), parent)
{
}

TGridModel::TGridModel(TDatabase& db, TGridQuery query, std::vector<TGridColumn> columns, QObject* parent)
    : TGridModel(&db, std::make_unique<TQuerySource>(db, std::move(query)), std::move(columns), parent)
{
}

TGridModel::TGridModel(TGridRows rows, std::vector<TGridColumn> columns, QObject* parent)
    : TGridModel(nullptr, std::make_unique<TRowsSource>(std::move(rows)), std::move(columns), parent)
{
}

TGridModel::TGridModel(TDatabase* db, std::unique_ptr<TSource> source, std::vector<TGridColumn> columns,
                       QObject* parent)
    : QAbstractTableModel(parent), FDb(db), FSource(std::move(source)), FColumns(std::move(columns))
{
}

TGridModel::~TGridModel() = default;

TDatabase& TGridModel::Database() const
{
    if (!FDb)
        throw std::logic_error("the rows of this list are read only");   // a caller's rows
    return *FDb;
}

int TGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FRows.size()) + (FState == dsInsert ? 1 : 0);
}

int TGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(FColumns.size()); }

QString TGridModel::Shown(const TGridColumn& column, const QVariant& value) const
{
    if (column.Options.Digits > 0 && !value.isNull() && value.isValid()) {
        bool number = false;
        const qint64 n = value.toLongLong(&number);
        if (number && n >= 0)
            return QString::number(n).rightJustified(column.Options.Digits, u'0');
    }
    return FSource->TextOf(column.Field, value);
}

bool TGridModel::Listed(const QModelIndex& index) const
{
    return index.isValid() && !index.parent().isValid() && index.model() == this && index.row() < rowCount()
        && index.column() < columnCount();
}

QVariant TGridModel::data(const QModelIndex& index, int role) const
{
    if (!Listed(index))
        return {};
    const TGridColumn& column = FColumns[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return Shown(column, RowValue(index.row(), column.Field));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(
            (column.Options.Centred ? Qt::AlignHCenter : column.Options.Right ? Qt::AlignRight : Qt::AlignLeft)
            | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= int(FColumns.size()))
        return {};
    return FColumns[size_t(section)].Title;
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const
{
    if (!Listed(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (FColumns[size_t(index.column())].Options.Editable)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (index.row() != FCurrent)
        SetCurrent(index.row());
    SetText(FColumns[size_t(index.column())].Field, value.toString());
    return true;
}

void TGridModel::Open()
{
    FSource->Revert();
    FSource->Read();
    beginResetModel();
    FState = dsBrowse;
    FBuffer.clear();
    Rebuild();
    FCurrent = FRows.empty() ? -1 : 0;
    endResetModel();
    emit StateChanged(FState);
    emit CurrentChanged(FCurrent);
}

void TGridModel::Refresh()
{
    if (Editing())
        Cancel();
    Reread(KeyOf(FCurrent), true, FCurrent);
}

void TGridModel::SetFilter(const QString& field, std::function<bool(const QVariant&)> accept)
{
    if (Editing())
        Cancel();
    const TGridRecord key = KeyOf(FCurrent);
    FFilterField = field;
    FFilter = std::move(accept);
    Reread(key, false, 0);
}

void TGridModel::Rebuild()
{
    FRows.clear();
    for (int r = 0; r < FSource->Count(); ++r)
        if (!FFilter || FFilter(FSource->Value(r, FFilterField)))
            FRows.push_back(r);
}

void TGridModel::Reread(const TGridRecord& key, bool read, int fallbackRow)
{
    if (read)
        FSource->Read();
    beginResetModel();
    FState = dsBrowse;
    FBuffer.clear();
    Rebuild();
    FCurrent = -1;
    for (int r = 0; !key.isEmpty() && r < int(FRows.size()) && FCurrent < 0; ++r) {
        bool same = true;
        for (auto it = key.begin(); it != key.end() && same; ++it)
            same = SameValue(RowValue(r, it.key()), it.value());
        if (same)
            FCurrent = r;
    }
    if (FCurrent < 0 && !FRows.empty())
        FCurrent = std::clamp(fallbackRow, 0, int(FRows.size()) - 1);
    endResetModel();
    emit StateChanged(FState);
    emit CurrentChanged(FCurrent);
}

int TGridModel::SourceRow(int row) const
{
    return row >= 0 && row < int(FRows.size()) ? FRows[size_t(row)] : -1;
}

TGridRecord TGridModel::Record(int row) const
{
    TGridRecord record;
    const int source = SourceRow(row);
    if (source < 0)
        return record;
    for (const QString& field : FSource->Fields())
        record.insert(field, FSource->Value(source, field));
    return record;
}

TGridRecord TGridModel::KeyOf(int row) const
{
    TGridRecord key;
    if (row < 0 || row >= rowCount())
        return key;
    for (const QString& field : FSource->Key())
        key.insert(field, RowValue(row, field));
    return key;
}

void TGridModel::SetCurrent(int row)
{
    if (row == FCurrent)
        return;
    if (Editing())
        Cancel();
    if (row < 0 || row >= int(FRows.size()))
        return;
    FCurrent = row;
    emit CurrentChanged(FCurrent);
}

int TGridModel::Find(const QString& field, const QVariant& value) const
{
    for (int r = 0; r < int(FRows.size()); ++r)
        if (SameValue(FSource->Value(FRows[size_t(r)], field), value))
            return r;
    return -1;
}

bool TGridModel::Locate(const QString& field, const QVariant& value)
{
    const int row = Find(field, value);
    if (row < 0)
        return false;
    SetCurrent(row);
    return true;
}

QVariant TGridModel::RowValue(int row, const QString& field) const
{
    if (Editing() && row == FCurrent)
        return FBuffer.value(field);
    const int source = SourceRow(row);
    return source < 0 ? QVariant() : FSource->Value(source, field);
}

QString TGridModel::RowText(int row, const QString& field) const
{
    return FSource->TextOf(field, RowValue(row, field));
}

QVariant TGridModel::Value(const QString& field) const { return RowValue(FCurrent, field); }

QString TGridModel::Text(const QString& field) const { return RowText(FCurrent, field); }

void TGridModel::SetValue(const QString& field, const QVariant& value)
{
    if (!Editing())
        Edit();
    if (!Editing())
        throw std::logic_error("no row to edit");
    if (!FBuffer.contains(field))
        throw std::out_of_range("no field " + field.toStdString());
    FBuffer[field] = value;
    emit dataChanged(index(FCurrent, 0), index(FCurrent, columnCount() - 1), {Qt::DisplayRole, Qt::EditRole});
    emit FieldChanged(field);
}

void TGridModel::SetText(const QString& field, const QString& text) { SetValue(field, FSource->ValueOf(field, text)); }

int TGridModel::TextLength(const QString& field) const { return FSource->TextLength(field); }

QString TGridModel::TableName() const { return FSource->Table(); }

void TGridModel::Edit()
{
    if (Editing() || FCurrent < 0)
        return;
    FBuffer = Record(FCurrent);
    SetState(dsEdit);
}

void TGridModel::Insert()
{
    if (Editing())
        Cancel();
    FBuffer.clear();
    for (const QString& field : FSource->Fields())
        FBuffer.insert(field, QVariant());
    const int row = int(FRows.size());
    beginInsertRows({}, row, row);
    FState = dsInsert;
    FBeforeInsert = FCurrent;
    FCurrent = row;
    endInsertRows();
    emit StateChanged(FState);
    emit CurrentChanged(FCurrent);
}

void TGridModel::Cancel()
{
    FSource->Revert();
    if (FState == dsEdit) {
        FBuffer.clear();
        SetState(dsBrowse);
        emit dataChanged(index(FCurrent, 0), index(FCurrent, columnCount() - 1), {Qt::DisplayRole, Qt::EditRole});
    } else if (FState == dsInsert) {
        const int row = int(FRows.size());
        beginRemoveRows({}, row, row);
        FState = dsBrowse;
        FBuffer.clear();
        FCurrent = FRows.empty() ? -1 : std::clamp(FBeforeInsert, 0, int(FRows.size()) - 1);
        endRemoveRows();
        emit StateChanged(FState);
        emit CurrentChanged(FCurrent);
    }
}

void TGridModel::SetState(TDataSetState state)
{
    if (FState == state)
        return;
    FState = state;
    emit StateChanged(FState);
}

void TGridModel::Post()
{
    if (!Editing())
        return;
    // What a unit that did not commit left in the source's memory goes first.
    FSource->Revert();
    const int source = FState == dsInsert ? -1 : SourceRow(FCurrent);
    const TGridRecord before = FState == dsInsert ? TGridRecord() : Record(FCurrent);
    TGridRecord key;
    for (const QString& field : FSource->Key())
        key.insert(field, FBuffer.value(field));
    try {
        TTransactionScope scope(Database());
        FSource->Write(source, before, FBuffer);
        scope.AfterCommit([this, key, row = FCurrent] {
            FSource->ReadAfterStore();
            Reread(key, false, row);
        });
        scope.Commit();
    } catch (...) {
        FSource->Revert();
        throw;
    }
}

void TGridModel::Delete()
{
    if (Editing() || FCurrent < 0)
        return;
    FSource->Revert();
    try {
        TTransactionScope scope(Database());
        FSource->Remove(SourceRow(FCurrent), Record(FCurrent));
        scope.AfterCommit([this, row = FCurrent] {
            FSource->ReadAfterStore();
            Reread({}, false, row);
        });
        scope.Commit();
    } catch (...) {
        FSource->Revert();
        throw;
    }
}
