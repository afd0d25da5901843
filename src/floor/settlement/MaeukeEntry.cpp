/*
 * Reads what an advance can be made of and books it on one open bill. Presets, PaymentClasses and
 * Estimate read for the dialog; Enter adds to the payment and card fee lines, and ClearAll sets
 * those lines back to nothing. Both writers wrap their lines in one transaction, so payment and
 * fee change together.
 */
#include "floor/settlement/MaeukeEntry.h"

#include "floor/CheckIn.h"
#include "floor/settlement/CreditEntry.h"
#include "model/OpenBill.h"
#include "model/QueryRows.h"
#include "model/UriageDataModule.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

TMaeukeEntry::TMaeukeEntry(TDatabase& db, TUriageDataModule& uriage, TTaxDataModule& tax, int rptr,
                           int servicePattern, Currency extendCharge)
    : FDb(db), FUriage(uriage), FTax(tax), FRptr(rptr), FServicePattern(servicePattern), FExtendCharge(extendCharge)
{
}

std::vector<TPresetRow> TMaeukeEntry::Presets() const
{
    const TQueryRows rows = TQueryRows::Read(FDb, u"SELECT \"Code\", \"Name\", \"Kingaku\" FROM \"AdvanceCharge\" "
                                                  "WHERE \"Name\" <> '' AND \"Kingaku\" > 0 ORDER BY \"Code\""_s);
    std::vector<TPresetRow> presets;
    for (int i = 0; i < rows.Count(); ++i)
        presets.push_back({qlonglong(rows.Field(i, u"Kingaku"_s).AsCurrency().Round()),
                           rows.Field(i, u"Name"_s).AsString()});
    return presets;
}

std::vector<TPresetRow> TMaeukeEntry::PaymentClasses() const
{
    std::vector<TPresetRow> classes{{AdvanceCashClass, u"現金"_s}};
    for (const TCardCompany& c : CardCompanies(FDb)) classes.push_back({c.Code, c.Name});
    return classes;
}

TAdvanceProposal TMaeukeEntry::Estimate(int seisanClass) const
{
    return ProposeAdvance(FExtendCharge, FServicePattern, seisanClass, FTax);
}

void TMaeukeEntry::Enter(int seisanClass, Currency amount, Currency cardFee)
{
    // Zero is the one amount refused, so a negative one passes and lowers what has been booked.
    if (amount == Currency()) return;
    TTransactionScope scope(FDb);
    FUriage.AddSeisanToMeisai(FRptr, seisanClass, 1, amount, false);
    // The last argument false adds to the line, as in the call above; ClearAll passes true with
    // quantity 0 to replace it.
    if (cardFee > Currency()) FUriage.AddUriageToMeisai(FRptr, ucCardFee, 1, cardFee, false);
    scope.Commit();
}

void TMaeukeEntry::ClearAll()
{
    // PaymentClasses is read inside this transaction, and its cash entry means 800 is cleared even
    // without card companies.
    TTransactionScope scope(FDb);
    for (const TPresetRow& c : PaymentClasses()) FUriage.AddSeisanToMeisai(FRptr, c.Value.toInt(), 0, {}, true);
    FUriage.AddUriageToMeisai(FRptr, ucCardFee, 0, {}, true);
    scope.Commit();
}
