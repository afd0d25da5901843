/*
 * Moves open bills between the database and memory and sums what they hold. Both loaders run the
 * same query, in which a kind number on each row tells which member of TOpenBill the row fills.
 * After loading, the bill is a plain copy: changing its class lines touches no table until
 * WriteCharges or AddChargeWrites compares them with an earlier copy and writes the differences.
 * Those two leave orders, payments and advances alone; a new order goes out through
 * AddOrderAppend.
 */
#include "model/OpenBill.h"
#include "model/OpenBills.h"

#include "platform/db/Database.h"
#include "platform/db/ExecuteBlock.h"

using namespace Qt::StringLiterals;

namespace {

// The four tables of the bills of the tables in FROM .. TO, in one statement: kind, key,
// time, code, quantity, price, option, cast, cast rank, table.
const QString BillRowsSql =
    u"SELECT 0, \"KeyNo\", \"DateTime\", \"MenuCode\", \"Quantity\", \"Price\", \"OptionFlag\", \"Tanto\", "
    "\"TantoRank\", \"Rptr\" FROM \"MeisaiOrder\" WHERE \"Rptr\" BETWEEN :RFROM AND :RTO "
    "UNION ALL SELECT 1, 0, NULL, \"UriageCode\", \"Quantity\", \"Price\", 0, 0, 0, \"Rptr\" FROM \"MeisaiCharge\" "
    "WHERE \"Rptr\" BETWEEN :RFROM AND :RTO "
    "UNION ALL SELECT 2, 0, NULL, \"SeisanCode\", \"Quantity\", \"Price\", 0, 0, 0, \"Rptr\" FROM \"MeisaiSeisan\" "
    "WHERE \"Rptr\" BETWEEN :RFROM AND :RTO "
    "UNION ALL SELECT 3, 0, NULL, 0, 0, \"Amount\", 0, 0, 0, \"Rptr\" FROM \"MeisaiTatekae\" "
    "WHERE \"Rptr\" BETWEEN :RFROM AND :RTO "
    "ORDER BY 10, 1, 2"_s;

// Reads the bills of the tables from .. to, each handed to billOf(rptr) row by row.
template <class TBillOf> void ReadBillRows(TTransaction& tr, int from, int to, TBillOf billOf)
{
    // Fields are read by position, so the column order of all four SELECTs and the numbers in
    // ORDER BY must change together with the indexes below. Sorting by table, kind and key gives
    // the orders of a bill in key order.
    TQuery q(tr, BillRowsSql);
    q.Param(u"RFROM"_s).SetInteger(from);
    q.Param(u"RTO"_s).SetInteger(to);
    q.Open();
    while (q.Next()) {
        // billOf runs for every row, so it must return the same bill each time a table number
        // comes back.
        TOpenBill& bill = billOf(int(q.Field(9).AsInteger()));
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
        // Each advance is a row of its own: 1000 and 500 give 1500. UNION ALL matters here, since
        // a plain UNION would merge two equal advances of a table into one.
        default: bill.Tatekae += line.Price; break;
        }
    }
}

} // namespace

TOpenBill TOpenBill::Load(TTransaction& tr, int rptr)
{
    TOpenBill bill;
    // Set before reading, so that a table without rows still yields an empty bill that knows its
    // table.
    bill.Rptr = rptr;
    // One round trip for the four tables of the bill.
    ReadBillRows(tr, rptr, rptr, [&](int) -> TOpenBill& { return bill; });
    return bill;
}

std::map<int, TOpenBill> LoadOpenBills(TTransaction& tr, int lastRptr)
{
    std::map<int, TOpenBill> bills;
    ReadBillRows(tr, 0, lastRptr, [&](int rptr) -> TOpenBill& {
        // The first row of a table creates its bill and later rows find it again.
        TOpenBill& bill = bills[rptr];
        bill.Rptr = rptr;
        return bill;
    });
    return bills;
}

void AddOrderAppend(TExecuteBlock& block, int rptr, const TBillOrder& order, const QString& comment)
{
    // The procedure takes its arguments by position, so this order must stay that of its
    // parameters.
    QStringList inputs;
    inputs << block.Input(u"INTEGER"_s, rptr) << block.Input(u"TIMESTAMP"_s, order.DateTime)
           << block.Input(u"INTEGER"_s, order.MenuCode) << block.Input(u"INTEGER"_s, order.Quantity)
           << block.Money(order.Price) << block.Input(u"INTEGER"_s, order.OptionFlag)
           << block.Input(u"INTEGER"_s, order.Tanto) << block.Input(u"INTEGER"_s, order.TantoRank)
           << block.Input(u"VARCHAR(20)"_s, comment);
    // The new key goes to an input of its own: the procedure's output needs a place in PSQL.
    const QString key = block.Input(u"BIGINT"_s, 0);
    // Nothing is stored until the caller executes the block. The new key stays inside the block;
    // order.KeyNo is not updated.
    block.Add(u"EXECUTE PROCEDURE \"AppendMeisaiOrder\"("_s + inputs.join(u", "_s) + u") RETURNING_VALUES "_s + key);
}

TBillLine TOpenBill::Line(int code) const
{
    // A lookup with find adds no empty line to the map, which AddChargeWrites would otherwise
    // write as a new one.
    const auto it = Charges.find(code);
    return it == Charges.end() ? TBillLine() : it->second;
}

void TOpenBill::SetLine(int code, int quantity, Currency price)
{
    // The quantity alone decides: a quantity of 0 removes the line even when a price is given.
    if (quantity == 0)
        Charges.erase(code);
    else
        Charges[code] = {quantity, price};
}

Currency TOpenBill::Total() const
{
    // Price is already the amount of the whole line and is not multiplied: a line of quantity 3
    // and price 1500 adds 1500.
    Currency total;
    for (const auto& [code, line] : Charges)
        total += line.Price;
    return total;
}

Currency TOpenBill::Paid() const
{
    Currency sum;
    for (const auto& [code, line] : Seisan)
        sum += line.Price;
    return sum;
}

Currency TOpenBill::CreditCharge() const
{
    // Both ends of the range count: codes 100 and 199 are included, 99 and 200 are not.
    Currency sum;
    for (const auto& [code, line] : Seisan)
        if (code >= FirstCardSeisanCode && code <= LastCardSeisanCode)
            sum += line.Price;
    return sum;
}

void TOpenBill::WriteCharges(TTransaction& tr, const TOpenBill& before) const
{
    TExecuteBlock block;
    AddChargeWrites(block, before);
    block.Execute(tr);
}

void TOpenBill::AddChargeWrites(TExecuteBlock& block, const TOpenBill& before) const
{
    // The differences are collected before anything is added to the block. With class 0 at 1000
    // and class 52 at 100 before, and class 0 at 1200 and class 53 at 500 now, 0 and 53 are
    // changed and 52 has vanished.
    std::vector<std::pair<int, TBillLine>> changed;
    std::vector<int> vanished;
    for (const auto& [code, line] : Charges) {
        const auto old = before.Charges.find(code);
        if (old == before.Charges.end() || !(old->second == line))
            changed.emplace_back(code, line);
    }
    for (const auto& [code, line] : before.Charges)
        if (!Charges.count(code))
            vanished.push_back(code);
    // Leaving before the first Input keeps an unchanged bill from adding an unused input to the
    // caller's block.
    if (changed.empty() && vanished.empty())
        return;
    // One input serves all the statements. It is this bill's table, so before must be a copy of
    // the same table's bill.
    const QString rptr = block.Input(u"INTEGER"_s, Rptr);
    for (const auto& [code, line] : changed) {
        const QString c = block.Input(u"INTEGER"_s, code);
        const QString q = block.Input(u"INTEGER"_s, line.Quantity);
        const QString p = block.Money(line.Price);
        // MATCHING makes one statement serve new and changed lines alike: an existing row of this
        // table and class is overwritten, its "OptionFlag" set to 0 as well.
        block.Add(u"UPDATE OR INSERT INTO \"MeisaiCharge\" (\"Rptr\", \"UriageCode\", \"Quantity\", \"Price\", \"OptionFlag\") "
                  "VALUES (%1, %2, %3, %4, 0) MATCHING (\"Rptr\", \"UriageCode\")"_s.arg(rptr, c, q, p));
    }
    for (const int code : vanished) {
        const QString c = block.Input(u"INTEGER"_s, code);
        block.Add(u"DELETE FROM \"MeisaiCharge\" WHERE \"Rptr\" = %1 AND \"UriageCode\" = %2"_s.arg(rptr, c));
    }
}
