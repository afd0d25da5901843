/*
 * Calculates a range's points, charges and sales for the active casts and lays them out as a
 * ranked table. CalcPointResult builds one TPointData per cast, adds attendance and figures,
 * totals them, and then scores and ranks the list. PointResultTable turns that list into columns
 * for one kind. PointResultReport ties both to the screen through a shared TKept, so another kind
 * is sorted and tabulated again without a query. Item vectors are indexed by the position in the
 * target items, so a list must be shown with the items it was calculated with.
 */
#include "reports/cast/PointResultReport.h"

#include "app/OperationLog.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportForm.h"
#include "reports/ReportPeople.h"
#include "reports/cast/PointReport.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace PointResult {

// The four vectors get the same length, one element per item column.
TPointData::TPointData(int itemCount)
    : ItemBackPoint(size_t(itemCount)), ItemBackCharge(size_t(itemCount)), ItemSales(size_t(itemCount)),
      ItemFreePoint(size_t(itemCount))
{
}

void TPointData::Clear()
{
    // Taken first because the assignment replaces the vectors. The item count survives; code,
    // name, attendance and scores are reset with the figures.
    const size_t n = ItemBackPoint.size();
    *this = TPointData(int(n));
}

void TPointData::ClearTotal() { TotalBackPoint = TotalBackCharge = TotalSales = TotalFreePoint = Currency(); }

// Replaces all four totals from the items, so a total set by other means has to be set after this
// call.
void TPointData::CalcTotal()
{
    const auto sum = [](const std::vector<Currency>& items) {
        Currency total;
        for (const Currency& c : items) total += c;
        return total;
    };
    TotalBackPoint = sum(ItemBackPoint);
    TotalBackCharge = sum(ItemBackCharge);
    TotalSales = sum(ItemSales);
    TotalFreePoint = sum(ItemFreePoint);
}

Currency TPointData::Total(TSortKind kind) const
{
    // skNumber has no total of its own and falls to the Other2 total, as it does in Items and
    // Deviation.
    switch (kind) {
    case skPoint: return TotalBackPoint;
    case skCharge: return TotalBackCharge;
    case skSales: return TotalSales;
    case skFreePoint:
    case skNumber: break;
    }
    return TotalFreePoint;
}

const std::vector<Currency>& TPointData::Items(TSortKind kind) const
{
    switch (kind) {
    case skPoint: return ItemBackPoint;
    case skCharge: return ItemBackCharge;
    case skSales: return ItemSales;
    case skFreePoint:
    case skNumber: break;
    }
    return ItemFreePoint;
}

double TPointData::Deviation(TSortKind kind) const
{
    switch (kind) {
    case skPoint: return PointDeviation;
    case skCharge: return ChargeDeviation;
    case skSales: return SalesDeviation;
    case skFreePoint:
    case skNumber: break;
    }
    return FreePointDeviation;
}

std::optional<Currency> TPointData::DayAverage(TSortKind kind) const
{
    // Without a day worked there is no average; this also keeps the division below from a zero
    // divisor.
    if (DayCount == 0) return std::nullopt;
    return Total(kind).MulDiv(1, DayCount);
}

// Gives -1 for a cast without a row; CalcPointResult uses that to drop figures of casts who are
// not listed.
int TPointDataList::FindCompanion(int code) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].CompanionCode == code) return int(i);
    return -1;
}

TPointData& TPointDataList::Get(int index)
{
    if (index < 0 || index >= Count()) throw std::out_of_range("Indexが範囲を超えています\nTPointDataList");
    return FItems[size_t(index)];
}

// Shares the range check of the other overload, which changes nothing itself, so the cast does not
// alter the list.
const TPointData& TPointDataList::Get(int index) const { return const_cast<TPointDataList*>(this)->Get(index); }

void TPointDataList::SortItem(TSortKind kind)
{
    // By code the rank is a plain running number from 1, without ties.
    if (kind == skNumber) {
        std::stable_sort(FItems.begin(), FItems.end(),
                         [](const TPointData& a, const TPointData& b) { return a.CompanionCode < b.CompanionCode; });
        for (size_t i = 0; i < FItems.size(); ++i) FItems[i].Ranking = int(i) + 1;
        return;
    }
    // Casts equal in total and days stand by code.
    std::stable_sort(FItems.begin(), FItems.end(), [kind](const TPointData& a, const TPointData& b) {
        if (a.Total(kind) != b.Total(kind)) return a.Total(kind) > b.Total(kind);
        if (a.DayCount != b.DayCount) return a.DayCount > b.DayCount;
        return a.CompanionCode < b.CompanionCode;
    });
    // Equal totals share a rank and the next one skips: 500, 300, 300, 100 rank 1, 2, 2, 4. Days
    // worked and code settle the order within a tie but not the rank. The previous element's rank
    // must already be set, so this runs from the front.
    for (size_t i = 0; i < FItems.size(); ++i)
        FItems[i].Ranking = i > 0 && FItems[i].Total(kind) == FItems[i - 1].Total(kind) ? FItems[i - 1].Ranking
                                                                                         : int(i) + 1;
}

namespace {

// Kahan's compensated sum.
class TCompensatedSum {
public:
    // FCarry holds the rounding error of the last addition and is taken off the next value. The
    // order of the steps matters, and a build that lets the compiler reorder floating-point
    // arithmetic would cancel the correction.
    void Add(long double value)
    {
        const long double y = value - FCarry;
        const long double t = FSum + y;
        FCarry = (t - FSum) - y;
        FSum = t;
    }
    long double Sum() const { return FSum; }

private:
    long double FSum = 0;
    long double FCarry = 0;
};

// A total in ten-thousandths, exact in extended precision; the score does not depend on the unit.
long double Units(const Currency& c) { return static_cast<long double>(c.Scaled()); }

} // namespace

// Scores each cast with a day worked as 50 plus 10 times her distance from the mean in standard
// deviations, separately for the four kinds. Casts without a day keep 0 and do not enter the mean.
// Returns false when nobody worked.
bool TPointDataList::CalcDeviations()
{
    for (TPointData& d : FItems) d.PointDeviation = d.ChargeDeviation = d.SalesDeviation = d.FreePointDeviation = 0;
    // Pointers into FItems, valid because the list is neither resized nor sorted in this method.
    std::vector<TPointData*> worked;
    for (TPointData& d : FItems)
        if (d.DayCount > 0) worked.push_back(&d);
    if (worked.empty()) return false;
    const auto score = [&](TSortKind kind, double TPointData::*field) {
        TCompensatedSum sum;
        for (const TPointData* d : worked) sum.Add(Units(d->Total(kind)));
        const long double n = static_cast<long double>(worked.size());
        const long double mean = sum.Sum() / n;
        long double deviation = 0;
        // One cast has no spread, and n - 1 would be zero. Taking her own total as the deviation
        // gives 50, as her distance from the mean is 0; a total of 0 gives the score 0.
        if (worked.size() == 1) {
            deviation = Units(worked.front()->Total(kind));
        } else {
            TCompensatedSum squares;
            for (const TPointData* d : worked) {
                const long double diff = Units(d->Total(kind)) - mean;
                squares.Add(diff * diff);
            }
            // The sample deviation, with n - 1. Totals of 100, 200 and 300 have the mean 200,
            // squares of 20000 in sum and a deviation of 100, so the scores are 40, 50 and 60.
            deviation = std::sqrt(squares.Sum() / (n - 1));
        }
        // When all totals are equal the deviation is 0, and the score is set to 0 instead of
        // dividing by it.
        for (TPointData* d : worked)
            d->*field = deviation == 0 ? 0.0 : double(50 + 10 * (Units(d->Total(kind)) - mean) / deviation);
    };
    score(skPoint, &TPointData::PointDeviation);
    score(skCharge, &TPointData::ChargeDeviation);
    score(skSales, &TPointData::SalesDeviation);
    score(skFreePoint, &TPointData::FreePointDeviation);
    return true;
}

namespace {

// One line per phase: the report's name, the phase, a colon and the milliseconds.
class TPhaseLog {
public:
    TPhaseLog() { FTimer.start(); }
    void Done(const QString& phase)
    {
        // restart() returns the time since the last start and begins anew, so a line covers the
        // phase since the previous Done.
        OperationLog().WriteLogFile(u"ポイント成績表 "_s + phase + u":"_s + QString::number(FTimer.restart()));
    }

private:
    QElapsedTimer FTimer;
};

} // namespace

// The order of the phases matters: rows for the casts come first because later phases look them
// up, then the figures, the totals, the deviations made from those totals, and the ranking.
TPointDataList CalcPointResult(TDatabase& db, const TReportPeriod& period, const std::vector<TTargetItem>& items,
                               bool omitDaily)
{
    std::map<int, size_t> column;   // item code -> item index
    // If a code occurs twice, emplace keeps the first column and the later one stays at zero.
    for (size_t i = 0; i < items.size(); ++i) column.emplace(items[i].Code, i);
    const int itemCount = int(items.size());

    TPointDataList list;
    TPhaseLog log;
    TTransactionScope scope(db, {.ReadOnly = true});
    {
        TPointData data(itemCount);
        for (const TReportPerson& cast : ActiveCasts(scope.Transaction())) {
            data.CompanionCode = cast.Code;
            data.CompanionName = cast.Name;
            list.AddItem(data);
        }
    }
    log.Done(u"女子名"_s);
    {
        // Both ends of the range count. A row without a StartTime is not a day worked, and a cast
        // without any counted row keeps her initial DayCount.
        TQuery q(scope.Transaction(), u"SELECT \"CompanionCode\", COUNT(*) FROM \"Kintai\" WHERE \"DataDate\" >= :F "
                                      u"AND \"DataDate\" <= :T AND \"StartTime\" IS NOT NULL GROUP BY \"CompanionCode\""_s);
        q.Param(u"F"_s).SetDate(period.StartDate);
        q.Param(u"T"_s).SetDate(period.EndDate);
        q.Open();
        while (q.Next())
            if (const int i = list.FindCompanion(int(q.Field(0).AsInteger())); i >= 0)
                list.Get(i).DayCount = int(q.Field(1).AsInteger());
    }
    log.Done(u"出勤日数"_s);

    TCastFigures figures(db, period, CastFigureVariant(crPointRanking));
    // The counts come per day and are added up over the whole range.
    for (const auto& [cast, days] : figures.CoServed())
        if (const int i = list.FindCompanion(cast); i >= 0)
            for (const auto& [day, count] : days) list.Get(i).TotalAiban += count;
    log.Done(u"相番"_s);
    // The set share goes into the sales alone, and just when the set charge is one of the columns;
    // otherwise it is missing from the totals too.
    if (const auto set = column.find(SetChargeItem); set != column.end()) {
        for (const auto& [cast, share] : figures.SetShare())
            if (const int i = list.FindCompanion(cast); i >= 0) list.Get(i).ItemSales[set->second] += share;
        log.Done(u"セット料金"_s);
    }
    // Rows of an item outside the columns are left out of items and totals alike.
    std::map<int, TCastBackDays> kept;
    // The figures are added twice: into the item columns over the whole range, and into kept by
    // day, because truncating day by day needs the days that the columns no longer show.
    for (const auto& [cast, backs] : figures.OrderBacks()) {
        const int i = list.FindCompanion(cast);
        if (i < 0) continue;
        TPointData& data = list.Get(i);
        for (const auto& [day, dayItems] : backs.Days)
            for (const auto& [item, f] : dayItems) {
                const auto c = column.find(item);
                if (c == column.end()) continue;
                kept[cast].Days[day][item] += f;
                data.ItemBackPoint[c->second] += f.BackPoint;
                data.ItemBackCharge[c->second] += f.BackCharge;
                data.ItemSales[c->second] += f.Sales;
                data.ItemFreePoint[c->second] += f.FreePoint;
            }
    }
    for (int i = 0; i < list.Count(); ++i) {
        TPointData& data = list.Get(i);
        data.CalcTotal();
        if (!omitDaily) continue;
        // Must follow CalcTotal, which would overwrite it. Points of 1.6 on one day and 1.7 on the
        // next total 1 + 1 = 2 instead of 3.3. Points and Other2 are replaced while charge and
        // Other1 stay, so the item columns may add up to more than the total beside them. The
        // deviations and the ranking below use the truncated totals.
        const TBackFigures truncated = kept[data.CompanionCode].Total(true);
        data.TotalBackPoint = truncated.BackPoint;
        data.TotalFreePoint = truncated.FreePoint;
    }
    log.Done(u"ポイント"_s);
    scope.Commit();
    log.Done(u"DB集計"_s);
    // When nobody worked, the list stays in the order the casts were read and gets no ranks.
    if (list.CalcDeviations()) {
        log.Done(u"偏差値計算"_s);
        list.SortItem(skPoint);
    }
    return list;
}

QString PointResultCsvName(TSortKind kind)
{
    switch (kind) {
    case skPoint: return u"ポイント成績表（ポイント合計順）.csv"_s;
    case skCharge: return u"ポイント成績表（金額合計順）.csv"_s;
    case skSales: return u"ポイント成績表（Other1合計順）.csv"_s;
    case skFreePoint:
    case skNumber: break;
    }
    return u"ポイント成績表（Other2合計順）.csv"_s;
}

TReportTable PointResultTable(const TPointDataList& list, const std::vector<TTargetItem>& items, TSortKind kind)
{
    using TColumn = TReportColumn<TPointData>;
    // Points show with two decimals and go to the file exact; money is exact in both.
    const bool money = kind == skCharge || kind == skSales;
    const TReportKind figure = money ? rkMoney : rkPoints;
    const auto exact = [money](const TColumn& c) { return money ? c : c.InFile(rkMoney); };
    QStringList itemNames;
    for (const TTargetItem& item : items) itemNames << item.Name;
    // The first five columns must stay in step with SetUpPointScreen's fixed column count and
    // samples in PointResultReport. The item columns follow the order of items, which is also the
    // index into the vectors.
    const TReportColumns<TPointData> columns{
        TColumn(u"Ranking"_s, u"順位"_s, rkCount, [](const TPointData& d) { return QVariant(d.Ranking); }).InCentre(),
        TColumn(u"Code"_s, u" No. "_s, rkCount, [](const TPointData& d) { return QVariant(d.CompanionCode); })
            .CaptionInFile(u"No."_s)
            .InCentre(),
        {u"Name"_s, u"名前"_s, rkText, [](const TPointData& d) { return QVariant(d.CompanionName); }, 2},
        TColumn(u"DayCount"_s, u"出勤"_s, rkCount, [](const TPointData& d) { return QVariant(d.DayCount); }).InCentre(),
        TColumn(u"Aiban"_s, u"相番"_s, rkCount, [](const TPointData& d) { return QVariant(d.TotalAiban); }).InCentre(),
        exact(TColumn::Repeated(u"Item"_s, itemNames, figure,
                                [kind](const TPointData& d, int i) { return MoneyValue(d.Items(kind)[size_t(i)]); })),
        exact(TColumn(u"Total"_s, u"合計"_s, figure, [kind](const TPointData& d) { return MoneyValue(d.Total(kind)); })),
        // "-" on the screen for a cast without a day worked, 0 in the file.
        TColumn(u"Average"_s, u"１日平均"_s, figure,
                [kind](const TPointData& d) {
                    // Made from the total, so with daily truncation the average of points is that
                    // of the truncated total.
                    const std::optional<Currency> average = d.DayAverage(kind);
                    return average ? MoneyValue(*average) : QVariant(u"-"_s);
                })
            .InFile(rkPoints, [kind](const TPointData& d) { return MoneyValue(d.DayAverage(kind).value_or(Currency())); }),
        {u"Deviation"_s, u"偏差値"_s, rkPoints, [kind](const TPointData& d) { return QVariant(d.Deviation(kind)); }},
    };
    return Tabulate(columns, list);
}

} // namespace PointResult

TReportDefinition PointResultReport(TDatabase& db, TSystemPresetDataModule& settings)
{
    using namespace PointResult;
    // What the screen calculated, kept for another kind.
    struct TKept {
        std::vector<TTargetItem> Items;
        TPointDataList List;
    };
    // The lambdas below share this one object and keep it alive for as long as the definition or a
    // copy of it exists. db is captured by reference and must outlive them.
    auto kept = std::make_shared<TKept>();
    // Read once for the report's lifetime, so the columns shown on opening, the vectors of each
    // calculation and a later change of kind agree on the items.
    kept->Items = TCastFigures::TargetItems(db, settings.GetSharePresetBoolean(spShareTableCharge, false));
    const bool omitDaily = settings.GetSharePresetBoolean(spCastPointFractionOmitDaily, false);
    // The view's index is cast to TSortKind below, so these captions must stand in the order of
    // that enum.
    TReportDefinition definition = PointReport(u"PointResultReportForm"_s, u"ポイント成績表"_s,
                                   {u"ポイント合計順"_s, u"金額合計順"_s, u"Other1合計順"_s, u"Other2合計順"_s});
    definition.Calc = [&db, kept, omitDaily](const TReportDates& dates) -> std::optional<TReportTable> {
        if (!PointRangeValid(dates)) return std::nullopt;
        kept->List = CalcPointResult(db, TReportPeriod(dates.From, dates.To, SystemPreset.UpdateTime), kept->Items, omitDaily);
        // Ranked by points when somebody worked; by the kind shown then.
        const TSortKind kind = TSortKind(dates.View);
        // Get throws on an empty list, hence the count first. A first rank of 0 means that
        // CalcPointResult did not sort. For skPoint the list is already in order.
        if (kept->List.Count() > 0 && kept->List.Get(0).Ranking != 0 && kind != skPoint) kept->List.SortItem(kind);
        return PointResultTable(kept->List, kept->Items, kind);
    };
    definition.Retabulate = [kept](const TReportDates& listed) {
        const TSortKind kind = TSortKind(listed.View);
        // Sorts the kept list in place and gives new ranks; the totals and deviations of all four
        // kinds were calculated together, so nothing is read again.
        kept->List.SortItem(kind);
        return PointResultTable(kept->List, kept->Items, kind);
    };
    definition.CsvFileName = [](const TReportDates& dates) { return PointResultCsvName(TSortKind(dates.View)); };
    definition.SetUp = [kept, omitDaily](TReportForm& form) {
        // The rank, the cast and her attendance stay in view while the items scroll.
        QLabel* note = SetUpPointScreen(form, PointResultTable({}, kept->Items, skPoint), 5,
                                        {u"順位"_s, u" No. "_s, u"漢字名前名前"_s, u"出勤"_s, u"相番"_s}, int(kept->Items.size()),
                                        u"ポイントの合計は少数以下を日毎に切り捨てた合計です"_s);
        // The note describes daily truncation, so it shows just when that setting is on.
        note->setVisible(omitDaily);
    };
    return definition;
}
