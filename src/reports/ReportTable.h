#pragma once
// The typed-rows pipeline of the reports. A report's calculator returns its own typed rows (a
// struct per day or person); one column description says how each column reads a row, and
// Tabulate turns the rows into a TReportTable of plain values. That one table feeds the
// screen (TReportRowsModel in a TReportGrid), the A4 preview, print and PDF (TRowsReport) and
// the CSV file (WriteCsv); Shift-JIS appears only in the CSV writer and the receipt texts.
//
//     struct TCastDay { QDate Day; QString Name; int Minutes; Currency Pay; };
//     const TReportColumns<TCastDay> columns{
//         {u"Day"_s, u"日付"_s, rkDate, [](const TCastDay& r) { return QVariant(r.Day); }},
//         {u"Name"_s, u"キャスト名"_s, rkText, [](const TCastDay& r) { return QVariant(r.Name); }, 3},
//         {u"Minutes"_s, u"時間"_s, rkMinutes, [](const TCastDay& r) { return QVariant(r.Minutes); }},
//         {u"Pay"_s, u"給与"_s, rkMoney, [](const TCastDay& r) { return MoneyValue(r.Pay); }},
//     };
//     TReportTable table = Tabulate(columns, calculator.Days(period));
//     table.Totals = {SumRow(table, u"合計"_s)};
//     WriteCsv(csv, table);
//
// A column whose text in the file differs from the screen's takes a file form
// (.InFile(rkText, [](const TCastDay& r) { return QVariant(r.Day.toString(u"yyyy/M/d"_s)); }));
// a figure with a fixed number of decimals in the file takes .FixedInFile(1) or
// .FixedInFile(1, u"%"_s); a column per sundry kind, item or day is one repeated column
// (TReportColumn<TCastDay>::Repeated(u"Shoji"_s, names, rkMoney, [](const TCastDay& r, int i) { … })).

#include "platform/Currency.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class TCsvWriter;

// How a column's values read and show. A money, decimal or point figure held as a text (a "-"
// where there is none, a format of its own) shows as it stands.
enum TReportKind {
    rkText,      // as it stands, left-aligned
    rkCount,     // an integer, right-aligned, "1,234"
    rkMoney,     // whole yen as "%.0m" ("¥1,234"), right-aligned; held as Currency (MoneyValue)
    rkDecimal,   // a number with up to two decimals, right-aligned, "1,234.5"
    rkPercent,   // a percentage with one decimal, right-aligned, "12.3%"
    rkMinutes,   // a duration in minutes as "h:nn", right-aligned
    rkDate,      // "yyyy/mm/dd"; empty when there is none
    rkTime,      // "hh:nn" of a time or a date-time; empty when there is none
    rkPoints,    // a point figure with two decimals, centred, "1,234.50"
};

// Where a column of the table is seen. A column whose file text differs from the screen's
// ("yyyy/M/d" against "M/d") stands in the table twice under one field and caption: once for
// the grid and the page (ruScreen), once for the CSV file (ruFile).
enum TReportUse { ruEverywhere, ruScreen, ruFile };

struct TReportColumnInfo {
    QString Field;      // the name in the report dataset and the model
    QString Caption;    // the grid's header, the printed heading and the CSV header
    TReportKind Kind = rkText;
    int Share = 1;      // the column's share of the grid's and the page's width
    QColor Background;  // the cells' colour when not selected; invalid: the grid's own
    int Width = 0;      // the grid column's width in pixels; 0: as its cells and caption need
    TReportUse Use = ruEverywhere;
    bool CentreText = false;    // the grid centres the cells whatever their kind (dates, clock times)
    bool BoldFigures = false;   // the grid draws a figure other than zero in bold
    bool CaptionRight = false;  // the grid's caption stands at the right, over the figures
    int FileDecimals = -1;      // the file writes a number with exactly so many decimals; -1: as its kind
    QString FileUnit;           // … followed by this unit ("12.5%")
    int FileWidth = 0;          // … padded with blanks in front to so many characters (" 1.50")
};

// Column widths a report gives in units of the grid's width: W, the width the rows are shown
// in, is divided into Units equal parts, each column is W × its Share div Units wide and the
// column Rest takes what is left. No units: the grid's own widths.
struct TColumnUnits {
    int Units = 0;
    int Rest = -1;
};

// One row's values in the columns' order; an invalid QVariant is an empty cell.
using TReportValues = std::vector<QVariant>;

struct TReportTable {
    std::vector<TReportColumnInfo> Columns;
    std::vector<TReportValues> Rows;
    std::vector<TReportValues> Totals;   // the rows beneath (totals, averages)
    bool TotalsInFile = true;            // whether the CSV ends with the totals rows
    bool CaptionsInFile = true;          // whether the CSV begins with the captions row
    // The lines the CSV file has above the captions (the period, the person): each value a
    // quoted text, an invalid one an empty field.
    std::vector<TReportValues> FileHead;

    int Column(const QString& field) const;   // the first of that field; -1 when there is none
    // The table as the grid and the page show it: without the columns of the file alone.
    TReportTable Shown() const;
};

// A column of typed rows: how it reads a row, and optionally the form it takes in the file
// (InFile: another kind, another value, another caption). A repeated column (Repeated) stands
// once per caption, one per sundry, item or day, its fields numbered from 0 ("Shoji0",
// "Shoji1" …).
template <class Row>
struct TReportColumn : TReportColumnInfo {
    using TValue = std::function<QVariant(const Row&)>;
    using TValueAt = std::function<QVariant(const Row&, int index)>;

    TReportColumn(QString field, QString caption, TReportKind kind, TValue value, int share = 1)
        : TReportColumnInfo{std::move(field), std::move(caption), kind, share},
          Value([value = std::move(value)](const Row& row, int) { return value(row); })
    {
    }
    static TReportColumn Repeated(QString field, QStringList captions, TReportKind kind, TValueAt value, int share = 1)
    {
        TReportColumn c(std::move(field), QString(), kind, TValue(), share);
        c.Value = std::move(value);
        c.Captions = std::move(captions);
        c.IsRepeated = true;
        return c;
    }
    // The column as the CSV file writes it, where its text there differs from the screen's:
    // the same value as another kind (a money figure written with two decimals) …
    TReportColumn InFile(TReportKind kind) const
    {
        TReportColumn c = *this;
        c.InFileToo = true;
        c.FileKind = kind;
        return c;
    }
    // … or a value of its own (of a repeated column: per repetition) …
    TReportColumn InFile(TReportKind kind, TValue value) const
    {
        TReportColumn c = InFile(kind);
        c.FileValue = [value = std::move(value)](const Row& row, int) { return value(row); };
        return c;
    }
    TReportColumn InFile(TReportKind kind, TValueAt value) const
    {
        TReportColumn c = InFile(kind);
        c.FileValue = std::move(value);
        return c;
    }
    // … or under a caption of its own.
    TReportColumn CaptionInFile(const QString& caption) const
    {
        TReportColumn c = InFileToo ? *this : InFile(Kind);
        c.FileCaption = caption;
        return c;
    }
    // A figure held as a number the file writes with exactly so many decimals (trailing zeros
    // kept, unquoted), its unit after it: "1235.0", "25.0%", padded in front to width where
    // given; an amount held exactly (MoneyValue) it writes as its kind does. The screen's text
    // stays as its kind shows it.
    TReportColumn FixedInFile(int decimals, const QString& unit = {}, int width = 0) const
    {
        TReportColumn c = *this;
        c.FileDecimals = decimals;
        c.FileUnit = unit;
        c.FileWidth = width;
        return c;
    }
    // A column the file alone has (a code the screen leaves out).
    TReportColumn OnlyInFile() const
    {
        TReportColumn c = *this;
        c.Use = ruFile;
        return c;
    }
    TReportColumn Coloured(const QColor& background) const
    {
        TReportColumn c = *this;
        c.Background = background;
        return c;
    }
    TReportColumn InCentre() const
    {
        TReportColumn c = *this;
        c.CentreText = true;
        return c;
    }
    TReportColumn CaptionAtRight() const
    {
        TReportColumn c = *this;
        c.CaptionRight = true;
        return c;
    }

    TValueAt Value;
    QStringList Captions;
    bool IsRepeated = false;
    bool InFileToo = false;   // a form of its own in the file
    TReportKind FileKind = rkText;
    TValueAt FileValue;       // none: the screen's value
    QString FileCaption;      // empty: the screen's caption
};
template <class Row>
using TReportColumns = std::vector<TReportColumn<Row>>;

// The plain columns the typed ones stand for: a repeated column once per caption, a column
// with a file form twice.
template <class Row>
std::vector<TReportColumnInfo> ColumnsOf(const TReportColumns<Row>& columns)
{
    std::vector<TReportColumnInfo> infos;
    for (const TReportColumn<Row>& c : columns) {
        const int count = c.IsRepeated ? int(c.Captions.size()) : 1;
        for (int i = 0; i < count; ++i) {
            TReportColumnInfo info = c;
            if (c.IsRepeated) {
                info.Field = c.Field + QString::number(i);
                info.Caption = c.Captions[i];
            }
            if (c.InFileToo) {
                info.Use = ruScreen;
                infos.push_back(info);
                info.Use = ruFile;
                info.Kind = c.FileKind;
                if (!c.FileCaption.isEmpty()) info.Caption = c.FileCaption;
            }
            infos.push_back(std::move(info));
        }
    }
    return infos;
}

// One row's values in the plain columns of ColumnsOf.
template <class Row>
TReportValues TabulateRow(const TReportColumns<Row>& columns, const Row& row)
{
    TReportValues values;
    values.reserve(columns.size());
    for (const TReportColumn<Row>& c : columns) {
        const int count = c.IsRepeated ? int(c.Captions.size()) : 1;
        for (int i = 0; i < count; ++i) {
            QVariant value = c.Value(row, i);
            if (!c.InFileToo) {
                values.push_back(std::move(value));
                continue;
            }
            QVariant filed = c.FileValue ? c.FileValue(row, i) : value;
            values.push_back(std::move(value));
            values.push_back(std::move(filed));
        }
    }
    return values;
}

template <class Row, class Rows>
TReportTable Tabulate(const TReportColumns<Row>& columns, const Rows& rows)
{
    TReportTable table;
    table.Columns = ColumnsOf(columns);
    for (const Row& row : rows) table.Rows.push_back(TabulateRow(columns, row));
    return table;
}

// Money as a value of the table (exact: the scaled integer travels as a Currency-valued
// QVariant through qint64 and is shown with "%.0m"). A decimal figure may travel the same way
// (points): the file then writes it exactly.
QVariant MoneyValue(const Currency& amount);
Currency MoneyOf(const QVariant& value);
// A numeric cell as a double, whether it holds a number or a Currency.
double NumberOf(const QVariant& value);

// The sum of every numeric column over the rows (exact where the cells hold Currency), with
// label in the first text column (and in its file form).
TReportValues SumRow(const TReportTable& table, const QString& label);

// A cell as the grid and the printed page show it.
QString CellText(TReportKind kind, const QVariant& value);
bool RightAligned(TReportKind kind);
// Points stand centred; a text in a points or money column (such as "-") stands as it is.
bool Centred(TReportKind kind);

// The table as CSV: the head lines, the captions row (unless CaptionsInFile is off), the rows,
// then the totals (unless TotalsInFile is off); the columns of the screen alone are left out;
// text quoted, numbers plain (a number in a column with FileDecimals with exactly so many
// decimals and the unit); a text in a figure's column (the empty code of a totals line, a "-")
// quoted as it stands.
void WriteCsv(TCsvWriter& csv, const TReportTable& table);
