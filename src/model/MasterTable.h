#pragma once
// One master table read whole for the screen that edits it (menu items, menu classes, set
// components, casts, sales and payment classes, report time zones): its rows by column name,
// shown and typed through the text handlers bound to coded fields (other fields by their
// column's type), written back by Post in one unit of work. Table and columns come from the
// schema definition; every value is bound as a parameter. The master screens reach it through
// TGridModel.

#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <vector>

class TDatabase;
struct TColumnDef;
struct TTableDef;

class TMasterTable {
public:
    // How a field shows as text and how typed text is stored.
    struct TTextHandler {
        std::function<QString(const QVariant&)> Get;
        std::function<QVariant(const QString&)> Set;
    };
    // A coded field: the text at the stored index; typed text stores the index of the text it
    // equals, 0 when none.
    static TTextHandler IndexTexts(QStringList texts);

    // table: a table of the schema definition (throws std::invalid_argument otherwise).
    TMasterTable(TDatabase& db, const char* table);

    TDatabase& Database() const { return FDb; }

    // Reads every row, by primary key; edits not posted are dropped.
    void Open();
    int Count() const { return int(FRows.size()); }
    // The dataset's columns in table order (the update-time stamp is not one of them).
    QStringList Columns() const;
    QStringList KeyColumns() const;
    // The declared length of a text column ("VARCHAR(20)": 20), 0 for other columns.
    int TextLength(const QString& column) const;
    QString TableName() const;
    // Throw std::out_of_range for a row or a column the table does not have.
    QVariant Value(int row, const QString& column) const;
    void SetValue(int row, const QString& column, const QVariant& value);
    // A new row: the columns not set take their defaults when posted.
    int Append();
    void Delete(int row);
    // Writes the new, changed and deleted rows in one unit of work (the caller's, when one is
    // open); once that commits, the edits count as stored and the table is read again. A
    // failure writes nothing and keeps the edits.
    void Post();
    // Work that follows every successful Post once its unit has committed (the caches that
    // read the table reload, the other terminals are told).
    void SetAfterPost(std::function<void()> work) { FAfterPost = std::move(work); }
    // Drops the edits not posted: the rows as last read or stored.
    void Revert();

    void SetTextHandler(const QString& column, TTextHandler handler);
    // The field through its handler, or as the text of its value.
    QString Text(int row, const QString& column) const;
    void SetText(int row, const QString& column, const QString& text);
    // The same for a value that is not (yet) in a row: typed text without a handler is stored
    // by the column's type, empty text as NULL in a number column.
    QString TextOf(const QString& column, const QVariant& value) const;
    QVariant ValueOf(const QString& column, const QString& text) const;

private:
    struct TRow {
        std::vector<QVariant> Values;
        std::vector<QVariant> Key;         // as read; empty for a new row
        std::vector<bool> Changed;
    };
    int Column(const QString& column) const;
    const TColumnDef& Def(int column) const;
    TRow& At(int row);
    const TRow& At(int row) const;

    TDatabase& FDb;
    const TTableDef& FDef;
    std::vector<int> FColumns;             // indexes into FDef.Columns that the dataset holds
    std::vector<int> FKey;                 // positions in FColumns of the primary key
    std::vector<TRow> FRows;
    std::vector<TRow> FStored;             // FRows as last read or stored, for Revert
    std::vector<std::vector<QVariant>> FDeleted;
    std::map<int, TTextHandler> FHandlers; // by position in FColumns
    std::function<void()> FAfterPost;
};
