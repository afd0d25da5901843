#pragma once
// One table's open bill held in memory: its orders ("MeisaiOrder"), its class lines
// ("MeisaiCharge"), its payment lines ("MeisaiSeisan") and the sum of its advances
// ("MeisaiTatekae"). The bill calculation reads a table's bill once, works on this copy and
// writes back only the class lines that changed, in the caller's unit of work; an estimate
// works on a copy that is never written.

#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <map>
#include <vector>

class TExecuteBlock;
class TTransaction;

// Sales classes the model writes itself.
constexpr int ucRoomCharge = 0;          // "テーブル料": the seat charge
constexpr int ucRoomChargeInclude = 1;   // "テーブル料包括分": seat charge covered by ordered items
constexpr int ucRoomAdjust = 2;          // "テーブル料調整分"
constexpr int ucVIPRoomCharge = 3;       // "ルームチャージ"
constexpr int ucRegistrationFee = 40;    // "登録料" (settlement)
constexpr int ucServiceCharge = 52;      // "サービス料"
constexpr int ucNominateFee = 53;        // "指名料" (settlement)
constexpr int ucCardFee = 54;            // "Ｃ手数料" (card payment)
constexpr int ucCashDiscount = 200;      // "現金割引"
constexpr int ucTax = 9998;              // "消費税等"
constexpr int UriageClassCount = 10000;
// Payment classes of card payments.
constexpr int FirstCardSeisanCode = 100, LastCardSeisanCode = 199;

struct TBillOrder {
    qint64 KeyNo = 0;            // 0: an order of an estimate, never stored
    QDateTime DateTime;
    int MenuCode = 0;
    int Quantity = 0;            // negative: cancels
    Currency Price;              // unit price at order time
    int OptionFlag = 0;
    int Tanto = 0;
    int TantoRank = 0;
    Currency Amount() const { return Price * Quantity; }
};

// Adds order (a new line of table rptr's bill; its key from the table's sequence) with its
// comment to block, to be written with the block's other statements.
void AddOrderAppend(TExecuteBlock& block, int rptr, const TBillOrder& order, const QString& comment = QString());

struct TBillLine {
    int Quantity = 0;
    Currency Price;              // the amount of the whole line
    friend bool operator==(const TBillLine&, const TBillLine&) = default;
};

class TOpenBill {
public:
    int Rptr = 0;
    std::vector<TBillOrder> Orders;
    std::map<int, TBillLine> Charges;   // by "UriageCode"
    std::map<int, TBillLine> Seisan;    // by "SeisanCode"
    Currency Tatekae;                   // sum of the advances

    // Reads the table's bill in one statement.
    static TOpenBill Load(TTransaction& tr, int rptr);

    // The class line of code (quantity 0 and price 0 when there is none).
    TBillLine Line(int code) const;
    Currency Price(int code) const { return Line(code).Price; }
    // Replaces the line; quantity 0 removes it.
    void SetLine(int code, int quantity, Currency price);
    void RemoveLine(int code) { Charges.erase(code); }
    // The bill's amount: the sum of its class lines.
    Currency Total() const;
    // The sum of the payment lines.
    Currency Paid() const;
    // The sum of the card payment lines (codes 100..199).
    Currency CreditCharge() const;

    // Writes the class lines that differ from before (the bill as loaded): changed lines are
    // replaced, vanished ones deleted, in one statement (all of them or none).
    void WriteCharges(TTransaction& tr, const TOpenBill& before) const;
    // The same writes added to block, to go with other writes in one statement.
    void AddChargeWrites(TExecuteBlock& block, const TOpenBill& before) const;
};
