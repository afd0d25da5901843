#include "reports/cast/MonthlyCompanionWorkList.h"

#include "app/Version.h"
#include "model/GeppouDataModule.h"
#include "model/JoshiRank.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"

using namespace Qt::StringLiterals;

namespace {

const QStringList TotalCaptions{u"出勤合計"_s, u"当日売上"_s, u"当日ｷｬｽﾄ売"_s, u"当日店売"_s};
const QColor OddDay(0xEE, 0xEE, 0xFF);

QString Money(const Currency& c) { return AnsiFormat(u"%.0m"_s, {c}); }

} // namespace

void CalcMonthlyWorkList(TGeppouDataModule& geppou, const QDate& month, TJoshiRankList& lastMonth,
                         TJoshiShukkinList& days)
{
    const QDate first(month.year(), month.month(), 1);
    const QDate previous = first.addMonths(-1);
    lastMonth.Clear();
    geppou.CalcJoshiRank(previous, first.addDays(-1), lastMonth, false, false, false);
    geppou.CalcJoshiShukkinList(first, days);
}

QString LastMonthLevel(const TJoshiRankList& lastMonth, int companionCode)
{
    const int i = lastMonth.FindCompanion(companionCode);
    return i < 0 ? u"E"_s : ResultLevelName(lastMonth.Get(i).Rank);
}

TReportTable MonthlyWorkListTable(TJoshiShukkinList& days, const TJoshiRankList& lastMonth)
{
    TReportTable table;
    const int most = days.MaxShukkinCount();
    for (int d = 0; d < days.Count(); ++d) {
        const QColor background = d % 2 == 1 ? OddDay : QColor();
        const QString n = QString::number(d);
        // The rank column wide enough for its caption "ランク".
        table.Columns.push_back({u"Rank"_s + n, QString(), rkText, 2, background});
        table.Columns.push_back({u"Name"_s + n, QString::number(days.Get(d).DataDate.day()) + u"日"_s, rkText, 2, background});
        table.Columns.push_back({u"Uriage"_s + n, QString(), rkMoney, 2, background});
    }
    const size_t columns = table.Columns.size();
    TReportValues captions;
    for (int d = 0; d < days.Count(); ++d) captions.insert(captions.end(), {u"ランク"_s, u"キャスト名"_s, u"当日売上"_s});
    table.Rows.push_back(captions);
    for (int i = 0; i < most; ++i) {
        TReportValues row(columns);
        for (int d = 0; d < days.Count(); ++d) {
            TJoshiRankList& ranked = days.Get(d).Rankinkg;
            if (i >= ranked.Count()) continue;
            const TJoshiRank& cast = ranked.Get(i);
            row[size_t(3 * d)] = LastMonthLevel(lastMonth, cast.CompanionCode);
            row[size_t(3 * d + 1)] = cast.CompanionName;
            row[size_t(3 * d + 2)] = Money(cast.Uriage);
        }
        table.Rows.push_back(std::move(row));
    }
    for (int t = 0; t < TotalCaptions.size(); ++t) {
        TReportValues row(columns);
        for (int d = 0; d < days.Count(); ++d) {
            const TJoshiShukkin& day = days.Get(d);
            row[size_t(3 * d + 1)] = TotalCaptions[t];
            row[size_t(3 * d + 2)] = t == 0   ? QString::number(day.ShukkinGoukei)
                                     : t == 1 ? Money(day.TotalUriage)
                                     : t == 2 ? Money(day.JoshiUriage)
                                              : Money(day.TenpoUriage);
        }
        table.Totals.push_back(std::move(row));
    }
    return table;
}

QString MonthlyWorkListCsvName(const QDate& month)
{
    return CsvFileName(u"月間キャスト出勤リスト"_s, u"%1年%2月"_s.arg(month.year()).arg(month.month()));
}

void WriteMonthlyWorkListCsv(TCsvWriter& csv, TJoshiShukkinList& days, const TJoshiRankList& lastMonth)
{
    for (int d = 0; d < days.Count(); ++d)
        csv.Text(QString::number(days.Get(d).DataDate.day()) + u"日"_s).Text(QString()).Text(QString());
    csv.EndRow();
    for (int d = 0; d < days.Count(); ++d) csv.Text(u"ランク"_s).Text(u"キャスト名"_s).Text(u"当日売上"_s);
    csv.EndRow();
    const int most = days.MaxShukkinCount();
    for (int i = 0; i < most; ++i) {
        for (int d = 0; d < days.Count(); ++d) {
            TJoshiRankList& ranked = days.Get(d).Rankinkg;
            if (i < ranked.Count()) {
                const TJoshiRank& cast = ranked.Get(i);
                // The level the grid shows: last month's, as the screen's note says.
                csv.Text(LastMonthLevel(lastMonth, cast.CompanionCode)).Text(cast.CompanionName).Number(cast.Uriage);
            } else {
                csv.Text(QString()).Text(QString()).Empty();
            }
        }
        csv.EndRow();
    }
    for (int t = 0; t < TotalCaptions.size(); ++t) {
        for (int d = 0; d < days.Count(); ++d) {
            const TJoshiShukkin& day = days.Get(d);
            csv.Text(QString()).Text(TotalCaptions[t]);
            if (t == 0)
                csv.Number(day.ShukkinGoukei);
            else
                csv.Number(t == 1 ? day.TotalUriage : t == 2 ? day.JoshiUriage : day.TenpoUriage);
        }
        csv.EndRow();
    }
}
