#include "model/OpenBill.h"

#include "platform/db/Database.h"

using namespace Qt::StringLiterals;

TOpenBill TOpenBill::Load(TTransaction& tr, int rptr)
{
    TOpenBill bill;
    bill.Rptr = rptr;
    // One round trip for the four tables of the bill: the bill is read every minute per table.
    TQuery q(tr, u"SELECT 0, \"KeyNo\", \"DateTime\", \"MenuCode\", \"Quantity\", \"Price\", \"OptionFlag\", \"Tanto\", "
                 "\"TantoRank\" FROM \"MeisaiOrder\" WHERE \"Rptr\" = :RPTR "
                 "UNION ALL SELECT 1, 0, NULL, \"UriageCode\", \"Quantity\", \"Price\", 0, 0, 0 FROM \"MeisaiCharge\" "
                 "WHERE \"Rptr\" = :RPTR "
                 "UNION ALL SELECT 2, 0, NULL, \"SeisanCode\", \"Quantity\", \"Price\", 0, 0, 0 FROM \"MeisaiSeisan\" "
                 "WHERE \"Rptr\" = :RPTR "
                 "UNION ALL SELECT 3, 0, NULL, 0, 0, \"Amount\", 0, 0, 0 FROM \"MeisaiTatekae\" WHERE \"Rptr\" = :RPTR "
                 "ORDER BY 1, 2"_s);
    q.Param(u"RPTR"_s).SetInteger(rptr);
    q.Open();
    while (q.Next()) {
        const int kind = int(q.Field(0).AsInteger());
        const int code = int(q.Field(3).AsInteger());
        const TBillLine line{int(q.Field(4).AsInteger()), q.Field(5).AsCurrency()};
        switch (kind) {
        case 0:
            bill.Orders.push_back({q.Field(1).AsInteger(), DateTimeField(q.Field(2)), code, line.Quantity, line.Price,
                                   int(q.Field(6).AsInteger()), int(q.Field(7).AsInteger()),
                                   int(q.Field(8).AsInteger())});
            break;
        case 1: bill.Charges[code] = line; break;
        case 2: bill.Seisan[code] = line; break;
        default: bill.Tatekae += line.Price; break;
        }
    }
    return bill;
}

TBillLine TOpenBill::Line(int code) const
{
    const auto it = Charges.find(code);
    return it == Charges.end() ? TBillLine() : it->second;
}

void TOpenBill::SetLine(int code, int quantity, Currency price)
{
    if (quantity == 0)
        Charges.erase(code);
    else
        Charges[code] = {quantity, price};
}

Currency TOpenBill::Total() const
{
    Currency total;
    for (const auto& [code, line] : Charges)
        total += line.Price;
    return total;
}

Currency TOpenBill::CreditCharge() const
{
    Currency sum;
    for (const auto& [code, line] : Seisan)
        if (code >= FirstCardSeisanCode && code <= LastCardSeisanCode)
            sum += line.Price;
    return sum;
}

void TOpenBill::WriteCharges(TTransaction& tr, const TOpenBill& before) const
{
    std::unique_ptr<TQuery> upsert, remove;
    for (const auto& [code, line] : Charges) {
        const auto old = before.Charges.find(code);
        if (old != before.Charges.end() && old->second == line)
            continue;
        if (!upsert)
            upsert = std::make_unique<TQuery>(
                tr, u"UPDATE OR INSERT INTO \"MeisaiCharge\" (\"Rptr\", \"UriageCode\", \"Quantity\", \"Price\", "
                    "\"OptionFlag\") VALUES (:RPTR, :CODE, :QTY, :PRICE, 0) MATCHING (\"Rptr\", \"UriageCode\")"_s);
        upsert->Param(u"RPTR"_s).SetInteger(Rptr);
        upsert->Param(u"CODE"_s).SetInteger(code);
        upsert->Param(u"QTY"_s).SetInteger(line.Quantity);
        upsert->Param(u"PRICE"_s).SetCurrency(line.Price);
        upsert->Execute();
    }
    for (const auto& [code, line] : before.Charges) {
        if (Charges.count(code))
            continue;
        if (!remove)
            remove = std::make_unique<TQuery>(
                tr, u"DELETE FROM \"MeisaiCharge\" WHERE \"Rptr\" = :RPTR AND \"UriageCode\" = :CODE"_s);
        remove->Param(u"RPTR"_s).SetInteger(Rptr);
        remove->Param(u"CODE"_s).SetInteger(code);
        remove->Execute();
    }
}
