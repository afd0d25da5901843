#pragma once
// The cancel of a staying or stand-by visit ("来店取消" / "待機取消") without a window: the table,
// its bill and its ordered items as the screen shows them, and the cancel as one unit of work:
// this terminal's pending order lines ("OrderTemp") replaced by one reversal line per ordered
// item, price and cast (minus the quantity, with the cast and its rank), the stock booked back
// from them, and the table returned to vacant. Only after the commit are the log line, the
// cancel printout and the order and kitchen slips of the reversal printed, so a failure leaves
// the visit, the stock and the pending lines as they were and a retry reverses once.
//
//     TCheckInCancel cancel(modules, printCancel, printSlips);
//     cancel.Load(rptr);                          // what the screen shows
//     if (RunScreenAction(u"来店取消"_s, [&] { cancel.Cancel(); })) … close with 1 …

#include "floor/CancelSlip.h"
#include "model/RoomInfo.h"
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

class TDataModules;
class TReceiptText;

// What the cancel printout shows.
struct TCheckInCancelPrintout {
    bool StandBy = false;                  // "待機取消" instead of "来店取消"
    bool Practice = false;
    int Rptr = 0;
    int RoomNumber = 0;
    int Persons = 0;
    int MemberNumber = 0;                  // 0: "上  様"
    QString MemberClassName;
    QString MemberName;
    QDateTime CheckInTime;
    QDateTime CheckOutTime;
    std::vector<TCancelOrderRow> Orders;
    std::vector<TCancelBillRow> Bill;
    Currency Billed;
};

// The cancel printout: header, table, guest, times, the items marked for the receipt, the
// bill's lines and the billed amount, in Shift-JIS byte widths, ending with paperCut.
QString CheckInCancelText(const TCheckInCancelPrintout& p, const TReceiptText& text, const QString& paperCut);

class TCheckInCancel {
public:
    TCheckInCancel(TDataModules& modules, std::function<void(const TCheckInCancelPrintout&)> printCancel,
                   std::function<void(int rptr)> printSlips);

    // Reads the table, its bill and its items (items taken back completely are left out).
    void Load(int rptr);

    int Rptr() const { return FRptr; }
    const TRoomInfo& Info() const { return FInfo; }
    // The number shown: the preset's for a floor table, pointer mod 1000 + 1 otherwise.
    int TableNumber() const;
    bool StandBy() const { return FInfo.Condition == rcStandBy; }
    QString MemberClassName() const;
    const std::vector<TCancelOrderRow>& Orders() const { return FOrders; }
    const std::vector<TCancelBillRow>& Bill() const { return FBill; }
    Currency Billed() const { return FBilled; }
    TCheckInCancelPrintout Printout() const;

    // The cancel as one unit of work, then the log line and the printouts. A table another
    // terminal changed meanwhile throws ERoomStateChanged; any failure keeps everything as it
    // was. A printer failure after the commit is said and the cancel stands.
    void Cancel();

private:
    TDataModules& FModules;
    std::function<void(const TCheckInCancelPrintout&)> FPrintCancel;
    std::function<void(int)> FPrintSlips;
    int FClientNo = 0;
    int FRptr = 0;
    TRoomInfo FInfo;
    std::vector<TCancelOrderRow> FOrders;
    std::vector<TCancelBillRow> FBill;
    Currency FBilled;
};
