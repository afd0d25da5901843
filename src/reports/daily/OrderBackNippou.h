#pragma once
// The order backs of the day on the receipt printer: the order-back items per cast
// ("オーダーバック商品日報") and the slip of one order line split among casts ("日別分割処理").
// Order lines are those ordered in the business day's window; split lines those of sales
// checked out in it.
//
//     TReceiptReport r(receipts.Text());
//     r.Header(u"オーダーバック商品日報"_s, store, date).Empty().Empty();
//     OrderBackText(ReadOrderBackItems(db, day), r);

#include "model/ReportPeriod.h"
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <vector>

class TReceiptReport;
class TReceiptText;

struct TOrderBackItem {
    int MenuCode = 0;
    int Tanto = 0;
    QString MenuName;
    QString CompanionName;
    qint64 Quantity = 0;
    Currency Price;          // the lines' price times quantity
};

// The items with a back-point row, under the cast of the line and under each cast it was
// shared to, by item, then cast.
std::vector<TOrderBackItem> ReadOrderBackItems(TDatabase& db, const TTimeWindow& window);
// The groups per item with their totals and the grand total.
TReceiptReport& OrderBackText(const std::vector<TOrderBackItem>& items, TReceiptReport& report);

struct TSplitOrder {
    qint64 ReceiptNo = 0;
    QDateTime CheckOutTime;
    QString Name;
    qint64 Quantity = 0;
    Currency Price;
    qint64 KeyNo = 0;
};

struct TSplitShare {
    QString Name;
    Currency BackPoint;
    Currency BackCharge;
    Currency Sales;
};

std::vector<TSplitOrder> ReadSplitOrders(TDatabase& db, const TTimeWindow& window);
std::vector<TSplitShare> ReadSplitShares(TDatabase& db, qint64 keyNo);
// The slip without the paper cut.
QString SplitSlipText(const TReceiptText& text, const TSplitOrder& order, const std::vector<TSplitShare>& shares);
