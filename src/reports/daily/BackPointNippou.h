#pragma once
// What the casts earned from the day's orders, for the point reports on the receipt printer
// ("担当別ポイント一覧" and "担当別ポイント明細"). A cast's points and back money come from her
// own order lines (priced by the back-point row of the item and her rank on the line), from
// the order backs shared to her, and from the day's adjustments. Order lines are those ordered
// in the business day's window; adjustments those dated on its business dates.
//
//     const TReportPeriod day = TReportPeriod::Day(date, SystemPreset.UpdateTime);
//     TReceiptReport r(receipts.Text());
//     r.Header(u"担当別ポイント一覧"_s, store, date).Empty().Empty();
//     BackPointListText(ReadBackPointList(db, day), r);

#include "model/ReportPeriod.h"
#include "platform/Currency.h"

#include <QString>
#include <vector>

class TReceiptReport;

// Code 10000 stands for the adjustments, named "調整分" with quantity 1.
inline constexpr int BackPointAdjustCode = 10000;

struct TBackPointRow {
    int Code = 0;            // the cast
    QString Name;
    Currency BackPoint;
    Currency BackCharge;
};

struct TBackPointItem {
    int Tanto = 0;           // the cast
    int Code = 0;            // the menu item, or BackPointAdjustCode
    QString Name;
    qint64 Quantity = 0;
    Currency BackPoint;
    Currency BackCharge;
};

struct TCastName {
    int Code = 0;
    QString Name;
    bool operator==(const TCastName&) const = default;
};

// Per cast in code order: the sums of points and back money.
std::vector<TBackPointRow> ReadBackPointList(TDatabase& db, const TReportPeriod& day);
// Every cast's item groups (summed quantity other than 0), by cast, then item code.
std::vector<TBackPointItem> ReadBackPointDetail(TDatabase& db, const TReportPeriod& day);
// The casts with order lines, order backs or adjustments of the day, in code order.
std::vector<TCastName> ReadBackPointCasts(TDatabase& db, const TReportPeriod& day);

TReceiptReport& BackPointListText(const std::vector<TBackPointRow>& rows, TReceiptReport& report);
// One cast's detail: items of other casts in items are skipped.
TReceiptReport& BackPointDetailText(const TCastName& cast, const std::vector<TBackPointItem>& items, TReceiptReport& report);
