/*
 * Fills a database with a month of data whose values are all computed from the night d, the
 * person's code and the visit number, mostly by remainders, so a test can work out any figure
 * itself. The items and people go in first through TTestDataBuilder, because the UPDATE statements
 * and the rows that follow refer to their codes. One transaction then takes the nights in order,
 * with one TInsert per table, and commits after the last. The returned totals are added up beside
 * the inserts, so expectations and rows come from the same numbers.
 */
#include "support/MonthOfNights.h"

#include "platform/db/TransactionScope.h"
#include "support/TestDataBuilder.h"

using namespace Qt::StringLiterals;

namespace {

// One prepared insert of a table, run once per row.
class TInsert {
public:
    // The column names serve twice, quoted in the column list and as parameter names: Hibarai
    // gives INSERT INTO "Hibarai" ("DataDate", "CompanionCode", "Amount") VALUES (:DataDate,
    // :CompanionCode, :Amount). A non-empty returning adds a RETURNING clause, whose field is read
    // from the query that Run hands back.
    TInsert(TTransaction& tr, const QString& table, const QStringList& columns, const QString& returning = {})
        : FQuery(tr, u"INSERT INTO \"%1\" (\"%2\") VALUES (:%3)%4"_s.arg(table, columns.join(u"\", \""_s),
                                                                           columns.join(u", :"_s),
                                                                           returning.isEmpty() ? QString() : u" RETURNING \""_s + returning + u'"'))
        , FColumns(columns)
    {
    }
    // Values are matched by position, so they must follow the order of the column list and be at
    // least as many. The reference is to the one query all runs share: read a returned field
    // before the next Run of the same object.
    TQuery& Run(const QVariantList& values)
    {
        for (int i = 0; i < FColumns.size(); ++i) FQuery.Param(FColumns[i]).SetValue(values[i]);
        FQuery.Execute();
        return FQuery;
    }

private:
    TQuery FQuery;
    QStringList FColumns;
};

QDateTime At(const QDate& day, int minutes)   // minutes from the business date's midnight
{
    return QDateTime(day, QTime(0, 0)).addSecs(qint64(minutes) * 60);
}

} // namespace

TMonthOfNights BuildMonthOfNights(TDatabase& db, const TMonthOfNightsSize& size)
{
    TMonthOfNights month;
    TTestDataBuilder data(db);
    // Item 3 stands only in the menu: the visits below order items 1, 2, 4 and 5.
    const struct { int Code; const char16_t* Name; int Price; int Summary; } items[] = {
        {1, u"セット料金", 5000, 0}, {2, u"本指名", 3000, 1}, {3, u"場内指名", 2000, 3}, {4, u"ビール", 800, 0}, {5, u"シャンパン", 30000, 0}};
    for (const auto& i : items)
        data.MenuItem({.Code = i.Code, .Name = QString::fromUtf16(i.Name), .Price = Currency(i.Price), .CompanionSummaryClass = i.Summary});
    for (int c = 1; c <= size.Casts; ++c) data.Cast({c, u"キャスト%1"_s.arg(c, 3, 10, QChar(u'0')), c % 3});
    for (int s = 1; s <= size.Staff; ++s) data.Staff({s, u"スタッフ%1"_s.arg(s)});

    TTransactionScope scope(db);
    TTransaction& tr = scope.Transaction();
    // Without a WHERE clause this sets the rate of every Companion row, so it has to come after
    // the casts are written. Code 3 gets 3300, code 5 gets 3000.
    TQuery pay(tr, u"UPDATE \"Companion\" SET \"PaymentPerHour\" = 3000 + 100 * MOD(\"Code\", 5)"_s);
    pay.Execute();
    // The set and the main nomination charge the table when chosen; the nomination, beer and
    // champagne earn order backs at charge rank 0.
    TQuery tableCharge(tr, u"UPDATE \"MenuItem\" SET \"TableChargeWhenSelectFlag\" = 1 WHERE \"Code\" IN (1, 2)"_s);
    tableCharge.Execute();
    TInsert backPoint(tr, u"BackPoint"_s, {u"MenuCode"_s, u"RankNo"_s, u"BackPoint"_s, u"BackCharge"_s, u"Sales"_s, u"FreePoint"_s});
    backPoint.Run({2, 0, 1.0, 1000.0, 0.0, 0.5});
    backPoint.Run({4, 0, 0.1, 100.0, 0.0, 0.0});
    backPoint.Run({5, 0, 3.0, 3000.0, 0.0, 0.0});

    const QStringList kintaiColumns{u"DataDate"_s, u"StartTime"_s, u"EndTime"_s, u"OutTime"_s, u"InTime"_s, u"AdjustTime"_s, u"MinusAdjust"_s};
    TInsert kintai(tr, u"Kintai"_s, QStringList{u"CompanionCode"_s} + kintaiColumns);
    TInsert staffKintai(tr, u"StaffKintai"_s, QStringList{u"StaffCode"_s} + kintaiColumns);
    TInsert shoji(tr, u"Shoji"_s, {u"SerialNo"_s, u"DataDate"_s, u"CompanionCode"_s, u"ShojiCode"_s, u"Amount"_s});
    TInsert hibarai(tr, u"Hibarai"_s, {u"DataDate"_s, u"CompanionCode"_s, u"Amount"_s});
    TInsert staffHibarai(tr, u"StaffHibarai"_s, {u"DataDate"_s, u"StaffCode"_s, u"Amount"_s});
    TInsert uriage(tr, u"Uriage"_s, {u"ReceiptNo"_s, u"Rptr"_s, u"CheckInTime"_s, u"CheckOutTime"_s, u"Person"_s,
                                      u"ReStartCount"_s, u"ChargeRank"_s, u"MemberStoreNo"_s, u"MemberNo"_s,
                                      u"MemberClass"_s, u"Azukari"_s});
    TInsert order(tr, u"UriageOrder"_s, {u"KeyNo"_s, u"ReceiptNo"_s, u"DateTime"_s, u"MenuCode"_s, u"Quantity"_s,
                                          u"Price"_s, u"Tanto"_s, u"TantoRank"_s}, u"KeyNo"_s);
    TInsert back(tr, u"UriageOrderBack"_s, {u"KeyNo"_s, u"CompanionCode"_s, u"BackPoint"_s, u"BackCharge"_s, u"Sales"_s, u"FreePoint"_s});
    TInsert guest(tr, u"UriageLateInEarlyOut"_s, {u"ReceiptNo"_s, u"IndexNo"_s, u"InTime"_s, u"OutTime"_s, u"MemberStoreNo"_s, u"MemberNo"_s, u"ChargeRank"_s});
    TInsert set(tr, u"UriageSetChargeRank"_s, {u"ReceiptNo"_s, u"IndexNo"_s, u"SetNo"_s, u"ModeNo"_s, u"ZoneNo"_s, u"ChargeRank"_s, u"StartTime"_s, u"Charge"_s});
    TInsert nominate(tr, u"UriageNominateItem"_s, {u"ReceiptNo"_s, u"IndexNo"_s, u"SetNo"_s, u"ItemIndex"_s, u"MenuCode"_s, u"CompanionCode"_s});
    TInsert aiban(tr, u"Aiban"_s, {u"ReceiptNo"_s, u"CompanionCode"_s});
    TInsert charge(tr, u"UriageCharge"_s, {u"ReceiptNo"_s, u"UriageCode"_s, u"Quantity"_s, u"Price"_s});
    TInsert adjust(tr, u"OrderBackAdjust"_s, {u"DataDate"_s, u"CompanionCode"_s, u"BackPoint"_s, u"BackCharge"_s, u"Sales"_s, u"FreePoint"_s});
    TInsert salesAdjust(tr, u"CastSalesAdjust"_s, {u"DataDate"_s, u"CompanionCode"_s, u"Sales"_s});
    TInsert seisan(tr, u"UriageSeisan"_s, {u"ReceiptNo"_s, u"SeisanCode"_s, u"Quantity"_s, u"Price"_s, u"OptionFlag"_s});
    TInsert kadou(tr, u"Kadou"_s, {u"SerialNo"_s, u"DateTime"_s, u"Rptr"_s, u"ActionCode"_s});
    TInsert suitou(tr, u"Suitou"_s, {u"DateTime"_s, u"InOutCode"_s, u"Kind"_s, u"Tanto"_s, u"Kingaku"_s, u"Memo"_s});

    const int payCodes[] = {0, 100, 200, 500, 700};   // cash, card, receivable, voucher, advance
    // These run on through all nights and start at 1 on each call, so a second call on the same
    // database would use the same numbers again. kadouSerial counts visit by visit, not by time:
    // the first visit's vacant state at 21:40 has serial 4, the second visit's start at 20:40 has
    // serial 5.
    qint64 receipt = 0, shojiSerial = 0, kadouSerial = 0;
    for (int d = 0; d < size.Days; ++d) {
        const QDate day = size.FirstDay.addDays(d);
        const QDate next = day.addDays(1);
        for (int c = 1; c <= size.Casts; ++c) {
            // A night off also leaves out the cast's sundry item and wage advance, not just the
            // attendance row.
            if (!CastWorks(c, d)) continue;
            // 19:00 to 19:45 in, 01:00 to 01:40 out (the calendar day after), a break every
            // third night, 15 minutes added every fifth night and taken off every tenth.
            const bool rest = (c + d) % 3 == 0;
            // Cast 1 on night 2 comes at 19:15, leaves at 01:20 and has a break from 22:00 to
            // 22:30, since 1 + 2 divides by 3. Without a break both times are empty variants.
            // Night 5 adds its 15 minutes; night 10 has the same 15 with the minus flag set.
            kintai.Run({c, day, At(day, 19 * 60 + 15 * (c % 4)), At(next, 60 + 20 * (c % 3)),
                        rest ? QVariant(At(day, 22 * 60)) : QVariant(), rest ? QVariant(At(day, 22 * 60 + 30)) : QVariant(),
                        QTime(0, d % 5 == 0 ? 15 : 0), d % 10 == 0 ? 1 : 0});
            ++month.KintaiRows;
            if ((c + d) % 4 == 0) shoji.Run({++shojiSerial, day, c, c % 3, 1000.0});
            if ((c + d) % 6 == 0) {
                hibarai.Run({day, c, 5000.0});
                month.Hibarai += Currency(5000);
            }
        }
        for (int s = 1; s <= size.Staff; ++s) {
            staffKintai.Run({s, day, At(day, 18 * 60), At(next, 2 * 60), QVariant(), QVariant(), QTime(0, 0), 0});
            ++month.StaffKintaiRows;
            if ((s + d) % 7 == 0) staffHibarai.Run({day, s, 3000.0});
        }
        // Visits overlap, starting 40 minutes apart and lasting 90. Visit 12 leaves its table
        // vacant at 05:40; visit 13 would check out at 06:10, past the change of the business day.
        for (int v = 0; v < size.VisitsPerNight; ++v) {
            const qint64 no = ++receipt;
            const QDateTime in = MonthVisitStart(day, v), out = in.addSecs(90 * 60);
            // Spreads the nominations over casts 1 to Casts: with four casts, receipt 1 on night 0
            // gives 1 + 7 % 4 = 4. Casts must be at least 1 whenever there are visits, as it is
            // the divisor.
            const int nominated = 1 + int((no * 7 + d) % size.Casts);
            uriage.Run({no, v % 10, in, out, 2, 0, 1, 0, 0, 0, 0.0});
            // The table's states: staying, after the bill from ten minutes before the
            // check-out, cleaning for ten minutes after it, then vacant.
            for (const auto& [at, code] : {std::pair{in, 1}, std::pair{out.addSecs(-600), 5}, std::pair{out, 2},
                                           std::pair{out.addSecs(600), 0}})
                kadou.Run({++kadouSerial, at, v % 10, code});
            Currency total;
            // Visits 0 and 1 come to 10000 + 3000 + 2400 = 15400. Visit 2 adds a champagne for
            // 45400; for the others that line has quantity 0 and is skipped, so it is neither
            // written nor counted.
            const struct { int Menu, Quantity, Price, Tanto; } lines[] = {
                {1, 2, 5000, 0}, {2, 1, 3000, nominated}, {4, 3, 800, nominated}, {5, v == 2 ? 1 : 0, 30000, nominated}};
            for (const auto& l : lines) {
                if (l.Quantity == 0) continue;
                // KeyNo goes in as 0 and the key the row really has is read back, because the
                // order-back row below must carry the same one.
                const qint64 key = order.Run({0, no, in.addSecs(600), l.Menu, l.Quantity, double(l.Price), l.Tanto, 0})
                                       .Field(0)
                                       .AsInteger();
                ++month.OrderLines;
                total += Currency(qint64(l.Quantity) * l.Price);
                // The set has no cast in charge (0) and so earns nothing. Three beers at 800 give
                // 0.8 points, a charge of 80 and sales of 2400: only the sales take the quantity
                // into account.
                if (l.Tanto) back.Run({key, l.Tanto, double(l.Price) / 1000, double(l.Price) / 10, double(l.Quantity * l.Price), 0.0});
            }
            // The bill lines: the two sets as table charge (class 0), the rest as drinks (10).
            charge.Run({no, 0, 2, 10000.0});
            // Taken as the remainder, so that both bill lines together equal the payment: 5400
            // beside 10000 for a total of 15400.
            charge.Run({no, 10, 1, (total - Currency(10000)).ToDouble()});
            // One row per guest, each with one set of 5000. This has to agree with the two persons
            // on the receipt and the two sets ordered.
            for (int g = 0; g < 2; ++g) {
                guest.Run({no, g, in, out, 0, 0, 1});
                set.Run({no, g, 1, 1, 1, 1, in, 5000.0});
            }
            nominate.Run({no, 0, 1, 0, 2, nominated});
            // The co-serving cast is the next code, wrapping round: with four casts, 4 gives 1 + 4
            // % 4 = 1. A single cast would be paired with herself, hence the test on Casts.
            if (v % 2 == 1 && size.Casts > 1) aiban.Run({no, 1 + nominated % size.Casts});
            // With three visits a night, night 0 pays by card, receivable and voucher; the first
            // cash payment is receipt 4 on night 1, (4 + 1) % 5 = 0. A one-night month of that
            // size therefore has no CashSales.
            const int code = payCodes[(no + d) % 5];
            seisan.Run({no, code, 1, total.ToDouble(), 0});
            month.Sales += total;
            if (code == 0) month.CashSales += total;
            ++month.Receipts;
        }
        // Every seventh night the first cast's order backs and sales are corrected by hand.
        if (d % 7 == 6) {
            // Nights 6, 13 and so on are also the nights CastWorks gives cast 1 off, so these
            // corrections fall on dates where she has no attendance row.
            adjust.Run({day, 1, 2.5, 500.0, 0.0, 0.0});
            salesAdjust.Run({day, 1, 1000.0});
        }
        // The night's cash book: the carry-over at the change time and an expense.
        suitou.Run({At(day, 6 * 60), 2, 0, 0, 30000.0, QVariant()});
        // Expenses are negative amounts, from -2000 to -2400 in a five-night cycle: night 3 writes
        // -2300.
        suitou.Run({At(day, 23 * 60), 1, 0, 1, -2000.0 - 100 * (d % 5), u"おしぼり"_s});
        month.SuitouRows += 2;
    }
    scope.Commit();
    return month;
}
