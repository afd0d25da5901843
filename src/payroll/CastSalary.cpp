/*
 * Computes the salaries of casts day by day from the database, in two forms, A and C, and stores
 * the manual amounts that form C reads back. Both calculations follow the same order: day lists
 * are created for the casts found in the register, the rows of each source are added to the day of
 * their cast, and CalcDays runs over the finished days. A row whose cast has no list is dropped.
 * Form A keeps backs and sundries per column and takes its order backs from TCastFigures, while
 * form C reads the order lines itself and groups them by summary class.
 */
#include "payroll/CastSalary.h"

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"
#include "model/ReportPeriod.h"
#include "payroll/CastFigures.h"
#include "payroll/SalaryRead.h"
#include "platform/db/TransactionScope.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace {

// Expects a statement with the code first and the name second. The position of a row becomes the
// index into the arrays of a day, so the statement's ORDER BY also fixes the column order.
std::vector<TSalaryColumn> Columns(TTransaction& tr, const QString& sql)
{
    std::vector<TSalaryColumn> columns;
    TQuery q(tr, sql);
    q.Open();
    while (q.Next()) columns.push_back({int(q.Field(0).AsInteger()), q.Field(1).AsString()});
    return columns;
}

// Returns -1 when the code has no column. Callers test for this before converting to size_t, where
// -1 would turn into a huge index.
int ColumnOf(const std::vector<TSalaryColumn>& columns, int code)
{
    const auto it = std::find_if(columns.begin(), columns.end(), [&](const TSalaryColumn& c) { return c.Code == code; });
    return it == columns.end() ? -1 : int(it - columns.begin());
}

} // namespace

// The column lists come first because the day records are sized by them. If no cast matches, Casts
// stays empty but Items and Sundries are still filled.
TCastSalariesA CalcCastSalariesA(TDatabase& db, std::optional<int> cast, const QDate& from, const QDate& to,
                                 bool fractionOmitDaily)
{
    TCastSalariesA tally;
    const TReportPeriod period(from, to, SystemPreset.UpdateTime);
    TTransactionScope scope(db, {.ReadOnly = true});
    TTransaction& tr = scope.Transaction();
    // DISTINCT is needed because BackPoint holds rows per rank: an item with back values at three
    // ranks still gives one column. An item missing from MenuItem, or with four zero values at
    // every rank, gets no column, and figures for it are dropped further down.
    tally.Items = Columns(tr, u"SELECT DISTINCT B.\"MenuCode\", M.\"Name\" FROM \"BackPoint\" B JOIN \"MenuItem\" M "
                              u"ON M.\"Code\" = B.\"MenuCode\" WHERE B.\"BackPoint\" <> 0 OR B.\"BackCharge\" <> 0 "
                              u"OR B.\"Sales\" <> 0 OR B.\"FreePoint\" <> 0 ORDER BY 1"_s);
    // TCastFigures files the manual adjustments under this pseudo item. Without the column
    // ColumnOf would return -1 for them and they would be lost.
    tally.Items.push_back({BackAdjustItem, u"バック調整"_s});
    tally.Sundries = Columns(tr, u"SELECT \"Code\", \"Name\" FROM \"ShojiName\" ORDER BY \"Code\""_s);

    // One cast by her code, whether she left or not; every cast of the register by code.
    std::map<int, size_t> index;
    {
        TQuery q(tr, u"SELECT \"Code\", \"Name\", \"PaymentPerHour\" FROM \"Companion\" WHERE "_s
                         + (cast ? u"\"Code\" = :C"_s : u"\"DeleteFlag\" = 0"_s) + u" ORDER BY \"Code\""_s);
        BindPerson(q, cast);
        q.Open();
        // Carries the number of item and sundry columns, so both lists must be complete by now. A
        // column added later would have no place in the days.
        const SalaryA::TSalaryData scratch(int(tally.Items.size()), int(tally.Sundries.size()));
        while (q.Next()) {
            TCastDaysA& c = tally.Casts.emplace_back();
            c.Code = int(q.Field(0).AsInteger());
            c.Name = q.Field(1).AsString();
            c.PaymentPerHour = q.Field(2).AsCurrency();
            AddDays(c.Days, scratch, c.PaymentPerHour, from, to);
            // Keeps a position and not a pointer, because the next emplace_back may move the casts
            // in memory.
            index[c.Code] = tally.Casts.size() - 1;
        }
    }
    // The pointers returned stay valid because tally.Casts no longer grows after this point.
    const auto castOf = [&](int code) -> TCastDaysA* {
        const auto it = index.find(code);
        return it == index.end() ? nullptr : &tally.Casts[it->second];
    };
    const auto dayOf = [&](int code, const QDate& date) -> SalaryA::TSalaryData* {
        TCastDaysA* c = castOf(code);
        return c ? DayOf(c->Days, from, date) : nullptr;
    };

    // Orders of receipts without co-serving casts, the split order backs and the adjustments.
    const TCastBacks backs = TCastFigures(db, period, {.Cast = cast, .CoServing = csCoServedExcluded}).OrderBacks();
    // A figure needs both a listed cast and an item column. With the columns 101, 205 and 9999, a
    // figure for item 205 goes to index 1 of each of the three arrays. The Sales figure is not
    // carried over.
    for (const auto& [code, castBacks] : backs)
        for (const auto& [date, items] : castBacks.Days)
            if (SalaryA::TSalaryData* day = dayOf(code, date))
                for (const auto& [item, f] : items)
                    if (const int i = ColumnOf(tally.Items, item); i >= 0) {
                        day->ItemBackPoint[size_t(i)] += f.BackPoint;
                        day->ItemBackCharge[size_t(i)] += f.BackCharge;
                        day->ItemFreePoint[size_t(i)] += f.FreePoint;
                    }
    {
        // Each receipt a cast co-served counts once.
        TQuery q(tr, u"SELECT A.\"CompanionCode\", U.\"CheckOutTime\" FROM \"Uriage\" U "
                     u"JOIN \"Aiban\" A ON A.\"ReceiptNo\" = U.\"ReceiptNo\" "
                     u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s
                         + PersonFilter(cast, u"A.\"CompanionCode\""_s));
        BindPerson(q, cast);
        period.Bind(q);
        q.Open();
        // The window is bound in points of time, so the day must be derived from the check-out
        // with the same change time that built the period.
        while (q.Next())
            if (SalaryA::TSalaryData* day = dayOf(int(q.Field(0).AsInteger()),
                                                  GetBusinessDate(q.Field(1).AsDateTime(), period.ChangeTime)))
                ++day->TotalAiban;
    }
    // WorkDays rises by one for each row delivered whose day is found. castOf cannot return null
    // here, since dayOf has already found the same cast.
    ReadSalaryTimes(tr, TAttendanceGroup::Casts, cast, from, to, [&](const TSalaryTimes& t) {
        if (SalaryA::TSalaryData* day = dayOf(t.Person, t.Date)) {
            SetTimes(*day, t);
            ++castOf(t.Person)->WorkDays;
        }
    });
    {
        TQuery q(tr, u"SELECT \"CompanionCode\", \"DataDate\", \"ShojiCode\", \"Amount\" FROM \"Shoji\" "
                     u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s
                         + PersonFilter(cast, u"\"CompanionCode\""_s));
        BindPerson(q, cast);
        // DataDate is a plain date, so both ends are included and the change time plays no part,
        // unlike the half-open window of the check-outs.
        BindDates(q, from, to);
        q.Open();
        while (q.Next())
            if (SalaryA::TSalaryData* day = dayOf(int(q.Field(0).AsInteger()), q.Field(1).AsDate()))
                if (const int i = ColumnOf(tally.Sundries, int(q.Field(2).AsInteger())); i >= 0)
                    day->Shoji[size_t(i)] += q.Field(3).AsCurrency();
    }
    scope.Commit();
    // Must follow all the sources, since an amount added after CalcDays would be missing from what
    // it works out.
    for (TCastDaysA& c : tally.Casts) CalcDays(c.Days, fractionOmitDaily);
    return tally;
}

// Runs the calculation for many casts with a single code and moves the one result out. For an
// unknown code, Days stays empty and WorkDays is 0, while the columns are still returned.
TCastSalaryA CalcCastSalary(TDatabase& db, int cast, const QDate& from, const QDate& to, bool fractionOmitDaily)
{
    TCastSalariesA all = CalcCastSalariesA(db, cast, from, to, fractionOmitDaily);
    TCastSalaryA tally{std::move(all.Items), std::move(all.Sundries), {}, 0};
    if (!all.Casts.empty()) {
        tally.Days = std::move(all.Casts.front().Days);
        tally.WorkDays = all.Casts.front().WorkDays;
    }
    return tally;
}

// A cast with DeleteFlag set is left out even when asked for by code, unlike in form A; the map is
// then empty. The provisional kind differs in three ways: a summary count rises by one per
// credited row instead of by the quantity, the back adjustments are not read, and AdjustTime is
// set to 0.
std::map<int, SalaryC::TSalaryDataList> CalcCastSalariesC(TDatabase& db, std::optional<int> cast, const QDate& from,
                                                         const QDate& to, bool fractionOmitDaily, TSalaryTallyC kind)
{
    const bool provisional = kind == tcProvisional;
    std::map<int, SalaryC::TSalaryDataList> lists;
    const TReportPeriod period(from, to, SystemPreset.UpdateTime);
    // Uses find and not the index operator, which would create an empty list for a cast who is not
    // in the register.
    const auto dayOf = [&](int code, const QDate& date) -> SalaryC::TSalaryData* {
        const auto it = lists.find(code);
        return it == lists.end() ? nullptr : DayOf(it->second, from, date);
    };
    TTransactionScope scope(db, {.ReadOnly = true});
    TTransaction& tr = scope.Transaction();
    {
        TQuery q(tr, u"SELECT \"Code\", \"PaymentPerHour\" FROM \"Companion\" WHERE \"DeleteFlag\" = 0"_s
                         + PersonFilter(cast, u"\"Code\""_s));
        BindPerson(q, cast);
        q.Open();
        while (q.Next()) AddDays(lists[int(q.Field(0).AsInteger())], SalaryC::TSalaryData(), q.Field(1).AsCurrency(), from, to);
    }
    {
        // The summary class of every menu item, read once: the period's order lines are then
        // read in one pass.
        std::unordered_map<int, int> classes;   // by menu code
        {
            TQuery q(tr, u"SELECT \"Code\", \"CompanionSummaryClass\" FROM \"MenuItem\""_s);
            q.Open();
            while (q.Next()) classes.emplace(int(q.Field(0).AsInteger()), int(q.Field(1).AsInteger()));
        }
        // By summary class: a class from 1 to 6 counts the quantity and its amount, any other is
        // order back.
        const auto add = [&](int code, const QDate& date, int item, qint64 quantity, const Currency& amount) {
            // An item that is not in the menu has no class and counts nowhere, not even as order
            // back.
            const auto k = classes.find(item);
            if (k == classes.end()) return;
            SalaryC::TSalaryData* day = dayOf(code, date);
            if (!day) return;
            // Classes start at 1 and the arrays at 0. Class 3 with quantity 2 and amount 1000 adds
            // 2 (provisional: 1) to SummaryCount[2] and 1000 to SummaryAmount[2]; class 0 or 7
            // adds just the 1000 to OrderBack.
            if (k->second >= 1 && k->second <= SalaryC::SummaryClasses) {
                day->SummaryCount[size_t(k->second - 1)] += provisional ? 1 : int(quantity);
                day->SummaryAmount[size_t(k->second - 1)] += amount;
            } else {
                day->OrderBack += amount;
            }
        };
        // Each order line of the period (once, whatever its split rows) counts for its cast in
        // charge when its item has a back value at her rank and no cast co-served its receipt;
        // each of its split rows counts for the row's cast. Lines that count for nobody stay in
        // the engine: in a house without backs that is every line of the month.
        TQuery q(tr, u"SELECT O.\"KeyNo\", O.\"Tanto\", CAST(DATEADD(MILLISECOND, :Shift, O.\"DateTime\") AS DATE), "
                     u"O.\"MenuCode\", B.\"MenuCode\", O.\"Quantity\", CASE WHEN O.\"Tanto\" <> 0 AND NOT EXISTS "
                     u"(SELECT 1 FROM \"Aiban\" A WHERE A.\"ReceiptNo\" = O.\"ReceiptNo\") THEN 1 ELSE 0 END, "
                     u"OB.\"CompanionCode\", OB.\"BackCharge\", B.\"BackCharge\" * O.\"Quantity\" FROM \"UriageOrder\" O "
                     u"LEFT JOIN \"UriageOrderBack\" OB ON OB.\"KeyNo\" = O.\"KeyNo\" "
                     u"LEFT JOIN \"BackPoint\" B ON B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = O.\"TantoRank\" "
                     u"AND (B.\"BackPoint\" <> 0 OR B.\"BackCharge\" <> 0 OR B.\"Sales\" <> 0 OR B.\"FreePoint\" <> 0) "
                     u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E AND "_s
                         + (cast ? u"((O.\"Tanto\" = :C AND B.\"MenuCode\" IS NOT NULL) OR OB.\"CompanionCode\" = :C)"_s
                                 : u"((O.\"Tanto\" <> 0 AND B.\"MenuCode\" IS NOT NULL) OR OB.\"KeyNo\" IS NOT NULL)"_s));
        period.Bind(q);
        // The database moves the order time by this many milliseconds before cutting it to a date,
        // so field 2 is already the business day.
        q.Param(u"Shift"_s).SetInteger(period.Shift());
        BindPerson(q, cast);
        q.Open();
        // The join repeats an order line for each of its split rows. A line with three split rows
        // arrives three times, and this set of KeyNo values lets the cast in charge be credited
        // just once.
        std::unordered_set<qint64> linesSeen;
        while (q.Next()) {
            if (q.Field(3).IsNull()) continue;   // a line without an item is no item's
            const QDate date = q.Field(2).AsDate();
            const int item = int(q.Field(3).AsInteger());
            const qint64 quantity = q.Field(5).AsInteger();
            const int tanto = int(q.Field(1).AsInteger());
            // The cast is tested again because the statement also returns lines on which she
            // merely has a split row. The insert stands last so that a key is recorded only when
            // the line is credited. The amount is the back charge times the quantity: 300 at
            // quantity 2 gives 600.
            if (q.Field(6).AsInteger() == 1 && (!cast || tanto == *cast) && !q.Field(4).IsNull()
                && linesSeen.insert(q.Field(0).AsInteger()).second)
                add(tanto, date, item, quantity, q.Field(9).AsCurrency());
            // Split rows count even on a co-served receipt or without a back value at the rank,
            // and in addition to the credit of the cast in charge. Each brings its own stored
            // BackCharge, not multiplied, but the full quantity of the line.
            const int splitCast = int(q.Field(7).AsInteger());
            if (!q.Field(7).IsNull() && (!cast || splitCast == *cast))
                add(splitCast, date, item, quantity, q.Field(8).AsCurrency());
        }
    }
    // The dated amounts of each cast: back adjustments, sundries by kind, advances, manual amounts.
    const auto readDated = [&](const QString& sql, const auto& apply) {
        // The statement passed in must select the cast code first and the date second, use :F and
        // :T, and end inside its WHERE clause, because the person filter is appended to it. That
        // filter names CompanionCode without an alias, so just one of the joined tables may have
        // such a column.
        TQuery q(tr, sql + PersonFilter(cast, u"\"CompanionCode\""_s));
        BindDates(q, from, to);
        BindPerson(q, cast);
        q.Open();
        while (q.Next())
            if (SalaryC::TSalaryData* day = dayOf(int(q.Field(0).AsInteger()), q.Field(1).AsDate())) apply(*day, q);
    };
    if (!provisional)
        readDated(u"SELECT \"CompanionCode\", \"DataDate\", \"BackCharge\" FROM \"OrderBackAdjust\" "
                  u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s,
                  [](SalaryC::TSalaryData& day, TQuery& q) { day.OrderBack += q.Field(2).AsCurrency(); });
    readDated(u"SELECT S.\"CompanionCode\", S.\"DataDate\", S.\"Amount\", N.\"Kind\" FROM \"Shoji\" S "
              u"JOIN \"ShojiName\" N ON N.\"Code\" = S.\"ShojiCode\" WHERE S.\"DataDate\" >= :F AND S.\"DataDate\" <= :T"_s,
              [](SalaryC::TSalaryData& day, TQuery& q) {
                  // Kinds from 0 up to ShojiKinds - 1 have their own slot, higher ones share
                  // ShojiOther, and a negative kind is not counted.
                  const int kind = int(q.Field(3).AsInteger());
                  if (kind >= 0 && kind < SalaryC::ShojiKinds) day.Shoji[size_t(kind)] += q.Field(2).AsCurrency();
                  else if (kind >= SalaryC::ShojiKinds) day.ShojiOther += q.Field(2).AsCurrency();
              });
    readDated(u"SELECT \"CompanionCode\", \"DataDate\", \"Amount\" FROM \"Hibarai\" "
              u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s,
              [](SalaryC::TSalaryData& day, TQuery& q) { day.Hibarai += q.Field(2).AsCurrency(); });
    readDated(u"SELECT \"CompanionCode\", \"DataDate\", \"Adjust1\", \"Adjust2\" FROM \"SalaryAdjust\" "
              u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s,
              [](SalaryC::TSalaryData& day, TQuery& q) {
                  // Assigned, not added as the other sources are: StoreSalaryAdjust matches on
                  // date and cast, so one row per day is expected.
                  day.Adjust1 = q.Field(2).AsCurrency();
                  day.Adjust2 = q.Field(3).AsCurrency();
              });
    ReadSalaryTimes(tr, TAttendanceGroup::Casts, cast, from, to, [&](const TSalaryTimes& t) {
        if (SalaryC::TSalaryData* day = dayOf(t.Person, t.Date)) {
            SetTimes(*day, t);
            // Has to come after SetTimes, so that the zero is what CalcDays sees.
            if (provisional) day->AdjustTime = 0;
        }
    });
    scope.Commit();
    for (auto& [code, list] : lists) CalcDays(list, fractionOmitDaily);
    return lists;
}

// Adds up form C over every cast without DeleteFlag. Entry 0 of a list is read as her total for
// the period, and withDeduction chooses its Net() over the TotalAmount.
Currency CalcTotalSalary(TDatabase& db, const QDate& from, const QDate& to, bool withDeduction, bool fractionOmitDaily)
{
    Currency sum;
    for (const auto& [code, list] : CalcCastSalariesC(db, std::nullopt, from, to, fractionOmitDaily)) {
        const SalaryC::TSalaryData& total = list.Get(0);
        sum += withDeduction ? total.Net() : total.TotalAmount;
    }
    return sum;
}

// Inserts the row for this cast and date or overwrites the existing one. Both amounts are replaced
// together, so a caller changing one must pass the current value of the other. Two zeros still
// leave a row behind.
void StoreSalaryAdjust(TDatabase& db, int cast, const QDate& day, const Currency& adjust1, const Currency& adjust2)
{
    TTransactionScope scope(db);
    TQuery q(scope.Transaction(), u"UPDATE OR INSERT INTO \"SalaryAdjust\" (\"DataDate\", \"CompanionCode\", \"Adjust1\", "
                                  u"\"Adjust2\") VALUES (:DT, :C, :A1, :A2) MATCHING (\"DataDate\", \"CompanionCode\")"_s);
    q.Param(u"DT"_s).SetDate(day);
    q.Param(u"C"_s).SetInteger(cast);
    q.Param(u"A1"_s).SetDouble(adjust1.ToDouble());
    q.Param(u"A2"_s).SetDouble(adjust2.ToDouble());
    q.Execute();
    scope.Commit();
}
