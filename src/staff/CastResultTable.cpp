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
QString ResultClockText(const QDateTime& t) { return t.isValid() ? ResultClock(t) : u"--:--"_s; }

std::vector<int> Counts(const TResultData& d)
{
    return {d.NominateCount, d.ExtendNominateCount, d.InnerNominateCount, d.ExtendInnerNominateCount, d.OtherCount,
            d.AcompanyCount, d.DrinkCount, d.BottleCount, d.FoodCount};
}

TReportValues Row(const TResultData& d, bool daily, bool total)
{
    TReportValues v;
    if (total)
        v = {QString(), QString(), u"合計"_s};
    else
        v = {QString::number(d.Code), d.Name, d.TrueName};
    if (daily) {
        v.push_back(total ? QString() : ResultClockText(d.StartTime));
        v.push_back(total ? QString() : ResultClockText(d.EndTime));
    }
    // The daily totals show their durations without a sign.
    v.push_back(ResultDuration(d.AdjustTime, !(daily && total)));
    v.push_back(ResultDuration(d.WorkTime, !(daily && total)));
    v.push_back(ResultAmount(d.Sales));
    v.push_back(ResultAmount(d.SetSales));
    for (int n : Counts(d)) v.push_back(QString::number(n));
    v.push_back(Points(d.BackPoint));
    v.push_back(ResultAmount(d.BackCharge));
    v.push_back(ResultAmount(d.Other1));
    v.push_back(Points(d.Other2));
    for (const Currency& s : d.Shoji) v.push_back(ResultAmount(s));
    v.push_back(ResultAmount(d.Hibarai));
    return v;
}

void CsvRow(TCsvWriter& csv, const TResultData& d, bool daily, bool total)
{
    if (total)
        csv.Text(QString()).Text(u"合計"_s).Text(QString());
    else
        csv.Number(d.Code).Text(d.Name).Text(d.TrueName);
    if (daily) csv.Text(ResultClock(d.StartTime)).Text(ResultClock(d.EndTime));
    csv.Text(ResultDuration(d.AdjustTime, true)).Text(ResultDuration(d.WorkTime, true));
    csv.Number(d.Sales).Number(d.SetSales);
    for (int n : Counts(d)) csv.Number(n);
    csv.Number(d.BackPoint.ToDouble(), 15).Number(d.BackCharge).Number(d.Other1).Number(d.Other2.ToDouble(), 15);
    for (const Currency& s : d.Shoji) csv.Number(s);
    csv.Number(d.Hibarai).EndRow();
}

} // namespace

QStringList CastResultCaptions(const TSundryKinds& sundries, bool daily)
{
    QStringList c{u"No."_s, u"名前"_s, u"本名"_s};
    if (daily) c << u"出勤"_s << u"退勤"_s;
    c << u"調整"_s << u"勤務時間"_s << (daily ? u"売上"_s : u"小売上"_s) << u"セット売上"_s << u"本指名"_s << u"本指延長"_s
      << u"場内指名"_s << u"場内延長"_s << u"その他"_s << u"同伴"_s << u"ドリンク"_s << u"ボトル"_s << u"フード"_s
      << u"ポイント"_s << u"バック"_s << u"Other1"_s << u"Other2"_s;
    for (const auto& [code, name] : sundries) c << name;
    c << u"日払い"_s;
    return c;
}

TReportTable CastResultTable(const CastResult::TResultDataList& lines, const TSundryKinds& sundries, bool daily)
{
    TReportTable table;
    const QStringList captions = CastResultCaptions(sundries, daily);
    const int named = 3, clocks = daily ? 2 : 0;
    for (int c = 0; c < captions.size(); ++c) {
        // Names and clock times as text, the clock times centred; every figure right-aligned.
        const bool clock = c >= named && c < named + clocks;
        const TReportKind kind = c == 1 || c == 2 || clock ? rkText : rkMoney;
        table.Columns.push_back({u"C"_s + QString::number(c), captions[c], kind, c == 1 || c == 2 ? 2 : 1});
        table.Columns.back().CentreText = clock;
    }
    for (int i = 1; i < lines.Count(); ++i) table.Rows.push_back(Row(lines.Get(i), daily, false));
    if (lines.Count() > 0) table.Totals.push_back(Row(lines.Get(0), daily, true));
    return table;
}

void WriteCastResultCsv(TCsvWriter& csv, const CastResult::TResultDataList& lines, const TSundryKinds& sundries,
                        bool daily)
{
    csv.Header(CastResultCaptions(sundries, daily));
    for (int i = 1; i < lines.Count(); ++i) CsvRow(csv, lines.Get(i), daily, false);
    if (!daily && lines.Count() > 0) CsvRow(csv, lines.Get(0), daily, true);
}

QString MonthlyCastResultCsvName(const QDate& from, const QDate& to)
{
    return CsvFileName(u"キャスト成績月報"_s, PeriodText(from, to));
}

QString DailyCastResultCsvName(const QDate& day) { return CsvFileName(u"キャスト成績日報"_s, DateText(u"yyyymmdd"_s, day)); }
