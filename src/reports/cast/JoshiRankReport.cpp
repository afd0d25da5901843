/*
 * Turns the cast ranking of a date range into one table that serves both the printed page and the
 * CSV file, and packs the calculation, page, file name and checkbox into a report definition.
 * Small builders give a column a text for the page and a separate figure for the file, and
 * JoshiRankTable lines the columns up and tabulates the casts. The calculation fills a list which
 * the closures share, and the page is built from that list rather than from the table, so Calc has
 * to run before Page.
 */
#include "reports/cast/JoshiRankReport.h"

#include "app/NamedSettings.h"
#include "app/Version.h"
#include "model/GeppouDataModule.h"
#include "model/JoshiRank.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "reports/ReportForm.h"
#include "reports/ReportOutput.h"
#include "reports/cast/CastRankPages.h"

#include <memory>

using namespace Qt::StringLiterals;

QString JoshiRankNote() { return u"売上合計はA指名テーブルのみの売上で集計されています。"_s; }

namespace {

using TColumn = TReportColumn<TJoshiRank>;

// Each figure stands on the page as text ("%.0n" yen, "%.1f" …) and in the file as a figure
// without grouping.
TColumn Count(const QString& field, const QString& caption, int TJoshiRank::*count)
{
    // The member pointer chooses the field, so one builder serves several columns. A count of 12
    // becomes the text "12" on the page and the number 12 in the file.
    return TColumn(field, caption, rkText, [count](const TJoshiRank& r) { return QVariant(QString::number(r.*count)); })
        .InFile(rkCount, [count](const TJoshiRank& r) { return QVariant(r.*count); });
}

TColumn Yen(const QString& field, const QString& caption, Currency TJoshiRank::*amount)
{
    // The page text goes through a double and is grouped, so 1234567 shows as "1,234,567". The
    // file side takes the Currency itself through MoneyValue and never passes through the double.
    return TColumn(field, caption, rkText,
                   [amount](const TJoshiRank& r) { return QVariant(AnsiFormat(u"%.0n"_s, {(r.*amount).ToDouble()})); })
        .InFile(rkMoney, [amount](const TJoshiRank& r) { return MoneyValue(r.*amount); });
}

// Yen the file writes rounded to whole yen (the sales it writes exact).
TColumn WholeYen(const QString& field, const QString& caption, Currency TJoshiRank::*amount)
{
    // Yen supplies the page text, and the InFile call here then sets the file side again as a
    // decimal with no places. It has to follow Yen, which has already set a file side of its own.
    return Yen(field, caption, amount)
        .InFile(rkDecimal, [amount](const TJoshiRank& r) { return QVariant((r.*amount).ToDouble()); })
        .FixedInFile(0);
}

TColumn Fixed(const QString& field, const QString& caption, int decimals, std::function<double(const TJoshiRank&)> value,
              const QString& unit = {})
{
    // With decimals 1 this builds "%.1f", so a rate of 25 with the unit "%" reads "25.0%".
    const QString format = u"%."_s + QString::number(decimals) + u"f"_s;
    // Format, unit and value are captured by copy because the column outlives this call and its
    // arguments.
    return TColumn(field, caption, rkText,
                   [format, unit, value](const TJoshiRank& r) { return QVariant(AnsiFormat(format, {value(r)}) + unit); })
        .InFile(rkDecimal, [value](const TJoshiRank& r) { return QVariant(value(r)); })
        .FixedInFile(decimals, unit);
}

} // namespace

TReportTable JoshiRankTable(const TJoshiRankList& list)
{
    // Built on the first call and kept, which works because no column captures anything from a
    // particular list. The order of the entries is the column order of both page and file.
    static const TReportColumns<TJoshiRank> columns{
        {u"Rank"_s, u"ランク"_s, rkText, [](const TJoshiRank& r) { return QVariant(ResultLevelName(r.Rank)); }},
        {u"CompanionName"_s, u"キャスト"_s, rkText, [](const TJoshiRank& r) { return QVariant(r.CompanionName); }},
        Count(u"ShukkinSuu"_s, u"出勤"_s, &TJoshiRank::ShukkinSuu),
        Yen(u"Uriage"_s, u"売上"_s, &TJoshiRank::Uriage),
        WholeYen(u"UriTanka"_s, u"売単価"_s, &TJoshiRank::UriTanka),
        Count(u"ANominateCount"_s, u"A指名数"_s, &TJoshiRank::ANominateCount),
        Fixed(u"ANominateAverage"_s, u"A指名平均"_s, 1, [](const TJoshiRank& r) { return r.ANominateAverage; }),
        Count(u"BNominateCount"_s, u"B指名数"_s, &TJoshiRank::BNominateCount),
        Fixed(u"BNominateRate"_s, u"B指名率"_s, 1, [](const TJoshiRank& r) { return r.BNominateRate; }, u"%"_s),
        Fixed(u"SetCount"_s, u"セット数"_s, 1, [](const TJoshiRank& r) { return r.SetCount.ToDouble(); }),
        Fixed(u"SetAverage"_s, u"セット平均"_s, 1, [](const TJoshiRank& r) { return r.SetAverage; }),
        WholeYen(u"SetUriage"_s, u"セット売"_s, &TJoshiRank::SetUriage),
        WholeYen(u"UriageAverage"_s, u"日売平均"_s, &TJoshiRank::UriageAverage),
        WholeYen(u"NominateUriage"_s, u"指名売上"_s, &TJoshiRank::NominateUriage),
        WholeYen(u"AccompanyUriage"_s, u"同伴売上"_s, &TJoshiRank::AccompanyUriage),
        Count(u"AccompanyCount"_s, u"同伴数"_s, &TJoshiRank::AccompanyCount),
        Fixed(u"AccompanyAverage"_s, u"同伴平均"_s, 2, [](const TJoshiRank& r) { return r.AccompanyAverage; }),
    };
    TReportTable table;
    table.Columns = ColumnsOf(columns);
    // Rows follow the list as it was ranked, with no sorting here. An empty list gives a table
    // with columns and no rows.
    for (int i = 0; i < list.Count(); ++i) table.Rows.push_back(TabulateRow(columns, list.Get(i)));
    return table;
}

TReportDefinition JoshiRankReport(TGeppouDataModule& geppou, const QString& localSettingsFile)
{
    // The casts of the last calculation, which the page shows.
    auto list = std::make_shared<TJoshiRankList>();
    // The calculation holds geppou by reference, so the data module has to outlive this
    // definition. The settings path is copied and the shared pointer keeps the list alive.
    return {.Name = u"JoshiRankForm"_s,
            .Key = rsJoshiRank,
            .Period = rpRange,
            .Frame = {.Size = {800, 124},
                      .Csv = {472, 8, 120, 64},
                      .Print = {340, 8, 120, 64},
                      .Close = {672, 8, 120, 64},
                      .Setting = {340, 86, 400, 28}},
            .Calc = [&geppou, list](const TReportDates& dates) -> std::optional<TReportTable> {
                // CalcJoshiRank takes no argument for the tick, so the option is set on the data
                // module before the call. Set afterwards, it would come too late for this ranking.
                geppou.SetWithoutBNominate(dates.Ticked);
                // The list lives on between runs, so the casts of the previous range are removed
                // before it is filled again.
                list->Clear();
                geppou.CalcJoshiRank(dates.From, dates.To, *list, false, false, false);
                // A table is returned even when no cast was ranked; the empty optional is not used
                // here.
                return JoshiRankTable(*list);
            },
            .Page =
                [list](const TReportDates& dates, const TReportTable&, const QString& storeLine) {
                    // The page gets the casts themselves and leaves the table parameter unused.
                    // Its tick comes from the dates passed here, so these should be the ones the
                    // list was calculated with.
                    auto page = std::make_unique<TJoshiRankBRForm>(*list, dates.Ticked);
                    const QDate &from = dates.From, &to = dates.To;
                    // Each arg fills the lowest marker left, so the six numbers must come in this
                    // order. They are not padded: 1 to 31 August 2025 reads "2025年8月1日から
                    // 2025年8月31日まで".
                    page->DataDate->SetCaption(u"%1年%2月%3日から %4年%5月%6日まで"_s.arg(from.year())
                                                   .arg(from.month())
                                                   .arg(from.day())
                                                   .arg(to.year())
                                                   .arg(to.month())
                                                   .arg(to.day()));
                    page->StoreName->SetCaption(storeLine);
                    return TReportPage(std::move(page));
                },
            .CsvFileName = [](const TReportDates&) { return u"キャストランク集計.csv"_s; },
            .SettingBox = TReportDefinition::TSettingBox{.Caption = u"B指名を売上から除外する"_s,
                                                   .Read =
                                                       [localSettingsFile] {
                                                           // The setting is read from the file at each call,
                                                           // under the same key that Write uses, so the two
                                                           // names must stay equal.
                                                           return CreateLocalRegManager(localSettingsFile)
                                                               ->GetRegFiler(u"WithoutBNominate"_s)
                                                               .AsBoolean();
                                                       },
                                                   .Write =
                                                       [localSettingsFile](bool ticked) {
                                                           CreateLocalRegManager(localSettingsFile)
                                                               ->GetRegFiler(u"WithoutBNominate"_s)
                                                               .SetAsBoolean(ticked);
                                                       },
                                                   .AtOnce = true}};
}
