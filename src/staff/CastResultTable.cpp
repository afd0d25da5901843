/*
 * Turns tallied result lines into a report table for the grid and the CSV file, and names the
 * files. Each column is described once, with a function for the screen and, where the file
 * differs, a second one given by InFile. CastResultTable collects the columns in display order,
 * then runs each result line through them with TabulateRow. It expects the totals line at index 0
 * and the casts after it, and it changes nothing in the list it is given.
 */
#include "staff/CastResultTable.h"

#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "staff/CastResults.h"

using namespace Qt::StringLiterals;
using CastResult::TResultData;

namespace {

QString ResultAmount(const Currency& c) { return AnsiFormat(u"%.0n"_s, {c}); }
QString Points(const Currency& c) { return AnsiFormat(u"%.2f"_s, {c.ToDouble()}); }
// A missing time shows as dashes on the screen; the file column calls ResultClock directly and
// does not get them.
QString ResultClockText(const QDateTime& t) { return t.isValid() ? ResultClock(t) : u"--:--"_s; }

// The order must match the nine captions of the "Count" columns below, because column i shows
// element i. Swapping two entries here would put figures under the wrong caption without any
// error.
std::vector<int> Counts(const TResultData& d)
{
    return {d.NominateCount, d.ExtendNominateCount, d.InnerNominateCount, d.ExtendInnerNominateCount, d.OtherCount,
            d.AcompanyCount, d.DrinkCount, d.BottleCount, d.FoodCount};
}

// A cast's line or the totals line of the day or the range.
struct TResultLine {
    // Points into the caller's list and is used only while the table is being built.
    const TResultData* D;
    bool Total;
};

} // namespace

// An empty list is allowed and gives the columns alone, which the screens use to show captions
// before the first tally.
TReportTable CastResultTable(const CastResult::TResultDataList& lines, const TSundryKinds& sundries, bool daily)
{
    using L = TResultLine;
    using C = TReportColumn<L>;
    // Figures read as text on the screen (amounts "%.0n", counts as they are, points "%.2f"),
    // right-aligned, and plain in the file.
    const auto amount = [](const QString& field, const QString& caption, Currency TResultData::*figure,
                           QString (*text)(const Currency&)) {
        // The member pointer and the formatting function are captured by value, because the
        // column's functions are called after this helper has returned.
        return C(field, caption, rkMoney, [figure, text](const L& l) { return QVariant(text(l.D->*figure)); })
            .InFile(rkMoney, [figure](const L& l) { return MoneyValue(l.D->*figure); });
    };
    // The daily totals show their durations without a sign; the file has no daily totals.
    const auto duration = [daily](const QString& field, const QString& caption, int TResultData::*minutes) {
        // The last argument is false only for the totals of a day: daily and Total both true. A
        // cast's line, and the totals of a range, pass true and keep the sign.
        return C(field, caption, rkMoney,
                 [daily, minutes](const L& l) { return QVariant(ResultDuration(l.D->*minutes, !(daily && l.Total))); });
    };
    const auto clock = [](const QString& field, const QString& caption, QDateTime TResultData::*time) {
        // A totals line has no clock times of its own, so its cell stays blank instead of showing
        // dashes.
        return C(field, caption, rkText,
                 [time](const L& l) { return QVariant(l.Total ? QString() : ResultClockText(l.D->*time)); })
            .InFile(rkText, [time](const L& l) { return QVariant(ResultClock(l.D->*time)); })
            .InCentre();
    };
    QStringList sundryNames;
    // One column arises per sundry kind, and column i reads Shoji[i] unchecked. The lines must
    // therefore have been made with at least as many sundry elements as there are kinds here, in
    // the same order.
    for (const auto& [code, name] : sundries) sundryNames << name;
    // The totals line reads "合計" under the real name on the screen, under the name in the file.
    TReportColumns<L> columns{
        C(u"Code"_s, u"No."_s, rkMoney, [](const L& l) { return QVariant(l.Total ? QString() : QString::number(l.D->Code)); })
            .InFile(rkCount, [](const L& l) { return l.Total ? QVariant(QString()) : QVariant(l.D->Code); }),
        C(u"Name"_s, u"名前"_s, rkText, [](const L& l) { return QVariant(l.Total ? QString() : l.D->Name); }, 2)
            .InFile(rkText, [](const L& l) { return QVariant(l.Total ? u"合計"_s : l.D->Name); }),
        C(u"TrueName"_s, u"本名"_s, rkText, [](const L& l) { return QVariant(l.Total ? u"合計"_s : l.D->TrueName); }, 2)
            .InFile(rkText, [](const L& l) { return QVariant(l.Total ? QString() : l.D->TrueName); }),
    };
    // Clock times belong to a single day; a range would have several per cast, so its table goes
    // straight from the names to the durations.
    if (daily) {
        columns.push_back(clock(u"StartTime"_s, u"出勤"_s, &TResultData::StartTime));
        columns.push_back(clock(u"EndTime"_s, u"退勤"_s, &TResultData::EndTime));
    }
    // The order of this list is the order on the screen and in the file. The elements of a braced
    // list are const, so the loop takes a copy of each and moves that copy into columns.
    for (C c : {duration(u"AdjustTime"_s, u"調整"_s, &TResultData::AdjustTime),
                duration(u"WorkTime"_s, u"勤務時間"_s, &TResultData::WorkTime),
                amount(u"Sales"_s, daily ? u"売上"_s : u"小売上"_s, &TResultData::Sales, ResultAmount),
                amount(u"SetSales"_s, u"セット売上"_s, &TResultData::SetSales, ResultAmount),
                C::Repeated(u"Count"_s,
                            {u"本指名"_s, u"本指延長"_s, u"場内指名"_s, u"場内延長"_s, u"その他"_s, u"同伴"_s, u"ドリンク"_s,
                             u"ボトル"_s, u"フード"_s},
                            rkMoney, [](const L& l, int i) { return QVariant(QString::number(Counts(*l.D)[size_t(i)])); })
                    .InFile(rkCount, [](const L& l, int i) { return QVariant(Counts(*l.D)[size_t(i)]); }),
                amount(u"BackPoint"_s, u"ポイント"_s, &TResultData::BackPoint, Points),
                amount(u"BackCharge"_s, u"バック"_s, &TResultData::BackCharge, ResultAmount),
                amount(u"Other1"_s, u"Other1"_s, &TResultData::Other1, ResultAmount),
                amount(u"Other2"_s, u"Other2"_s, &TResultData::Other2, Points),
                C::Repeated(u"Shoji"_s, sundryNames, rkMoney,
                            [](const L& l, int i) { return QVariant(ResultAmount(l.D->Shoji[size_t(i)])); })
                    .InFile(rkMoney, [](const L& l, int i) { return MoneyValue(l.D->Shoji[size_t(i)]); }),
                amount(u"Hibarai"_s, u"日払い"_s, &TResultData::Hibarai, ResultAmount)})
        columns.push_back(std::move(c));
    TReportTable table;
    table.Columns = ColumnsOf(columns);
    // Only a range's file ends with totals, which is why the duration columns need no separate
    // file form for a day's totals.
    table.TotalsInFile = !daily;
    // Starts at 1 to pass over the totals line: a list of 4 lines gives 3 rows and, from index 0,
    // one totals row.
    for (int i = 1; i < lines.Count(); ++i) table.Rows.push_back(TabulateRow(columns, L{&lines.Get(i), false}));
    // The check matters for the empty list, where Get(0) would throw.
    if (lines.Count() > 0) table.Totals.push_back(TabulateRow(columns, L{&lines.Get(0), true}));
    return table;
}

// Takes both dates, so files of different ranges get different names; the caller passes the dates
// of the tally being written.
QString MonthlyCastResultCsvName(const QDate& from, const QDate& to)
{
    return CsvFileName(u"キャスト成績月報"_s, PeriodText(from, to));
}

QString DailyCastResultCsvName(const QDate& day) { return CsvFileName(u"キャスト成績日報"_s, DateText(u"yyyymmdd"_s, day)); }
