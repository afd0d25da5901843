/*
 * Reads sales, co-serving and back figures for one report period and adds them up by cast, by
 * business date or both. The report's variant chooses the conditions pasted into the SQL, and the
 * period supplies the bounds. Sales shares start from whole receipts, which are divided among the
 * persons in charge in code, while order backs come from one joined pass over the order lines plus
 * the stored adjustments. The querying methods open their own read-only transactions and keep no
 * results between calls, so they need no order.
 */
#include "payroll/CastFigures.h"

#include "platform/db/TransactionScope.h"

#include <set>
#include <unordered_set>

using namespace Qt::StringLiterals;

// A field that a case does not name keeps its default, so a changed default reaches every report
// that leaves it out. crCastCsvExport takes the defaults throughout, as does a value without a
// case.
TCastFigureVariant CastFigureVariant(TCastReport report)
{
    switch (report) {
    case crPointRanking: return {.CoServing = csOwnExcluded};
    case crHibetuPointResult: return {.CoServing = csCoServedExcluded};
    case crPointBackGraph: return {.CoServing = csNoJoin, .SplitRows = false};
    case crDailyCastResults: return {.PositiveReceipts = true, .SecondEnd = true, .PointOrChargeOnly = true};
    case crCastRank: return {.PositiveReceipts = true, .SecondEnd = true};
    case crCastSales: return {.SecondEnd = true};
    case crOrderBackPeriod: return {.SecondEnd = true};
    case crCastCsvExport: return {};
    case crWebSales: return {.PointOrChargeOnly = true};
    case crOrderBackMail: return {.SecondEnd = true};
    }
    return {};
}

std::map<int, TBackFigures> TCastBackDays::Items() const
{
    std::map<int, TBackFigures> items;
    for (const auto& [day, dayItems] : Days)
        for (const auto& [item, f] : dayItems) items[item] += f;
    return items;
}

TBackFigures TCastBackDays::Total(bool truncateDaily) const
{
    TBackFigures total;
    for (const auto& [day, dayItems] : Days) {
        TBackFigures sum;
        for (const auto& [item, f] : dayItems) sum += f;
        if (truncateDaily) {
            sum.BackPoint = Currency(sum.BackPoint.Trunc());
            sum.FreePoint = Currency(sum.FreePoint.Trunc());
        }
        total += sum;
    }
    return total;
}

Currency PeriodTotal(const std::map<QDate, Currency>& days)
{
    Currency total;
    for (const auto& [day, amount] : days) total += amount;
    return total;
}

TCastFigures::TCastFigures(TDatabase& db, const TReportPeriod& period, const TCastFigureVariant& variant)
    : FDb(db), FPeriod(period), FVariant(variant)
{
}

// "column >= :S AND column < :E", or with the end at the period's last whole second
// "column <= :E" (the reports that wrote their bounds to the second).
QString TCastFigures::Window(const QString& column) const
{
    // The column may be an expression such as a time "+ 0". The conditions are joined by AND
    // without brackets, so an OR beside them needs brackets of its own.
    return column + u" >= :S AND "_s + column + (FVariant.SecondEnd ? u" <= :E"_s : u" < :E"_s);
}

// The shift in milliseconds is added before the time of day is dropped. With a shift of -21600000
// (six hours back), 02:00 on the 5th becomes 20:00 on the 4th and counts for the 4th.
QDate TCastFigures::BusinessDate(const QDateTime& t) const
{
    return t.addMSecs(FPeriod.Shift()).date();
}

namespace {

// Binds the window and the cast where the statement names them.
void BindCommon(TQuery& q, const TReportPeriod& period, const TCastFigureVariant& variant)
{
    q.Param(u"S"_s).SetDateTime(period.Start);
    // Has to match the operator Window() writes. For a period ending at 06:00:00 the bound is
    // either "< 06:00:00" or "<= 05:59:59"; the inclusive form with an unshortened end would count
    // a row at exactly 06:00:00 in two adjoining periods.
    q.Param(u"E"_s).SetDateTime(variant.SecondEnd ? period.End.addSecs(-1) : period.End);
    if (variant.Cast && q.HasParam(u"Cast"_s)) q.Param(u"Cast"_s).SetInteger(*variant.Cast);
}

// Both dates are inclusive and already business dates, so no shift applies. Unlike BindCommon this
// does not ask whether :Cast exists: a statement bound here must name it whenever the variant has
// a cast.
void BindDates(TQuery& q, const TReportPeriod& period, const TCastFigureVariant& variant)
{
    q.Param(u"F"_s).SetDate(period.StartDate);
    q.Param(u"T"_s).SetDate(period.EndDate);
    if (variant.Cast) q.Param(u"Cast"_s).SetInteger(*variant.Cast);
}

// Expects four neighbouring columns in the order back points, back charge, sales, free points.
// Each SELECT that feeds it has to keep that order.
TBackFigures BackOf(const TQuery& q, int first)
{
    return {q.Field(first).AsCurrency(), q.Field(first + 1).AsCurrency(), q.Field(first + 2).AsCurrency(),
            q.Field(first + 3).AsCurrency()};
}

} // namespace

// A receipt checked out in the period with its persons in charge of table-charge items and
// the sum of the chosen bill lines.
struct TCastFigures::TReceiptSales {
    QDate Day;                // business date of the check-out
    double Sum = 0;
    std::set<int> InCharge;   // every person in charge, 0 for lines without a cast
    std::set<int> Credited;   // those the variant credits
};

// A receipt is returned when both reads find it: a table-charge line ordered in the window and a
// check-out in the window with at least one chosen bill line. With creditedOnly the reads may be
// narrowed to one cast's receipts, but Credited can still be empty, so callers have to test it.
// The result has no defined order.
std::vector<TCastFigures::TReceiptSales> TCastFigures::ReceiptSales(TSalesLines lines, bool creditedOnly)
{
    // Two reads, put together here: the table-charge groups of the receipts (per person in
    // charge and item, kept while their quantities add up to more than 0), and each receipt's
    // sum of the chosen lines.
    std::map<qint64, TReceiptSales> receipts;
    std::vector<TReceiptSales> result;
    // One cast's shares need only the receipts on which she has a table-charge line in the
    // period: both reads join them, and their lines are reached by receipt ("+ 0" keeps the
    // engine from walking the period's time index again for each receipt). Not for the lines
    // without a cast, which are on most receipts.
    const bool own = creditedOnly && FVariant.Cast && *FVariant.Cast != 0;
    // DISTINCT matters here: a cast with two table-charge lines on a receipt would otherwise join
    // it twice and double both the quantities and the bill sum. The join narrows the receipts, not
    // their lines, so the other persons in charge are still read and still divide the sum.
    const auto ownReceipts = [&](const QString& receipt) {
        return own ? u" JOIN (SELECT DISTINCT OWN.\"ReceiptNo\" FROM \"UriageOrder\" OWN JOIN \"MenuItem\" OWNM "
                     u"ON OWNM.\"Code\" = OWN.\"MenuCode\" WHERE OWNM.\"TableChargeWhenSelectFlag\" <> 0 "
                     u"AND OWN.\"Tanto\" = :Cast AND "_s
                         + Window(u"OWN.\"DateTime\""_s) + u") R ON R.\"ReceiptNo\" = "_s + receipt
                   : QString();
    };
    TTransactionScope scope(FDb, {.ReadOnly = true});
    {
        const QString positive = FVariant.PositiveReceipts ? u" AND O.\"ReceiptNo\" + 0 > 0"_s : QString();
        // Quantities are added up per person and item, so a line of 1 and a cancelling line of -1
        // give 0 and the group disappears. The person then counts as in charge only if another of
        // her groups stays above 0.
        TQuery q(scope.Transaction(),
                 u"SELECT O.\"ReceiptNo\", O.\"Tanto\", M.\"BRankNominateFlag\" FROM \"UriageOrder\" O "
                 u"JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\""_s
                     + ownReceipts(u"O.\"ReceiptNo\""_s) + u" WHERE M.\"TableChargeWhenSelectFlag\" <> 0 AND "_s
                     + Window(own ? u"O.\"DateTime\" + 0"_s : u"O.\"DateTime\""_s) + positive
                     + u" GROUP BY O.\"ReceiptNo\", O.\"Tanto\", O.\"MenuCode\", M.\"BRankNominateFlag\" "
                       u"HAVING SUM(O.\"Quantity\") > 0"_s);
        BindCommon(q, FPeriod, FVariant);
        q.Open();
        while (q.Next()) {
            TReceiptSales& receipt = receipts[q.Field(0).AsInteger()];
            const int tanto = int(q.Field(1).AsInteger());
            const bool b = q.Field(2).AsInteger() != 0;
            // Entered before the crediting test, because a person the variant does not credit
            // still takes a part of the divisor.
            receipt.InCharge.insert(tanto);
            // Without a chosen cast everybody but 0 can be credited; with one, only that code,
            // which may itself be 0. Unless the variant takes any nomination, the item's flag must
            // then be set for bnOnlyB and clear otherwise.
            const bool credited = FVariant.Cast ? tanto == *FVariant.Cast : tanto != 0;
            if (credited && (FVariant.BNominate == bnAny || (FVariant.BNominate == bnOnlyB) == b))
                receipt.Credited.insert(tanto);
        }
    }
    {
        const QString classes = lines == slTableCharge
                                    ? u"C.\"UriageCode\" IN (0, 1, 2)"_s
                                    : u"C.\"UriageCode\" <> 52 AND C.\"UriageCode\" <> 54 AND C.\"UriageCode\" < 9998"_s;
        TQuery q(scope.Transaction(),
                 u"SELECT U.\"ReceiptNo\", U.\"CheckOutTime\", SUM(C.\"Price\") FROM \"Uriage\" U"_s
                     + ownReceipts(u"U.\"ReceiptNo\""_s)
                     + u" JOIN \"UriageCharge\" C ON C.\"ReceiptNo\" = U.\"ReceiptNo\" WHERE "_s
                     + classes + u" AND "_s + Window(u"U.\"CheckOutTime\""_s)
                     + (FVariant.PositiveReceipts ? u" AND U.\"ReceiptNo\" + 0 > 0"_s : QString())
                     + u" GROUP BY U.\"ReceiptNo\", U.\"CheckOutTime\""_s);
        BindCommon(q, FPeriod, FVariant);
        q.Open();
        while (q.Next()) {
            const auto it = receipts.find(q.Field(0).AsInteger());
            // Drops receipts without a table-charge group from the first read, and those whose
            // chosen lines all have a null price, for which SUM gives null.
            if (it == receipts.end() || q.Field(2).IsNull()) continue;
            it->second.Day = BusinessDate(q.Field(1).AsDateTime());
            it->second.Sum = q.Field(2).AsDouble();
            // Moving empties the map's entry, so this relies on each receipt number coming back
            // once, that is, on one check-out time per number.
            result.push_back(std::move(it->second));
        }
    }
    scope.Commit();
    return result;
}

// The divisor cannot be zero, since a receipt enters the map together with its first person in
// charge. A sum of 10000 with two casts and a line without a cast (code 0) gives each cast
// 3333.3333; when no cast is chosen the third part goes to nobody, so the shares need not add up
// to the receipt.
std::vector<TCastFigures::TReceiptShare> TCastFigures::ReceiptShares(TSalesLines lines)
{
    std::vector<TReceiptShare> shares;
    for (const TReceiptSales& receipt : ReceiptSales(lines, true)) {
        if (receipt.Credited.empty()) continue;
        // The sum divided by the persons in charge as the database would, read to the
        // nearest 1/10000.
        const Currency share = Currency::FromDouble(receipt.Sum / double(receipt.InCharge.size()));
        for (int cast : receipt.Credited) shares.push_back({cast, receipt.Day, share});
    }
    return shares;
}

TCastSales TCastFigures::SalesShare(TSalesLines lines)
{
    TCastSales sales;
    for (const TReceiptShare& r : ReceiptShares(lines)) sales[r.Cast][r.Day] += r.Share;
    return sales;
}

// Each receipt counts once with its whole sum, however many persons are in charge and whichever
// cast the variant names: creditedOnly is false, so the reads are not narrowed, and Credited is
// not looked at.
std::map<QDate, Currency> TCastFigures::ChargedReceiptSales(TSalesLines lines)
{
    std::map<QDate, Currency> days;
    for (const TReceiptSales& receipt : ReceiptSales(lines, false)) days[receipt.Day] += Currency::FromDouble(receipt.Sum);
    return days;
}

// Counts rows, not receipts: a cast entered twice on one receipt counts twice. The day is that of
// the check-out.
TCastCounts TCastFigures::CoServed()
{
    TCastCounts counts;
    TTransactionScope scope(FDb, {.ReadOnly = true});
    {
        TQuery q(scope.Transaction(), u"SELECT A.\"CompanionCode\", U.\"CheckOutTime\" FROM \"Aiban\" A "
                                      u"JOIN \"Uriage\" U ON U.\"ReceiptNo\" = A.\"ReceiptNo\" WHERE "_s
                                          + Window(u"U.\"CheckOutTime\""_s)
                                          + (FVariant.Cast ? u" AND A.\"CompanionCode\" = :Cast"_s : QString()));
        BindCommon(q, FPeriod, FVariant);
        q.Open();
        while (q.Next()) ++counts[int(q.Field(0).AsInteger())][BusinessDate(q.Field(1).AsDateTime())];
    }
    scope.Commit();
    return counts;
}

// Several adjustments of a cast on the same date add up. They are kept apart from SalesShare(),
// whose result has the same shape, so a caller that wants adjusted sales has to add the two.
TCastSales TCastFigures::SalesAdjust()
{
    TCastSales adjust;
    TTransactionScope scope(FDb, {.ReadOnly = true});
    {
        TQuery q(scope.Transaction(), u"SELECT \"CompanionCode\", \"DataDate\", \"Sales\" FROM \"CastSalesAdjust\" "
                                      u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s
                                          + (FVariant.Cast ? u" AND \"CompanionCode\" = :Cast"_s : QString()));
        BindDates(q, FPeriod, FVariant);
        q.Open();
        while (q.Next()) adjust[int(q.Field(0).AsInteger())][q.Field(1).AsDate()] += q.Field(2).AsCurrency();
    }
    scope.Commit();
    return adjust;
}

std::map<int, Currency> TCastFigures::SetShare()
{
    // The inner count K finds how many different casts share a set, and it is deliberately free of
    // the cast filter: with it, Nsuu would be 1 and the chosen cast would get the whole charge. K
    // is limited by check-out time and the charges by their start time, so a set has to meet both
    // windows.
    const QString sql =
        u"SELECT N.\"CompanionCode\", R.\"ChargeRank\", R.\"SetNo\", K.\"Nsuu\", SUM(R.\"Charge\") "
        u"FROM \"UriageSetChargeRank\" R "
        u"JOIN \"UriageNominateItem\" N ON N.\"ReceiptNo\" = R.\"ReceiptNo\" AND N.\"IndexNo\" = R.\"IndexNo\" "
        u"AND N.\"SetNo\" = R.\"SetNo\" "
        u"JOIN (SELECT I.\"ReceiptNo\", I.\"IndexNo\", I.\"SetNo\", COUNT(DISTINCT I.\"CompanionCode\") AS \"Nsuu\" "
        u"FROM \"UriageNominateItem\" I JOIN \"Uriage\" U ON U.\"ReceiptNo\" = I.\"ReceiptNo\" WHERE "_s
        + Window(u"U.\"CheckOutTime\""_s)
        + u" GROUP BY I.\"ReceiptNo\", I.\"IndexNo\", I.\"SetNo\") K ON K.\"ReceiptNo\" = R.\"ReceiptNo\" "
          u"AND K.\"IndexNo\" = R.\"IndexNo\" AND K.\"SetNo\" = R.\"SetNo\" WHERE "_s
        + Window(u"R.\"StartTime\""_s) + (FVariant.Cast ? u" AND N.\"CompanionCode\" = :Cast"_s : QString())
        + u" GROUP BY N.\"CompanionCode\", R.\"ChargeRank\", R.\"SetNo\", K.\"Nsuu\""_s;
    std::map<int, Currency> shares;
    TTransactionScope scope(FDb, {.ReadOnly = true});
    {
        TQuery q(scope.Transaction(), sql);
        BindCommon(q, FPeriod, FVariant);
        q.Open();
        while (q.Next()) {
            const qint64 nsuu = q.Field(3).AsInteger();
            // COUNT(DISTINCT) passes over nulls and can be 0, which would divide by zero below.
            if (nsuu <= 0) continue;
            // Per group, cut toward zero to whole yen.
            shares[int(q.Field(0).AsInteger())] += Currency(q.Field(4).AsCurrency().Scaled() / Currency::Scale / nsuu);
        }
    }
    scope.Commit();
    return shares;
}

// Lines, split rows and adjustments all end in the same map of cast, day and item, so a cast's own
// lines and her split rows for one item on one day merge into one figure.
TCastBacks TCastFigures::OrderBacks()
{
    TCastBacks backs;
    const auto add = [&](int cast, const QDate& day, int item, const TBackFigures& f) {
        backs[cast].Days[day][item] += f;
    };
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TTransaction& tr = scope.Transaction();
    // With both switched off there would be no condition to put in the brackets of the WHERE
    // clause, so the statement is not built at all.
    if (FVariant.OrderLines || FVariant.SplitRows) {
        // The period's order lines in one pass, each with its split rows beside it: a line
        // counts once for its cast in charge when its item has a back value at her rank and the
        // co-serving rule lets it, each split row for its own cast. The business date is the
        // engine's, so that no date-time is built per row.
        QString select = u"SELECT O.\"KeyNo\", O.\"Tanto\", CAST(DATEADD(MILLISECOND, :Shift, O.\"DateTime\") AS DATE), "
                         u"O.\"MenuCode\""_s;
        QString from = u" FROM \"UriageOrder\" O"_s;
        QStringList kept;
        if (FVariant.OrderLines) {
            // csOwnExcluded drops a line when its own cast in charge is co-serving on the receipt,
            // csCoServedExcluded when anybody is. Other values add no condition.
            QString coServing;
            if (FVariant.CoServing == csOwnExcluded)
                coServing = u" AND NOT EXISTS (SELECT 1 FROM \"Aiban\" A WHERE A.\"ReceiptNo\" = O.\"ReceiptNo\" "
                            u"AND A.\"CompanionCode\" = O.\"Tanto\")"_s;
            else if (FVariant.CoServing == csCoServedExcluded)
                coServing = u" AND NOT EXISTS (SELECT 1 FROM \"Aiban\" A WHERE A.\"ReceiptNo\" = O.\"ReceiptNo\")"_s;
            const QString values = FVariant.PointOrChargeOnly
                                       ? u"(B.\"BackPoint\" <> 0 OR B.\"BackCharge\" <> 0)"_s
                                       : u"(B.\"BackPoint\" <> 0 OR B.\"BackCharge\" <> 0 OR B.\"Sales\" <> 0 OR B.\"FreePoint\" <> 0)"_s;
            const QString line = u"B.\"MenuCode\" IS NOT NULL AND "_s
                                 + (FVariant.Cast ? u"O.\"Tanto\" = :Cast"_s : u"O.\"Tanto\" <> 0"_s);
            // The co-serving rule sits in this flag and not in the WHERE clause, so a line it
            // rules out can still bring in its split rows. The back values are per piece: 300 at a
            // quantity of 2 gives 600, and a negative quantity takes the amount back.
            select += u", CASE WHEN "_s + line + coServing
                      + u" THEN 1 ELSE 0 END, B.\"BackPoint\" * O.\"Quantity\", B.\"BackCharge\" * O.\"Quantity\", "
                        u"B.\"Sales\" * O.\"Quantity\", B.\"FreePoint\" * O.\"Quantity\""_s;
            // The value test belongs to the join: an item without back values leaves B null and
            // fails the line test, yet the order line survives for its split rows.
            from += u" LEFT JOIN \"BackPoint\" B ON B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = O.\"TantoRank\" AND "_s
                    + values;
            kept << u"("_s + line + u")"_s;
        } else {
            // Placeholders for columns 4 to 8, so that the split row's columns start at 9 in
            // either case.
            select += u", 0, NULL, NULL, NULL, NULL"_s;
        }
        if (FVariant.SplitRows) {
            select += u", OB.\"CompanionCode\", OB.\"BackPoint\", OB.\"BackCharge\", OB.\"Sales\", OB.\"FreePoint\""_s;
            // The cast filter stands in the join as well, so that a line of the chosen cast is
            // kept when its split rows belong to others. Split values are read as stored, not
            // multiplied by the quantity.
            from += u" LEFT JOIN \"UriageOrderBack\" OB ON OB.\"KeyNo\" = O.\"KeyNo\""_s
                    + (FVariant.Cast ? u" AND OB.\"CompanionCode\" = :Cast"_s : QString());
            kept << u"OB.\"KeyNo\" IS NOT NULL"_s;
        }
        TQuery q(tr, select + from + u" WHERE "_s + Window(u"O.\"DateTime\""_s) + u" AND ("_s + kept.join(u" OR "_s) + u")"_s);
        BindCommon(q, FPeriod, FVariant);
        q.Param(u"Shift"_s).SetInteger(FPeriod.Shift());
        q.Open();
        // A line with three split rows comes back three times. Its key is new on the first row
        // alone, so the line's own back is added once, while each row adds its split part.
        std::unordered_set<qint64> linesSeen;
        while (q.Next()) {
            const QDate day = q.Field(2).AsDate();
            const int item = int(q.Field(3).AsInteger());
            if (q.Field(4).AsInteger() == 1 && linesSeen.insert(q.Field(0).AsInteger()).second)
                add(int(q.Field(1).AsInteger()), day, item, BackOf(q, 5));
            if (FVariant.SplitRows && !q.Field(9).IsNull()) add(int(q.Field(9).AsInteger()), day, item, BackOf(q, 10));
        }
    }
    // Adjustments go under BackAdjustItem, so they show as an item of their own in Items() and
    // join the day's sum before Total() truncates it.
    if (FVariant.Adjustments) {
        TQuery q(tr, u"SELECT \"CompanionCode\", \"DataDate\", \"BackPoint\", \"BackCharge\", \"Sales\", \"FreePoint\" "
                     u"FROM \"OrderBackAdjust\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s
                         + (FVariant.Cast ? u" AND \"CompanionCode\" = :Cast"_s : QString()));
        BindDates(q, FPeriod, FVariant);
        q.Open();
        while (q.Next()) add(int(q.Field(0).AsInteger()), q.Field(1).AsDate(), BackAdjustItem, BackOf(q, 2));
    }
    scope.Commit();
    return backs;
}

// The codes are the item keys OrderBacks() uses, apart from SetChargeItem, which it does not fill
// itself. An item with back rows for several ranks is listed once, as the rank is not selected.
// One whose back values are all zero still appears when its order-charge flag is set, but an item
// without any back row does not.
std::vector<TTargetItem> TCastFigures::TargetItems(TDatabase& db, bool shareTableCharge)
{
    std::vector<TTargetItem> items;
    if (shareTableCharge) items.push_back({SetChargeItem, u"セット料金"_s});
    TTransactionScope scope(db, {.ReadOnly = true});
    {
        TQuery q(scope.Transaction(),
                 u"SELECT DISTINCT B.\"MenuCode\", M.\"Name\" FROM \"BackPoint\" B JOIN \"MenuItem\" M ON M.\"Code\" = B.\"MenuCode\" "
                 u"WHERE B.\"BackPoint\" <> 0 OR B.\"BackCharge\" <> 0 OR B.\"Sales\" <> 0 OR B.\"FreePoint\" <> 0 "
                 u"OR M.\"OrderChargeWhenSelectFlag\" <> 0 ORDER BY 1"_s);
        q.Open();
        while (q.Next()) items.push_back({int(q.Field(0).AsInteger()), q.Field(1).AsString()});
    }
    scope.Commit();
    items.push_back({BackAdjustItem, u"バック調整"_s});
    return items;
}
