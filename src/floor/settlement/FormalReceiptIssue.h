#pragma once
// A formal receipt ("領収証") issued again for a recorded sale, without a window: the amount
// of one copy and the number of persons it is split between, the check against the sale's
// total, and the issue itself. Splitting 10,000 between 3 gives 3,333 a copy with 1 left over,
// which the last copy carries; every copy gets its own formal-receipt number.
//
//     TFormalReceiptIssue issue(modules, receipts.FormalAmounts(no));
//     issue.Split(3);
//     issue.Print(u"山田商事"_s, u"ご飲食代金として"_s);

#include "floor/settlement/ReceiptReprint.h"
#include "platform/Currency.h"

#include <QString>
#include <vector>

class TDataModules;

// The audit code of an issued formal receipt ("領収証発行"), and the number a practice copy carries.
constexpr int FormalReceiptAuditCode = 1007;
constexpr qint64 FormalReceiptPracticeSerial = 99999999;

class TFormalReceiptIssue {
public:
    TFormalReceiptIssue(TDataModules& modules, const TFormalReceiptAmounts& amounts);

    const TFormalReceiptAmounts& Amounts() const { return FAmounts; }
    int Copies() const { return FCopies; }
    // The amount of one copy, without the remainder.
    Currency Amount() const { return FAmount; }
    Currency Remainder() const { return FAmari; }
    // "+ " and the remainder while the amount is split, else empty.
    QString RemainderText() const;

    // "割り勘発行": the total divided between copies persons (0 counts as 1).
    void Split(int copies);
    // "発行金額" typed by hand: one copy of exactly that amount.
    void SetAmount(Currency amount);

    // "印刷": the audit record and one reissue record per copy in one unit of work, then the
    // copies queued. False after the warning "発行金額が精算金額を超えています", with nothing
    // written or printed.
    bool Print(const QString& addressee, const QString& note);

    // The copies the last Print made (what was queued, copy by copy).
    const std::vector<TFormalReceipt>& Printed() const { return FPrinted; }

private:
    TDataModules& FModules;
    TFormalReceiptAmounts FAmounts;
    int FCopies = 1;
    Currency FAmount;
    Currency FAmari;
    std::vector<TFormalReceipt> FPrinted;
};
