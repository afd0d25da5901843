#pragma once
// The one item model of the system's grids: the rows of a master table (TMasterTable), of a
// statement (TQueryRows) or of a caller (TGridRows) as a table of named fields, with the
// dataset state that the master screens drive. The model has a current row and browses, edits the current row or inserts a
// new one (shown last). While it edits or inserts, an edit buffer holds the row: the grid and
// the fields show it, SetValue and SetText change it (a change while browsing starts the edit).
// Post writes the buffer and Delete removes the current row, each in one unit of work (the
// caller's when one is open); once that commits the rows are read again and the model browses
// on the written row. A failure writes nothing and leaves the state and the buffer as they were.
//
//     TMasterTable table(db, "GuideMaster");
//     TGridModel guides(table, {{u"GuideNo"_s, u"No."_s, {.Digits = 3}}, {u"GuideName"_s, u"案内所名"_s}});
//     guides.Open();
//     guides.Insert();
//     guides.SetValue(u"GuideNo"_s, 5);
//     guides.SetText(u"GuideName"_s, u"駅前案内所"_s);
//     guides.Post();                          // EDatabaseError 335544665 for a code taken
//
// Over a statement the rows are read whole and written by the caller's own statements:
//
//     TGridModel fees(db, {.Sql = u"SELECT C.\"Code\", C.\"CardFee\", S.\"Name\" FROM ..."_s,
//                          .Key = {u"Code"_s},
//                          .Write = [&](const TGridRecord& before, const TGridRecord& after) { ... }},
//                     columns);
//
// Rows a caller reads itself (a data module's own rows, kept by the caller beside the listed
// ones) are listed as Read returns them and are read-only:
//
//     TGridModel book({.Read = [this] { FRows = correction.Rows(); return Shown(FRows); },
//                      .Key = {u"DateTime"_s}},
//                     columns);
//     book.Refresh();                         // the current row kept by its key

#include "model/MasterTable.h"
#include "model/QueryRows.h"

#include <QAbstractTableModel>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

class TDatabase;

enum TDataSetState { dsBrowse, dsEdit, dsInsert };

// One row by field name; a new row's "before" is empty.
using TGridRecord = QVariantMap;

struct TGridColumnOptions {
    int Digits = 0;          // numbers zero-padded to this many digits ("000"); 0: as they are
    int Share = 1;           // the column's share of the grid's width
    bool Centred = false;
    bool Editable = false;   // typed into the grid's cell
    bool Right = false;      // amounts: aligned to the right
};

struct TGridColumn {
    QString Field;
    QString Title;
    TGridColumnOptions Options = {};
};

// A statement's rows and the writes that store them (each joins the unit the model opens).
struct TGridQuery {
    QString Sql;
    TQueryParams Params = {};
    QStringList Key;                                                          // fields naming a row
    std::function<void(const TGridRecord& before, const TGridRecord& after)> Write;
    std::function<void(const TGridRecord& row)> Remove = {};                  // none: rows cannot go
    std::map<QString, TMasterTable::TTextHandler> Texts = {};                 // coded fields
};

// A caller's rows, each by field name, in the order shown; they cannot be written.
struct TGridRows {
    std::function<std::vector<TGridRecord>()> Read;
    QStringList Key = {};                                                     // fields naming a row
};

class TGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Over a master table, which outlives the model.
    TGridModel(TMasterTable& table, std::vector<TGridColumn> columns, QObject* parent = nullptr);
    TGridModel(TDatabase& db, TGridQuery query, std::vector<TGridColumn> columns, QObject* parent = nullptr);
    TGridModel(TGridRows rows, std::vector<TGridColumn> columns, QObject* parent = nullptr);
    ~TGridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An editable cell: the row becomes current and its field takes the text.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The database of a master table or a statement; a caller's rows have none (std::logic_error).
    TDatabase& Database() const;
    const std::vector<TGridColumn>& Columns() const { return FColumns; }

    // Reads the rows and browses on the first one.
    void Open();
    // Reads the rows again and browses on the row that was current (by its key).
    void Refresh();
    // Only the rows whose field passes accept are listed (applied on the next reading too).
    void SetFilter(const QString& field, std::function<bool(const QVariant&)> accept);

    TDataSetState State() const { return FState; }
    bool Editing() const { return FState != dsBrowse; }
    // The current row, -1 when there is none.
    int Current() const { return FCurrent; }
    // Moves to row; an edit in progress is dropped as by Cancel.
    void SetCurrent(int row);
    // The first listed row whose field equals value, -1 when none.
    int Find(const QString& field, const QVariant& value) const;
    // Find and make it current; false (and no move) when none.
    bool Locate(const QString& field, const QVariant& value);

    // The current row's field (the buffer's while editing); null without a row.
    QVariant Value(const QString& field) const;
    // The field as it shows: through its text handler, else its value's text.
    QString Text(const QString& field) const;
    QVariant RowValue(int row, const QString& field) const;
    QString RowText(int row, const QString& field) const;
    // Changes the buffer; while browsing the current row's edit starts first.
    void SetValue(const QString& field, const QVariant& value);
    void SetText(const QString& field, const QString& text);
    // The declared length of a text field, 0 when the source does not say.
    int TextLength(const QString& field) const;
    // The table of a master table's grid, whose columns its fields are; empty for rows of a
    // statement.
    QString TableName() const;

    void Edit();
    void Insert();
    void Cancel();
    void Post();
    void Delete();

signals:
    void StateChanged(TDataSetState state);
    // The current row moved, or the rows were read again.
    void CurrentChanged(int row);
    // A field of the current row changed in the buffer.
    void FieldChanged(const QString& field);

private:
    class TSource;
    class TTableSource;
    class TQuerySource;
    class TRowsSource;
    TGridModel(TDatabase* db, std::unique_ptr<TSource> source, std::vector<TGridColumn> columns, QObject* parent);

    bool Listed(const QModelIndex& index) const;
    void Rebuild();
    // Reads again (unless the source did so when it stored) and browses on the row with key.
    void Reread(const TGridRecord& key, bool read, int fallbackRow);
    TGridRecord KeyOf(int row) const;
    TGridRecord Record(int row) const;
    int SourceRow(int row) const;
    QString Shown(const TGridColumn& column, const QVariant& value) const;
    void SetState(TDataSetState state);

    TDatabase* FDb;   // none for a caller's rows
    std::unique_ptr<TSource> FSource;
    std::vector<TGridColumn> FColumns;
    std::vector<int> FRows;                 // source rows listed, in order
    QString FFilterField;
    std::function<bool(const QVariant&)> FFilter;
    TDataSetState FState = dsBrowse;
    int FCurrent = -1;
    int FBeforeInsert = -1;
    TGridRecord FBuffer;
};
