#pragma once
// "日別ポイント成績表": one row per calendar date of a range for one cast or for all casts, with
// the co-serving assignments of the day, the order-back figures of one kind per item, her
// sales share ("精算金額", or the store's charged receipts for all casts) and the day's total,
// which leaves "精算金額" out. The figures come from TCastFigures (variant crHibetuPointResult);
// changing the kind shown works on the list in memory.
//
//     using namespace HibetuPointResult;
//     const auto items = HibetuItems(db, shareTableCharge);
//     TPointDataList days = CalcPointResult(db, period, cast, items, omitDaily);
//     WriteCsv(csv, HibetuTable(days, items, dkCharge));
//
// The screen (monthly button 9) is HibetuPointResultReport: the cast picked ("全　体" for all casts; picking
// calculates), the kinds "ポイント表示", "バック金額表示", "Other1表示" and "Other2表示" shown
// from the days last calculated. The file's name follows the cast last calculated, not the
// picker at saving time.

#include "model/ReportPeriod.h"
#include "platform/Currency.h"
#include "payroll/CastFigures.h"
#include "reports/ReportTable.h"

#include <QDate>
#include <optional>
#include <vector>

class TDatabase;
struct TReportDefinition;
class TSystemPresetDataModule;

namespace HibetuPointResult {

enum TDataKind { dkPoint, dkCharge, dkSales, dkFreePoint };

// The pseudo item of the cast's sales share, first of the item columns.
constexpr int SettlementItem = -1;   // "精算金額"

// The note of the screen: the totals leave the sales share out.
QString TotalNote();

// The figures of one date.
struct TPointData {
    explicit TPointData(int itemCount = 0);

    QDate DataDate;
    Currency TotalBackPoint, TotalBackCharge, TotalSales, TotalFreePoint;
    int TotalAiban = 0;
    std::vector<Currency> ItemBackPoint, ItemBackCharge, ItemSales, ItemFreePoint;

    void Clear();
    // Each total is the sum of its items but the first ("精算金額"); omitDaily: back points
    // and Other2 are then cut toward zero to whole points.
    void CalcTotal(bool omitDaily);

    Currency Total(TDataKind kind) const;
    const std::vector<Currency>& Items(TDataKind kind) const;
};

class TPointDataList {
public:
    void AddItem(const TPointData& data) { FItems.push_back(data); }
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }
    // Index of the row of that date; -1 when none.
    int FindDate(const QDate& date) const;
    // Throws std::out_of_range "Indexが範囲を超えています\nTPointDataList" outside the list.
    TPointData& Get(int index);
    const TPointData& Get(int index) const;

private:
    std::vector<TPointData> FItems;
};

// The item columns: "精算金額", then the point reports' target items (with "セット料金" when
// shareTableCharge) up to "バック調整".
std::vector<TTargetItem> HibetuItems(TDatabase& db, bool shareTableCharge);

// One row per date from the period's first to its last, for the cast or (nullopt) all casts.
// Each phase writes its milliseconds to the operation log.
TPointDataList CalcPointResult(TDatabase& db, const TReportPeriod& period, std::optional<int> cast,
                               const std::vector<TTargetItem>& items, bool omitDaily);

// The kind's title with the selector's text (a cast's name or "全　体") made fit for a file
// name: "日別ポイント成績表(全　体).csv".
QString HibetuCsvName(TDataKind kind, const QString& selector);
// The dates as the grid and the file show them: the date ("m/d"), the co-serving count, the
// kind per item and the total; points show with two decimals and go to the file as they are.
// Every item and the total bold where not zero; "精算金額" on light green.
TReportTable HibetuTable(const TPointDataList& list, const std::vector<TTargetItem>& items, TDataKind kind);

} // namespace HibetuPointResult

// The screen "日別ポイント成績表" ("HibetuPointResultForm"), its items, its casts and the shared
// settings read as it opens.
TReportDefinition HibetuPointResultReport(TDatabase& db, TSystemPresetDataModule& settings);
