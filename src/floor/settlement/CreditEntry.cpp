/*
 * Works out and books a card payment on an open bill. Load takes the bill's present card line and
 * fee apart into amounts without fee and tax, which serve as the starting value and the upper
 * limit; Enter puts fee and tax back on top and replaces the lines. Enter compares with what Load
 * stored and does not refresh it, so Load must come first and again before a further Enter on the
 * same bill.
 */
#include "floor/settlement/CreditEntry.h"

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"
#include "model/MenuItemDataModule.h"
#include "model/OpenBill.h"
#include "model/QueryRows.h"
#include "model/TaxDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

std::vector<TCardCompany> CardCompanies(TDatabase& db)
{
    const TQueryRows rows = TQueryRows::Read(
        db, u"SELECT \"Code\", \"Name\" FROM \"SeisanClass\" WHERE \"Code\" >= :FIRST AND \"Code\" <= :LAST "
            "ORDER BY \"Code\""_s,
        {{u"FIRST"_s, FirstCardSeisanCode}, {u"LAST"_s, LastCardSeisanCode}});
    std::vector<TCardCompany> companies;
    for (int i = 0; i < rows.Count(); ++i)
        companies.push_back({int(rows.Field(i, u"Code"_s).AsInteger()), rows.Field(i, u"Name"_s).AsString()});
    return companies;
}

TCreditEntry::TCreditEntry(TDatabase& db, TUriageDataModule& uriage, TTaxDataModule& tax)
    : FDb(db), FUriage(uriage), FTax(tax)
{
}

void TCreditEntry::Load(int rptr, Currency zengaku, Currency withCardFee, bool cardFeeOff)
{
    FRptr = rptr;
    FWithCardFee = withCardFee;
    FCardFeeOff = cardFeeOff;
    const TOpenBill bill = FUriage.LoadBill(rptr);
    // With a bill of 10,330 to pay that includes a fee of 300 and its tax of 30, the card may pay
    // 10,000; a card line of 10,330 likewise reads as 10,000.
    FPresentFee = bill.Price(ucCardFee);
    // The card line holds the fee and the fee's tax too: both come off, so that confirming
    // the amount shown never makes the line grow.
    const Currency feeWithTax = FPresentFee + FeeTax(FPresentFee);
    FAllAmount = zengaku - feeWithTax;
    // Reset first, so that a bill without a card line does not keep the company of an earlier
    // Load.
    FBrand = 0;
    FPreAmount = Currency();
    for (const auto& [code, line] : bill.Seisan)
        if (code >= FirstCardSeisanCode && code <= LastCardSeisanCode) {
            FBrand = code;
            FPreAmount = line.Price - feeWithTax;
            break;
        }
}

bool TCreditEntry::CompanyHasFee(int code) const
{
    const TQueryRows rows = TQueryRows::Read(FDb, u"SELECT \"CardFee\" FROM \"CreditCardFee\" WHERE \"Code\" = :CODE"_s,
                                             {{u"CODE"_s, code}});
    // The column serves only as a switch here: a company without a row, or with 0, has no fee, and
    // the rate itself comes from the system preset.
    return rows.Count() > 0 && rows.Field(0, u"CardFee"_s).AsInteger() != 0;
}

Currency TCreditEntry::Fee(int code, Currency amount) const
{
    if (FCardFeeOff || !CompanyHasFee(code)) return {};
    // Only the part above the exempt amount bears the fee: 10,000 with 4,000 exempt leaves a base
    // of 6,000. An amount below the exempt part counts as 0, not as a negative fee.
    const Currency base = amount - FWithCardFee;
    const TSystemPreset& s = SystemPreset;
    return RoundByFraction(s.CardFeeRate, 100, s.CardFeeFractionUnit, s.CardFeeFractionOmit,
                           base > Currency() ? base : Currency());
}

Currency TCreditEntry::FeeTax(Currency fee) const
{
    // Tax is added only when the fee's class is taxed exclusively; otherwise nothing goes on top.
    return FTax.GetTaxFlag(ucCardFee) == tfExclusive ? FTax.CalcRoomChargeTax(fee) : Currency();
}

TCreditEntry::TOutcome TCreditEntry::Enter(int code, Currency amount)
{
    if (amount == FPreAmount && code == FBrand) return ceUnchanged;
    if (amount > FAllAmount) return ceOverBill;
    const Currency fee = amount == Currency() ? Currency() : Fee(code, amount);
    TTransactionScope scope(FDb);
    // The whole code range is cleared, not just the chosen company, so a change of company leaves
    // no second card line.
    TQuery del(scope.Transaction(), u"DELETE FROM \"MeisaiSeisan\" WHERE \"Rptr\" = :RPTR AND \"SeisanCode\" >= :FIRST "
                                    "AND \"SeisanCode\" <= :LAST"_s);
    del.Param(u"RPTR"_s).SetInteger(FRptr);
    del.Param(u"FIRST"_s).SetInteger(FirstCardSeisanCode);
    del.Param(u"LAST"_s).SetInteger(LastCardSeisanCode);
    del.Execute();
    // For 10,000 with a fee of 300 and tax of 30 the card line gets 10,330, while the fee line
    // below gets 300 alone.
    if (amount != Currency()) FUriage.AddSeisanToMeisai(FRptr, code, 1, amount + fee + FeeTax(fee), true);
    FUriage.AddUriageToMeisai(FRptr, ucCardFee, fee == Currency() ? 0 : 1, fee, true);
    scope.Commit();
    return amount == Currency() ? ceRemoved : ceWritten;
}
