#pragma once
// What the discount-ticket and voucher dialogs share: kinds to pick, each with the quantity
// and amount the table's open bill holds of it, and the entry of a quantity (and, for a kind
// whose amount is typed, the amount) as one line of the bill. TTicketEntry and TKinkenEntry
// are the two kinds of kinds.

#include "platform/Currency.h"

#include <QString>
#include <vector>

struct TKind {
    int Code = 0;
    QString Name;
};

struct TKindState {
    int Quantity = 0;
    Currency Amount;
    bool AmountEntered = false;   // the amount is typed at payment (else shown, not editable)
};

class TKindEntry {
public:
    virtual ~TKindEntry() = default;
    // The kinds in use, by code.
    virtual std::vector<TKind> Kinds() const = 0;
    // The table's line of the kind.
    virtual TKindState State(int code) const = 0;
    // Writes the line (quantity 0 removes it) in one unit of work and returns ""; or returns
    // why it was refused, with nothing written.
    virtual QString Enter(int code, int quantity, Currency amount) = 0;
};
