#pragma once
// Product sales on the receipt printer ("商品売上日報" for the business day, "時間帯別商品売上日報"
// per report time zone): the quantity and amount of every menu item of a sales class from 2 to
// 8999 ordered in a window, in code order, laid out in the receipt frame. An item of sales class
// 2 is marked "*" and left out of "合計金額". Windows are half-open: an order exactly on a zone
// boundary counts in the zone it opens only.
//
//     TReceiptReport r(receipts.Text());
//     r.Header(u"商品売上日報"_s, store, day).Empty().Empty();
//     ShouhinReceiptText(ReadShouhinSales(db, TReportPeriod::Day(day, change)), r);

#include "model/ReportTimeZones.h"
#include "platform/Currency.h"

#include <QString>
#include <vector>

class TDatabase;
class TReceiptReport;
struct TReportDefinition;

struct TShouhinSale {
    int Code = 0;
    int UriageCode = 0;
    QString ItemName;
    qint64 Quantity = 0;
    Currency Kingaku;
    bool operator==(const TShouhinSale&) const = default;
};

// The items with a quantity other than 0 ordered in window, in code order.
std::vector<TShouhinSale> ReadShouhinSales(TDatabase& db, const TTimeWindow& window);

// A zone in use with its printed times and the window it reads: the earliest zone reads from
// the day's start, the latest to the day's end, so no order of the day is left out.
struct TShouhinZone {
    int Zone = 0;            // 0 to 3
    QTime Start, End;        // as set
    TTimeWindow Read;
};
std::vector<TShouhinZone> ShouhinZones(const TReportTimeZones& zones, const TReportPeriod& day);
// "１８：００ ～ ２１：００" ("h:nn" in full width).
QString ShouhinZoneRange(const TShouhinZone& zone);

// The column line, the item lines, the total and the note.
TReceiptReport& ShouhinReceiptText(const std::vector<TShouhinSale>& sales, TReceiptReport& report);

// "商品売上日報(ﾚｼｰﾄ)" (ShouhinReceiptNippouReport) and "時間帯別商品日報"
// (ShouhinZoneReceiptNippouReport): the product sales of the business day in the date fields on
// this terminal's receipt printer, one receipt for the day or one per report time zone in use
// and ticked (the four check boxes "時間帯１ " to "時間帯４ " with their times, ZoneCheck1 to
// ZoneCheck4; a zone not in use is disabled). "印刷" is off where the terminal's receipts do
// not print (a back-office terminal, the pantry).
TReportDefinition ShouhinReceiptNippouReport(TDatabase& db);
// zones: the report time zones (read by the caller).
TReportDefinition ShouhinZoneReceiptNippouReport(TDatabase& db, const TReportTimeZones& zones);
