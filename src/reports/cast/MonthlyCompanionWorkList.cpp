/*
 * Builds the monthly matrix of casts at work, day by day, from two results of the data module: the
 * previous month's ranking and the ranked days of the month itself. CalcMonthlyWorkList fills both
 * lists, and MonthlyWorkListTable then lays them out as paired screen and file columns, looking up
 * each cast's level by code. The report definition at the end joins these steps to the general
 * report form and hides the date fields it does not use.
 */
#include "reports/cast/MonthlyCompanionWorkList.h"

#include "app/Version.h"
#include "app/controls/EditNumX.h"
#include "model/GeppouDataModule.h"
#include "model/JoshiRank.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// The order is tied to the index t in MonthlyWorkListTable: entry 0 goes with the head count,
// entries 1 to 3 with the three amounts.
const QStringList TotalCaptions{u"出勤合計"_s, u"当日売上"_s, u"当日ｷｬｽﾄ売"_s, u"当日店売"_s};
const QColor OddDay(0xEE, 0xEE, 0xFF);

QString Money(const Currency& c) { return AnsiFormat(u"%.0m"_s, {c}); }

} // namespace

void CalcMonthlyWorkList(TGeppouDataModule& geppou, const QDate& month, TJoshiRankList& lastMonth,
                         TJoshiShukkinList& days)
{
    // The day within month does not matter. For 20 August 2025 first is 1 August, and the ranking
    // runs from 1 July to 31 July; for a January it covers December of the year before.
    const QDate first(month.year(), month.month(), 1);
    const QDate previous = first.addMonths(-1);
    // Callers may pass a list that still holds an earlier month, so it is emptied before the
    // ranking is added.
    lastMonth.Clear();
    geppou.CalcJoshiRank(previous, first.addDays(-1), lastMonth, false, false, false);
    geppou.CalcJoshiShukkinList(first, days);
}

QString LastMonthLevel(const TJoshiRankList& lastMonth, int companionCode)
{
    // A negative index means the cast is not in last month's list, which must be tested before
    // Get.
    const int i = lastMonth.FindCompanion(companionCode);
    return i < 0 ? u"E"_s : ResultLevelName(lastMonth.Get(i).Rank);
}

TReportTable MonthlyWorkListTable(TJoshiShukkinList& days, const TJoshiRankList& lastMonth)
{
    // Each column stands twice, for the screen and for the file: the day's caption stands over
    // the name on the screen and over the rank in the file, and the sales show as texts and go
    // to the file as figures.
    TReportTable table;
    // Adds the screen column first and its file twin straight after, so even indexes are screen
    // columns and odd ones file columns. The index sums in cell depend on this order. Only the
    // screen column carries the background.
    const auto column = [&table](const QString& field, const QString& shown, const QString& filed, TReportKind kind,
                                 const QColor& background) {
        table.Columns.push_back({field, shown, kind, 2, background, 0, ruScreen});
        table.Columns.push_back({field, filed, kind, 2, QColor(), 0, ruFile});
    };
    for (int d = 0; d < days.Count(); ++d) {
        const QColor background = d % 2 == 1 ? OddDay : QColor();
        // The day's position in the list goes into the field names, which keeps them distinct:
        // Rank0, Name0, Uriage0, then Rank1 and so on.
        const QString n = QString::number(d);
        const QString day = QString::number(days.Get(d).DataDate.day()) + u"日"_s;
        // The rank column wide enough for its caption "ランク".
        column(u"Rank"_s + n, QString(), day, rkText, background);
        column(u"Name"_s + n, day, QString(), rkText, background);
        column(u"Uriage"_s + n, QString(), QString(), rkMoney, background);
    }
    // Six columns a day, so a month of 31 days has 186.
    const size_t columns = table.Columns.size();
    // Column k of day d: its text on the screen and its value in the file.
    const auto cell = [](TReportValues& row, int d, int k, const QVariant& shown, const QVariant& filed) {
        // For the third day (d = 2) and the name (k = 1) this is 6 * 2 + 2 * 1 = 14 for the
        // screen, and 15 for the file. Another column per day would change the 6 here too.
        row[size_t(6 * d + 2 * k)] = shown;
        row[size_t(6 * d + 2 * k + 1)] = filed;
    };
    // This row is added even when there are no days, so a table holding just one row has no casts
    // in it.
    TReportValues captions(columns);
    for (int d = 0; d < days.Count(); ++d) {
        cell(captions, d, 0, u"ランク"_s, u"ランク"_s);
        cell(captions, d, 1, u"キャスト名"_s, u"キャスト名"_s);
        cell(captions, d, 2, u"当日売上"_s, u"当日売上"_s);
    }
    table.Rows.push_back(captions);
    const int most = days.MaxShukkinCount();
    for (int i = 0; i < most; ++i) {
        TReportValues row(columns);
        for (int d = 0; d < days.Count(); ++d) {
            TJoshiRankList& ranked = days.Get(d).Rankinkg;
            // A day with fewer casts than the busiest one leaves its remaining cells empty, while
            // the row goes on for the other days.
            if (i >= ranked.Count()) continue;
            const TJoshiRank& cast = ranked.Get(i);
            // The level is last month's, although the row position comes from the ranking of this
            // day, so levels need not ascend down a column.
            const QString level = LastMonthLevel(lastMonth, cast.CompanionCode);
            cell(row, d, 0, level, level);
            cell(row, d, 1, cast.CompanionName, cast.CompanionName);
            cell(row, d, 2, Money(cast.Uriage), MoneyValue(cast.Uriage));
        }
        table.Rows.push_back(std::move(row));
    }
    for (int t = 0; t < TotalCaptions.size(); ++t) {
        TReportValues row(columns);
        for (int d = 0; d < days.Count(); ++d) {
            const TJoshiShukkin& day = days.Get(d);
            // The caption stands in the name column and the figure in the sales column; the rank
            // cells of the total rows stay empty.
            cell(row, d, 1, TotalCaptions[t], TotalCaptions[t]);
            if (t == 0) {
                // The head count shows as a plain number without the money format, but goes to the
                // file as a money value like the amounts below it.
                cell(row, d, 2, QString::number(day.ShukkinGoukei), MoneyValue(Currency(day.ShukkinGoukei)));
                continue;
            }
            const Currency& amount = t == 1 ? day.TotalUriage : t == 2 ? day.JoshiUriage : day.TenpoUriage;
            cell(row, d, 2, Money(amount), MoneyValue(amount));
        }
        table.Totals.push_back(std::move(row));
    }
    return table;
}

QString MonthlyWorkListCsvName(const QDate& month)
{
    return CsvFileName(u"月間キャスト出勤リスト"_s, u"%1年%2月"_s.arg(month.year()).arg(month.month()));
}

namespace {

// Only the from row's year and month show, the rank note under them.
void SetUpWorkListScreen(TReportForm& form)
{
    // The labels are found by the height of the to row or by their text. The note is created after
    // this search, so it cannot be hidden by it.
    const int toRow = form.ToFields().Year->y();
    for (QLabel* label : form.findChildren<QLabel*>())
        if (label->y() == toRow || label->text() == u"日から"_s) label->hide();
    // The fields are cast to QWidget* so that the braced list has a single element type.
    for (QWidget* field : {static_cast<QWidget*>(form.FromFields().Day), static_cast<QWidget*>(form.ToFields().Year),
                           static_cast<QWidget*>(form.ToFields().Month), static_cast<QWidget*>(form.ToFields().Day)})
        field->hide();
    auto* note = new QLabel(u"ランクは前月の集計結果です。"_s, &form);
    note->setObjectName(u"Label7"_s);
    note->setGeometry(8, 44, 320, 28);
    form.DBGrid1->setObjectName(u"StringGrid1"_s);
}

} // namespace

TReportDefinition MonthlyCompanionWorkListReport(TGeppouDataModule& geppou)
{
    return {.Name = u"MonthlyCompanionWorkListForm"_s,
            .Key = rsMonthlyCompanionWorkList,
            .Period = rpRange,
            .Frame = ScreenListFrame,
            .Calc = [&geppou](const TReportDates& dates) -> std::optional<TReportTable> {
                // Both lists can end with this call, since the table holds texts and values of its
                // own.
                TJoshiRankList lastMonth;
                TJoshiShukkinList days;
                CalcMonthlyWorkList(geppou, dates.From, lastMonth, days);
                return MonthlyWorkListTable(days, lastMonth);
            },
            .SetUp = SetUpWorkListScreen,
            .CsvFileName = [](const TReportDates& dates) { return MonthlyWorkListCsvName(dates.From); },
            .OutputsWhenEmpty = false,
            // The first row holds the columns' captions.
            .Filled = [](const TReportTable& table) { return table.Rows.size() > 1; }};
}
