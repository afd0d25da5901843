/*
 * Turns the finished rows of the summary report into text for the receipt printer, the mail and a
 * CSV file. The receipt and the mail share one builder that walks the rows once, puts a heading
 * wherever the group number changes and formats each row by its group; the CSV writer makes the
 * same walk with its own headers and cell rules. Which value field of a row is read depends on the
 * group, so whoever fills the rows and both row switches here have to agree. Rows of one group
 * must stand together, since a group that comes back later gets its heading again.
 */
#include "reports/daily/SoukatuNippou2.h"

#include "devices/ReceiptText.h"
#include "reports/daily/ReceiptReport.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Indexed by the group number itself, so slot 0 is a filler and a new group has to go in at its
// own position. The empty slots 7, 9 and 10 belong to groups whose heading takes no name from
// here.
const std::array<QString, 20> GroupNames{
    QString(),         u"売上関連"_s,     u"内訳"_s,         u"出金"_s,     u"入金"_s,         u"クレジット内訳"_s,
    u"金券内訳"_s,     QString(),         u"削除伝票番号"_s, QString(),     QString(),         u"割引明細"_s,
    u"出金項目内訳"_s, u"入金項目内訳"_s, u"男子勤務時間"_s, u"時間帯別客数"_s, u"セット数集計"_s, u"売上比率"_s,
    u"売掛回収"_s,     u"クレジット利用合計"_s,
};

// Minutes as "h:nn".
QString HourMinutes(const Currency& minutes)
{
    // Trunc drops a part of a minute, and the hours do not wrap at 24: 125.5 gives "2:05" and 1500
    // gives "25:00".
    const int m = int(minutes.Trunc());
    return u"%1:%2"_s.arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0'));
}
// Minutes as "h時間 nn分".
QString HoursText(const Currency& minutes)
{
    const int m = int(minutes.Trunc());
    return u"%1時間 %2分"_s.arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0'));
}

// Lets a fixed-width line print an empty value as zero, so the columns after it keep their place.
Currency Or0(const std::optional<Currency>& v) { return v.value_or(Currency()); }

// The heading of a group: a line feed, the captions and the separator (none for 7 and 9).
QString Heading(int group, const QString& x, const QString& separator)
{
    const auto three = [&x](const QString& a, const QString& b, const QString& c) {
        // x becomes part of the format itself, so it must not hold a percent sign. The widths add
        // up to 20 + 11 + 11 = 42 columns, or 48 with the six blanks.
        return AnsiFormat(u"%-20.20s"_s + x + u"%11s%11s"_s, {a, b, c}) + u'\n';
    };
    QString text = u"\n"_s;
    switch (group) {
    case 7: return text;
    case 9: return text + u'\n';
    case 8: text += three(GroupNames[8], u" "_s, u"削除金額"_s); break;
    case 10: text += three(u" "_s, u"新規"_s, u"累計"_s); break;
    case 11:
    case 12:
    case 13: text += three(GroupNames[size_t(group)], u" "_s, u"金額"_s); break;
    case 14:
        text += AnsiFormat(u"%-20.20s"_s + x + u"%6s%6s%6s"_s, {GroupNames[14], u"勤務H"_s, u"出勤"_s, u"退勤"_s}) + u'\n';
        break;
    case 15: text += three(GroupNames[15], u"来客数"_s, u"在客数"_s); break;
    case 16: text += three(GroupNames[16], u"数"_s, u"当月累計"_s); break;
    case 17: text += AnsiFormat(u"%-20.20s"_s, {GroupNames[17]}) + u'\n'; break;
    case 18: text += three(GroupNames[18], u"件数"_s, u"金額"_s); break;
    case 19: text += three(GroupNames[19], u"件数"_s, u"金額"_s); break;
    default: text += three(SoukatuGroupName(group), u"金額"_s, u"当月累計"_s); break;
    }
    return text + separator;
}

QString RowLine(const TSoukatuNippou2Row& r, const QString& x)
{
    const QString& name = r.ItemName;
    const auto money = [](const std::optional<Currency>& v) { return AnsiFormat(u"%11.0n"_s, {Or0(v)}); };
    const QString left = AnsiFormat(u"%-20.20s"_s, {name}) + x;
    // The widths here mirror those in Heading; changing one without the other moves the numbers
    // away from their captions.
    switch (r.GroupID) {
    case 7:
    case 9:
        if (name == u"回転数"_s) return left + AnsiFormat(u"%11s"_s, {AnsiFormat(u"%5.2f"_s, {Or0(r.Amount)})});
        if (name == u"平均利用時間"_s) return left + AnsiFormat(u"%11s"_s, {HoursText(Or0(r.Amount))});
        return left + money(r.Amount);
    // The name takes 20 + 11 = 31 columns because the middle caption of this group is blank, and
    // the amount still ends under "削除金額".
    case 8: return AnsiFormat(u"%-31.31s"_s, {name}) + x + money(r.Amount);
    case 11:
    case 12:
    // These groups carry their value in Average, not in Amount; reading Amount here would print
    // zeros.
    case 13: return AnsiFormat(u"%-31.31s"_s, {name}) + x + money(r.Average);
    case 14: {
        const auto time = [](const std::optional<Currency>& v) { return v ? HourMinutes(*v) : u" --:--"_s; };
        // An empty clock time prints as dashes, while an empty working time prints as "0:00".
        return left + AnsiFormat(u"%6s%6s%6s"_s, {HourMinutes(Or0(r.Amount)), time(r.TotalAmount), time(r.Average)});
    }
    case 16:
        if (name == u"延長率"_s)
            return left + AnsiFormat(u"%10.2f%%%10.2f%%"_s, {Or0(r.Amount), Or0(r.TotalAmount)});
        return left + money(r.Amount) + money(r.TotalAmount);
    case 17:
        if (name == u"比率"_s) return left + AnsiFormat(u"%10.2f%%"_s, {Or0(r.Amount)});
        return left + money(r.Amount);
    case 18:
    case 19: return left + AnsiFormat(u"%11.0d"_s, {r.Quantity.value_or(0)}) + money(r.Amount);
    // An empty month value ends the line after the first number instead of printing a zero.
    default: return left + money(r.Amount) + (r.TotalAmount ? money(r.TotalAmount) : QString());
    }
}

// The rows with their group headings, lines ended by a line feed.
QString Body(const TSoukatuNippou2& rows, int charCount, const QString& separator)
{
    const QString x = charCount == 48 ? u"      "_s : QString();
    QString text;
    // The groups count from 1, so starting at 0 makes the first row open with its heading too.
    int group = 0;
    for (const TSoukatuNippou2Row& r : rows) {
        if (r.GroupID != group) text += Heading(r.GroupID, x, separator);
        group = r.GroupID;
        text += RowLine(r, x) + u'\n';
    }
    return text;
}

} // namespace

// The range check guards the array access; a number outside 1 to 19 gives an empty name.
QString SoukatuGroupName(int group) { return group >= 1 && group <= 19 ? GroupNames[size_t(group)] : QString(); }

QString SoukatuReceiptText(const TSoukatuNippou2& rows, const TReceiptText& text, const QString& storeName,
                           const QDate& day)
{
    return TReceiptReport(text).Header(u"売上総括日報"_s, storeName, day).Result()
           + Body(rows, text.CharCount(), text.ReceiptSeparator());
}

QString SoukatuMailText(const TSoukatuNippou2& rows, int charCount)
{
    // Body ends headings, blank lines and rows with a plain line feed, so one replacement over the
    // finished text converts them together.
    return Body(rows, charCount, TReceiptText(charCount).ReceiptSeparator()).replace(u"\n"_s, u"\r\n"_s);
}

void WriteSoukatuCsv(TCsvWriter& csv, const TSoukatuNippou2& rows)
{
    const QString e;
    int group = 0;
    for (const TSoukatuNippou2Row& r : rows) {
        if (r.GroupID != group) {
            // The blank row parts two groups, so nothing is written before the first one.
            if (group != 0) csv.Header({e, e, e, e});
            const QString name = SoukatuGroupName(r.GroupID);
            switch (r.GroupID) {
            case 7:
            case 9: csv.Header({e, e, e, e}); break;
            case 8: csv.Header({u"伝票番号"_s, u"削除金額"_s, e, e}); break;
            case 10: csv.Header({e, u"新規"_s, u"累計"_s, e}); break;
            case 11:
            case 12:
            case 13:
            case 17: csv.Header({name, u"金額"_s, e, e}); break;
            case 14: csv.Header({name, u"勤務H"_s, u"出勤"_s, u"退勤"_s}); break;
            case 15: csv.Header({name, u"来客数"_s, u"在客数"_s, e}); break;
            case 16: csv.Header({name, u"数"_s, u"当月累計"_s, e}); break;
            case 18:
            case 19: csv.Header({name, u"件数"_s, u"金額"_s, e}); break;
            default: csv.Header({name, u"金額"_s, u"当月累計"_s, u"当月平均"_s}); break;
            }
            group = r.GroupID;
        }
        csv.Text(r.ItemName);
        // Unlike on the receipt, an empty value stays an empty cell here, which keeps it apart
        // from a real zero.
        const auto number = [&csv](const std::optional<Currency>& v) {
            if (v) csv.Number(*v);
            else csv.Text(QString());
        };
        const auto time = [&csv](const std::optional<Currency>& v) { csv.Text(v ? HourMinutes(*v) : QString()); };
        switch (r.GroupID) {
        case 7:
        case 9:
            // Rates such as this one go out as bare numbers with two decimals; the percent sign of
            // the receipt is left off in groups 16 and 17 as well.
            if (r.ItemName == u"回転数"_s) csv.Fixed(Or0(r.Amount).ToDouble(), 2);
            else if (r.ItemName == u"平均利用時間"_s) csv.Text(HourMinutes(Or0(r.Amount)));
            else number(r.Amount);
            break;
        case 8: number(r.Amount); break;
        case 11:
        case 12:
        case 13: number(r.Average); break;
        case 14:
            time(r.Amount);
            time(r.TotalAmount);
            time(r.Average);
            break;
        case 16:
            if (r.ItemName == u"延長率"_s) {
                csv.Fixed(Or0(r.Amount).ToDouble(), 2);
                csv.Fixed(Or0(r.TotalAmount).ToDouble(), 2);
            } else {
                number(r.Amount);
                number(r.TotalAmount);
            }
            break;
        case 17:
            if (r.ItemName == u"比率"_s) csv.Fixed(Or0(r.Amount).ToDouble(), 2);
            else number(r.Amount);
            break;
        case 18:
        case 19:
            csv.Number(r.Quantity.value_or(0));
            number(r.Amount);
            break;
        default:
            number(r.Amount);
            number(r.TotalAmount);
            number(r.Average);
            break;
        }
        csv.EndRow();
    }
}

QString SoukatuCsvFileName(const QDate& day)
{
    return CsvFileName(u"売上総括日報"_s, AnsiFormat(u"%4d-%.2d-%.2d"_s, {day.year(), day.month(), day.day()}));
}
