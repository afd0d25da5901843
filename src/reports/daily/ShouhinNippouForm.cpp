/*
 * Describes the screen that ranks the chosen business day's product sales and hands them, with the
 * store line and the day heading, to the A4 page.
 */
#include "reports/daily/ShouhinNippouForm.h"

#include "app/SystemPreset.h"
#include "reports/daily/DailyListHeading.h"
#include "reports/daily/ShouhinNippou.h"
#include "reports/daily/ShouhinNippouBRForm.h"

using namespace Qt::StringLiterals;

TReportSpec ShouhinNippouReport(TDatabase& db)
{
    return {.Name = u"ShouhinNippouForm"_s,
            .Caption = u"商品売上日報"_s,
            .Frame = NippouFrame,
            .Page = [&db](const TReportDates& dates, const TReportTable&, const QString& storeLine) {
                auto page = std::make_unique<TShouhinNippouBRForm>(
                    RankShouhinSales(ReadShouhinSales(db, TReportPeriod::Day(dates.From, SystemPreset.UpdateTime))),
                    storeLine, NippouDayHeading(dates.From));
                // The form is built first because Empty() depends on the lines it sorted out of
                // the rows.
                return page->Empty() ? TReportPage() : TReportPage(std::move(page));
            }};
}
