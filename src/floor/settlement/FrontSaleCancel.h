#pragma once
// The front-sale cancel ("フロント販売取消") without a window: the non-table sales of the
// business day, the questions before a cancel, and the cancel itself as one unit of work under
// the correction-slot lock: the sale re-opened on the correction slot 999, the member's visit,
// points (the visit points included) and receivable taken back, the sale deleted, the audit
// record 1002. Only after the commit is the cancel receipt ("精算取消") printed from what the
// slot held, so a failure leaves the sale and the member as they were and prints nothing, and
// a retry takes back once.
//
//     TFrontSaleCancel cancel(modules, print);
//     if (cancel.Confirm(receiptNo) && cancel.Cancel(receiptNo)) … close with 1 …

#include "floor/CancelSlip.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TDataModules;
class TReceiptText;
struct TRoomInfo;

// One sale of the list: non-table sales (pointer 128 and above) of the business day.
struct TFrontSaleListRow {
    qint64 ReceiptNo = 0;
    QDateTime CheckOutTime;
    int Person = 0;
    qint64 MemberNo = 0;
    QString MemberName;
    int Rptr = 0;
};

// A cast's nomination ordered in the sale, summed per item.
struct TCancelCastRow {
    QString CastName;
    QString ItemName;
    int Quantity = 0;
};

// What the cancel receipt shows.
struct TFrontSaleCancelPrintout {
    bool Practice = false;
    qint64 ReceiptNo = 0;
    TCancelSlipGuest Guest;
    std::vector<TCancelCastRow> Casts;
    std::vector<TCancelOrderRow> Orders;
    std::vector<TCancelBillRow> Bill;
    Currency Billed;
    std::vector<TCancelBillRow> Payments;
};

// The cancel receipt: header "精算取消", the receipt number (or "練習モード"), the guest, the
// casts, the items marked for the receipt, the bill's lines, the billed amount and the
// payments, in Shift-JIS byte widths, ending with paperCut.
QString FrontSaleCancelText(const TFrontSaleCancelPrintout& p, const TReceiptText& text, const QString& paperCut);

class TFrontSaleCancel {
public:
    // print: the receipt printer (empty: none).
    TFrontSaleCancel(TDataModules& modules, std::function<void(const TFrontSaleCancelPrintout&)> print);

    // The sales checked out since the start of the current business day, by check-out time.
    std::vector<TFrontSaleListRow> List() const;
    // The questions before the cancel of receiptNo, through Prompt: no such sale (refused), a
    // sale of an earlier business day, a table sale, then the confirmation. True when the
    // cancel is to run.
    bool Confirm(qint64 receiptNo);
    // The cancel; false (said) when another terminal holds the correction slot. A database
    // failure throws and leaves everything as it was; a printer failure after the commit is
    // said and the cancel stands.
    bool Cancel(qint64 receiptNo);

private:
    struct TSale {
        QDateTime CheckOutTime;
        int Rptr = 0;
        qint64 MemberNo = 0;
        int Person = 0;
    };
    std::optional<TSale> Find(qint64 receiptNo) const;
    // What the slot holds now, for the receipt.
    TFrontSaleCancelPrintout Gather(qint64 receiptNo, const TRoomInfo& info) const;

    TDataModules& FModules;
    std::function<void(const TFrontSaleCancelPrintout&)> FPrint;
};
