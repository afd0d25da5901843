#pragma once
// An advance paid during a stay: cash (payment line 800) or a card company's line, added to
// what the table has paid in advance so far, with the card fee of the proposal (sales line
// 54). From the extension the proposal is what one more extension costs (ProposeAdvance);
// from the settlement screen there is nothing to propose.
//
//     TMaeukeEntry advance(db, uriage, tax, rptr, servicePattern, extendCharge);
//     const TAdvanceProposal p = advance.Estimate(seisanClass);
//     advance.Enter(seisanClass, amount, p.CardFee);

#include "floor/AdvanceProposal.h"
#include "floor/settlement/PresetButtons.h"

#include <vector>

class TDatabase;
class TTaxDataModule;
class TUriageDataModule;

class TMaeukeEntry {
public:
    TMaeukeEntry(TDatabase& db, TUriageDataModule& uriage, TTaxDataModule& tax, int rptr, int servicePattern = 0,
                 Currency extendCharge = {});

    // The advance items with a name and an amount, by code (value = the amount in whole yen).
    std::vector<TPresetRow> Presets() const;
    // "現金" (800) first, then the card companies (value = the payment code).
    std::vector<TPresetRow> PaymentClasses() const;
    TAdvanceProposal Estimate(int seisanClass) const;

    // Adds amount to the class's line and cardFee (when above 0) to the fee line, in one unit
    // of work; an amount of 0 writes nothing.
    void Enter(int seisanClass, Currency amount, Currency cardFee);
    // Removes the advance of every class and the card fee.
    void ClearAll();

private:
    TDatabase& FDb;
    TUriageDataModule& FUriage;
    TTaxDataModule& FTax;
    int FRptr;
    int FServicePattern;
    Currency FExtendCharge;
};
