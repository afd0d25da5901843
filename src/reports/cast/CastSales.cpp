/*
 * Works out one cast's sales and adjustments by day and offers them as a table and as a screen.
 * CalcCastSales first lays down an entry for every date and then puts the figures into the
 * matching days, so days without figures still appear. CastSalesTable turns that list into the
 * columns for grid and file. CastSalesReport ties both to the form, sharing the last list between
 * calculation and page.
 */
#include "reports/cast/CastSales.h"

#include "app/NamedSettings.h"
#include "app/SystemPreset.h"
#include "model/GeppouDataModule.h"
#include "model/JoshiRank.h"
#include "payroll/CastFigures.h"
#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "reports/ReportOutput.h"
#include "reports/ReportPeople.h"
#include "reports/cast/CastRankPages.h"
#include "reports/cast/JoshiRankReport.h"

#include <QLabel>
#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

// A plain search from the front, enough for the short lists of a date range. CalcCastSales enters
// each date once, so the first match is the only one there.
int TSalesDataList::FindDate(const QDate& date) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].DataDate == date) return int(i);
    return -1;
}

TSalesData& TSalesDataList::Get(int index)
{
    // Both ends are checked while the index is still signed; a negative one would turn into a huge
    // number in the cast to size_t.
    if (index < 0 || index >= Count()) throw std::out_of_range("Indexが範囲を超えています\nTSalesDataList");
    return FItems[size_t(index)];
}

// Casting const away is sound here because the other Get changes nothing itself; this keeps the
// range check and its message in one place.
const TSalesData& TSalesDataList::Get(int index) const { return const_cast<TSalesDataList*>(this)->Get(index); }

TSalesDataList CalcCastSales(TDatabase& db, const TReportPeriod& period, int cast)
{
    TSalesDataList days;
    // Both ends count: 30 March to 2 April gives four entries. An end before the start gives none.
    for (QDate d = period.StartDate; d <= period.EndDate; d = d.addDays(1)) days.AddItem({d, {}, {}});
    // With no days there is nothing to fill, so the database is left alone.
    if (days.Count() == 0) return days;
    TCastFigureVariant variant = CastFigureVariant(crCastSales);
    // The loops below ignore the cast code and put all amounts into the same days, so they depend
    // on the figures being narrowed to one cast here.
    variant.Cast = cast;
    TCastFigures figures(db, period, variant);
    TTransactionScope scope(db, {.ReadOnly = true});   // one snapshot: the figures' reads join it
    // Shares falling on the same day add up, 5000 and 3000 making 8000. Dates outside the list get
    // -1 from FindDate and are skipped.
    for (const auto& [code, sales] : figures.SalesShare())
        for (const auto& [day, amount] : sales)
            if (const int i = days.FindDate(day); i >= 0) days.Get(i).Sales += amount;
    // The adjustment is assigned, not added: if a day came twice, the later value would stand.
    for (const auto& [code, adjust] : figures.SalesAdjust())
        for (const auto& [day, amount] : adjust)
            if (const int i = days.FindDate(day); i >= 0) days.Get(i).Adjust = amount;
    // Both figures have been read by now, so sales and adjustments come from the same snapshot.
    scope.Commit();
    return days;
}

TReportTable CastSalesTable(const TSalesDataList& days)
{
    // Built on the first call and reused, which works because the column functions capture
    // nothing. The date column has two forms: 5 March 2024 shows as 3/5 in the grid and goes to
    // the file as 2024/03/05.
    static const TReportColumns<TSalesData> columns{
        TReportColumn<TSalesData>(u"DataDate"_s, u"日付"_s, rkText,
                                  [](const TSalesData& d) { return QVariant(DateText(u"m/d"_s, d.DataDate)); })
            .InFile(rkText, [](const TSalesData& d) { return QVariant(DateText(u"yyyy/mm/dd"_s, d.DataDate)); })
            .InCentre(),
        TReportColumn<TSalesData>(u"Week"_s, u"曜日"_s, rkText,
                                  [](const TSalesData& d) { return QVariant(DateText(u"aaa"_s, d.DataDate)); })
            .InCentre(),
        {u"Sales"_s, u"売上"_s, rkMoney, [](const TSalesData& d) { return MoneyValue(d.Sales); }, 2},
        {u"Adjust"_s, u"修正"_s, rkMoney, [](const TSalesData& d) { return MoneyValue(d.Adjust); }, 2},
    };
    return Tabulate(columns, days);
}

// Only the name passes through SafeFileNamePart, as it is the one part that varies.
QString CastSalesCsvName(const QString& castName) { return CsvFileName(u"キャスト別売上"_s, SafeFileNamePart(castName)); }

TReportDefinition CastSalesReport(TDatabase& db, std::function<bool(QWidget*, int&)> pickCast)
{
    // The days of the last calculation, which the page shows.
    auto days = std::make_shared<TSalesDataList>();
    // The casts of the picker as read on opening.
    auto casts = std::make_shared<std::vector<TReportPerson>>();
    // The lambdas own days and casts jointly, so each definition has its own pair, living as long
    // as they do. Calc does not test the range itself: a reversed one yields a table without rows.
    return {
        .Name = u"CastSalesForm"_s,
        .Key = rsCastSales,
        .Period = rpRange,
        .Frame = {.Size = {800, 768},
                  .Run = {636, 8, 80, 64},
                  .Csv = {8, 696, 120, 64},
                  .Print = {136, 696, 120, 64},
                  .Close = {672, 696, 120, 64},
                  .GridTop = 84,
                  .Centred = false,
                  .Person = {340, 40, 200, 32},
                  .Actions = {548, 8, 80, 64}},
        .Calc = [&db, days](const TReportDates& dates) -> std::optional<TReportTable> {
            *days = CalcCastSales(db, TReportPeriod(dates.From, dates.To, SystemPreset.UpdateTime), dates.Person.Code);
            return CastSalesTable(*days);
        },
        .SetUp =
            [](TReportForm& form) {
                auto* label = new QLabel(u"キャスト名"_s, &form);
                label->setGeometry(340, 8, 100, 28);
                form.PersonBox->setMaxVisibleItems(12);
                // The grid ends above the outputs.
                form.DBGrid1->setObjectName(u"StringGrid1"_s);
                form.DBGrid1->setGeometry(8, 84, 784, 600);
                form.DBGrid1->SetFixedColumns(2);
                // An empty list still gives the columns, so the headings stand before the first
                // calculation.
                form.DBGrid1->SetTable(CastSalesTable({}));
            },
        .Page =
            [days](const TReportDates& dates, const TReportTable&, const QString& storeLine) {
                // The page refers to the shared list instead of copying it, so a new calculation
                // must not run while it is being printed.
                auto page = std::make_unique<TCastSalesBRForm>(*days);
                page->DataDate->SetCaption(DateText(u"yyyy/m/d"_s, dates.From) + u" ～ "_s
                                           + DateText(u"yyyy/m/d"_s, dates.To));
                page->StoreName->SetCaption(storeLine);
                return TReportPage(std::move(page));
            },
        .CsvFileName = [](const TReportDates& dates) { return CastSalesCsvName(dates.Person.Name); },
        .OutputsWhenEmpty = false,
        .People =
            [&db, casts] {
                *casts = ActiveCasts(db);
                // The form gets a copy; the one in casts lets the selection button turn a code
                // into a position.
                return *casts;
            },
        .PeopleName = u"CompanionComboBox"_s,
        .Actions = {{.Caption = u"選択"_s,
                     .Name = "SelectButton",
                     .Do =
                         [pickCast = std::move(pickCast), casts](TReportForm& form, const QDate&) {
                             int code = 0;
                             if (!pickCast || !pickCast(&form, code)) return;
                             const auto found = std::ranges::find(*casts, code, &TReportPerson::Code);
                             // A code not among the casts read on opening changes nothing.
                             if (found == casts->end()) return;
                             const int index = int(found - casts->begin());
                             // Setting the index it already has makes the box emit no change, so
                             // the listing is started by hand in that case.
                             if (index == form.PersonBox->currentIndex()) form.List();
                             else form.PersonBox->setCurrentIndex(index);   // lists
                         },
                     .FocusDay = false,
                     .Hourglass = false}}};
}
