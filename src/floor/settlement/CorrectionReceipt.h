#pragma once
// The printouts of a settlement correction, as fixed-width Shift-JIS text: the correction
// receipt ("明細書") of the corrected sale and the cash slip ("入金"/"出金") of the difference
// booked in the cash book. Built from what the correction gathered (TCorrectionReceipt), so
// their bytes are tested without a database or a printer.
//
//     const QString text = CorrectionReceiptText(data, receipts.Text(), host.GetStamp(), host.PaperCutStr(0));

#include "floor/settlement/SettlementReceipt.h"

struct TCorrectionReceipt {
    bool Practice = false;                 // "練習モード" instead of the number
    qint64 ReceiptNumber = 0;
    QString RoomName;                      // the table's name as shown (empty for the front sale)
    int RoomNumber = 0;                    // as shown
    int Persons = 0;                       // the sale's persons
    int MemberNumber = 0;                  // 0: "上  様"
    QString MemberClassName;
    QString MemberName;
    QString CheckInText, CheckOutText, StayText;   // "来店", "精算", "滞在" as shown
    std::vector<TReceiptCast> Casts;
    std::vector<TReceiptOrder> Orders;     // the lines the receipt prints
    std::vector<TReceiptAmount> Charges;   // the sales lines
    Currency Billed;                       // "売上合計"
    int TaxRate = 0;
    Currency TaxInclude;                   // of the sale's stored tax row
    std::vector<TReceiptAmount> Payments;
    Currency Azukari;                      // cash handed over at the correction
    Currency Difference;                   // sales total less payments total
};

// The correction receipt, ending with paperCut. A refund (a negative difference) prints its
// amount without a sign under "返金".
QString CorrectionReceiptText(const TCorrectionReceipt& r, const TReceiptText& text, const QString& stamp,
                              const QString& paperCut);

// The cash slip of a difference that is not 0: "入金" for a difference of 0 or more, "出金"
// with its amount without a sign otherwise, the memo "精算修正" and the receipt number.
QString CorrectionCashSlipText(qint64 receiptNo, Currency difference, const TReceiptText& text, const QString& paperCut);
