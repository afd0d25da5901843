#pragma once
// What both cast performance exports ("キャスト成績CSV出力", the older layout A and the newer B)
// read alike: the cast's order lines and split rows with their back values, the divided set
// charges, the order-back and sales corrections, and the days of pay with attendance, deductions,
// daily advances and salary adjustments. Each source is one statement over the window (for every
// cast or for one), its rows handed to the caller's record for a cast and a business date.
//
//     std::vector<TBackRow> rows;
//     ReadBackRows(tr, period, std::nullopt, [&rows](const TBackRow& r) { rows.push_back(r); });
//     CalcSalaryDays(db, period, casts, nullptr, omitDaily, rows);

#include "model/ReportPeriod.h"
#include "platform/Currency.h"
#include "payroll/SalaryDataC.h"

#include <QDate>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

class TDatabase;
class TQuery;
class TTransaction;

namespace CastExport {

// The deduction kinds of the three fixed columns ("送迎", "ヘアメイク", "その他").
constexpr int ShojiKinds = 3;

// One day's pay record with the deductions of the columns shown (the three kinds, or the sundry
// items listed by code in their order).
struct TSalaryDay {
    SalaryC::TSalaryData Salary;
    std::vector<Currency> Deductions;
};

// What every cast record of an export holds: who she is, her order-back totals and corrections,
// her attendance days and her days of pay (the totals at index 0, then one per day).
struct TCastFigures {
    int Code = 0;
    QString Name, MailAddress;
    Currency Payment;
    Currency TotalBackPoint, TotalBackCharge, TotalFreePoint, TotalSales;
    Currency AdjustBackPoint, AdjustBackCharge, AdjustFreePoint, AdjustSales;
    int WorkDays = 0;
    std::vector<TSalaryDay> SalaryDataList;

    void AddTotals(const Currency& point, const Currency& charge, const Currency& free, const Currency& sales);
};

// An order line or a split row of a cast with its four back kinds (already times the quantity
// on an order line).
struct TBackRow {
    int Cast = 0;
    QDate Day;
    int MenuCode = 0;
    int UriageCode = 0;
    int SummaryClass = 0;
    int Quantity = 0;
    Currency Amount;           // price times quantity (order lines)
    Currency BackPoint, BackCharge, Sales, FreePoint;
    bool PointOrCharge = false;   // the master's per-unit back point or back charge is not 0
    bool Split = false;
};

// The business date of the moment column, in SQL (BindWindow binds its :Shift): read as a date,
// the rows need no date and time of their own.
QString BusinessDay(const QString& column);
// " AND column = :Cast" for one cast, nothing for every cast.
QString CastFilter(const std::optional<int>& cast, const QString& column);
// Binds the window's bounds (:S, :E), the change time (:Shift) where named, and the cast.
void BindWindow(TQuery& q, const TReportPeriod& period, const std::optional<int>& cast);

// Each order line of the window whose item has a back value at the line's charge rank, then
// each split row; of one cast or of every cast. Each line counts once, whatever the co-serving
// casts of its receipt.
void ReadBackRows(TTransaction& tr, const TReportPeriod& period, const std::optional<int>& cast,
                  const std::function<void(const TBackRow&)>& each);

// A charge-set row joined with a nomination of a cast in that set, with the number of distinct
// casts nominated in the set.
struct TSetRow {
    int Cast = 0;
    int ChargeRank = 0;
    int SetNo = 0;
    qint64 Nsuu = 0;
    Currency Charge;
    QDate StartDay, CheckOutDay;
};

// The set rows of the window (sets begun and receipts checked out in it). classes: a condition
// on the nomination item "M" narrowing both the counted and the cast's nominations; empty for
// every nomination.
void ReadSetRows(TTransaction& tr, const TReportPeriod& period, const std::optional<int>& cast, const QString& classes,
                 const std::function<void(const TSetRow&)>& each);

// The divided set charges: per record bucket gives (cast, business date; nullptr: none), charge
// rank, set number and number of nominated casts, the charges summed and divided, cut toward
// zero to whole yen, handed to add with the number of rows. A set whose receipt was checked out
// in another record's window is left out of the record its start falls in.
template <class T>
void AddSetShares(TTransaction& tr, const TReportPeriod& period, const std::optional<int>& cast, const QString& classes,
                  const std::function<T*(int cast, const QDate& day)>& bucket,
                  const std::function<void(T& record, int setNo, const Currency& share, int count)>& add)
{
    std::map<std::tuple<T*, int, int, qint64>, std::pair<Currency, int>> groups;
    ReadSetRows(tr, period, cast, classes, [&](const TSetRow& r) {
        T* d = bucket(r.Cast, r.StartDay);
        if (!d || d != bucket(r.Cast, r.CheckOutDay)) return;
        auto& [sum, count] = groups[{d, r.ChargeRank, r.SetNo, r.Nsuu}];
        sum += r.Charge;
        ++count;
    });
    for (const auto& [key, group] : groups) {
        const auto& [d, rank, setNo, nsuu] = key;
        if (nsuu > 0) add(*d, setNo, Currency(group.first.Scaled() / Currency::Scale / nsuu), group.second);
    }
}

// The order-back corrections of the days of the period, added to the corrections and the totals
// of the record bucket gives.
void AddOrderBackAdjust(TTransaction& tr, const TReportPeriod& period, const std::optional<int>& cast,
                        const std::function<TCastFigures*(int cast, const QDate& day)>& bucket);

// The sales corrections of the days of the period: the sales share and the B share.
void ReadCastSalesAdjust(TTransaction& tr, const TReportPeriod& period, const std::optional<int>& cast,
                         const std::function<void(int cast, const QDate& day, const Currency& sales,
                                                  const Currency& salesB)>& each);

// Every cast's days of pay over the period (the totals at index 0) and her attendance days:
// the back charges of backRows by summary class, attendance, deductions, daily advances and
// salary adjustments. shojiCodes: the sundry items whose deductions are listed, in their order;
// nullptr: the three kinds.
void CalcSalaryDays(TDatabase& db, const TReportPeriod& period, const std::vector<TCastFigures*>& casts,
                    const std::vector<int>* shojiCodes, bool fractionOmitDaily, const std::vector<TBackRow>& backRows);

} // namespace CastExport
