#pragma once
// Vouchers on a table's open bill: a voucher kind is the payment line 500 + its code holding
// the quantity and what they pay, quantity × the face value, or for a kind whose amount is
// typed ("金額入力") the amount as typed for all of them. The settlement screen's repricing
// (TUriageDataModule::KinkenResetQuery) leaves typed amounts as they are.

#include "floor/settlement/KindEntry.h"

class TKinkenDataModule;
class TUriageDataModule;

class TKinkenEntry : public TKindEntry {
public:
    TKinkenEntry(TKinkenDataModule& kinken, TUriageDataModule& uriage, int rptr);

    std::vector<TKind> Kinds() const override;
    // The typed amount of a line, or the kind's face value.
    TKindState State(int code) const override;
    // Refused: a typed kind without an amount.
    QString Enter(int code, int quantity, Currency amount) override;

private:
    TKinkenDataModule& FKinken;
    TUriageDataModule& FUriage;
    int FRptr;
};
