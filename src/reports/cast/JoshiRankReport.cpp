#include "reports/cast/JoshiRankReport.h"

#include "app/Version.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"

using namespace Qt::StringLiterals;

QStringList JoshiRankTitles()
{
    return {u"ランク"_s,   u"キャスト"_s, u"出勤"_s,     u"売上"_s,     u"売単価"_s,   u"A指名数"_s,
            u"A指名平均"_s, u"B指名数"_s,  u"B指名率"_s,  u"セット数"_s, u"セット平均"_s, u"セット売"_s,
            u"日売平均"_s,  u"指名売上"_s, u"同伴売上"_s, u"同伴数"_s,   u"同伴平均"_s};
}

QString JoshiRankNote() { return u"売上合計はA指名テーブルのみの売上で集計されています。"_s; }

namespace {

QString Yen(const Currency& c) { return AnsiFormat(u"%.0n"_s, {c.ToDouble()}); }
QString Fixed(double value, int decimals) { return AnsiFormat(u"%."_s + QString::number(decimals) + u"f"_s, {value}); }

} // namespace

QStringList JoshiRankPrintTexts(const TJoshiRank& r)
{
    return {ResultLevelName(r.Rank), r.CompanionName, QString::number(r.ShukkinSuu), Yen(r.Uriage), Yen(r.UriTanka),
            QString::number(r.ANominateCount), Fixed(r.ANominateAverage, 1), QString::number(r.BNominateCount),
            Fixed(r.BNominateRate, 1) + u"%"_s, Fixed(r.SetCount.ToDouble(), 1), Fixed(r.SetAverage, 1),
            Yen(r.SetUriage), Yen(r.UriageAverage), Yen(r.NominateUriage), Yen(r.AccompanyUriage),
            QString::number(r.AccompanyCount), Fixed(r.AccompanyAverage, 2)};
}

void WriteJoshiRankCsv(TCsvWriter& csv, const TJoshiRankList& list)
{
    csv.Header(JoshiRankTitles());
    // Whole yen as "%.0f", decimals as "%.1f", all unquoted.
    const auto whole = [&csv](const Currency& c) { csv.Fixed(c.ToDouble(), 0); };
    for (int i = 0; i < list.Count(); ++i) {
        const TJoshiRank& r = list.Get(i);
        csv.Text(ResultLevelName(r.Rank)).Text(r.CompanionName).Number(r.ShukkinSuu).Number(r.Uriage);
        whole(r.UriTanka);
        csv.Number(r.ANominateCount).Fixed(r.ANominateAverage, 1).Number(r.BNominateCount);
        csv.Plain(Fixed(r.BNominateRate, 1) + u"%"_s);
        csv.Fixed(r.SetCount.ToDouble(), 1).Fixed(r.SetAverage, 1);
        whole(r.SetUriage);
        whole(r.UriageAverage);
        whole(r.NominateUriage);
        whole(r.AccompanyUriage);
        csv.Number(r.AccompanyCount).Fixed(r.AccompanyAverage, 2);
        csv.EndRow();
    }
}
