#pragma once
// A member's receivable collected after the visit: the ledger ("BillLog") with its balance,
// and the collection, written whole in one unit of work: the negative ledger row, the marks
// of a balance collected in full, the member's balance and, when paid in cash, the cash-book
// row. Only once that has committed does a cash collection open the drawer and print its
// receipt; a transfer or a card changes only the ledger and the balance.

#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

class TDatabase;
class TDeviceHost;
class TMemberDataModule;
class TReceiptModule;
class TReceiptText;
class TSuitouDataModule;
struct TMemberRecord;

struct TBillLogRow {
    QDateTime DateTime;
    Currency Bill;          // + charged at a settlement, − collected
    bool Collected = false; // "DeleteFlag" 1: part of a balance collected in full
};

struct TCardCompany {
    int Code;
    QString Name;
};

// How a collection was paid ("ClassCode"): cash, bank transfer, or the card company's code
// (ckCreditUnknown when none was chosen).
constexpr int ckCash = 0, ckTransfer = 1, ckCreditUnknown = -1;

// The receipt of a cash collection.
QString CollectionReceiptText(const TReceiptText& Text, int MemberNo, Currency Amount, const QString& PaperCut);

class TReceivableCollection {
public:
    TReceivableCollection(TDatabase& Database, TMemberDataModule& Members, TSuitouDataModule& Suitou,
                          TReceiptModule& Receipts, TDeviceHost& Devices);

    // The member of a number; false when there is none (0 is the walk-in guest).
    bool Load(int MemberNo, TMemberRecord& Member) const;
    // The member's ledger by time: the open rows, or every row when All.
    std::vector<TBillLogRow> Ledger(qint64 StoreNo, int MemberNo, bool All) const;
    // The balance: the rows not yet collected in full.
    static Currency Balance(const std::vector<TBillLogRow>& Rows);
    // The card companies ("SeisanClass" 101 to 199) by code.
    std::vector<TCardCompany> CardCompanies() const;

    // The warning that refuses an amount against a balance; nullopt when it may be collected.
    static std::optional<QString> Refusal(Currency Amount, Currency Balance);

    // Collects Amount from the member, paid as ClassCode. The balance is read again in the
    // unit; an amount it refuses throws ECollectionRefused with the warning. Database errors
    // reach the caller with nothing written.
    void Collect(const TMemberRecord& Member, Currency Amount, int ClassCode);

private:
    TDatabase& FDatabase;
    TMemberDataModule& FMembers;
    TSuitouDataModule& FSuitou;
    TReceiptModule& FReceipts;
    TDeviceHost& FDevices;
};

class ECollectionRefused : public std::runtime_error {
public:
    explicit ECollectionRefused(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
    QString Message() const { return FMessage; }
private:
    QString FMessage;
};
