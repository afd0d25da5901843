#pragma once
// A card payment on a table's open bill: the card line (one of the payment codes 100 to 199)
// with the card fee (sales class 54). The line holds the amount, the fee and the fee's tax;
// the fee is the card-fee rate of what the amount exceeds the fee-exempt part by, when the
// company charges one and the settlement screen has not switched it off.
//
// Load reads the table as it is; Enter writes the one card line and the fee line in one unit
// of work (nothing is held while staff type):
//
//     TCreditEntry card(db, uriage, tax);
//     card.Load(rptr, zengaku, withCardFee, cardFeeOff);   // card.PreAmount(), card.Brand() …
//     switch (card.Enter(code, amount)) { case TCreditEntry::ceOverBill: … }

#include "platform/Currency.h"

#include <QString>
#include <vector>

class TDatabase;
class TTaxDataModule;
class TUriageDataModule;

// A card company: a payment class of codes 100 to 199.
struct TCardCompany {
    int Code = 0;
    QString Name;
};
// The card companies by code.
std::vector<TCardCompany> CardCompanies(TDatabase& db);

constexpr int DefaultCardSeisanCode = 101;

class TCreditEntry {
public:
    TCreditEntry(TDatabase& db, TUriageDataModule& uriage, TTaxDataModule& tax);

    // zengaku: what the bill leaves to pay, the present card fee included; withCardFee: the
    // part of it exempt from the fee.
    void Load(int rptr, Currency zengaku, Currency withCardFee, bool cardFeeOff);

    int Brand() const { return FBrand; }                 // code of the card line found, 0 none
    int Preselected() const { return FBrand ? FBrand : DefaultCardSeisanCode; }
    Currency PreAmount() const { return FPreAmount; }   // that line's amount without fee and tax
    Currency AllAmount() const { return FAllAmount; }   // the most the card may pay
    Currency PresentFee() const { return FPresentFee; } // the fee line as loaded

    bool CompanyHasFee(int code) const;
    // The fee of amount paid with the company's card.
    Currency Fee(int code, Currency amount) const;
    Currency FeeTax(Currency fee) const;

    enum TOutcome {
        ceUnchanged,   // the amount and company as loaded: nothing written
        ceOverBill,    // above AllAmount: nothing written
        ceWritten,     // one card line and its fee line
        ceRemoved,     // amount 0: every card line and the fee line removed
    };
    TOutcome Enter(int code, Currency amount);

private:
    TDatabase& FDb;
    TUriageDataModule& FUriage;
    TTaxDataModule& FTax;
    int FRptr = 0;
    int FBrand = 0;
    Currency FPreAmount;
    Currency FAllAmount;
    Currency FPresentFee;
    Currency FWithCardFee;
    bool FCardFeeOff = false;
};
