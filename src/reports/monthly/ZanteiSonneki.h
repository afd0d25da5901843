#pragma once
// The provisional profit and loss ("暫定損益集計表") of a from/to date range, computed in memory:
// one TSonnekiData per date (sales, parties, guests, nominated and free sales, casts on duty, the
// casts' pay, their daily wage advances, the four expense kinds, the day's share of the monthly
// expenses on business days, the pay ratio, sales per working hour and the provisional profit)
// and item 0 with the period's totals. Each source is read in one statement for the whole range;
// the cast pay comes from one tally of every cast over the range (TCastDayPays), never one
// calculation per cast or per day.
//
//     const TZanteiSonneki pl = CalcZanteiSonneki(db, from, to, pays);
//     for (int i = 1; i < pl.List.Count(); ++i) show(pl.List.Get(i));

#include "payroll/CastDayPays.h"
#include "platform/Currency.h"
#include "reports/ReportForm.h"

#include <QDate>
#include <functional>
#include <vector>

class TDatabase;
struct TReportTable;

struct TSonnekiData {
    QDate DataDate;                 // null for the totals item
    bool Closed = false;            // no business-day row
    qint64 Kumisuu = 0, Kyakusuu = 0, Shukkin = 0;
    qint64 WorkTime = 0;            // the casts' working minutes
    Currency Uriage, Kyakutanka, CastSales, NominateSales, FreeSales;
    Currency TotalSalary, BaseSalary, BackCharge, Hibarai;
    Currency CostSake, CostFood, CostOut, CostOther, CostTotal;
    Currency Bunkiten, SalaryRate, RoudouTanka, ZanteiRieki;

    bool operator==(const TSonnekiData&) const = default;
};

// The items of a calculation: the totals at index 0, then one per date.
class TSonnekiDataList {
public:
    void AddItem(const TSonnekiData& data) { FItems.push_back(data); }
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    // The first item of date dt; −1 when none.
    int FindDate(const QDate& dt) const;
    // Throws std::out_of_range "Indexが範囲を超えています\rTSonnekiData" for a bad index.
    TSonnekiData& Get(int index);
    const TSonnekiData& Get(int index) const;

private:
    std::vector<TSonnekiData> FItems;
};

// Every cast's pay of the dates from to to (every cast with attendance in the range, whether
// she has left since or not), tallied once for the range.
using TCastDayPays = std::function<std::vector<TCastDayPay>(TDatabase& db, const QDate& from, const QDate& to)>;

struct TZanteiSonneki {
    TSonnekiDataList List;
    int WorkDays = 0;          // business days of the range
    Currency MonthlyCost;      // the monthly expenses of the settings
};

// The range's figures; pays may be empty (no pay). Reads the day change and the monthly expenses
// of SystemPreset.
TZanteiSonneki CalcZanteiSonneki(TDatabase& db, const QDate& from, const QDate& to, const TCastDayPays& pays);

// The day grid's and the file's table ("暫定損益集計表.csv"): a row per date ("m/d", the weekday,
// "休" on a closed day, then the figures), and beneath it the totals ("合計", the break-even
// column the monthly expenses themselves) and the averages per business day ("平均"; "0"
// without a business day, empty fields in the file; none for the sales per guest, the pay ratio
// and the sales per hour). The file writes amounts plain, the sales per cast, per guest and
// per hour, the break-even share and the averages in whole yen, the pay ratio "%.2f".
TReportTable ZanteiSonnekiTable(const TZanteiSonneki& pl);

// "暫定損益集計表": the provisional profit and loss of the dates in the from and to fields, as a
// declared report screen. "集計" computes it (CalcZanteiSonneki) and shows a row per date with
// the totals and the averages per business day beneath, in a grid that keeps the columns of the
// rows and scrolls with them: each figure's column is wide enough for 999,999,999, and the
// date, weekday and closed mark stay at the left while the figures scroll sideways. "CSV出力"
// (enabled once a calculation gave a day) writes what is listed to the file its sinks name.
TReportDefinition ZanteiSonnekiReport(TDatabase& db, TCastDayPays pays);
