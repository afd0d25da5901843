#pragma once
// The change fund put into the register at the start of business: the count of each note
// and coin of the business day ("TurisenIn") and its total as one cash-in row of the cash
// book (memo "釣り銭", kept at the instant of the first deposit so that a second entry
// replaces the amount instead of adding a row). A second entry is audited ("現金出納訂正"
// 4001 with both totals). Count, row and audit are one unit of work; the receipt follows it.

#include "devices/SuitouDataModule.h"

#include <optional>

class TDatabase;
class TDeviceHost;
class TReceiptModule;
class TReceiptText;
class TReigaiDataModule;

// The count receipt: the ten denominations and the total.
QString TurisenInReceiptText(const TReceiptText& Text, const TKinshuCount& Count, const QString& PaperCut);

class TChangeFund {
public:
    TChangeFund(TDatabase& Database, TSuitouDataModule& Suitou, TReigaiDataModule& Reigai, TReceiptModule& Receipts,
                TDeviceHost& Devices);

    // The start of an entry on the business day of now: the count to show (the day's earlier
    // deposit, or an empty one), after asking whether an earlier deposit is to be changed.
    // nullopt when the staff do not want to change it. The drawer opens for a count.
    std::optional<TKinshuCount> Begin();
    bool ReEntry() const { return FEarlier.has_value(); }
    // The earlier total, 0 on the day's first deposit.
    Currency PreAmount() const { return FEarlier ? FEarlier->Total() : Currency(); }

    // Stores the count of the day begun, its cash-book row and, on a re-entry, the audit
    // record; then prints the count. Errors reach the caller with nothing written.
    void Deposit(const std::array<int, 10>& Kinshu);

private:
    TDatabase& FDatabase;
    TSuitouDataModule& FSuitou;
    TReigaiDataModule& FReigai;
    TReceiptModule& FReceipts;
    TDeviceHost& FDevices;
    QDate FDay;
    std::optional<TKinshuCount> FEarlier;
};
