#pragma once
// The settlement of one visit without a window: what the settlement screen shows and does,
// as plain operations tests drive headless.
//
//  - Open: the check-out time, the member's registration fee, the hourly items and the bill
//    recomputed, the no-change vouchers clipped to the bill, the payments and the advanced
//    money read, the remaining amount on the customer display.
//  - The figures (TBillFigures) follow every change: RecalcBill after a discount,
//    RefreshPayments after a payment, SetCash as the cash is typed.
//  - Commit: one unit of work. The payment lines (advanced money, cash or the refund of an
//    excess advance), the guide, the sale under a new receipt number, the cash-book row of
//    the advanced money, the member's visit, points and rank, and the table's after-check
//    state are written together or not at all; a failure says which part failed and leaves
//    the bill open and the table staying, so that the staff retry or cancel. A bill another
//    terminal changed since its figures were worked out (an order, a discount, the minute
//    pricing, an advance taken) is refused in the system's words and shown as it now stands,
//    so that a sale's payments always equal its charge lines. Only after the
//    commit do the log line, the customer display and the receipt (the drawer first) follow.
//    In practice mode nothing is written and the receipt reads "練習モード".
//
//     TCheckOut checkOut(modules);
//     checkOut.Open(rptr);
//     checkOut.SetCash(20000);
//     if (checkOut.Figures().CanCommit() && checkOut.Commit()) … checkOut.ReceiptNumber() …

#include "floor/settlement/BillFigures.h"
#include "floor/settlement/SettlementReceipt.h"
#include "model/MemberDataModule.h"
#include "model/OpenBill.h"
#include "model/RoomInfo.h"
#include "model/TaxDataModule.h"

#include <QString>
#include <optional>
#include <vector>

class TDataModules;

class TCheckOut {
public:
    explicit TCheckOut(TDataModules& modules);

    // The steps of showing the screen; errors reach the caller, which logs the steps reached.
    void Open(int rptr);
    // The steps of showing the screen reached so far, each name appended as it starts
    // (" 精算時刻の設定>テーブル情報の取得>…"), for the caller's failure log line.
    const QString& Steps() const { return FSteps; }
    // The screen's own showing steps join the same text (">商品明細の表示" …).
    void AddStep(const QString& step) { FSteps += step; }

    // The bill recomputed (with the cash discount) and every figure after it.
    void RecalcBill();
    // The payment lines read again and the figures after them.
    void RefreshPayments();
    // The advanced money read again.
    void RefreshTatekaekin();
    // Voucher lines back at their face values; gives the sum of the no-change ones.
    Currency ResetVouchers();
    // The no-change vouchers, summed to noChange, clipped to the bill in a unit of their own.
    void ClipVouchers(Currency noChange);
    // The customer display: the remaining amount for 300 seconds; cleared when the screen goes.
    void ShowOnDisplay() const;
    void ClearDisplay() const;
    // The cash received; the change and the "精算" enable follow.
    void SetCash(Currency cash) { FFigures.Cash = cash; }

    int Rptr() const { return FRptr; }
    const TRoomInfo& Info() const { return FInfo; }
    const TMemberRecord& Member() const { return FMember; }
    bool HasMember() const { return FInfo.MemberNumber != 0; }
    // The table number as shown: a lounge table's pointer mod 1000 + 1.
    int TableNumber() const;
    const TBillFigures& Figures() const { return FFigures; }
    // The table's orders the figures were worked out on.
    const std::vector<TBillOrder>& Orders() const { return FOrders; }
    const TTaxAmount& Tax() const { return FTax; }
    Currency ExtendCharge() const { return FExtendCharge; }
    int ExtendSetCount() const { return FExtendSetCount; }
    // The customer display's text of the open bill.
    QString DisplayText() const { return BillDisplayText(FRptr, TableNumber(), FFigures.Remaining()); }
    // "滞在": hours and minutes since check-in, "**:**" when negative, " 0:00" for the front sale.
    QString StayText() const;
    // The guest sets' persons still present.
    int CurrentPersons() const;

    // ---- Receivable and the payment dialogs' amounts

    Currency Urikake() const { return FUrikake; }
    // What the change lacks goes on account (payment line 200).
    void SetReceivable();
    void ClearReceivable();
    // What a card payment may take (the bill without cash discount, less no-change vouchers
    // and cash advances, plus the advanced money) and the part subject to the card fee.
    struct TCardBase {
        Currency Zengaku;
        Currency WithCardFee;
    };
    TCardBase CardBase();
    // The bill before tax, without the point discount: what points may discount.
    Currency PointDiscountBase() const;
    // Before the voucher dialog: "その他収入" removed, the bill as the sum of its lines.
    void BeginVoucherEntry();
    // After it: the vouchers clipped, the bill summed again, the payments read.
    void EndVoucherEntry();
    // A member read from a card onto a bill without one (front sale, lounge).
    void AttachMember(int memberNumber);

    // ---- The bill print and its wait

    // Prints the bill unless the last one is less than the wait ago; true when printed.
    bool PrintBill();
    // The wait's seconds left (0: the bill may be printed); Tick lowers it by one second.
    int BillWait() const { return FBillWait; }
    void TickBillWait() { if (FBillWait > 0) --FBillWait; }
    static constexpr int BillWaitSeconds = 5;

    // ---- The commit

    int GuideNo() const { return FGuideNo; }
    void SetGuideNo(int guideNo) { FGuideNo = guideNo; }
    // The whole commit; false (said, nothing written) when the unit failed. The figures must
    // allow it (CanCommit).
    bool Commit();
    bool Done() const { return FDone; }
    // The new receipt number; 0 in practice mode, -1 before a commit.
    qint64 ReceiptNumber() const { return FReceiptNumber; }
    // This visit's points and the points used, for the member's card.
    int ThisPoint() const { return FThisPoint; }
    int UsedPoint() const { return FUsedPoint; }
    // The new-comer flag of the sale: the member registered on the business day of the visit.
    bool NewComer() const;

    // ---- The printouts

    // What the settlement receipt or the bill prints.
    TSettlementReceipt ReceiptData(TSettlementTextKind kind) const;
    // Builds the text and queues it (a second copy of the receipt with spDoubleReceipt), in the
    // caller's unit when one is open. Nothing without a receipt printer module.
    void PrintSettlementText(TSettlementTextKind kind);
    // The formal receipt, once: audit 1007, the reissue serial, the text queued.
    void PrintFormalReceipt();

private:
    struct TPayment {
        int Code = 0;
        Currency Price;
        bool Replace = false;
    };
    // The payment lines the commit writes.
    std::vector<TPayment> FinalPayments() const;
    void ReadInfo();
    void SetAdmissionFee();
    void CalcBill();
    void WriteSale();
    // What follows a recorded sale: the log, the customer display, the out-calls.
    void AfterCommit();
    // The drawer opened for the sale, with its log row (in the sale's unit: once it commits).
    void OpenDrawer();
    // Queues the settlement receipt; what went wrong, in the system's words (empty: queued).
    QString QueueReceipt();
    QString GuideName() const;

    TDataModules& FModules;
    int FRptr = -1;
    QString FSteps;
    TRoomInfo FInfo;
    TMemberRecord FMember;
    TBillFigures FFigures;
    TTaxAmount FTax;
    Currency FExtendCharge;
    int FExtendSetCount = 0;
    Currency FUrikake;
    int FGuideNo = 0;
    int FBillWait = 0;
    bool FDone = false;
    std::vector<TBillOrder> FOrders;   // the table's orders when the figures were worked out
    bool FBillChanged = false;    // the commit found the bill changed by another terminal since
    bool FFormalPrinted = false;
    qint64 FReceiptNumber = -1;
    std::optional<Currency> FTaxInclude;   // the sale's included tax as recorded, for its receipts
    int FThisPoint = 0;
    int FUsedPoint = 0;
};

// The log line of a settlement.
QString SettlementLogText(int rptr, int roomNumber);
