#pragma once
// Cash put into or taken out of the register outside a sale: one cash-book row with its
// audit record ("入金" 1008 or "出金" 1009) as one unit of work; only once that has committed
// does the drawer open and the receipt print. A failed write leaves nothing behind: no audit
// record, no drawer, no receipt.

#include "platform/Currency.h"

#include <QString>

class TDatabase;
class TDeviceHost;
class TReceiptModule;
class TReceiptText;
class TReigaiDataModule;
class TSuitouDataModule;

enum class TCashDirection { In, Out };

struct TCashMovement {
    TCashDirection Direction = TCashDirection::In;
    int Kind = 0;        // cash in: 0 to 3; cash out: the "SuitouOutKind" code
    Currency Amount;     // as typed, never negative
    QString Memo;        // "摘要"
    int Tax = 0;         // cash out: 10, 8 or 0
};

// The receipt of a cash movement: title "入金" or "出金", the amount and the description.
QString CashMovementReceiptText(const TReceiptText& Text, const TCashMovement& Movement, const QString& PaperCut);

class TCashInOut {
public:
    TCashInOut(TDatabase& Database, TSuitouDataModule& Suitou, TReigaiDataModule& Reigai, TReceiptModule& Receipts, TDeviceHost& Devices);

    // Records the movement; false when the write failed (the failure has been shown).
    bool Record(const TCashMovement& Movement);

private:
    TDatabase& FDatabase;
    TSuitouDataModule& FSuitou;
    TReigaiDataModule& FReigai;
    TReceiptModule& FReceipts;
    TDeviceHost& FDevices;
};
