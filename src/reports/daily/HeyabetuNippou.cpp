/*
 * Describes the by-table daily report by running the monthly range aggregation over one day and
 * handing its table to a row-page layout.
 */
#include "reports/daily/HeyabetuNippou.h"

#include "model/GeppouDataModule.h"
#include "platform/JapaneseText.h"
#include "reports/GeppouTables.h"
#include "reports/ReportForm.h"

using namespace Qt::StringLiterals;

TReportDefinition HeyabetuNippouReport(TGeppouDataModule& geppou)
{
    return {.Name = u"HeyabetuNippouForm"_s,
            .Key = rsHeyabetuNippou,
            .Frame = NippouFrame,
            .Calc = [&geppou](const TReportDates& dates) -> std::optional<TReportTable> {
                // The aggregation must run first, because the table is then built from what it
                // left in geppou; the reference is kept, so geppou must outlive the definition.
                geppou.CalcHeyabetuGeppou(dates.From, dates.To);
                return HeyabetuGeppouTable(geppou.HeyabetuGeppouTable());
            },
            .Page = RowsPage(
                u"テーブル別売上日報"_s,
                [](const TReportDates& dates) {
                    return AnsiFormat(u"%d年%d月%d日分"_s, {dates.From.year(), dates.From.month(), dates.From.day()});
                },
                {.PageHeading = true})};
}
