/*
 * Builds day-by-day salary lists for a range of dates, in two models: CalcCastSalary fills model A
 * for one cast, with a column per item and sundry, and CalcCastSalariesC fills model C for one
 * cast or the whole register. Both lay out the records with AddDays, let each query drop its rows
 * into the record that DayOf finds, and run CalcDays once the reads are committed. Record 0 of a
 * list is the totals and record 1 the first date, a layout the helpers share. CalcTotalSalary sums
 * the model C totals, and StoreSalaryAdjust writes the manual amounts that model C reads back.
 */
#include "staff/CastSalary.h"

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"
#include "model/ReportPeriod.h"
#include "platform/db/TransactionScope.h"
#include "reports/cast/CastFigures.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// " AND <column> = :C" when one cast is asked for.
QString CastFilter(const std::optional<int>& cast, const QString& column)
{
    // The text starts with AND, so the statement it is appended to must already end inside a WHERE
    // clause.
    return cast ? u" AND "_s + column + u" = :C"_s : QString();
}

// Must get the same optional as CastFilter, so that :C is bound exactly when the statement
// contains it.
void BindCast(TQuery& q, const std::optional<int>& cast)
{
    if (cast) q.Param(u"C"_s).SetInteger(*cast);
}

void BindDates(TQuery& q, const QDate& from, const QDate& to)
{
    q.Param(u"F"_s).SetDate(from);
    q.Param(u"T"_s).SetDate(to);
}

// The attendance of the casts by date: rows with a clock-in or a clock-out.
struct TSalaryTimes {
    int Cast = 0;
    QDate Date;
    // Stay invalid when the column is null, which tells a missing clock time from midnight.
    QTime Start, End;
    // Both in minutes; Adjust carries a sign, Rest is never below 0.
    int Adjust = 0, Rest = 0;
};

// Hands each row to the callback as it is read. The rows come in no set order, so a callback has
// to find its record by cast and date.
template <typename Each>
void ReadSalaryTimes(TTransaction& tr, const std::optional<int>& cast, const QDate& from, const QDate& to, Each each)
{
    TQuery q(tr, u"SELECT \"CompanionCode\", \"DataDate\", \"StartTime\", \"EndTime\", \"OutTime\", \"InTime\", "
                 u"\"AdjustTime\", \"MinusAdjust\" FROM \"Kintai\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T "
                 u"AND (\"StartTime\" IS NOT NULL OR \"EndTime\" IS NOT NULL)"_s
                     + CastFilter(cast, u"\"CompanionCode\""_s));
    BindDates(q, from, to);
    BindCast(q, cast);
    q.Open();
    while (q.Next()) {
        TSalaryTimes t;
        t.Cast = int(q.Field(0).AsInteger());
        t.Date = q.Field(1).AsDate();
        if (!q.Field(2).IsNull()) t.Start = q.Field(2).AsDateTime().time();
        if (!q.Field(3).IsNull()) t.End = q.Field(3).AsDateTime().time();
        // A break counts only when both its ends are recorded, and a negative span becomes 0 so
        // that it cannot lengthen the working time.
        if (!q.Field(4).IsNull() && !q.Field(5).IsNull())
            t.Rest = std::max(0, SignedMinutesBetween(q.Field(5).AsDateTime(), q.Field(4).AsDateTime()));
        // A null adjustment counts as 0:00. The column holds only the size and the next field the
        // sign: 0:30 with the flag at 1 gives -30.
        const QTime adjust = q.Field(6).IsNull() ? QTime(0, 0) : q.Field(6).AsTime();
        t.Adjust = (adjust.hour() * 60 + adjust.minute()) * (q.Field(7).AsInteger() == 1 ? -1 : 1);
        each(t);
    }
}

// Serves the records of both salary models, which share these field names. It assigns and does not
// add, so a second row for the same date would replace the first.
template <typename Record>
void SetTimes(Record& day, const TSalaryTimes& t)
{
    day.StartTime = t.Start;
    day.EndTime = t.End;
    day.RestTime = t.Rest;
    day.AdjustTime = t.Adjust;
}

// The totals record, then one record per date, each with the hourly pay.
template <typename List, typename Record>
void AddDays(List& list, Record scratch, const Currency& perHour, const QDate& from, const QDate& to)
{
    // Set before the first AddItem so that the totals record carries the hourly pay too.
    scratch.PaymentPerHour = perHour;
    list.AddItem(scratch);
    // Without two valid dates the list keeps only the totals record, and DayOf then finds nothing
    // in it.
    if (!from.isValid() || !to.isValid()) return;
    // One place for the totals and one because both end dates count: the 1st to the 3rd is 2 days
    // apart and needs 4 records.
    list.Reserve(int(from.daysTo(to)) + 2);
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        scratch.DataDate = d;
        list.AddItem(scratch);
    }
}

// Has to run after all reads have filled the days, because a figure added to a day later would not
// reach record 0.
template <typename List>
void CalcDays(List& list, bool fractionOmitDaily)
{
    for (int i = 1; i < list.Count(); ++i) {
        list.Get(i).CalcTotal(fractionOmitDaily, false);
        list.Get(i).AddTotalSum(list.Get(0));
    }
}

// The record of date in a list that AddDays filled from from: nullptr outside the range.
template <typename List>
auto* DayOf(List& list, const QDate& from, const QDate& date)
{
    // The index follows from the date alone, as AddDays leaves no gaps: with from on the 1st, the
    // 3rd is 2 + 1 = 3. An earlier date gives 0 or less, as does an invalid one, so the totals
    // record is never returned.
    const qint64 i = date.isValid() ? from.daysTo(date) + 1 : 0;
    return i < 1 || i >= list.Count() ? nullptr : &list.Get(int(i));
}

// The statement must select the code first and the name second; its ORDER BY fixes the column
// order.
std::vector<TSalaryColumn> Columns(TTransaction& tr, const QString& sql)
{
    std::vector<TSalaryColumn> columns;
    TQuery q(tr, sql);
    q.Open();
    while (q.Next()) columns.push_back({int(q.Field(0).AsInteger()), q.Field(1).AsString()});
    return columns;
}

// The result indexes the per-column arrays of a day record; -1 means the code has no column and
// callers skip the amount.
int ColumnOf(const std::vector<TSalaryColumn>& columns, int code)
{
    const auto it = std::find_if(columns.begin(), columns.end(), [&](const TSalaryColumn& c) { return c.Code == code; });
    return it == columns.end() ? -1 : int(it - columns.begin());
}

} // namespace

// The column lists are read first because their lengths size the arrays in each day record. For a
// cast who is not in the register the result has its columns but no records, not even the totals,
// so callers must check Days before taking record 0.
TCastSalaryA CalcCastSalary(TDatabase& db, int cast, const QDate& from, const QDate& to, bool fractionOmitDaily)
{
    TCastSalaryA tally;
    const TReportPeriod period(from, to, SystemPreset.UpdateTime);
    TTransactionScope scope(db, {.ReadOnly = true});
    TTransaction& tr = scope.Transaction();
    tally.Items = Columns(tr, u"SELECT DISTINCT B.\"MenuCode\", M.\"Name\" FROM \"BackPoint\" B JOIN \"MenuItem\" M "
                              u"ON M.\"Code\" = B.\"MenuCode\" WHERE B.\"BackPoint\" <> 0 OR B.\"BackCharge\" <> 0 "
                              u"OR B.\"Sales\" <> 0 OR B.\"FreePoint\" <> 0 ORDER BY 1"_s);
    // Added by hand because the query above lists only menu items. It has to be in place before
    // AddDays, or the records would lack a slot for it.
    tally.Items.push_back({BackAdjustItem, u"バック調整"_s});
    tally.Sundries = Columns(tr, u"SELECT \"Code\", \"Name\" FROM \"ShojiName\" ORDER BY \"Code\""_s);

    // Kept optional to tell a missing cast from one whose hourly pay is 0.
    std::optional<Currency> perHour;
    {
        TQuery q(tr, u"SELECT \"PaymentPerHour\" FROM \"Companion\" WHERE \"Code\" = :C"_s);
        q.Param(u"C"_s).SetInteger(cast);
        if (q.OpenFirst()) perHour = q.Field(0).AsCurrency();
    }
    if (!perHour) {
        scope.Commit();
        return tally;
    }
    AddDays(tally.Days, SalaryA::TSalaryData(int(tally.Items.size()), int(tally.Sundries.size())), *perHour, from, to);
    auto& days = tally.Days;

    // Orders of receipts without co-serving casts, her split order backs and her adjustments.
    const TCastBacks backs = TCastFigures(db, period, {.Cast = cast, .CoServing = csCoServedExcluded}).OrderBacks();
    // No entry means she has no backs in the period. Items without a column and dates outside the
    // range are passed over.
    if (const auto own = backs.find(cast); own != backs.end())
        for (const auto& [date, items] : own->second.Days)
            if (SalaryA::TSalaryData* day = DayOf(days, from, date))
                for (const auto& [item, f] : items)
                    if (const int i = ColumnOf(tally.Items, item); i >= 0) {
                        day->ItemBackPoint[size_t(i)] += f.BackPoint;
                        day->ItemBackCharge[size_t(i)] += f.BackCharge;
                        day->ItemFreePoint[size_t(i)] += f.FreePoint;
                    }
    {
        // Each receipt she co-served counts once.
        TQuery q(tr, u"SELECT U.\"CheckOutTime\" FROM \"Uriage\" U JOIN \"Aiban\" A ON A.\"ReceiptNo\" = U.\"ReceiptNo\" "
                     u"WHERE A.\"CompanionCode\" = :C AND U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s);
        q.Param(u"C"_s).SetInteger(cast);
        period.Bind(q);
        q.Open();
        // The receipt is booked on the business date of its checkout, which GetBusinessDate works
        // out from the change time of the period, and not on the calendar date.
        while (q.Next())
            if (SalaryA::TSalaryData* day = DayOf(days, from, GetBusinessDate(q.Field(0).AsDateTime(), period.ChangeTime)))
                ++day->TotalAiban;
    }
    // WorkDays goes up by one for each attendance row that finds its day, even if only one of the
    // two clock times is there.
    ReadSalaryTimes(tr, cast, from, to, [&](const TSalaryTimes& t) {
        if (SalaryA::TSalaryData* day = DayOf(days, from, t.Date)) {
            SetTimes(*day, t);
            ++tally.WorkDays;
        }
    });
    {
        TQuery q(tr, u"SELECT \"DataDate\", \"ShojiCode\", \"Amount\" FROM \"Shoji\" WHERE \"CompanionCode\" = :C "
                     u"AND \"DataDate\" >= :F AND \"DataDate\" <= :T"_s);
        q.Param(u"C"_s).SetInteger(cast);
        BindDates(q, from, to);
        q.Open();
        while (q.Next())
            if (SalaryA::TSalaryData* day = DayOf(days, from, q.Field(0).AsDate()))
                if (const int i = ColumnOf(tally.Sundries, int(q.Field(1).AsInteger())); i >= 0)
                    day->Shoji[size_t(i)] += q.Field(2).AsCurrency();
    }
    scope.Commit();
    CalcDays(days, fractionOmitDaily);
    return tally;
}

// The register query creates the lists, and the later reads only fill them. Casts who are deleted
// or filtered out therefore never appear in the map, while a cast without any activity still gets
// a full list.
std::map<int, SalaryC::TSalaryDataList> CalcCastSalariesC(TDatabase& db, std::optional<int> cast, const QDate& from,
                                                         const QDate& to, bool fractionOmitDaily)
{
    std::map<int, SalaryC::TSalaryDataList> lists;
    const TReportPeriod period(from, to, SystemPreset.UpdateTime);
    // Uses find and not the index operator, which would create an empty list for an unknown cast.
    const auto dayOf = [&](int code, const QDate& date) -> SalaryC::TSalaryData* {
        const auto it = lists.find(code);
        return it == lists.end() ? nullptr : DayOf(it->second, from, date);
    };
    TTransactionScope scope(db, {.ReadOnly = true});
    TTransaction& tr = scope.Transaction();
    {
        TQuery q(tr, u"SELECT \"Code\", \"PaymentPerHour\" FROM \"Companion\" WHERE \"DeleteFlag\" = 0"_s
                         + CastFilter(cast, u"\"Code\""_s));
        BindCast(q, cast);
        q.Open();
        while (q.Next()) AddDays(lists[int(q.Field(0).AsInteger())], SalaryC::TSalaryData(), q.Field(1).AsCurrency(), from, to);
    }
    {
        // Orders of receipts without co-serving casts, then every split order back, by summary
        // class: a class from 1 to 6 counts the quantity and its amount, any other is order back.
        TQuery q(tr, u"SELECT O.\"Tanto\", CAST(DATEADD(MILLISECOND, :Shift, O.\"DateTime\") AS DATE), M.\"CompanionSummaryClass\", O.\"Quantity\", "
                     u"B.\"BackCharge\" * O.\"Quantity\" FROM \"UriageOrder\" O "
                     u"JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
                     u"JOIN \"BackPoint\" B ON B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = O.\"TantoRank\" "
                     u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E AND O.\"Tanto\" <> 0 "
                     u"AND (B.\"BackPoint\" <> 0 OR B.\"BackCharge\" <> 0 OR B.\"Sales\" <> 0 OR B.\"FreePoint\" <> 0) "
                     u"AND NOT EXISTS (SELECT 1 FROM \"Aiban\" A WHERE A.\"ReceiptNo\" = O.\"ReceiptNo\")"_s
                         + CastFilter(cast, u"O.\"Tanto\""_s)
                         + u" UNION ALL SELECT OB.\"CompanionCode\", CAST(DATEADD(MILLISECOND, :Shift2, UO.\"DateTime\") AS DATE), "
                           u"MI.\"CompanionSummaryClass\", "
                           u"UO.\"Quantity\", OB.\"BackCharge\" FROM \"UriageOrderBack\" OB "
                           u"JOIN \"UriageOrder\" UO ON UO.\"KeyNo\" = OB.\"KeyNo\" "
                           u"JOIN \"MenuItem\" MI ON MI.\"Code\" = UO.\"MenuCode\" "
                           u"WHERE UO.\"DateTime\" >= :S2 AND UO.\"DateTime\" < :E2"_s
                         + (cast ? u" AND OB.\"CompanionCode\" = :C2"_s : QString()));
        // The two halves of the UNION use separate parameter names, so the period, the shift and
        // the cast are each bound twice.
        period.Bind(q);
        period.Bind(q, u"S2"_s, u"E2"_s);
        // The shift in milliseconds moves an order's moment before the time is cut off, so that
        // the date left is the business date. A shift of -21600000, six hours back, would turn
        // 02:00 on the 5th into 20:00 on the 4th.
        q.Param(u"Shift"_s).SetInteger(period.Shift());
        q.Param(u"Shift2"_s).SetInteger(period.Shift());
        if (cast) {
            q.Param(u"C"_s).SetInteger(*cast);
            q.Param(u"C2"_s).SetInteger(*cast);
        }
        q.Open();
        // UNION ALL keeps equal rows apart; a plain UNION would merge two identical orders into
        // one and lose an amount.
        while (q.Next()) {
            SalaryC::TSalaryData* day = dayOf(int(q.Field(0).AsInteger()), q.Field(1).AsDate());
            if (!day) continue;
            const int k = int(q.Field(2).AsInteger());
            // Already the full amount: the first half multiplied the charge by the quantity, and a
            // split row carries its own charge.
            const Currency amount = q.Field(4).AsCurrency();
            // Classes count from 1 and the arrays from 0: class 3 with quantity 2 and amount 1000
            // adds 2 and 1000 at index 2.
            if (k >= 1 && k <= SalaryC::SummaryClasses) {
                day->SummaryCount[size_t(k - 1)] += int(q.Field(3).AsInteger());
                day->SummaryAmount[size_t(k - 1)] += amount;
            } else {
                day->OrderBack += amount;
            }
        }
    }
    // The dated amounts of each cast: back adjustments, sundries by kind, advances, manual amounts.
    const auto readDated = [&](const QString& sql, const auto& apply) {
        // The filter names CompanionCode without a table, so only one table in each statement may
        // have that column. Fields 0 and 1 must be the cast and the date; apply reads from field 2
        // on.
        TQuery q(tr, sql + CastFilter(cast, u"\"CompanionCode\""_s));
        BindDates(q, from, to);
        BindCast(q, cast);
        q.Open();
        while (q.Next())
            if (SalaryC::TSalaryData* day = dayOf(int(q.Field(0).AsInteger()), q.Field(1).AsDate())) apply(*day, q);
    };
    readDated(u"SELECT \"CompanionCode\", \"DataDate\", \"BackCharge\" FROM \"OrderBackAdjust\" "
              u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s,
              [](SalaryC::TSalaryData& day, TQuery& q) { day.OrderBack += q.Field(2).AsCurrency(); });
    readDated(u"SELECT S.\"CompanionCode\", S.\"DataDate\", S.\"Amount\", N.\"Kind\" FROM \"Shoji\" S "
              u"JOIN \"ShojiName\" N ON N.\"Code\" = S.\"ShojiCode\" WHERE S.\"DataDate\" >= :F AND S.\"DataDate\" <= :T"_s,
              [](SalaryC::TSalaryData& day, TQuery& q) {
                  // Shoji is indexed by kind here, not by sundry code as in model A, so several
                  // sundries of one kind add up. Kinds out of range are left out.
                  const int kind = int(q.Field(3).AsInteger());
                  if (kind >= 0 && kind < SalaryC::ShojiKinds) day.Shoji[size_t(kind)] += q.Field(2).AsCurrency();
              });
    readDated(u"SELECT \"CompanionCode\", \"DataDate\", \"Amount\" FROM \"Hibarai\" "
              u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s,
              [](SalaryC::TSalaryData& day, TQuery& q) { day.Hibarai += q.Field(2).AsCurrency(); });
    readDated(u"SELECT \"CompanionCode\", \"DataDate\", \"Adjust1\", \"Adjust2\" FROM \"SalaryAdjust\" "
              u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s,
              [](SalaryC::TSalaryData& day, TQuery& q) {
                  // Assigned, not added: StoreSalaryAdjust matches on date and cast, so saving
                  // again replaces the row.
                  day.Adjust1 = q.Field(2).AsCurrency();
                  day.Adjust2 = q.Field(3).AsCurrency();
              });
    ReadSalaryTimes(tr, cast, from, to, [&](const TSalaryTimes& t) {
        if (SalaryC::TSalaryData* day = dayOf(t.Cast, t.Date)) SetTimes(*day, t);
    });
    scope.Commit();
    for (auto& [code, list] : lists) CalcDays(list, fractionOmitDaily);
    return lists;
}

// Passes no cast, so the sum covers everyone not deleted. Record 0 exists in each list even for
// invalid dates, because AddDays adds it first.
Currency CalcTotalSalary(TDatabase& db, const QDate& from, const QDate& to, bool withDeduction, bool fractionOmitDaily)
{
    Currency sum;
    for (const auto& [code, list] : CalcCastSalariesC(db, std::nullopt, from, to, fractionOmitDaily)) {
        const SalaryC::TSalaryData& total = list.Get(0);
        sum += withDeduction ? total.Net() : total.TotalAmount;
    }
    return sum;
}

void StoreSalaryAdjust(TDatabase& db, int cast, const QDate& day, const Currency& adjust1, const Currency& adjust2)
{
    TTransactionScope scope(db);
    // MATCHING on date and cast makes a repeated save overwrite both amounts instead of adding a
    // second row.
    TQuery q(scope.Transaction(), u"UPDATE OR INSERT INTO \"SalaryAdjust\" (\"DataDate\", \"CompanionCode\", \"Adjust1\", "
                                  u"\"Adjust2\") VALUES (:DT, :C, :A1, :A2) MATCHING (\"DataDate\", \"CompanionCode\")"_s);
    q.Param(u"DT"_s).SetDate(day);
    q.Param(u"C"_s).SetInteger(cast);
    q.Param(u"A1"_s).SetDouble(adjust1.ToDouble());
    q.Param(u"A2"_s).SetDouble(adjust2.ToDouble());
    q.Execute();
    scope.Commit();
}
