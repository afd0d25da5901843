/*
 * Carries a table of plain values to its outputs: Shown drops the file-only columns for the grid
 * and the page, CellText turns a cell into screen text, and WriteCsv writes the columns that are
 * not for the screen alone. SumRow builds a totals line the caller stores in Totals, so it needs
 * the rows filled first. Columns and values are matched by position alone, and amounts held as
 * Currency stay exact through sums and the file.
 */
#include "reports/ReportTable.h"

#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/JapaneseText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

int TReportTable::Column(const QString& field) const
{
    // A column with a file form stands twice under one field, the screen's form first as ColumnsOf
    // lays them out, so the search finds the screen's.
    for (size_t i = 0; i < Columns.size(); ++i)
        if (Columns[i].Field == field) return int(i);
    return -1;
}

TReportTable TReportTable::Shown() const
{
    TReportTable shown;
    shown.TotalsInFile = TotalsInFile;
    std::vector<size_t> kept;
    for (size_t c = 0; c < Columns.size(); ++c)
        if (Columns[c].Use != ruFile) kept.push_back(c);
    if (kept.size() == Columns.size()) return *this;
    for (size_t c : kept) shown.Columns.push_back(Columns[c]);
    // Rows and totals pass through the same selection, so their values stay under the right
    // columns. A row shorter than the columns is filled up with empty cells.
    const auto keep = [&kept](const TReportValues& row) {
        TReportValues values;
        for (size_t c : kept) values.push_back(c < row.size() ? row[c] : QVariant());
        return values;
    };
    for (const TReportValues& row : Rows) shown.Rows.push_back(keep(row));
    for (const TReportValues& row : Totals) shown.Totals.push_back(keep(row));
    return shown;
}

QVariant MoneyValue(const Currency& amount) { return QVariant::fromValue(amount); }

Currency MoneyOf(const QVariant& value)
{
    // An amount already held as Currency comes back untouched; other values go through double, and
    // an empty cell counts as zero.
    if (value.metaType() == QMetaType::fromType<Currency>()) return value.value<Currency>();
    return value.isValid() ? Currency::FromDouble(value.toDouble()) : Currency();
}

double NumberOf(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<Currency>() ? value.value<Currency>().ToDouble() : value.toDouble();
}

namespace {

bool Numeric(TReportKind kind) { return kind != rkText && kind != rkDate && kind != rkTime; }
bool HeldAsText(TReportKind kind, const QVariant& value)
{
    return (kind == rkPoints || kind == rkMoney || kind == rkDecimal) && value.typeId() == QMetaType::QString;
}

} // namespace

// Each row must hold a value for every column, since cells are read by index unchecked.
// Percentages, dates, times and the remaining text columns match no branch and stay empty.
TReportValues SumRow(const TReportTable& table, const QString& label)
{
    TReportValues sums(table.Columns.size());
    QString labelled;   // the field of the first text column (on the screen and in the file)
    for (const TReportColumnInfo& c : table.Columns)
        if (c.Kind == rkText) {
            labelled = c.Field;
            break;
        }
    for (size_t c = 0; c < table.Columns.size(); ++c) {
        const TReportKind kind = table.Columns[c].Kind;
        // One Currency cell is enough to sum the whole decimal or points column as Currency, which
        // avoids the rounding of doubles.
        const bool exact = std::any_of(table.Rows.begin(), table.Rows.end(), [c](const TReportValues& row) {
            return row[c].metaType() == QMetaType::fromType<Currency>();
        });
        // Compared by field, not by index, so the label also reaches the text twin that the same
        // column has for the file.
        if (kind == rkText && table.Columns[c].Field == labelled) {
            sums[c] = label;
        } else if (kind == rkMoney || ((kind == rkDecimal || kind == rkPoints) && exact)) {
            Currency sum;
            for (const TReportValues& row : table.Rows) sum += MoneyOf(row[c]);
            sums[c] = MoneyValue(sum);
        } else if (kind == rkCount || kind == rkMinutes) {
            qint64 sum = 0;
            for (const TReportValues& row : table.Rows) sum += row[c].toLongLong();
            sums[c] = sum;
        } else if (kind == rkDecimal || kind == rkPoints) {
            double sum = 0;
            for (const TReportValues& row : table.Rows) sum += row[c].toDouble();
            sums[c] = sum;
        }
    }
    return sums;
}

bool RightAligned(TReportKind kind) { return Numeric(kind) && kind != rkPoints; }
bool Centred(TReportKind kind) { return kind == rkPoints; }

QString CellText(TReportKind kind, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return {};
    if (HeldAsText(kind, value)) return value.toString();
    switch (kind) {
    case rkText: return value.toString();
    case rkCount: return AnsiFormat(u"%.0n"_s, {value.toLongLong()});
    case rkMoney: return AnsiFormat(u"%.0m"_s, {MoneyOf(value)});
    case rkDecimal: {
        // Two decimals are always formatted, so trimming stops at the point: 1234.5 gives
        // "1,234.50", then "1,234.5"; 1200 gives "1,200.00", then "1,200." and "1,200", its own
        // zeros kept.
        QString text = AnsiFormat(u"%.2n"_s, {NumberOf(value)});
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
        return text;
    }
    case rkPercent: return AnsiFormat(u"%.1f%%"_s, {NumberOf(value)});
    case rkPoints: return AnsiFormat(u"%.2n"_s, {NumberOf(value)});
    case rkMinutes: {
        const qint64 minutes = value.toLongLong();
        // The sign is written apart because division drops it below an hour: -30 gives 0 hours and
        // 30 minutes, shown as "-0:30"; -75 gives "-1:15".
        return AnsiFormat(u"%s%d:%.2d"_s, {minutes < 0 ? u"-"_s : QString(), qAbs(minutes) / 60, qAbs(minutes) % 60});
    }
    case rkDate: return DateText(u"yyyy/mm/dd"_s, value.toDate());
    case rkTime:
        return value.typeId() == QMetaType::QTime ? DateText(u"hh:nn"_s, value.toTime())
                                                  : DateText(u"hh:nn"_s, value.toDateTime());
    }
    return value.toString();
}

void WriteCsv(TCsvWriter& csv, const TReportTable& table)
{
    for (const TReportValues& line : table.FileHead) {
        for (const QVariant& v : line) v.isValid() ? csv.Text(v.toString()) : csv.Empty();
        csv.EndRow();
    }
    // Picked once for captions, rows and totals alike, so the fields of every line fall under
    // their captions.
    std::vector<size_t> filed;
    QStringList captions;
    for (size_t c = 0; c < table.Columns.size(); ++c)
        if (table.Columns[c].Use != ruScreen) {
            filed.push_back(c);
            captions << table.Columns[c].Caption;
        }
    if (table.CaptionsInFile) csv.Header(captions);
    auto write = [&](const TReportValues& row) {
        for (size_t c : filed) {
            const QVariant& v = row[c];
            const bool exact = v.metaType() == QMetaType::fromType<Currency>();
            // Comes before any formatting by kind, so a totals label or a "-" in a figure's column
            // is written as text instead of being read as a number.
            if (v.typeId() == QMetaType::QString) {
                csv.Text(v.toString());
                continue;
            }
            // Width 5 and 2 decimals build "%5.2f", so 1.5 becomes " 1.50"; the unit is added
            // afterwards and does not count towards the width. Empty cells and Currency amounts
            // fall through to the switch.
            if (const int decimals = table.Columns[c].FileDecimals; decimals >= 0 && v.isValid() && !exact) {
                const int width = table.Columns[c].FileWidth;
                csv.Plain(AnsiFormat(u"%"_s + (width > 0 ? QString::number(width) : QString()) + u"."_s +
                                         QString::number(decimals) + u"f"_s,
                                     {NumberOf(v)}) +
                          table.Columns[c].FileUnit);
                continue;
            }
            switch (table.Columns[c].Kind) {
            case rkText: csv.Text(v.toString()); break;
            case rkCount:
            case rkMinutes: v.isValid() ? csv.Number(v.toLongLong()) : csv.Empty(); break;
            case rkMoney: v.isValid() ? csv.Number(MoneyOf(v)) : csv.Empty(); break;
            case rkDecimal:
            case rkPercent:
                !v.isValid() ? csv.Empty() : exact ? csv.Number(MoneyOf(v)) : csv.Number(v.toDouble(), 2);
                break;
            case rkPoints: v.isValid() ? csv.Fixed(NumberOf(v), 2) : csv.Empty(); break;
            case rkDate: csv.Date(v.toDate(), u"yyyy/mm/dd"_s); break;
            case rkTime:
                // A bare time needs some date to become a date-time; the format prints hours and
                // minutes only, so that day never shows.
                v.typeId() == QMetaType::QTime ? csv.Date(QDateTime(QDate(1899, 12, 30), v.toTime()), u"hh:nn"_s)
                                               : csv.Date(v.toDateTime(), u"hh:nn"_s);
                break;
            }
        }
        csv.EndRow();
    };
    for (const TReportValues& row : table.Rows) write(row);
    if (table.TotalsInFile)
        for (const TReportValues& row : table.Totals) write(row);
}
