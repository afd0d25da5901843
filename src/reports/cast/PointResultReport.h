#pragma once
// "ポイント成績表": every active cast over a range ranked by one of the four order-back kinds,
// with her days worked, co-serving count, the kind per target item, the total, the average per
// day worked and a deviation score of the total against the casts who worked. The figures come
// from TCastFigures (variant crPointRanking); re-sorting by another kind works on the list in
// memory and reads nothing.
//
//     using namespace PointResult;
//     TPointDataList list = CalcPointResult(db, period, items, omitDaily);
//     list.SortItem(skCharge);
//     WriteCsv(csv, PointResultTable(list, items, skCharge));
//
// The screen (monthly button 8) is PointResultReport: the kinds "ポイント合計順", "金額合計順",
// "Other1合計順" and "Other2合計順" re-sort the list last calculated; the note on daily
// truncation shows while the shared setting is on; the file is the list as last sorted.

#include "model/ReportPeriod.h"
#include "platform/Currency.h"
#include "payroll/CastFigures.h"
#include "reports/ReportTable.h"

#include <QString>
#include <optional>
#include <vector>

class TDatabase;
struct TReportDefinition;
class TSystemPresetDataModule;

namespace PointResult {

enum TSortKind { skPoint, skCharge, skSales, skFreePoint, skNumber };

// The figures of one cast.
struct TPointData {
    explicit TPointData(int itemCount = 0);

    int Ranking = 0;             // after the last sort; 0 before any
    int CompanionCode = 0;
    QString CompanionName;
    int DayCount = 0;            // days worked in the period
    Currency TotalBackPoint, TotalBackCharge, TotalSales, TotalFreePoint;
    int TotalAiban = 0;          // receipts she co-served
    std::vector<Currency> ItemBackPoint, ItemBackCharge, ItemSales, ItemFreePoint;
    double PointDeviation = 0, ChargeDeviation = 0, SalesDeviation = 0, FreePointDeviation = 0;

    void Clear();
    void ClearTotal();
    // Each total is the sum of its items.
    void CalcTotal();

    // The kind's figures (skNumber shows Other2).
    Currency Total(TSortKind kind) const;
    const std::vector<Currency>& Items(TSortKind kind) const;
    double Deviation(TSortKind kind) const;
    // Total / days worked to the nearest 1/10000; nothing without a day worked.
    std::optional<Currency> DayAverage(TSortKind kind) const;
};

class TPointDataList {
public:
    void AddItem(const TPointData& data) { FItems.push_back(data); }
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }
    // Index of the first cast with that code; -1 when none.
    int FindCompanion(int code) const;
    // Throws std::out_of_range "Indexが範囲を超えています\nTPointDataList" outside the list.
    TPointData& Get(int index);
    const TPointData& Get(int index) const;

    // Sorts and ranks: by the kind's total, larger first, equal totals the more days worked
    // first, then by code; equal totals share a rank (1, 2, 2, 4). skNumber: by code, rank =
    // position.
    void SortItem(TSortKind kind);
    // The four scores of every cast who worked: 50 + 10 × (total - mean) / sample deviation
    // over those casts (one cast: the deviation is her total); 0 for a deviation of 0 and for
    // a cast without a day worked. False when nobody worked (every score stays 0).
    bool CalcDeviations();

private:
    std::vector<TPointData> FItems;
};

// The calculation: casts in code order with their figures and scores, sorted by skPoint when
// somebody worked (else left in code order with every rank 0). omitDaily: back points and
// Other2 are cut to whole points per cast and business day before they are added to a total;
// the item cells keep the exact sums. Each phase writes its milliseconds to the operation log.
TPointDataList CalcPointResult(TDatabase& db, const TReportPeriod& period, const std::vector<TTargetItem>& items,
                               bool omitDaily);

// "ポイント成績表（ポイント合計順）.csv" and the others by kind.
QString PointResultCsvName(TSortKind kind);
// The casts in list order as the grid and the file show them: rank, code, name, days worked,
// co-serving, the kind per item, its total, the average per day worked ("-" on the screen, 0 in
// the file, for a cast without a day worked) and the score. Points show with two decimals and
// go to the file as they are; the file's code column is captioned "No.".
TReportTable PointResultTable(const TPointDataList& list, const std::vector<TTargetItem>& items, TSortKind kind);

} // namespace PointResult

// The screen "ポイント成績表" ("PointResultReportForm"), its target items and the shared settings
// read as it opens.
TReportDefinition PointResultReport(TDatabase& db, TSystemPresetDataModule& settings);
