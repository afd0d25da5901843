/*
 * Turns the summary rows into receipt text and into CSV cells. Both writers go through the rows
 * once, in the order given, and open a new head whenever GroupID changes, so the rows of a group
 * must stand together or the head comes twice. GroupID also selects which fields of a row are
 * shown, and in groups 7, 9, 16 and 17 the item name selects the number format. Heads and fields
 * are chosen separately for receipt and CSV, so a new group with its own layout has to be added in
 * both.
 */
#include "reports/monthly/SoukatuGeppouOutput.h"

#include "devices/ReceiptText.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"

using namespace Qt::StringLiterals;

namespace {

Currency Or0(const std::optional<Currency>& v) { return v.value_or(Currency()); }

// Minutes as "h時間 nn分" and as "h:nn".
QString HoursText(const Currency& minutes)
{
    // Fractions of a minute are dropped: 125.75 becomes 125 and gives "2時間 05分".
    const qint64 m = minutes.Trunc();
    return u"%1時間 %2分"_s.arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0'));
}
QString HourMinutes(const Currency& minutes)
{
    const qint64 m = minutes.Trunc();
    return u"%1:%2"_s.arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0'));
}

// The head line of a group on the receipt (none for 7 and 9).
QString ReceiptHead(int group, const QString& x)
{
    const auto three = [&x](const QString& a, const QString& b, const QString& c) {
        // A name cut or padded to 20 and two columns of 11 make 42 characters; the six spaces of x
        // bring that to 48 on the wider receipt.
        return AnsiFormat(u"%-20.20s"_s + x + u"%11s%11s"_s, {a, b, c}) + u'\n';
    };
    switch (group) {
    case 1: return three(u"売上関連"_s, u"合計金額"_s, u"当月平均"_s);
    case 2: return three(u"内訳"_s, u"合計金額"_s, u"当月平均"_s);
    case 3: return three(u"出金"_s, u"合計金額"_s, u"当月平均"_s);
    case 4: return three(u"入金"_s, u"合計金額"_s, u"当月平均"_s);
    case 5: return three(u"クレジット内訳"_s, u"合計金額"_s, u"当月平均"_s);
    case 6: return three(u"金券内訳"_s, u"合計金額"_s, u"当月平均"_s);
    case 10: return three(u" "_s, u"新規"_s, u"累計"_s);
    case 11: return three(u"割引明細"_s, u"合計金額"_s, u" "_s);
    case 15: return three(u"時間帯別客数"_s, u"来客数"_s, u"平均来客数"_s);
    case 16: return three(u"セット数集計"_s, u"数"_s, u"当月平均"_s);
    case 17: return AnsiFormat(u"%-20.20s"_s, {u"売上比率"_s}) + u'\n';
    case 18: return three(u"売掛回収"_s, u"件数"_s, u"金額"_s);
    case 19: return three(u"クレジット利用合計"_s, u"件数"_s, u"金額"_s);
    default: return {};
    }
}

QString ReceiptLine(const TSoukatuNippou2Row& r, const QString& x)
{
    const QString& name = r.ItemName;
    const auto money = [](const std::optional<Currency>& v) { return AnsiFormat(u"%11.0n"_s, {Or0(v)}); };
    // Ten places and the percent sign make 11, the width of a money column: 12.5 gives five spaces
    // and "12.50%".
    const auto rate = [](const std::optional<Currency>& v) { return AnsiFormat(u"%10.2f%%"_s, {Or0(v)}); };
    const QString line = AnsiFormat(u"%-20.20s"_s, {name}) + x;
    switch (r.GroupID) {
    case 7:
    case 9:
        // The name must match the row's ItemName exactly. A renamed row would fall through to
        // money, which has no decimals, and 1.25 would print as 1.
        if (name == u"回転数"_s) return line + AnsiFormat(u"%11s"_s, {AnsiFormat(u"%5.2f"_s, {Or0(r.Amount)})});
        if (name == u"平均利用時間"_s) return line + AnsiFormat(u"%11s"_s, {HoursText(Or0(r.Amount))});
        return line + money(r.Amount);
    case 10:
    case 15: return line + money(r.Amount) + (r.TotalAmount ? money(r.TotalAmount) : QString());
    // Discount rows are read from Average, not from Amount or TotalAmount; the CSV does the same.
    case 11: return line + money(r.Average);
    case 16:
        if (name == u"延長率"_s) return line + rate(r.Amount) + rate(r.TotalAmount);
        return line + money(r.Amount) + money(r.TotalAmount);
    case 17: return line + (name == u"比率"_s ? rate(r.Amount) : money(r.Amount));
    case 18:
    case 19: return line + AnsiFormat(u"%11.0d"_s, {r.Quantity.value_or(0)}) + money(r.Amount);
    default: return line + money(r.TotalAmount) + (r.Average ? money(r.Average) : QString());
    }
}

QStringList CsvHead(int group)
{
    const QString e;
    // Kept apart from ReceiptHead because the wording differs: group 11 says 金額 here and 合計金額 on
    // the receipt. Groups 7 and 9 get a head of empty cells.
    switch (group) {
    case 1: return {u"売上関連"_s, u"合計金額"_s, u"当月平均"_s};
    case 2: return {u"内訳"_s, u"合計金額"_s, u"当月平均"_s};
    case 3: return {u"出金"_s, u"合計金額"_s, u"当月平均"_s};
    case 4: return {u"入金"_s, u"合計金額"_s, u"当月平均"_s};
    case 5: return {u"クレジット内訳"_s, u"合計金額"_s, u"当月平均"_s};
    case 6: return {u"金券内訳"_s, u"合計金額"_s, u"当月平均"_s};
    case 10: return {e, u"新規"_s, u"累計"_s};
    case 11: return {u"割引明細"_s, u"金額"_s, e};
    case 15: return {u"時間帯別客数"_s, u"来客数"_s, u"平均来客数"_s};
    case 16: return {u"セット数集計"_s, u"数"_s, u"当月平均"_s};
    case 17: return {u"売上比率"_s, u"金額"_s, e, e};
    case 18: return {u"売掛回収"_s, u"件数"_s, u"金額"_s, e};
    case 19: return {u"クレジット利用合計"_s, u"件数"_s, u"金額"_s, e};
    default: return {e, e, e};
    }
}

} // namespace

QString SoukatuGeppouReceiptText(const TSoukatuNippou2& rows, const TReceiptText& text, const QString& storeName,
                                 const QDate& from, const QDate& to)
{
    const QString x = text.CharCount() == 48 ? u"      "_s : QString();
    const auto date = [](const QDate& d) { return AnsiFormat(u"%4d年%2d月%2d日"_s, {d.year(), d.month(), d.day()}); };
    QString result = text.ReceiptHeaderString(u"売上総括月報"_s, false) + text.Centering(storeName) + u'\n'
                     + text.Centering(date(from) + u"～"_s + date(to)) + u'\n';
    // Differs from the group numbers in use, so the first row opens a group as well.
    int group = -1;
    for (const TSoukatuNippou2Row& r : rows) {
        if (r.GroupID != group) {
            group = r.GroupID;
            result += u'\n' + ReceiptHead(group, x);
            // Group 6 has a head but no separator line, and group 7 has neither; group 9 has no
            // head text but does get the separator.
            if (group != 6 && group != 7) result += text.ReceiptSeparator();
        }
        result += ReceiptLine(r, x) + u'\n';
    }
    return result;
}

void WriteSoukatuGeppouCsv(TCsvWriter& csv, const TSoukatuNippou2& rows)
{
    // A missing value leaves an empty cell, which keeps it apart from a real 0; fixed below writes
    // 0.00 for it instead.
    const auto decimal = [&csv](const std::optional<Currency>& v) {
        if (v) csv.Number(*v);
        else csv.Text(QString());
    };
    const auto fixed = [&csv](const std::optional<Currency>& v) { csv.Fixed(Or0(v).ToDouble(), 2); };
    int group = -1;
    for (const TSoukatuNippou2Row& r : rows) {
        if (r.GroupID != group) {
            // The row of empty cells stands between groups, so none comes before the first.
            if (group != -1) csv.Header({QString(), QString(), QString(), QString()});
            group = r.GroupID;
            csv.Header(CsvHead(group));
        }
        csv.Text(r.ItemName);
        const QString& name = r.ItemName;
        switch (r.GroupID) {
        case 7:
        case 9:
            if (name == u"回転数"_s) fixed(r.Amount);
            else if (name == u"平均利用時間"_s) csv.Text(HourMinutes(Or0(r.Amount)));
            else decimal(r.Amount);
            break;
        case 10:
        case 15:
            decimal(r.Amount);
            decimal(r.TotalAmount);
            break;
        case 11: decimal(r.Average); break;
        case 16:
            if (name == u"延長率"_s) fixed(r.Amount);
            else decimal(r.Amount);
            // The second value of group 16 has two decimals for every row, while the receipt shows
            // them only for 延長率 and rounds the others to whole numbers.
            fixed(r.TotalAmount);
            break;
        case 17:
            if (name == u"比率"_s) fixed(r.Amount);
            else decimal(r.Amount);
            break;
        case 18:
        case 19:
            csv.Number(r.Quantity.value_or(0));
            decimal(r.Amount);
            break;
        default:
            decimal(r.TotalAmount);
            decimal(r.Average);
            break;
        }
        csv.EndRow();
    }
}

QString SoukatuGeppouCsvFileName(const QDate& from, const QDate& to)
{
    return CsvFileName(u"売上総括月報"_s, PeriodText(from, to));
}
