/*
 * Describes the five range reports as definitions for a common report form, made of callbacks that
 * run later. Calc produces the table, or nullopt when there is nothing to go on with; Page turns a
 * result into a printable layout. The lists by table and by day print their table, the tax page
 * reads figures that Calc left in the module, and the product kinds have no Calc and query the
 * database in Page. The callbacks keep geppou and db without owning them, so both must outlive the
 * definition.
 */
#include "reports/monthly/GeppouReports.h"

#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "model/GeppouDataModule.h"
#include "reports/GeppouTables.h"
#include "reports/ReportForm.h"
#include "reports/daily/ShouhinNippou.h"
#include "reports/daily/ShouhinNippouBRForm.h"
#include "reports/monthly/GeppouPageBands.h"
#include "reports/monthly/KubunbetuShouhinGeppouBRForm.h"
#include "reports/monthly/TaxGeppouBRForm.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Indexed by the value of TGeppouReportKind, as is Titles, so the order of both must match the
// enum.
const std::array<QString, 5> ReportCaptions{u"テーブル別売上月報"_s, u"日別売上月報"_s, u"税金月報"_s, u"商品売上月報"_s,
                                            u"区分別商品月報"_s};
const std::array<QString, 5> Titles{u"テーブル別売上月報"_s, u"日別売上月報"_s, u"税金月報"_s, u"商品売上月報"_s,
                                    u"区分別商品売上月報"_s};

QString Period(const TReportDates& dates) { return GeppouDataDate(dates.From, dates.To); }

// The products sold over the dates; none when they run backwards.
std::vector<TShouhinSales> Sales(TDatabase& db, const TReportDates& dates)
{
    // Equal dates are a valid period of one day. For reversed ones the empty result gives no
    // product page, but still a category page.
    if (dates.From > dates.To) return {};
    return ReadShouhinSalesByClass(db, TReportPeriod(dates.From, dates.To, SystemPreset.UpdateTime));
}

} // namespace

TReportDefinition GeppouReport(TDatabase& db, TGeppouDataModule* geppou, TGeppouReportKind kind)
{
    // A copy that the product callback captures by value, since it is used after this function has
    // returned.
    const QString title = Titles[size_t(kind)];
    TReportDefinition definition{.Name = u"GeppouReportForm"_s,
                     .Caption = ReportCaptions[size_t(kind)],
                     .Period = rpRange,
                     .Frame = RangeFrame};
    switch (kind) {
    case TGeppouReportKind::Heyabetu:
        definition.Calc = [geppou](const TReportDates& dates) -> std::optional<TReportTable> {
            geppou->CalcHeyabetuGeppou(dates.From, dates.To);
            return HeyabetuGeppouTable(geppou->HeyabetuGeppouTable());
        };
        definition.Page = RowsPage(title, Period, {.PageHeading = true});
        break;
    case TGeppouReportKind::Hibetu:
        definition.Calc = [geppou](const TReportDates& dates) -> std::optional<TReportTable> {
            if (!geppou->CalcHibetuGeppou(dates.From, dates.To)) return std::nullopt;
            // A line per business day: without one there is nothing to print or write.
            if (geppou->HibetuGeppouTable().empty() && dates.From <= dates.To) {
                // Reached only when the dates run forwards; an empty result for a reversed period
                // goes on to the return below without this warning.
                WarnNoBusinessDay();
                return std::nullopt;
            }
            return HibetuGeppouTable(geppou->HibetuGeppouTable(), SystemPreset.FillRateBase);
        };
        definition.Page = RowsPage(title, Period, {.Landscape = true, .PageHeading = true});
        // The name is formed from the first day alone, so periods with the same start propose the
        // same file name.
        definition.CsvFileName = [](const TReportDates& dates) { return HibetuGeppouCsvFileName(dates.From); };
        break;
    case TGeppouReportKind::Tax:
        // The page reads the module's tax figures: the table stays empty.
        definition.Calc = [geppou](const TReportDates& dates) -> std::optional<TReportTable> {
            // Fills TaxDataBuffer, so it has to succeed before Page is called for the same dates.
            if (!geppou->CalcTaxGeppou(dates.From, dates.To)) return std::nullopt;
            // An empty table still means success here; nullopt is what stops the report.
            return TReportTable();
        };
        definition.Page = [geppou](const TReportDates& dates, const TReportTable&, const QString& store) {
            return TReportPage(std::make_unique<TTaxGeppouBRForm>(geppou->TaxDataBuffer, store, Period(dates)));
        };
        break;
    case TGeppouReportKind::Shouhin:
        definition.Page = [&db, title](const TReportDates& dates, const TReportTable&, const QString& store) {
            // Whether there is anything to print is known once the layout is built; an empty one
            // is dropped and a default TReportPage returned in its place.
            auto layout = std::make_unique<TShouhinNippouBRForm>(RankShouhinSales(Sales(db, dates)), store, Period(dates), title);
            return layout->Empty() ? TReportPage() : TReportPage(std::move(layout));
        };
        break;
    case TGeppouReportKind::Kubunbetu:
        definition.Page = [&db](const TReportDates& dates, const TReportTable&, const QString& store) {
            // No test for emptiness, unlike the product report: the page is made even without
            // sales.
            return TReportPage(std::make_unique<TKubunbetuShouhinGeppouBRForm>(Sales(db, dates), store, Period(dates)));
        };
        break;
    }
    return definition;
}

void WarnNoBusinessDay() { Prompt().Warning(u"期間内に営業日が登録されていません"_s); }
