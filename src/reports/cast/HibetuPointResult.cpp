/*
 * Builds a list with one row per date, adds the order-back figures, sales amounts and co-serving
 * counts of TCastFigures into it, and turns it into a table for one kind of figure. The item list
 * ties the steps together: an item's position there is its index in the vectors of each row and
 * its column in the table, so the same list must go to CalcPointResult and HibetuTable. Totals are
 * made once after all figures are in. The report definition at the end keeps items and rows
 * between calls, so another kind is shown without reading the database.
 */
#include "reports/cast/HibetuPointResult.h"

#include "app/OperationLog.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportForm.h"
#include "reports/ReportPeople.h"
#include "reports/cast/PointReport.h"

#include <QElapsedTimer>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace HibetuPointResult {

QString TotalNote() { return u"※売上金額の合計に精算金額は含まれません。"_s; }

TPointData::TPointData(int itemCount)
    : ItemBackPoint(size_t(itemCount)), ItemBackCharge(size_t(itemCount)), ItemSales(size_t(itemCount)),
      ItemFreePoint(size_t(itemCount))
{
}

void TPointData::Clear()
{
    // The item count is the one thing that survives; the date, the totals, the count and the
    // figures return to their initial values.
    const size_t n = ItemBackPoint.size();
    *this = TPointData(int(n));
}

// Index 0 is skipped because HibetuItems puts "精算金額" there: items of 5000, 300 and 200 give a
// total of 500. With omitDaily a point total of 12.75 becomes 12, cut once after summing and not
// per item. The totals are assigned, not added to, so a second call gives the same result.
void TPointData::CalcTotal(bool omitDaily)
{
    const auto sum = [](const std::vector<Currency>& items) {
        Currency total;
        for (size_t i = 1; i < items.size(); ++i) total += items[i];
        return total;
    };
    TotalBackPoint = sum(ItemBackPoint);
    TotalBackCharge = sum(ItemBackCharge);
    TotalSales = sum(ItemSales);
    TotalFreePoint = sum(ItemFreePoint);
    if (omitDaily) {
        TotalBackPoint = Currency(TotalBackPoint.Trunc());
        TotalFreePoint = Currency(TotalFreePoint.Trunc());
    }
}

Currency TPointData::Total(TDataKind kind) const
{
    switch (kind) {
    case dkPoint: return TotalBackPoint;
    case dkCharge: return TotalBackCharge;
    case dkSales: return TotalSales;
    case dkFreePoint: break;
    }
    // Free points are returned after the switch so that every path has a value. Without a default
    // label the compiler can still warn when a new kind is not handled.
    return TotalFreePoint;
}

const std::vector<Currency>& TPointData::Items(TDataKind kind) const
{
    switch (kind) {
    case dkPoint: return ItemBackPoint;
    case dkCharge: return ItemBackCharge;
    case dkSales: return ItemSales;
    case dkFreePoint: break;
    }
    return ItemFreePoint;
}

// A linear search from the front, run for each figure that is added; the list has one row per day,
// so its length is that of the period.
int TPointDataList::FindDate(const QDate& date) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].DataDate == date) return int(i);
    return -1;
}

TPointData& TPointDataList::Get(int index)
{
    // The check comes before the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= Count()) throw std::out_of_range("Indexが範囲を超えています\nTPointDataList");
    return FItems[size_t(index)];
}

// The cast is harmless because the other overload changes nothing itself; it only hands out the
// reference, which becomes const again here.
const TPointData& TPointDataList::Get(int index) const { return const_cast<TPointDataList*>(this)->Get(index); }

std::vector<TTargetItem> HibetuItems(TDatabase& db, bool shareTableCharge)
{
    // The sales share must stay first, as CalcTotal leaves out index 0 whatever item stands there.
    std::vector<TTargetItem> items{{SettlementItem, u"精算金額"_s}};
    for (TTargetItem& item : TCastFigures::TargetItems(db, shareTableCharge)) items.push_back(std::move(item));
    return items;
}

namespace {

// Times the phases one after another: restart returns the milliseconds since the last call and
// begins anew. Phases ending 120 and 150 ms after the start are logged as 120 and 30.
class TPhaseLog {
public:
    TPhaseLog() { FTimer.start(); }
    void Done(const QString& phase)
    {
        OperationLog().WriteLogFile(u"日別ポイント成績表 "_s + phase + u":"_s + QString::number(FTimer.restart()));
    }

private:
    QElapsedTimer FTimer;
};

} // namespace

// Without a cast the figures of all casts are added together per date and item. The rows are
// created before any figure is read, so a date without figures still gets its row with zeros.
TPointDataList CalcPointResult(TDatabase& db, const TReportPeriod& period, std::optional<int> cast,
                               const std::vector<TTargetItem>& items, bool omitDaily)
{
    std::map<int, size_t> column;
    // If a code occurred twice, emplace would keep the first position and the later column would
    // stay zero.
    for (size_t i = 0; i < items.size(); ++i) column.emplace(items[i].Code, i);
    TPointDataList list;
    TPointData row(int(items.size()));
    // Both ends are included: the 1st to the 3rd gives three rows, a start after the end gives
    // none.
    for (QDate d = period.StartDate; d <= period.EndDate; d = d.addDays(1)) {
        row.DataDate = d;
        list.AddItem(row);
    }
    // A figure of a date without a row, or of an item without a column, is left out.
    const auto cell = [&](const QDate& day, int item) -> std::pair<TPointData*, size_t> {
        // The pointer handed back points into the list's vector, so no row may be added once
        // figures are being filled in.
        const int i = list.FindDate(day);
        const auto c = column.find(item);
        if (i < 0 || c == column.end()) return {nullptr, 0};
        return {&list.Get(i), c->second};
    };
    TCastFigureVariant variant = CastFigureVariant(crHibetuPointResult);
    variant.Cast = cast;
    TPhaseLog log;
    TTransactionScope scope(db, {.ReadOnly = true});   // one snapshot: the figures' reads join it
    TCastFigures figures(db, period, variant);

    // The cast's code is not used, since amounts of several casts on one day and item belong in
    // the same cell.
    const auto addBacks = [&](const TCastBacks& backs) {
        for (const auto& [code, days] : backs)
            for (const auto& [day, dayItems] : days.Days)
                for (const auto& [item, f] : dayItems)
                    if (const auto [r, c] = cell(day, item); r) {
                        r->ItemBackPoint[c] += f.BackPoint;
                        r->ItemBackCharge[c] += f.BackCharge;
                        r->ItemSales[c] += f.Sales;
                        r->ItemFreePoint[c] += f.FreePoint;
                    }
    };
    // The order backs are read in two passes, each with its own part of the variant switched off,
    // which lets the log time them apart. Both add into the same cells, so a part left on in both
    // would be counted twice.
    TCastFigureVariant lines = variant;
    lines.Adjustments = false;
    addBacks(TCastFigures(db, period, lines).OrderBacks());
    log.Done(u"ポイント"_s);
    TCastFigureVariant adjustments = variant;
    adjustments.OrderLines = adjustments.SplitRows = false;
    addBacks(TCastFigures(db, period, adjustments).OrderBacks());
    log.Done(u"バック調整"_s);

    // Adds to ItemSales alone, so the other kinds get nothing from here. One cast gets her share,
    // all casts the charged receipts of the store. The parameter lines hides the variant of the
    // same name above.
    const auto addSales = [&](int item, TSalesLines lines) {
        const std::map<QDate, Currency> days = cast ? figures.SalesShare(lines)[*cast] : figures.ChargedReceiptSales(lines);
        for (const auto& [day, amount] : days)
            if (const auto [r, c] = cell(day, item); r) r->ItemSales[c] += amount;
    };
    addSales(SettlementItem, slEligible);
    log.Done(u"精算金額"_s);
    // Without this column cell would discard every amount, so the read is spared.
    if (column.contains(SetChargeItem)) {
        addSales(SetChargeItem, slTableCharge);
        log.Done(u"セット料金"_s);
    }
    for (const auto& [code, days] : figures.CoServed())
        for (const auto& [day, count] : days)
            if (const int i = list.FindDate(day); i >= 0) list.Get(i).TotalAiban += count;
    log.Done(u"相番"_s);
    // The totals are sums of finished items, so this has to follow the last phase that adds any.
    for (int i = 0; i < list.Count(); ++i) list.Get(i).CalcTotal(omitDaily);
    scope.Commit();
    return list;
}

QString HibetuCsvName(TDataKind kind, const QString& selector)
{
    // Indexed by kind, so the titles must keep the order of TDataKind.
    static const QString titles[] = {u"日別ポイント成績表"_s, u"日別オーダーバック成績表"_s, u"日別Other1成績表"_s,
                                     u"日別Other2成績表"_s};
    return CsvFileName(titles[kind], SafeFileNamePart(selector));
}

// The item figures are read by index without a check, so items must have as many entries as the
// rows were calculated with. An empty list gives the titles alone, which the screen shows at
// first.
TReportTable HibetuTable(const TPointDataList& list, const std::vector<TTargetItem>& items, TDataKind kind)
{
    using TColumn = TReportColumn<TPointData>;
    // Points show with two decimals and go to the file as they are; money is exact in both.
    const bool money = kind == dkCharge || kind == dkSales;
    const auto figure = [money](TColumn c) {
        c.BoldFigures = true;
        return money ? c : c.InFile(rkMoney);
    };
    const TReportKind kindShown = money ? rkMoney : rkPoints;
    QStringList itemNames;
    for (const TTargetItem& item : items) itemNames << item.Name;
    const TReportColumns<TPointData> columns{
        TColumn(u"DataDate"_s, u"日付"_s, rkText, [](const TPointData& d) { return QVariant(DateText(u"m/d"_s, d.DataDate)); })
            .InCentre(),
        TColumn(u"Aiban"_s, u"相番件数"_s, rkCount, [](const TPointData& d) { return QVariant(d.TotalAiban); }).InCentre(),
        figure(TColumn::Repeated(u"Item"_s, itemNames, kindShown,
                                 [kind](const TPointData& d, int i) { return MoneyValue(d.Items(kind)[size_t(i)]); })),
        figure(TColumn(u"Total"_s, u"合計"_s, kindShown, [kind](const TPointData& d) { return MoneyValue(d.Total(kind)); })),
    };
    // Each repeated column is looked up by its name and position, "Item0" for the first item, so
    // the colour follows the sales share by its code.
    TReportTable table = Tabulate(columns, list);
    // The settled amount on light green.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Code == SettlementItem)
            table.Columns[size_t(table.Column(u"Item"_s + QString::number(i)))].Background = QColor(192, 220, 192);
    return table;
}

namespace {

// The picker's people: "全　体" (all casts), then the casts of the register by code.
constexpr int AllCasts = -1;
// The entry for all casts comes first, and its code -1 is what the calculation below turns into
// "no cast given".
std::vector<TReportPerson> PickerCasts(TDatabase& db)
{
    std::vector<TReportPerson> people{{AllCasts, u"全　体"_s}};
    const std::vector<TReportPerson> casts = ActiveCasts(db);
    people.insert(people.end(), casts.begin(), casts.end());
    return people;
}

} // namespace

} // namespace HibetuPointResult

TReportDefinition HibetuPointResultReport(TDatabase& db, TSystemPresetDataModule& settings)
{
    using namespace HibetuPointResult;
    // What the screen calculated, kept for another kind.
    struct TKept {
        std::vector<TTargetItem> Items;
        TPointDataList List;
    };
    // Shared by the functions below, which each hold a copy of the pointer, so the rows live as
    // long as one of them does. The database is held by reference only and must outlive the
    // definition.
    auto kept = std::make_shared<TKept>();
    kept->Items = HibetuItems(db, settings.GetSharePresetBoolean(spShareTableCharge, false));
    const bool omitDaily = settings.GetSharePresetBoolean(spCastPointFractionOmitDaily, false);
    TReportDefinition definition = PointReport(u"HibetuPointResultForm"_s, u"日別ポイント成績表"_s,
                                   {u"ポイント表示"_s, u"バック金額表示"_s, u"Other1表示"_s, u"Other2表示"_s});
    definition.People = [&db] { return PickerCasts(db); };
    definition.PeopleName = u"CompanionComboBox"_s;
    definition.Calc = [&db, kept, omitDaily](const TReportDates& dates) -> std::optional<TReportTable> {
        // With a range that is not accepted the rows kept from the last calculation stay
        // untouched.
        if (!PointRangeValid(dates)) return std::nullopt;
        const int code = dates.Person.Code;
        kept->List = CalcPointResult(db, TReportPeriod(dates.From, dates.To, SystemPreset.UpdateTime),
                                     code == AllCasts ? std::nullopt : std::optional<int>(code), kept->Items, omitDaily);
        // The view's number is used as the kind, so the four captions above must stay in the order
        // of TDataKind.
        return HibetuTable(kept->List, kept->Items, TDataKind(dates.View));
    };
    definition.Retabulate = [kept](const TReportDates& listed) {
        return HibetuTable(kept->List, kept->Items, TDataKind(listed.View));
    };
    definition.CsvFileName = [](const TReportDates& dates) { return HibetuCsvName(TDataKind(dates.View), dates.Person.Name); };
    definition.SetUp = [kept](TReportForm& form) {
        // The date stays in view while the items scroll.
        SetUpPointScreen(form, HibetuTable({}, kept->Items, dkPoint), 1, {u"12/31"_s, u"相番件数"_s}, int(kept->Items.size()),
                         TotalNote());
    };
    return definition;
}
