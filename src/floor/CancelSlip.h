#pragma once
// The lines the cancel printouts share (the check-in cancel, the front-sale cancel): the
// guest block, the items marked for the receipt and the bill's lines with the billed amount,
// in Shift-JIS byte widths of the printer's line (TReceiptText).

#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <vector>

class TReceiptText;

// One ordered item of the bill, collected by item, price and cast.
struct TCancelOrderRow {
    int MenuCode = 0;
    QString Name;
    bool ReceiptPrint = false;
    int Tanto = 0;
    int TantoRank = 0;
    QString CompanionName;
    int Quantity = 0;
    Currency Amount;
};

// One sales-class (or payment-class) line of the bill.
struct TCancelBillRow {
    QString Name;
    int Quantity = 0;
    Currency Price;
};

// Who was cancelled: the table ("フロント販売" for the front sale) with its persons, the member
// ("上  様" without one), and the times of the visit.
struct TCancelSlipGuest {
    int Rptr = 0;
    int RoomNumber = 0;
    int Persons = 0;
    int MemberNumber = 0;
    QString MemberClassName;
    QString MemberName;
    QDateTime CheckInTime;
    QDateTime CheckOutTime;
};

// The blank run between a name and its amount: 8 on a 48-column printer, else 2.
QString CancelSlipIndent(const TReceiptText& text);
// The table, member and times lines.
QString CancelSlipGuestLines(const TCancelSlipGuest& guest);
// The heading and the items marked for the receipt between separators; nothing when there is
// no item, the first one has no code or none is marked.
QString CancelSlipOrderLines(const std::vector<TCancelOrderRow>& orders, const TReceiptText& text);
// One line per row with its amount in full-width characters ("%-20.20s", the indent,
// "%10.0m").
QString CancelSlipAmountLines(const std::vector<TCancelBillRow>& rows, const TReceiptText& text);
// "請求金額" with the billed amount.
QString CancelSlipBilledLine(Currency billed, const TReceiptText& text);
