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

#include "platform/Currency.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class TCsvWriter;

// How a column's values read and show.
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

struct TReportColumnInfo {
    QString Field;      // the name in the report dataset and the model
    QString Caption;    // the grid's header, the printed heading and the CSV header
    TReportKind Kind = rkText;
    int Share = 1;      // the column's share of the grid's and the page's width
    QColor Background;  // the cells' colour when not selected; invalid: the grid's own
    int Width = 0;      // the grid column's width in pixels; 0: by Share
};

// One row's values in the columns' order; an invalid QVariant is an empty cell.
using TReportValues = std::vector<QVariant>;

struct TReportTable {
    std::vector<TReportColumnInfo> Columns;
    std::vector<TReportValues> Rows;
    std::vector<TReportValues> Totals;   // the rows beneath (totals, averages)

    int Column(const QString& field) const;   // -1 when there is none
};

template <class Row>
struct TReportColumn : TReportColumnInfo {
    TReportColumn(QString field, QString caption, TReportKind kind, std::function<QVariant(const Row&)> value, int share = 1)
        : TReportColumnInfo{std::move(field), std::move(caption), kind, share}, Value(std::move(value))
    {
    }
    std::function<QVariant(const Row&)> Value;
};
template <class Row>
using TReportColumns = std::vector<TReportColumn<Row>>;

template <class Row, class Rows>
TReportTable Tabulate(const TReportColumns<Row>& columns, const Rows& rows)
{
    TReportTable table;
    for (const TReportColumn<Row>& c : columns) table.Columns.push_back(c);
    for (const Row& row : rows) {
        TReportValues values;
        values.reserve(columns.size());
        for (const TReportColumn<Row>& c : columns) values.push_back(c.Value(row));
        table.Rows.push_back(std::move(values));
    }
    return table;
}

// Money as a value of the table (exact: the scaled integer travels as a Currency-valued
// QVariant through qint64 and is shown with "%.0m").
QVariant MoneyValue(const Currency& amount);
Currency MoneyOf(const QVariant& value);

// The sum of every numeric column over the rows, with label in the first text column.
TReportValues SumRow(const TReportTable& table, const QString& label);

// A cell as the grid and the printed page show it.
QString CellText(TReportKind kind, const QVariant& value);
bool RightAligned(TReportKind kind);
// Points stand centred; a text in a points or money column (such as "-") stands as it is.
bool Centred(TReportKind kind);

// The table as CSV: the captions row, the rows, then the totals; text quoted, numbers plain.
void WriteCsv(TCsvWriter& csv, const TReportTable& table);
