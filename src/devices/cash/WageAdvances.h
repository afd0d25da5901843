#pragma once
// The daily wage advances of one business day, for casts ("Hibarai") or male staff
// ("StaffHibarai"): the persons clocked in with their advance, and each change of an advance
// booked in the cash book with the difference taken from the advance as stored (the row held
// meanwhile), advance and cash-book row in one unit of work, so that another terminal's entry
// is never booked twice. The person's wage rows of the day add up to the negated advance.

#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class TDatabase;
class TDeviceHost;
class TReceiptModule;
class TReceiptText;
class TSuitouDataModule;

struct TWageRow {
    int Code = 0;
    QString Name;
    std::optional<Currency> Amount;   // none: no advance yet
};

// The receipt with the signature line.
QString HibaraiReceiptText(const TReceiptText& Text, bool Staff, const QString& Name, Currency Amount,
                           const QString& PaperCut);

class TWageAdvances {
public:
    // The business day is that of now when made.
    TWageAdvances(TDatabase& Database, TSuitouDataModule& Suitou, TReceiptModule& Receipts, TDeviceHost& Devices,
                  bool Staff);

    bool Staff() const { return FStaff; }
    QDate Day() const { return FDay; }
    // The persons who clocked in on the day, by code.
    std::vector<TWageRow> Rows() const;
    // Sets the person's advance to Amount. Errors reach the caller with nothing written.
    void Register(int Code, Currency Amount);
    // Deletes the person's advance; nothing when there is none.
    void Delete(int Code);
    // Prints the receipt of the person's advance.
    void Print(const TWageRow& Row);

private:
    std::optional<Currency> LockedAdvance(class TTransaction& tr, int Code) const;
    QString Memo(bool correction) const;

    TDatabase& FDatabase;
    TSuitouDataModule& FSuitou;
    TReceiptModule& FReceipts;
    TDeviceHost& FDevices;
    bool FStaff;
    QDate FDay;
};
