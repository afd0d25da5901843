#pragma once
// The settlement correction of one recorded sale, without a window: the sale is copied into
// the correction slot (table pointer 999), the card payments are entered again there, and the
// commit writes the slot back over the receipt.
//
//  - Open copies the sale into the slot and reads what the screen shows: the table, the
//    member, the sales, payment, order and pending lines and both totals.
//  - CardBase/CardEntered around the card dialog; SetCardFeeOff for "C手数料OFF".
//  - Commit is one unit of work: the stock of this terminal's pending lines, the sale rewritten
//    with the tax of the corrected slot, the audit record 1006, the cash-book row of the
//    difference, the pending lines emptied. Only after it commits do the drawer, the cash
//    slip and the correction receipt follow; a failure writes nothing and says why, so that
//    a retry books once. In practice mode nothing is written and the receipt reads
//    "練習モード".
//
// The caller holds the correction slot for the whole use (the receipts list takes its lock).
//
//     TRegiMinus correction(modules);         // this terminal's pending lines emptied
//     correction.Open(receiptNo);             // ESalesRecordError: no such receipt
//     … card dialog on RegiMinusPointer with correction.CardBase() … correction.CardEntered(true);
//     if (correction.CanCommit()) correction.Commit();

#include "app/DrawerService.h"
#include "devices/SuitouDataModule.h"
#include "floor/settlement/CorrectionReceipt.h"
#include "model/MemberDataModule.h"
#include "model/RoomInfo.h"

#include <QDateTime>
#include <optional>
#include <vector>

class TDataModules;

// A sales line ("売上項目") or a payment line ("精算項目") of the slot.
struct TRegiMinusLine {
    int Code = 0;
    QString Name;
    int Quantity = 0;
    Currency Price;
};

// An order line of the slot or a pending correction line of this terminal.
struct TRegiMinusOrder {
    QDateTime DateTime;
    qint64 Key = 0;                 // KeyNo of an order line, SerialNo of a pending line
    int MenuCode = 0;
    QString ItemName;
    bool ReceiptPrint = true;
    int Tanto = 0;                  // cast, 0 none
    int TantoRank = 0;
    QString CompanionName;
    int Quantity = 0;
    Currency Price;                 // quantity × unit price
    // The item, with its cast in brackets when it has one.
    QString ShownName() const;
};

// One order-back entry of an order line.
struct TRegiMinusOrderBack {
    QString CompanionName;
    Currency BackCharge;
    int BackPoint = 0;
    int FreePoint = 0;
    Currency Sales;
    // "name,  バックP : n,  バック金額 : n,  Other1 : n,  Other2 : n"
    QString Caption() const;
};

// The cash-book row of a correction's difference: none for 0, cash in (kind 3) for more,
// cash out (kind 99, the amount negative) for less; the memo names the receipt.
std::optional<TSuitouRow> CorrectionCashBookRow(qint64 receiptNo, Currency difference, const QDateTime& now);
// The drawer's reason for the cash slip of a difference.
TDrawerStatus CorrectionDrawerStatus(Currency difference);
// "ﾚｼｰﾄ番号:n 差額:¥n", the audit text of the correction.
QString CorrectionAuditText(qint64 receiptNo, Currency difference);

constexpr int RegiMinusAuditCode = 1006;   // "精算修正"

class TRegiMinus {
public:
    explicit TRegiMinus(TDataModules& modules);

    void Open(qint64 receiptNo);
    // The lines and both totals read again.
    void Refresh();

    qint64 ReceiptNo() const { return FReceiptNo; }
    // The recorded sale's table: 0 to 127 a floor table, 128 the front sale, above a lounge.
    int Rptr() const { return FInfo.Rptr; }
    bool FrontSale() const { return Rptr() == FrontPointer; }
    bool Lounge() const { return Rptr() > FrontPointer; }
    const TRoomInfo& Info() const { return FInfo; }
    QString InTimeText() const { return FInfo.CheckInTime.toString(QStringLiteral("hh:mm")); }
    QString OutTimeText() const { return FInfo.CheckOutTime.toString(QStringLiteral("hh:mm")); }
    // Signed minutes from check-in to settlement as "%2d:%.2d", "**:**" when negative.
    QString StayText() const;
    // The slot's guests without a check-out time.
    int CurrentPersons() const;

    bool HasMember() const { return FInfo.MemberNumber != 0; }
    const TMemberRecord& Member() const { return FMember; }
    QString MemberClassName() const { return FMemberClassName; }
    // The age from the birth date, "??" without one; of age above 19.
    QString AgeText() const;
    bool OfAge() const;
    // The points are shown only where the terminal keeps points.
    bool ShowPoints() const;

    const std::vector<TRegiMinusLine>& Charges() const { return FCharges; }
    const std::vector<TRegiMinusLine>& Payments() const { return FPayments; }
    const std::vector<TRegiMinusOrder>& Orders() const { return FOrders; }
    const std::vector<TRegiMinusOrder>& Pending() const { return FPending; }
    std::vector<TRegiMinusOrderBack> OrderBacks(qint64 keyNo) const;
    // The cast's name, empty when the cast table does not know it.
    QString CompanionName(int code) const;

    Currency OriginalAmount() const { return FOriginalAmount; }
    Currency UriageAmount() const { return FUriageAmount; }   // "売上合計"
    Currency SeisanAmount() const { return FSeisanAmount; }   // "精算合計"
    // What the cash book still owes the sale: the sales less the payments less what earlier
    // corrections of the receipt booked already (a refund lives in the cash book only, so a
    // second correction would otherwise pay it out again).
    Currency Difference() const { return FUriageAmount - FSeisanAmount - FBooked; }
    Currency Azukari() const { return {}; }                   // "お預かり" stays 0
    Currency Oturi() const { return Azukari() - Difference(); }
    // "修正": the payments cover the sales, and not committed yet.
    bool CanCommit() const { return !FDone && Azukari() >= Difference(); }

    // ---- Card re-entry

    // What the card may pay: the sales total without the cash discount line (200).
    Currency CardBase() const;
    Currency WithCardFee() const { return {}; }
    bool CardFeeOff() const { return FCardFeeOff; }
    // After the card dialog; changed: it wrote the card lines. Then the cash discount and
    // the cash line go, the tax line follows the fee, and cash covers what the card left;
    // the totals are read again.
    void CardEntered(bool changed);
    // "C手数料OFF" down or up. Card payments on the slot are removed with the card-fee line
    // (after "クレジット金額を再入力してください") and the tax line follows; true when so, and the
    // card is to be entered again.
    bool SetCardFeeOff(bool down);

    // ---- The commit

    // false (said, nothing written) when the unit failed or the figures do not allow it.
    bool Commit();
    bool Done() const { return FDone; }
    // What the correction receipt prints, from the slot and the receipt's stored tax row.
    TCorrectionReceipt ReceiptData() const;

private:
    void ReadLines();
    void ReadTotals();
    // The difference's cash-book row, in the commit's unit.
    void WriteCorrectionCashBook(Currency difference);
    // After the commit: the drawer and the cash slip of the difference.
    void PrintCorrectionCashSlip(Currency difference);
    // After the commit: the drawer and the correction receipt (twice with spDoubleReceipt).
    void PrintCorrectionReceipt();
    void ClearPending();
    // The slot's tax line (class 9998) recomputed from its lines, in the caller's unit.
    void WriteSlotTax();

    TDataModules& FModules;
    qint64 FReceiptNo = 0;
    TRoomInfo FInfo;
    TMemberRecord FMember;
    QString FMemberClassName;
    std::vector<TRegiMinusLine> FCharges, FPayments;
    std::vector<TRegiMinusOrder> FOrders, FPending;
    Currency FOriginalAmount, FUriageAmount, FSeisanAmount, FBooked;
    bool FCardFeeOff = false;
    bool FDone = false;
};
