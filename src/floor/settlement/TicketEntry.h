#pragma once
// Discount tickets on a table's open bill: a ticket is the sales line 100 + its code holding
// the quantity, and for a ticket whose amount is typed ("金額入力") the amount as a negative
// price; other tickets are priced by the bill calculation (TTicketDataModule). A ticket
// allows at most its "LimitQuantity" on one bill.

#include "floor/settlement/KindEntry.h"

class TTicketDataModule;
class TUriageDataModule;

class TTicketEntry : public TKindEntry {
public:
    TTicketEntry(TTicketDataModule& tickets, TUriageDataModule& uriage, int rptr);

    std::vector<TKind> Kinds() const override;
    TKindState State(int code) const override;
    // Refused: "枚数が制限を越えています" above the ticket's limit.
    QString Enter(int code, int quantity, Currency amount) override;

private:
    TTicketDataModule& FTickets;
    TUriageDataModule& FUriage;
    int FRptr;
};
