#pragma once
// The cash-book data module. Here: the exchange log, one row per request to open the cash
// drawer with its reason, written whether or not a drawer is attached.

#include <QDateTime>

class TDatabase;

// The reason of a drawer opening, stored as its ordinal.
enum TDrawerStatus {
    dsExchange,        // the drawer key
    dsCheck,           // settlement, settlement correction
    dsCheckCancel,
    dsCashIn,
    dsCashOut,
    dsAmountCheck,     // closing count
    dsExchangeIn,      // change fund deposit
    dsCollectionBill,  // receivable collection
    dsAdvance,         // advance payment at check-in
};

class TSuitouDataModule {
public:
    // Becomes the one instance behind SuitouDataModule().
    explicit TSuitouDataModule(TDatabase& database);
    ~TSuitouDataModule();
    TSuitouDataModule(const TSuitouDataModule&) = delete;
    TSuitouDataModule& operator=(const TSuitouDataModule&) = delete;

    // One "ExchangeLog" row at DateTime (an invalid one stands for now); its key, or -1 when
    // it could not be written (the failure is shown and the caller goes on).
    qint64 AddExchangeLog(const QDateTime& DateTime, TDrawerStatus DrawerStatus);
    // Empties the exchange log; a failure is rolled back without a message.
    void DeleteExchangeData();

private:
    TDatabase& FDatabase;
};

// The one instance (nullptr before it was created).
TSuitouDataModule* SuitouDataModule();
