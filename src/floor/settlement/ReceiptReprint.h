#pragma once
// The receipts of one business day and the work on a recorded receipt, without a window: the
// list, finding a receipt by its number, the reprint of one receipt or of the whole day, the
// deletion of a receipt, the amounts a formal receipt starts from. A reprint copies the
// receipt into the correction slot (pointer 999) and prints what the slot then holds; every
// use of the slot holds its lock (TCorrectionSlotLock), so none fills it under another
// terminal's open correction.
//
//     TReceiptReprint receipts(modules);
//     receipts.Load(GetBusinessDate(TClock::Now()));
//     if (receipts.Find(no)) receipts.Reprint(no);

#include "floor/settlement/SettlementReceipt.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TDataModules;
struct TRoomInfo;

// One row of the receipts list.
struct TReceiptListRow {
    qint64 ReceiptNo = 0;
    QDateTime CheckOutTime;
    int Person = 0;
    QDateTime CheckInTime;
    int ReStartCount = 0;
    qint64 MemberNo = 0;
    QString MemberName;
    int Rptr = 0;
    std::optional<int> RoomNumber;   // none when the sale was not at a floor table
    int Aiban = 0;                   // co-serving casts of the receipt
    QString CompanionName;           // the receipt's casts, joined with ","
};

// The amounts of a recorded sale that the formal receipt starts from, in whole yen.
struct TFormalReceiptAmounts {
    qint64 ReceiptNo = 0;
    int Total = 0;                   // the payments
    int TaxExclude = 0, TaxInclude = 0, TaxObject = 0;
    int TaxRate = 0;                 // the rate the sale was recorded with
};

class TReceiptReprint {
public:
    explicit TReceiptReprint(TDataModules& modules);

    // The receipts settled in the business day of date, up to now when it is today's, and the
    // time of the last closing; one short read.
    void Load(const QDate& businessDate);
    const QDate& Date() const { return FDate; }
    const std::vector<TReceiptListRow>& Rows() const { return FRows; }
    // The last closing's cash-out; null when there was none.
    const QDateTime& LastCheckTime() const { return FLastCheckTime; }
    // "伝票削除" is offered only for a receipt settled after the last closing.
    bool CanDelete(const TReceiptListRow& row) const;

    // Whether receiptNo is recorded; otherwise the warning "その番号のﾚｼｰﾄは存在しません。".
    bool Find(qint64 receiptNo);
    // "印刷": asks, then prints the receipt again as "明細書"; true when it was printed.
    bool Reprint(qint64 receiptNo);
    // "一括印刷": asks, then reprints every receipt of the list; how many were printed.
    int BulkPrint();
    // "伝票削除" of a receipt settled after the last closing: asks, then in one unit of work
    // the audit record, the member's visit, points, receivable and rank-up taken back, the
    // advanced-money row and the sale deleted; only then the log line and the slip
    // "伝票削除". False when refused (in practice mode with "練習モードのため伝票削除は行われません。"),
    // answered "いいえ" or failed (then nothing changed).
    bool DeleteSlip(const TReceiptListRow& row);
    // Runs work (the settlement correction) while holding the correction slot; false after the
    // warning "他の端末で処理中です。".
    bool WithSlot(const std::function<void()>& work);
    // The amounts of a recorded receipt for its formal receipt; the receipt must exist.
    TFormalReceiptAmounts FormalAmounts(qint64 receiptNo);

private:
    // The receipt copied into the correction slot (its record into info) and what its reprint
    // shows. The caller holds the slot.
    TReprintReceipt ReprintData(bool deleteSlip, qint64 receiptNo, TRoomInfo& info);
    // Queues the reprint's text (nothing without a receipt printer module).
    void PrintReprint(const TReprintReceipt& data);

    TDataModules& FModules;
    QDate FDate;
    std::vector<TReceiptListRow> FRows;
    QDateTime FLastCheckTime;
};
