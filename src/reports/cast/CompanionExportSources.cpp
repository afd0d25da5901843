/*
 * Reads the database rows behind the cast figures and builds the pay records per day. The Read
 * functions hand each row to a callback and leave the summing to the caller, while
 * AddOrderBackAdjust adds straight into the figures its callback picks. Order and set rows are
 * selected by timestamps and turned into business days by the period's shift; corrections and pay
 * tables carry a plain date. CalcSalaryDays takes back rows that have already been read, lays out
 * one record per day, fills it from the pay tables and totals it last.
 */
#include "reports/cast/CompanionExportSources.h"

#include "app/OperationLog.h"
#include "platform/db/TransactionScope.h"
#include "payroll/SalaryRead.h"

using namespace Qt::StringLiterals;

namespace CastExport {

// Four Currency arguments in a row are easily mixed up: the order is point, charge, free points,
// sales.
void TCastFigures::AddTotals(const Currency& point, const Currency& charge, const Currency& free, const Currency& sales)
{
    TotalBackPoint += point;
    TotalBackCharge += charge;
    TotalFreePoint += free;
    TotalSales += sales;
}

// Moves the timestamp by the shift before cutting off the time. With a shift of -18000000
// milliseconds, five hours back, an order at 02:00 on the 11th becomes 21:00 on the 10th and
// counts for the 10th. The column is pasted into the SQL as it stands, so pass only fixed column
// names.
QString BusinessDay(const QString& column)
{
    return u"CAST(DATEADD(MILLISECOND, CAST(:Shift AS BIGINT), "_s + column + u") AS DATE)"_s;
}

// Starts with AND, so it must follow an existing condition. The same optional has to go to the
// binding function, or the text and its :Cast parameter no longer match.
QString CastFilter(const std::optional<int>& cast, const QString& column)
{
    return cast ? u" AND "_s + column + u" = :Cast"_s : QString();
}

void BindWindow(TQuery& q, const TReportPeriod& period, const std::optional<int>& cast)
{
    period.Bind(q);
    // Only statements that use BusinessDay contain :Shift, so it is bound only where it occurs.
    if (q.HasParam(u"Shift"_s)) q.Param(u"Shift"_s).SetInteger(period.Shift());
    if (cast) q.Param(u"Cast"_s).SetInteger(*cast);
}

namespace {

// For tables that store the day itself: both ends are included and no shift applies, unlike the
// time window, which leaves its end out.
void BindDays(TQuery& q, const TReportPeriod& period, const std::optional<int>& cast)
{
    q.Param(u"F"_s).SetDate(period.StartDate);
    q.Param(u"T"_s).SetDate(period.EndDate);
    if (cast) q.Param(u"Cast"_s).SetInteger(*cast);
}

// The back charge of a back row booked on the pay record of its day: by summary class 1 to 6,
// as order back without a class. A class beyond 6 has no counter: logged and left out.
void BookBackCharge(SalaryC::TSalaryData& day, const TBackRow& r)
{
    // Class 3 goes to index 2. The count rises by one for each row, whatever quantity the row has,
    // while the amount already covers the quantity.
    if (r.SummaryClass < 1) {
        day.OrderBack += r.BackCharge;
    } else if (r.SummaryClass <= SalaryC::SummaryClasses) {
        day.SummaryCount[size_t(r.SummaryClass - 1)] += 1;
        day.SummaryAmount[size_t(r.SummaryClass - 1)] += r.BackCharge;
    } else {
        OperationLog().WriteLogFile(u"キャスト成績CSV出力 指名集計区分範囲外:"_s + QString::number(r.SummaryClass)
                                    + u" キャスト:"_s + QString::number(r.Cast));
    }
}

} // namespace

// Hands over two kinds of rows, first the orders credited to one cast and then the backs recorded
// per cast for an order. Split tells them apart.
void ReadBackRows(TTransaction& tr, const TReportPeriod& period, const std::optional<int>& cast,
                  const std::function<void(const TBackRow&)>& each)
{
    {
        // The back comes from the rates of the menu item at the rank noted on the order, times the
        // quantity: 3 pieces at a charge of 500 give 1500. An order without a rate for its rank
        // drops out through the join, as does one whose four rates are all zero. The fields below
        // are read by position, so a change to the SELECT list must be carried over there.
        TQuery q(tr, u"SELECT O.\"Tanto\", "_s + BusinessDay(u"O.\"DateTime\""_s) + u", M.\"UriageCode\", M.\"CompanionSummaryClass\", O.\"Quantity\", "
                     u"O.\"Price\" * O.\"Quantity\", B.\"BackPoint\" * O.\"Quantity\", B.\"BackCharge\" * O.\"Quantity\", "
                     u"B.\"Sales\" * O.\"Quantity\", B.\"FreePoint\" * O.\"Quantity\", "
                     u"CASE WHEN B.\"BackPoint\" <> 0 OR B.\"BackCharge\" <> 0 THEN 1 ELSE 0 END, O.\"MenuCode\" "
                     u"FROM \"UriageOrder\" O JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
                     u"JOIN \"BackPoint\" B ON B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = O.\"TantoRank\" "
                     u"WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E AND O.\"Tanto\" <> 0"_s
                     + CastFilter(cast, u"O.\"Tanto\""_s)
                     + u" AND (B.\"BackPoint\" <> 0 OR B.\"BackCharge\" <> 0 OR B.\"Sales\" <> 0 OR B.\"FreePoint\" <> 0)"_s);
        BindWindow(q, period, cast);
        q.Open();
        while (q.Next()) {
            TBackRow r;
            r.Cast = int(q.Field(0).AsInteger());
            r.Day = q.Field(1).AsDate();
            r.UriageCode = int(q.Field(2).AsInteger());
            r.SummaryClass = int(q.Field(3).AsInteger());
            r.Quantity = int(q.Field(4).AsInteger());
            r.Amount = q.Field(5).AsCurrency();
            r.BackPoint = q.Field(6).AsCurrency();
            r.BackCharge = q.Field(7).AsCurrency();
            r.Sales = q.Field(8).AsCurrency();
            r.FreePoint = q.Field(9).AsCurrency();
            r.PointOrCharge = q.Field(10).AsInteger() != 0;
            r.MenuCode = int(q.Field(11).AsInteger());
            each(r);
        }
    }
    // These backs are stored as amounts for the order and are not multiplied by the quantity.
    TQuery q(tr, u"SELECT OB.\"CompanionCode\", "_s + BusinessDay(u"UO.\"DateTime\""_s) + u", M.\"UriageCode\", M.\"CompanionSummaryClass\", "
                 u"UO.\"Quantity\", OB.\"BackPoint\", OB.\"BackCharge\", OB.\"Sales\", OB.\"FreePoint\", UO.\"MenuCode\" "
                 u"FROM \"UriageOrderBack\" OB JOIN \"UriageOrder\" UO ON UO.\"KeyNo\" = OB.\"KeyNo\" "
                 u"JOIN \"MenuItem\" M ON M.\"Code\" = UO.\"MenuCode\" "
                 u"WHERE UO.\"DateTime\" >= :S AND UO.\"DateTime\" < :E"_s
                 + CastFilter(cast, u"OB.\"CompanionCode\""_s));
    BindWindow(q, period, cast);
    q.Open();
    while (q.Next()) {
        TBackRow r;
        // Amount and PointOrCharge are not selected for split rows and keep the defaults of
        // TBackRow, so a callback should look at Split before using them.
        r.Split = true;
        r.Cast = int(q.Field(0).AsInteger());
        r.Day = q.Field(1).AsDate();
        r.UriageCode = int(q.Field(2).AsInteger());
        r.SummaryClass = int(q.Field(3).AsInteger());
        r.Quantity = int(q.Field(4).AsInteger());
        r.BackPoint = q.Field(5).AsCurrency();
        r.BackCharge = q.Field(6).AsCurrency();
        r.Sales = q.Field(7).AsCurrency();
        r.FreePoint = q.Field(8).AsCurrency();
        r.MenuCode = int(q.Field(9).AsInteger());
        each(r);
    }
}

void ReadSetRows(TTransaction& tr, const TReportPeriod& period, const std::optional<int>& cast, const QString& classes,
                 const std::function<void(const TSetRow&)>& each)
{
    // The condition in classes must be written for the alias M. It limits the nominations that
    // produce rows, and below, with the alias changed to M2, the ones that are counted, so both
    // sides speak of the same nominations. The replacement runs on a copy because replace changes
    // the string in place, and it touches every "M." in the text.
    const QString nominee = classes.isEmpty() ? QString()
                                              : u" JOIN \"MenuItem\" M ON M.\"Code\" = N.\"MenuCode\" AND "_s + classes;
    const QString counted = classes.isEmpty() ? QString()
                                              : u" JOIN \"MenuItem\" M2 ON M2.\"Code\" = I.\"MenuCode\" AND "_s
                                                    + QString(classes).replace(u"M."_s, u"M2."_s);
    // Each charge row of a set comes once per matching nomination, with the full charge and the
    // number of different casts nominated in that set: a charge of 9000 with three casts gives
    // three rows of 9000 with Nsuu 3, and dividing is left to the caller. The cast filter stands
    // only in the outer part, so Nsuu still counts the others. The set must start and the receipt
    // be checked out within the window.
    TQuery q(tr, u"SELECT N.\"CompanionCode\", R.\"ChargeRank\", R.\"SetNo\", K.\"Nsuu\", R.\"Charge\", "_s
                     + BusinessDay(u"R.\"StartTime\""_s) + u", "_s + BusinessDay(u"K.\"CheckOutTime\""_s)
                     + u" FROM \"UriageSetChargeRank\" R "
                 u"JOIN \"UriageNominateItem\" N ON N.\"ReceiptNo\" = R.\"ReceiptNo\" AND N.\"IndexNo\" = R.\"IndexNo\" "
                 u"AND N.\"SetNo\" = R.\"SetNo\""_s
                 + nominee
                 + u" JOIN (SELECT I.\"ReceiptNo\", I.\"IndexNo\", I.\"SetNo\", U.\"CheckOutTime\", "
                   u"COUNT(DISTINCT I.\"CompanionCode\") AS \"Nsuu\" FROM \"UriageNominateItem\" I "
                   u"JOIN \"Uriage\" U ON U.\"ReceiptNo\" = I.\"ReceiptNo\""_s
                 + counted
                 + u" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E "
                   u"GROUP BY I.\"ReceiptNo\", I.\"IndexNo\", I.\"SetNo\", U.\"CheckOutTime\") K "
                   u"ON K.\"ReceiptNo\" = R.\"ReceiptNo\" AND K.\"IndexNo\" = R.\"IndexNo\" AND K.\"SetNo\" = R.\"SetNo\" "
                   u"WHERE R.\"StartTime\" >= :S AND R.\"StartTime\" < :E"_s
                 + CastFilter(cast, u"N.\"CompanionCode\""_s));
    BindWindow(q, period, cast);
    q.Open();
    while (q.Next()) {
        TSetRow r;
        r.Cast = int(q.Field(0).AsInteger());
        r.ChargeRank = int(q.Field(1).AsInteger());
        r.SetNo = int(q.Field(2).AsInteger());
        r.Nsuu = q.Field(3).AsInteger();
        r.Charge = q.Field(4).AsCurrency();
        r.StartDay = q.Field(5).AsDate();
        r.CheckOutDay = q.Field(6).AsDate();
        each(r);
    }
}

void AddOrderBackAdjust(TTransaction& tr, const TReportPeriod& period, const std::optional<int>& cast,
                        const std::function<TCastFigures*(int cast, const QDate& day)>& bucket)
{
    TQuery q(tr, u"SELECT \"CompanionCode\", \"DataDate\", \"BackPoint\", \"BackCharge\", \"FreePoint\", \"Sales\" "
                 u"FROM \"OrderBackAdjust\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s
                 + CastFilter(cast, u"\"CompanionCode\""_s));
    BindDays(q, period, cast);
    q.Open();
    while (q.Next()) {
        // The callback decides where a correction belongs; null leaves the row out.
        TCastFigures* d = bucket(int(q.Field(0).AsInteger()), q.Field(1).AsDate());
        if (!d) continue;
        const Currency point = q.Field(2).AsCurrency(), charge = q.Field(3).AsCurrency(),
                       free = q.Field(4).AsCurrency(), sales = q.Field(5).AsCurrency();
        // The correction goes both into its own fields and into the totals. A total of 1000 with a
        // correction of 200 becomes 1200, and the figure before correction is the total less the
        // Adjust field.
        d->AdjustBackPoint += point;
        d->AdjustBackCharge += charge;
        d->AdjustFreePoint += free;
        d->AdjustSales += sales;
        d->AddTotals(point, charge, free, sales);
    }
}

// Several corrections for one cast and day arrive as separate calls in no fixed order.
void ReadCastSalesAdjust(TTransaction& tr, const TReportPeriod& period, const std::optional<int>& cast,
                         const std::function<void(int cast, const QDate& day, const Currency& sales,
                                                  const Currency& salesB)>& each)
{
    TQuery q(tr, u"SELECT \"CompanionCode\", \"DataDate\", \"Sales\", \"SalesB\" FROM \"CastSalesAdjust\" "
                 u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s
                 + CastFilter(cast, u"\"CompanionCode\""_s));
    BindDays(q, period, cast);
    q.Open();
    while (q.Next())
        each(int(q.Field(0).AsInteger()), q.Field(1).AsDate(), q.Field(2).AsCurrency(), q.Field(3).AsCurrency());
}

// Overwrites the work days and pay records of the given casts, so it can be run again on the same
// figures. Without shojiCodes the deductions are kept by kind, otherwise by the listed codes in
// their order.
void CalcSalaryDays(TDatabase& db, const TReportPeriod& period, const std::vector<TCastFigures*>& casts,
                    const std::vector<int>* shojiCodes, bool fractionOmitDaily, const std::vector<TBackRow>& backRows)
{
    const QDate from = period.StartDate, to = period.EndDate;
    const size_t shown = shojiCodes ? shojiCodes->size() : size_t(ShojiKinds);
    std::map<int, TCastFigures*> byCode;
    for (TCastFigures* d : casts) {
        d->WorkDays = 0;
        d->SalaryDataList.clear();
        // Serves as the template for all entries. It is pushed once without a date as the sum at
        // index 0, then once for each day, so a period of 31 days gives 32 entries.
        TSalaryDay day;
        day.Salary.PaymentPerHour = d->Payment;
        day.Deductions.assign(shown, Currency());
        d->SalaryDataList.push_back(day);
        for (QDate date = from; date <= to; date = date.addDays(1)) {
            day.Salary.DataDate = date;
            d->SalaryDataList.push_back(day);
        }
        byCode[d->Code] = d;
    }
    // Finds the record of a cast's day, the start date being index 1. Null stands for a cast not
    // in the list, an invalid date or a day outside the period, and callers skip such rows. The
    // lists do not grow after this point, so the pointers stay good.
    const auto dayOf = [&](int code, const QDate& date) -> TSalaryDay* {
        const auto it = byCode.find(code);
        if (it == byCode.end() || !date.isValid()) return nullptr;
        const qint64 i = from.daysTo(date) + 1;
        return i < 1 || i >= qint64(it->second->SalaryDataList.size()) ? nullptr : &it->second->SalaryDataList[size_t(i)];
    };
    for (const TBackRow& r : backRows)
        if (TSalaryDay* day = dayOf(r.Cast, r.Day)) BookBackCharge(day->Salary, r);
    TTransactionScope scope(db, {.ReadOnly = true});
    TTransaction& tr = scope.Transaction();
    ReadSalaryTimes(tr, TAttendanceGroup::Casts, std::nullopt, from, to, [&](const TSalaryTimes& t) {
        if (TSalaryDay* day = dayOf(t.Person, t.Date)) {
            SetTimes(day->Salary, t);
            // Looked up only after dayOf has found the cast; otherwise the brackets would insert a
            // null pointer and follow it.
            ++byCode[t.Person]->WorkDays;
        }
    });
    {
        TQuery q(tr, u"SELECT S.\"CompanionCode\", S.\"DataDate\", S.\"Amount\", N.\"Kind\", S.\"ShojiCode\" FROM \"Shoji\" S "
                     u"JOIN \"ShojiName\" N ON N.\"Code\" = S.\"ShojiCode\" WHERE S.\"DataDate\" >= :F AND S.\"DataDate\" <= :T"_s);
        BindDates(q, from, to);
        q.Open();
        while (q.Next()) {
            TSalaryDay* day = dayOf(int(q.Field(0).AsInteger()), q.Field(1).AsDate());
            if (!day) continue;
            const Currency amount = q.Field(2).AsCurrency();
            const int kind = int(q.Field(3).AsInteger());
            // Every kind is deducted; kinds beyond the record's three go to its other sundries.
            if (kind >= 0 && kind < SalaryC::ShojiKinds)
                day->Salary.Shoji[size_t(kind)] += amount;
            else if (kind >= SalaryC::ShojiKinds)
                day->Salary.ShojiOther += amount;
            // With a code list, an amount whose code is not listed appears in no column, though
            // its kind has already been booked on the pay record above.
            if (shojiCodes) {
                const int code = int(q.Field(4).AsInteger());
                for (size_t s = 0; s < shown; ++s)
                    if ((*shojiCodes)[s] == code) day->Deductions[s] += amount;
            } else if (kind >= 0 && kind < ShojiKinds) {
                day->Deductions[size_t(kind)] += amount;
            }
        }
    }
    {
        // Several payouts on one day add up.
        TQuery q(tr, u"SELECT \"CompanionCode\", \"DataDate\", \"Amount\" FROM \"Hibarai\" "
                     u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T"_s);
        BindDates(q, from, to);
        q.Open();
        while (q.Next())
            if (TSalaryDay* day = dayOf(int(q.Field(0).AsInteger()), q.Field(1).AsDate()))
                day->Salary.Hibarai += q.Field(2).AsCurrency();
    }
    {
        TQuery q(tr, u"SELECT \"CompanionCode\", \"DataDate\", \"Adjust1\", \"Adjust2\" FROM \"SalaryAdjust\" "
                     u"WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T ORDER BY \"SerialNo\""_s);
        BindDates(q, from, to);
        q.Open();
        while (q.Next())
            if (TSalaryDay* day = dayOf(int(q.Field(0).AsInteger()), q.Field(1).AsDate())) {
                // Assigned, not added: the rows come in the order of SerialNo, so with 500
                // followed by 800 for the same day the 800 stays.
                day->Salary.Adjust1 = q.Field(2).AsCurrency();
                day->Salary.Adjust2 = q.Field(3).AsCurrency();
            }
    }
    // Everything needed has been read, and the totals below work in memory only.
    scope.Commit();
    for (TCastFigures* d : casts) {
        std::vector<TSalaryDay>& days = d->SalaryDataList;
        // Starts at 1 because entry 0 receives the sums. Each day is calculated before it is
        // added, so that the sum takes in finished days, and this can be done only once times,
        // deductions, payouts and adjustments are all in place.
        for (size_t k = 1; k < days.size(); ++k) {
            days[k].Salary.CalcTotal(fractionOmitDaily, false);
            days[k].Salary.AddTotalSum(days[0].Salary);
            // AddTotalSum is given only the pay record, so the deductions beside it are summed
            // here.
            for (size_t s = 0; s < shown; ++s) days[0].Deductions[s] += days[k].Deductions[s];
        }
    }
}

} // namespace CastExport
