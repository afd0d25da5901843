/*
 * Computes the rows of the daily summary report from the database. One run object reads grouped
 * sums for the day and for the month up to that day, keeps them in its members and appends the
 * report's sections in their fixed order; later sections reuse what earlier ones stored, so the
 * order of the calls is part of the calculation. The statements run in one read-only snapshot
 * transaction, while the cast pay is calculated before it and handed in. Divisions go through one
 * exact decimal routine that gives zero for a zero divisor, so days without guests or staff need
 * no special case.
 */
#include "reports/daily/SoukatuNippouDataModule.h"

#include "app/SystemPreset.h"
#include "model/ReportPeriod.h"
#include "model/SalaryWindow.h"
#include "payroll/CastSalary.h"
#include "platform/db/TransactionScope.h"
#include "reports/daily/SoukatuRows.h"

#include <array>
#include <climits>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// ---- The statements (every window bound: :S and :E the span read, :DS the day's start)

// Payments per payment class of the month and of the day. The sums are grouped before the
// class names are joined, so a name is looked up once per class rather than once per payment.
const QString SeisanQuery3 =
    u"SELECT G.\"SeisanCode\", C.\"Name\", G.\"DayPrice\", G.\"DayCount\", G.\"MonthPrice\", G.\"MonthCount\" "
    u"FROM (SELECT B.\"SeisanCode\", SUM(CASE WHEN U.\"CheckOutTime\" >= :DS THEN B.\"Price\" ELSE 0 END), "
    u"SUM(CASE WHEN U.\"CheckOutTime\" >= :DS THEN 1 ELSE 0 END), SUM(B.\"Price\"), COUNT(*) "
    u"FROM \"Uriage\" U JOIN \"UriageSeisan\" B ON B.\"ReceiptNo\" = U.\"ReceiptNo\" "
    u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E GROUP BY B.\"SeisanCode\") "
    u"G (\"SeisanCode\", \"DayPrice\", \"DayCount\", \"MonthPrice\", \"MonthCount\") "
    u"LEFT JOIN \"SeisanClass\" C ON C.\"Code\" = G.\"SeisanCode\""_s;

// Charge lines per sales class of the floor tables and the front, month and day; the ticket's
// name for the ticket classes, joined to the grouped sums.
const QString UriageQuery3 =
    u"SELECT G.\"UriageCode\", T.\"Name\", G.\"DayPrice\", G.\"DayQuantity\", G.\"MonthPrice\" "
    u"FROM (SELECT B.\"UriageCode\", SUM(CASE WHEN U.\"CheckOutTime\" >= :DS THEN B.\"Price\" ELSE 0 END), "
    u"SUM(CASE WHEN U.\"CheckOutTime\" >= :DS THEN B.\"Quantity\" ELSE 0 END), SUM(B.\"Price\") "
    u"FROM \"Uriage\" U JOIN \"UriageCharge\" B ON B.\"ReceiptNo\" = U.\"ReceiptNo\" "
    u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E AND U.\"Rptr\" <= 128 "
    u"GROUP BY B.\"UriageCode\") G (\"UriageCode\", \"DayPrice\", \"DayQuantity\", \"MonthPrice\") "
    u"LEFT JOIN \"TicketPreset\" T ON T.\"Code\" = G.\"UriageCode\" - 100"_s;

// Parties and persons of the floor tables (month, day), and the stays of the chosen
// departments of the day (KadourituQuery): %1 is the department condition.
const QString KumisuuQuery3 =
    u"SELECT "
    u"SUM(CASE WHEN \"Rptr\" < 128 AND \"ReStartCount\" = 0 THEN 1 ELSE 0 END), "
    u"SUM(CASE WHEN \"Rptr\" < 128 AND \"ReStartCount\" = 0 THEN \"Person\" ELSE 0 END), "
    u"SUM(CASE WHEN \"Rptr\" < 128 AND \"ReStartCount\" = 0 AND \"CheckOutTime\" >= :DS THEN 1 ELSE 0 END), "
    u"SUM(CASE WHEN \"Rptr\" < 128 AND \"ReStartCount\" = 0 AND \"CheckOutTime\" >= :DS THEN \"Person\" ELSE 0 END), "
    u"SUM(CASE WHEN (%1) AND \"CheckOutTime\" >= :DS THEN 1 ELSE 0 END), "
    u"SUM(CASE WHEN (%1) AND \"CheckOutTime\" >= :DS "
    u"THEN DATEDIFF(SECOND FROM \"CheckInTime\" TO \"CheckOutTime\") ELSE 0 END) "
    u"FROM \"Uriage\" WHERE \"CheckOutTime\" >= :S AND \"CheckOutTime\" < :E"_s;

// The cash book per code and kind, month and day, with the cash-out kind's name.
const QString SuitouQuery =
    u"SELECT S.\"InOutCode\", S.\"Kind\", MAX(K.\"Name\"), "
    u"SUM(CASE WHEN S.\"DateTime\" >= :DS THEN S.\"Kingaku\" ELSE 0 END), SUM(S.\"Kingaku\") "
    u"FROM \"Suitou\" S LEFT JOIN \"SuitouOutKind\" K ON K.\"Code\" = S.\"Kind\" "
    u"WHERE S.\"DateTime\" >= :S AND S.\"DateTime\" < :E AND S.\"InOutCode\" IN (0, 1, 2) "
    u"GROUP BY S.\"InOutCode\", S.\"Kind\""_s;

// The day's cash in and out entries in time order, with the person in charge as staff and as cast.
const QString SuitouDetailQuery =
    u"SELECT S.\"InOutCode\", S.\"Kind\", S.\"Kingaku\", S.\"Memo\", ST.\"Name\", C.\"Name\" "
    u"FROM \"Suitou\" S LEFT JOIN \"Staff\" ST ON ST.\"Code\" = S.\"Tanto\" "
    u"LEFT JOIN \"Companion\" C ON C.\"Code\" = S.\"Tanto\" "
    u"WHERE S.\"DateTime\" >= :DS AND S.\"DateTime\" < :E AND S.\"InOutCode\" IN (0, 1) "
    u"ORDER BY S.\"DateTime\""_s;

// The single figures of the day: business days of the month (K), the next day's change
// fund, staff and casts on duty (StaffQuery, CompanionQuery), the nominated and all parties,
// then in one pass each: the audit counts, the charge sets of the month and the day
// (SetCountQuery), and the members.
const QString DayFiguresQuery =
    u"SELECT "
    u"(SELECT COUNT(*) FROM \"Eigyoubi\" WHERE \"DataDate\" >= :FIRST_DAY AND \"DataDate\" <= :DAY), "
    u"(SELECT \"Kingaku\" FROM \"Junbikin\" WHERE \"DataDate\" = :DAY), "
    u"(SELECT COUNT(S.\"Code\") FROM \"Staff\" S JOIN \"StaffKintai\" K ON S.\"Code\" = K.\"StaffCode\" "
    u" WHERE K.\"DataDate\" = :DAY AND (K.\"StartTime\" IS NOT NULL OR K.\"EndTime\" IS NOT NULL)), "
    u"(SELECT COUNT(C.\"Code\") FROM \"Companion\" C JOIN \"Kintai\" K ON C.\"Code\" = K.\"CompanionCode\" "
    u" WHERE K.\"DataDate\" = :DAY AND (K.\"StartTime\" IS NOT NULL OR K.\"EndTime\" IS NOT NULL)), "
    u"(SELECT COUNT(*) FROM (SELECT DISTINCT N.\"ReceiptNo\", N.\"IndexNo\" FROM \"Uriage\" U "
    u" JOIN \"UriageNominateItem\" N ON U.\"ReceiptNo\" = N.\"ReceiptNo\" "
    u" WHERE U.\"ReceiptNo\" + 0 > 0 AND U.\"CheckOutTime\" >= :DS AND U.\"CheckOutTime\" < :E)), "
    u"(SELECT COUNT(*) FROM (SELECT DISTINCT N.\"ReceiptNo\", N.\"IndexNo\" FROM \"Uriage\" U "
    u" JOIN \"UriageLateInEarlyOut\" N ON U.\"ReceiptNo\" = N.\"ReceiptNo\" "
    u" WHERE U.\"ReceiptNo\" + 0 > 0 AND U.\"CheckOutTime\" >= :DS AND U.\"CheckOutTime\" < :E)), "
    u"A.\"CheckInCancels\", A.\"ChargeStops\", A.\"SettlementCancels\", A.\"SlipDeletions\", "
    u"T.\"MonthSets\", T.\"MonthExtendSets\", T.\"DaySets\", T.\"DayExtendSets\", M.\"NewMembers\", M.\"AllMembers\" FROM "
    u"(SELECT COUNT(CASE WHEN \"Code\" = 1001 THEN 1 END), COUNT(CASE WHEN \"Code\" = 1005 THEN 1 END), "
    u" COUNT(CASE WHEN \"Code\" = 1002 THEN 1 END), COUNT(CASE WHEN \"Code\" = 2009 THEN 1 END) "
    u" FROM \"Reigai\" WHERE \"DateTime\" >= :DS AND \"DateTime\" < :E) "
    u"A (\"CheckInCancels\", \"ChargeStops\", \"SettlementCancels\", \"SlipDeletions\"), "
    u"(SELECT COUNT(*), COUNT(CASE WHEN R.\"SetNo\" >= 2 THEN 1 END), "
    u" COUNT(CASE WHEN U.\"CheckOutTime\" >= :DS THEN 1 END), "
    u" COUNT(CASE WHEN U.\"CheckOutTime\" >= :DS AND R.\"SetNo\" >= 2 THEN 1 END) "
    u" FROM \"Uriage\" U JOIN \"UriageSetChargeRank\" R ON U.\"ReceiptNo\" = R.\"ReceiptNo\" "
    u" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E) "
    u"T (\"MonthSets\", \"MonthExtendSets\", \"DaySets\", \"DayExtendSets\"), "
    u"(SELECT COUNT(CASE WHEN \"Touroku\" = :DAY THEN 1 END), COUNT(\"MemberNo\") "
    u" FROM \"Member\" WHERE \"Touroku\" <= :DAY) M (\"NewMembers\", \"AllMembers\")"_s;

// The cast sales: the charges of the day's receipts that hold a table-charge item chosen for a
// cast (a positive quantity per cast and item), read per receipt with the mark. The receipts
// come by their time and are not grouped: a grouping by the receipt number would walk the
// number's index over every receipt ever made.
const QString JoshiUriageQuery =
    u"SELECT U.\"ReceiptNo\", (SELECT SUM(UC.\"Price\") FROM \"UriageCharge\" UC WHERE UC.\"ReceiptNo\" = U.\"ReceiptNo\"), "
    u"(SELECT COUNT(*) FROM (SELECT O.\"Tanto\" FROM \"UriageOrder\" O JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
    u"  WHERE O.\"ReceiptNo\" = U.\"ReceiptNo\" AND O.\"Tanto\" > 0 AND M.\"TableChargeWhenSelectFlag\" <> 0 "
    u"  AND O.\"DateTime\" >= :DS AND O.\"DateTime\" < :E "
    u"  GROUP BY O.\"Tanto\", O.\"MenuCode\" HAVING SUM(O.\"Quantity\") > 0)) "
    u"FROM \"Uriage\" U "
    u"WHERE U.\"ReceiptNo\" + 0 > 0 AND U.\"CheckOutTime\" >= :DS AND U.\"CheckOutTime\" < :E"_s;

// The day's deleted slips (audit 2009) in time order.
const QString DeleteMemoQuery =
    u"SELECT \"Memo\" FROM \"Reigai\" WHERE \"Code\" = 2009 AND \"DateTime\" >= :DS AND \"DateTime\" < :E "
    u"ORDER BY \"DateTime\", \"SerialNo\""_s;

// The staff's attendance of the day.
const QString KintaiQuery =
    u"SELECT S.\"Name\", K.\"StartTime\", K.\"EndTime\", K.\"OutTime\", K.\"InTime\" "
    u"FROM \"StaffKintai\" K JOIN \"Staff\" S ON K.\"StaffCode\" = S.\"Code\" "
    u"WHERE K.\"DataDate\" = :DAY AND (K.\"StartTime\" IS NOT NULL OR K.\"EndTime\" IS NOT NULL) "
    u"ORDER BY S.\"Code\""_s;

// The visits that meet the day, for the guests by hour (CheckInQuery).
const QString CheckInQuery =
    u"SELECT \"CheckInTime\", \"CheckOutTime\" FROM \"Uriage\" "
    u"WHERE \"CheckInTime\" < :E AND \"CheckOutTime\" >= :DS"_s;

// The receivables collected on the day, per payment class.
const QString UrikakeKaishuuQuery =
    u"SELECT B.\"ClassCode\", MAX(C.\"Name\"), COUNT(*), SUM(-B.\"Bill\") "
    u"FROM \"BillLog\" B LEFT JOIN \"SeisanClass\" C ON C.\"Code\" = B.\"ClassCode\" "
    u"WHERE B.\"DateTime\" >= :DS AND B.\"DateTime\" < :E AND B.\"Bill\" < 0 "
    u"GROUP BY B.\"ClassCode\" ORDER BY B.\"ClassCode\""_s;

// The department condition of the chosen set (fixed texts, never typed ones).
QString BumonCondition(const TBumonSet& set)
{
    // The conditions are joined with OR: Room and Lounge give "Rptr" < 128 OR "Rptr" > 128.
    // KumisuuQuery3 puts the result in parentheses, without which the AND beside it would bind to
    // one part alone. No chosen department would give an empty text and a broken statement, so
    // MakeNewReport returns before that.
    QStringList parts;
    if (set.Room) parts << u"\"Rptr\" < 128"_s;
    // The bound includes 128, so this condition also covers the receipts of Room. Choosing both
    // counts no receipt twice, because the OR is tested once per receipt.
    if (set.Front) parts << u"\"Rptr\" <= 128"_s;
    if (set.Lounge) parts << u"\"Rptr\" > 128"_s;
    return parts.join(u" OR "_s);
}

// Filled by position from the query fields, so the order of the members matters. Month includes
// Day, as the month's span ends with the reported day.
struct TDayMonth {
    Currency Day, Month;
    qint64 DayCount = 0, MonthCount = 0;
    QString Name;
};

Currency Sum(const std::map<int, TDayMonth>& byCode, int first, int last, bool month)
{
    // Both ends of the code range are included. With the codes 0, 101, 150 and 200, the range 100
    // to 199 adds 101 and 150; a range without codes gives zero.
    Currency sum;
    for (auto it = byCode.lower_bound(first); it != byCode.end() && it->first <= last; ++it)
        sum += month ? it->second.Month : it->second.Day;
    return sum;
}


// "伝票番号:1234 金額:5000" to its receipt number and amount (whole yen); 0 for a part that
// is missing or no number.
void ParseDeleteMemo(const QString& memo, qint64& receiptNo, Currency& amount)
{
    // Reset first, so a memo that lacks a part leaves zero and not the caller's old value.
    receiptNo = 0;
    amount = Currency();
    for (const QString& part : memo.split(u' ')) {
        const qsizetype colon = part.indexOf(u':');
        // A part without a colon yields an empty text, which then fails the conversion below and
        // ends as zero.
        const QString value = colon < 0 ? QString() : part.mid(colon + 1);
        if (part.contains(u"伝票番号"_s)) {
            bool ok = false;
            const qint64 n = value.toLongLong(&ok);
            receiptNo = ok ? n : 0;
        } else if (part.contains(u"金額"_s)) {
            bool ok = false;
            const Currency a = Currency::FromString(value, &ok);
            amount = ok ? Currency(a.Round()) : Currency();
        }
    }
}

// Holds the state of one report. Several members are summed with +=, so Make is meant to run once
// per object; a second run would add to the first one's figures. The base class supplies the calls
// that open a group and collect the rows.
class TRun : TSoukatuRows {
public:
    // Both windows take their day boundary from SystemPreset.UpdateTime. For the 15th of a month
    // the month window runs from the 1st through the 15th, not to the month's end.
    TRun(TTransaction& tr, const QDate& day, const TBumonSet& bumon, const Currency& castPay)
        : FTr(tr), FDay(day), FBumon(bumon), FCastPay(castPay),
          FDayWindow(TReportPeriod::Day(day, SystemPreset.UpdateTime)),
          FMonthWindow(QDate(day.year(), day.month(), 1), day, SystemPreset.UpdateTime)
    {
    }

    // Some steps feed later ones. Sales sets the totals and the cash that CashOut, Productivity
    // and CastShare need; Breakdown fills the map that Discounts searches; CashOut reads the cash
    // book for CashIn and CashItems and starts the balance that CashIn finishes; Cards and
    // Receivables supply the two halves of CreditTotal. Moving a section means checking these
    // links as well as the printed order.
    TSoukatuNippou2 Make()
    {
        // Has to come first, because the month averages divide by the number of business days read
        // here.
        ReadSingles();
        Sales();
        Breakdown();
        CashOut();
        CashIn();
        Cards();
        Vouchers();
        Exceptions();
        DeletedSlips();
        Productivity();
        Members();
        Discounts();
        CashItems();
        StaffHours();
        GuestsByHour();
        SetCounts();
        CastShare();
        Receivables();
        CreditTotal();
        return TakeRows();
    }

private:
    // ---- Rows (AppendNippouRow)

    void AppendNippouRow(const QString& name, std::optional<qint64> quantity, std::optional<Currency> average,
                         std::optional<Currency> total, std::optional<Currency> amount)
    {
        // The last three values arrive here as average, total, amount and leave in the opposite
        // order. Callers must follow this method's order, since the three share a type and the
        // compiler cannot notice a swap.
        AppendRow(name, quantity, amount, total, average);
    }
    // The discount and cash item sections put their value into the average column, which is where
    // the layouts look for it.
    void AverageRow(const QString& name, const Currency& value) { AppendNippouRow(name, {}, value, {}, {}); }
    // Day, month and the month per business day.
    void MonthRow(const QString& name, std::optional<qint64> quantity, const Currency& day, const Currency& month)
    {
        AppendNippouRow(name, quantity, Average(month), month, day);
    }
    // Divides by the business days up to the reported day, not by calendar days: a month sum of
    // 300000 over 15 business days gives 20000.
    Currency Average(const Currency& month) const { return Quotient(month, Currency(FBusinessDays)); }

    // Binds the month's or the day's span, the day's start and the dates, and opens q.
    void Open(TQuery& q, bool month)
    {
        // The statements use different sets of parameters, so each is bound only if present. The
        // month flag moves the start alone; the end and :DS stay those of the day, which lets one
        // pass over the month yield the day's sums too.
        if (q.HasParam(u"S"_s)) q.Param(u"S"_s).SetDateTime(month ? FMonthWindow.Start : FDayWindow.Start);
        if (q.HasParam(u"E"_s)) q.Param(u"E"_s).SetDateTime(FDayWindow.End);
        if (q.HasParam(u"DS"_s)) q.Param(u"DS"_s).SetDateTime(FDayWindow.Start);
        if (q.HasParam(u"DAY"_s)) q.Param(u"DAY"_s).SetDate(FDay);
        if (q.HasParam(u"FIRST_DAY"_s)) q.Param(u"FIRST_DAY"_s).SetDate(FMonthWindow.StartDate);
        q.Open();
    }

    void ReadSingles()
    {
        TQuery q(FTr, DayFiguresQuery);
        Open(q, true);
        // One step is enough: the scalar subqueries and the three ungrouped aggregates joined in
        // the statement make exactly one row. The fields below are read by position, so a new
        // column belongs at the end of the select list or shifts these numbers.
        q.Next();
        FBusinessDays = q.Field(0).AsInteger();
        FJunbikin = q.Field(1).AsCurrency();
        FStaffOnDuty = q.Field(2).AsInteger();
        FCastsOnDuty = q.Field(3).AsInteger();
        // Both figures count distinct pairs of receipt and index number, this one from
        // UriageNominateItem and the next from UriageLateInEarlyOut.
        FNominatedParties = q.Field(4).AsInteger();
        FAllParties = q.Field(5).AsInteger();
        // Fields 6 to 9 follow the order of the captions in Exceptions: codes 1001, 1005, 1002 and
        // 2009.
        for (int i = 0; i < 4; ++i) FAuditCounts[size_t(i)] = q.Field(6 + i).AsInteger();
        FMonthSets = q.Field(10).AsInteger();
        // An extension is a set whose SetNo is 2 or higher, so these sets are contained in
        // FMonthSets as well.
        FMonthExtendSets = q.Field(11).AsInteger();
        FDaySets = q.Field(12).AsInteger();
        FDayExtendSets = q.Field(13).AsInteger();
        FNewMembers = q.Field(14).AsInteger();
        FAllMembers = q.Field(15).AsInteger();
        q.Close();
        TQuery j(FTr, JoshiUriageQuery);
        Open(j, false);
        // A marked receipt counts with its full charges, once, however many casts were chosen on
        // it. Charges of 8000 and 2000 with one marked item add 10000.
        while (j.Next())
            if (j.Field(2).AsInteger() > 0) FCastSales += j.Field(1).AsCurrency();
        j.Close();
    }

    // ---- Section 1: sales and guests

    void Sales()
    {
        TQuery q(FTr, SeisanQuery3);
        Open(q, true);
        // The fields are picked out of order because the query returns price and count per span,
        // while TDayMonth holds both sums before both counts. A class without a name in
        // SeisanClass keeps an empty one.
        while (q.Next())
            FSeisan[int(q.Field(0).AsInteger())] = {q.Field(2).AsCurrency(), q.Field(4).AsCurrency(), q.Field(3).AsInteger(),
                                                    q.Field(5).AsInteger(), q.Field(1).IsNull() ? QString() : q.Field(1).AsString()};
        q.Close();

        Group(1);
        struct TClassRange { QString Name; std::vector<std::pair<int, int>> Ranges; };
        // Each row sums one or more inclusive code ranges. The first covers the whole int range,
        // so it also contains classes that none of the rows below shows, and those rows need not
        // add up to it.
        const std::vector<TClassRange> rows{
            {u"売上"_s, {{INT_MIN, INT_MAX}}},
            {u"現金"_s, {{0, 0}, {700, 700}, {800, 800}}},
            {u"カード"_s, {{100, 199}}},
            {u"金券"_s, {{500, 599}}},
            {u"売掛金"_s, {{200, 200}}},
            {u"立替金"_s, {{300, 300}}},
        };
        for (const TClassRange& r : rows) {
            Currency day, month;
            for (const auto& [first, last] : r.Ranges) {
                day += Sum(FSeisan, first, last, false);
                month += Sum(FSeisan, first, last, true);
            }
            MonthRow(r.Name, {}, day, month);
            // The row is recognised by its label, here and for the cash below. Changing a label in
            // the table without changing these tests would leave the stored totals at zero and
            // empty the figures built on them.
            if (r.Name == u"売上"_s) {
                FSales = day;
                FMonthSales = month;
            }
            // The day's cash alone is kept; it is the starting point of the balance in CashOut.
            if (r.Name == u"現金"_s) FCash = day;
        }

        // arg replaces both places of %1 in one call, so the count of stays and their seconds use
        // the same condition.
        TQuery k(FTr, KumisuuQuery3.arg(BumonCondition(FBumon)));
        Open(k, true);
        k.Next();
        const qint64 monthParties = k.Field(0).AsInteger(), monthPersons = k.Field(1).AsInteger();
        FParties = k.Field(2).AsInteger();
        FPersons = k.Field(3).AsInteger();
        // The chosen departments affect these two fields alone; the parties and persons above
        // always cover Rptr below 128 with ReStartCount 0. Productivity divides the seconds by 60
        // times the stays: 16200 seconds over 3 stays are 16200 / 180 = 90 minutes.
        FStays = k.Field(4).AsInteger();
        FStaySeconds = k.Field(5).AsInteger();
        k.Close();
        // Counts are wrapped in Currency to share the value columns with the money rows.
        MonthRow(u"客数"_s, {}, Currency(FPersons), Currency(monthPersons));
        MonthRow(u"組数"_s, {}, Currency(FParties), Currency(monthParties));
        // The month's unit price is the month's sales over the month's persons, not a mean of
        // daily prices: 120000 over 40 persons gives 3000. The average column stays empty, since
        // spreading a unit price over business days has no meaning.
        AppendNippouRow(u"客単価"_s, {}, {}, Quotient(FMonthSales, Currency(monthPersons)), Quotient(FSales, Currency(FPersons)));
        AppendNippouRow(u"組単価"_s, {}, {}, Quotient(FMonthSales, Currency(monthParties)), Quotient(FSales, Currency(FParties)));
    }

    // ---- Section 2: breakdown by sales class (floor tables and front)

    void Breakdown()
    {
        TQuery q(FTr, UriageQuery3);
        Open(q, true);
        // The statement reads no month count, hence the fixed 0. The map is kept per charge code
        // because Discounts later needs single codes and not the classes summed below.
        while (q.Next())
            FUriage[int(q.Field(0).AsInteger())] = {q.Field(2).AsCurrency(), q.Field(4).AsCurrency(), q.Field(3).AsInteger(), 0,
                                                    q.Field(1).IsNull() ? QString() : q.Field(1).AsString()};
        q.Close();

        std::array<Currency, SalesClassCount> day{}, month{};
        // Several codes may fall into one class. SalesClassOf must return an index below
        // SalesClassCount, as the arrays are not range-checked.
        for (const auto& [code, v] : FUriage) {
            day[SalesClassOf(code)] += v.Day;
            month[SalesClassOf(code)] += v.Month;
        }
        Group(2);
        // Each class gets its row even at zero, so this section has the same length every day.
        for (size_t i = 0; i < SalesClassCount; ++i) MonthRow(SalesClassNames()[i], {}, day[i], month[i]);
    }

    // ---- Sections 3 and 4: cash out and cash in

    void ReadCashBook()
    {
        TQuery q(FTr, SuitouQuery);
        Open(q, true);
        // Keyed first by the in/out code and then by the kind, because the same kind number can
        // occur under different codes with another meaning.
        while (q.Next()) {
            const int code = int(q.Field(0).AsInteger()), kind = int(q.Field(1).AsInteger());
            FSuitou[code][kind] = {q.Field(3).AsCurrency(), q.Field(4).AsCurrency(), 0, 0,
                                   q.Field(2).IsNull() ? QString() : q.Field(2).AsString()};
        }
        q.Close();
        TQuery d(FTr, SuitouDetailQuery);
        Open(d, false);
        // The person in charge is looked up both as staff and as cast, and both names are kept.
        // CashItems decides between them by the memo text.
        while (d.Next())
            FSuitouDetail.push_back({int(d.Field(0).AsInteger()), int(d.Field(1).AsInteger()), d.Field(2).AsCurrency(),
                                     d.Field(3).IsNull() ? QString() : d.Field(3).AsString(),
                                     d.Field(4).IsNull() ? QString() : d.Field(4).AsString(),
                                     d.Field(5).IsNull() ? QString() : d.Field(5).AsString()});
        d.Close();
    }

    void CashOut()
    {
        // Fills the sums and the single entries for this section, for CashIn and for CashItems, so
        // it must run here and only once.
        ReadCashBook();
        Group(3);
        Currency out, castAdvances, staffAdvances;
        // The index operator creates an empty inner map when the code has no entries; the loop
        // then does nothing and the totals stay zero.
        for (const auto& [kind, v] : FSuitou[1]) {
            if (kind == -1) continue;
            // The total takes in the kinds outside 0 to 99 as well, though they get no row, so it
            // can differ from the sum of the rows printed.
            out += v.Day;
            if (kind >= 0 && kind <= 99 && (v.Day != Currency() || v.Month != Currency()))
                MonthRow(v.Name.isEmpty() ? u"**不明**"_s : v.Name, {}, v.Day, v.Month);
        }
        // Advances are recognised by the words in the memo: without "日払い" an entry is no advance,
        // and with it "スタッフ" sends the amount to the staff and anything else to the casts. Entries
        // exist for the day alone, so these totals have no month value.
        for (const TDetail& e : FSuitouDetail)
            if (e.InOutCode == 1 && e.Kind != -1 && e.Memo.contains(u"日払い"_s))
                (e.Memo.contains(u"スタッフ"_s) ? staffAdvances : castAdvances) += e.Amount;
        AmountRow(u"出金合計"_s, out);
        AmountRow(u"キャスト日払い合計"_s, castAdvances);
        AmountRow(u"スタッフ日払い合計"_s, staffAdvances);
        // The total is added with the sign it has in the cash book: cash of 50000 and a total of
        // -8000 leave 42000. CashIn goes on from this value.
        FBalance = FCash + out;
    }

    void CashIn()
    {
        Group(4);
        Currency in;
        // The entries under code 2 are summed without leaving out kind -1, unlike those under
        // codes 0 and 1.
        for (const auto& [kind, v] : FSuitou[2]) in += v.Day;
        AmountRow(u"前日繰越"_s, in);
        // Indexed by kind, which the range test below limits to 0 to 4. The name joined in the
        // query belongs to the cash-out kinds and is not used here.
        const std::array<QString, 5> names{u"その他"_s, u"釣銭入金"_s, u"売掛回収"_s, u"売上調整"_s, u"日払い取消"_s};
        for (const auto& [kind, v] : FSuitou[0]) {
            if (kind == -1) continue;
            in += v.Day;
            if (kind >= 0 && kind <= 4 && (v.Day != Currency() || v.Month != Currency()))
                MonthRow(names[size_t(kind)], {}, v.Day, v.Month);
        }
        // Includes the sum of code 2 printed above as "前日繰越", not just the entries of code 0.
        AmountRow(u"入金合計"_s, in);
        FBalance += in;
        AmountRow(u"翌日繰越金"_s, FJunbikin);
        // With a balance of 42000 from CashOut, 30000 coming in and a fund of 40000, the row shows
        // 42000 + 30000 - 40000 = 32000.
        AmountRow(u"差引現金"_s, FBalance - FJunbikin);
    }

    // ---- Sections 5 and 6: cards and vouchers

    // The rows of the payment classes first to last; the day's amount and count.
    std::pair<Currency, qint64> SeisanRows(int first, int last, qint64& monthCount)
    {
        // monthCount is added to and never reset here, so the caller has to start it at zero.
        Currency dayTotal;
        qint64 dayCount = 0;
        for (auto it = FSeisan.lower_bound(first); it != FSeisan.end() && it->first <= last; ++it) {
            const TDayMonth& v = it->second;
            // Counted before the skip below: payments of 5000 and -5000 cancel out and print no
            // row when the month is zero too, yet both stay in the counts.
            dayCount += v.DayCount;
            monthCount += v.MonthCount;
            if (v.Day == Currency() && v.Month == Currency()) continue;
            MonthRow(v.Name, v.DayCount, v.Day, v.Month);
            dayTotal += v.Day;
        }
        return {dayTotal, dayCount};
    }

    void Cards()
    {
        Group(5);
        qint64 monthCount = 0;
        // The day's amount and count are stored for CreditTotal; the month count has no use in
        // this section.
        std::tie(FCreditDay, FCreditDayCount) = SeisanRows(100, 199, monthCount);
        // The total row appears only for a positive amount and carries no month value.
        if (FCreditDay > Currency()) AppendNippouRow(u"クレジット合計"_s, FCreditDayCount, {}, {}, FCreditDay);
    }

    void Vouchers()
    {
        Group(6);
        qint64 monthCount = 0;
        const qint64 dayCount = SeisanRows(500, 599, monthCount).second;
        // The total is a number of vouchers, not money. Going through MonthRow also gives the
        // month's count per business day.
        MonthRow(u"合計件数"_s, {}, Currency(dayCount), Currency(monthCount));
    }

    // ---- Sections 7 to 10

    void Exceptions()
    {
        Group(7);
        const std::array<QString, 4> names{u"来店取消回数"_s, u"課金停止回数"_s, u"精算取消回数"_s, u"伝票削除回数"_s};
        // The captions rely on the order in which ReadSingles stored the counts.
        for (size_t i = 0; i < names.size(); ++i) AmountRow(names[i], Currency(FAuditCounts[i]));
    }

    void DeletedSlips()
    {
        Group(8);
        TQuery q(FTr, DeleteMemoQuery);
        Open(q, false);
        while (q.Next()) {
            qint64 receiptNo = 0;
            Currency amount;
            // A memo that cannot be read still gives a row, "0" with the amount 0, so the section
            // keeps one row per deletion.
            ParseDeleteMemo(q.Field(0).IsNull() ? QString() : q.Field(0).AsString(), receiptNo, amount);
            AmountRow(QString::number(receiptNo), amount);
        }
        q.Close();
    }

    void Productivity()
    {
        Group(9);
        AmountRow(u"スタッフ出勤数"_s, Currency(FStaffOnDuty));
        // With nobody on duty Quotient returns zero, and the row prints 0 instead of failing.
        AmountRow(u"スタッフ売上単価"_s, Quotient(FSales, Currency(FStaffOnDuty)));
        AmountRow(u"キャスト出勤数"_s, Currency(FCastsOnDuty));
        AmountRow(u"キャスト売上単価"_s, Quotient(FSales, Currency(FCastsOnDuty)));
        // Persons over the configured base, keeping the decimals: 90 persons on a base of 60 give
        // 1.5.
        AmountRow(u"回転数"_s, Quotient(Currency(FPersons), Currency(SystemPreset.FillRateBase)));
        // Minutes, four decimals.
        AmountRow(u"平均利用時間"_s, Quotient(Currency(FStaySeconds), Currency(60 * FStays)));
    }

    void Members()
    {
        Group(10);
        // The month column holds the members registered up to the day, not those who joined in the
        // month.
        AppendNippouRow(u"会員登録数"_s, {}, {}, Currency(FAllMembers), Currency(FNewMembers));
    }

    // ---- Sections 11 to 13: discounts and the day's cash items

    void Discounts()
    {
        Group(11);
        // Searches instead of indexing, so asking for a code without charges adds no empty entry
        // to FUriage.
        const auto day = [this](int code) {
            const auto it = FUriage.find(code);
            return it == FUriage.end() ? Currency() : it->second.Day;
        };
        AverageRow(u"会員区分割引"_s, day(80));
        AverageRow(u"テーブル料割引"_s, day(62));
        AverageRow(u"飲食料割引"_s, day(63));
        AverageRow(u"ポイント割引"_s, day(90));
        // Ticket codes are stored raised by 100, so code 105 carries the name of ticket 5. A
        // ticket gets its row only if its quantity for the day is positive, whereas the four
        // discounts above print even at zero.
        for (auto it = FUriage.lower_bound(100); it != FUriage.end() && it->first <= 199; ++it)
            if (it->second.DayCount > 0) AverageRow(it->second.Name, it->second.Day);
    }

    void CashItems()
    {
        Group(12);
        for (const TDetail& e : FSuitouDetail) {
            // Skips kind -1 as CashOut does, so both sections work from the same entries.
            if (e.InOutCode != 1 || e.Kind == -1) continue;
            const bool advance = e.Memo.contains(u"日払い"_s);
            // The name matters for advances only; other entries show their memo as the label.
            const QString name = e.Memo.contains(u"スタッフ"_s) ? e.StaffName : e.CastName;
            AverageRow(advance ? u"日払い("_s + name + u")"_s : e.Memo, e.Amount);
        }
        Group(13);
        for (const TDetail& e : FSuitouDetail)
            if (e.InOutCode == 0 && e.Kind != -1) AverageRow(e.Memo, e.Amount);
    }

    // ---- Section 14: the staff's working hours (minutes)

    void StaffHours()
    {
        Group(14);
        const TSalaryWindow window = TSalaryWindow::Staff(FDay);
        // Keeps the time of day and drops the date: 18:30 becomes 1110, and leaving at 01:15 the
        // next morning becomes 75. The clock-out can therefore be the smaller number, and the
        // working time has to come from the full times instead.
        const auto minuteOfDay = [](const QDateTime& t) {
            return t.isValid() ? std::optional<Currency>(Currency(t.time().hour() * 60 + t.time().minute())) : std::nullopt;
        };
        TQuery q(FTr, KintaiQuery);
        Open(q, false);
        while (q.Next()) {
            const auto at = [&q](int i) { return q.Field(i).IsNull() ? QDateTime() : q.Field(i).AsDateTime(); };
            const QDateTime in = at(1), out = at(2), restStart = at(3), restEnd = at(4);
            // A break counts only when both of its ends are recorded, and seconds beyond a full
            // minute are cut: 45 minutes 30 seconds count as 45.
            const int rest = restStart.isValid() && restEnd.isValid() ? int(restStart.secsTo(restEnd) / 60) : 0;
            const int paid = PaidMinutes(window.WorkedMinutes(in, out), 0, rest, SystemPreset.PaymentBaseTimeStaff);
            // Passed as average, total, amount: the clock-out, the clock-in and the paid minutes.
            // The layouts print them the other way round, under "勤務H", "出勤" and "退勤".
            AppendNippouRow(q.Field(0).IsNull() ? QString() : q.Field(0).AsString(), {}, minuteOfDay(out), minuteOfDay(in),
                            Currency(paid));
        }
        q.Close();
    }

    // ---- Section 15: guests by hour

    void GuestsByHour()
    {
        std::vector<std::pair<QDateTime, QDateTime>> visits;
        TQuery q(FTr, CheckInQuery);
        Open(q, false);
        while (q.Next()) visits.emplace_back(q.Field(0).AsDateTime(), q.Field(1).AsDateTime());
        q.Close();

        Group(15);
        // Midnight at the end of the reported date. The windows after it are counted from here,
        // because the business day runs on into the next date.
        const QDateTime next(FDay.addDays(1), QTime(0, 0));
        std::vector<std::pair<QString, TTimeWindow>> windows{{u"～18:59"_s, {FDayWindow.Start, QDateTime(FDay, QTime(19, 0))}}};
        // Hours from 24 on lie after midnight: 19 is five hours before it and 25 is 01:00 of the
        // next date.
        for (int h : {19, 20, 21, 22, 23, 24, 25, 26}) {
            const QDateTime start = next.addSecs(qint64(h - 24) * 3600);
            // The label ends after 59 minutes, "19:00～19:59", but the window runs the full hour to
            // 20:00, so no gap opens between two windows.
            windows.push_back({start.toString(u"hh:mm"_s) + u"～"_s + start.addSecs(59 * 60).toString(u"hh:mm"_s),
                               {start, start.addSecs(3600)}});
        }
        // Closes with the end of the business day, as the first window opens with its start.
        windows.push_back({u"03:00～"_s, {next.addSecs(3 * 3600), FDayWindow.End}});
        for (const auto& [label, w] : windows) {
            qint64 arrivals = 0, present = 0;
            for (const auto& [in, out] : visits) {
                if (w.Contains(in)) ++arrivals;
                // A guest is present in each window the visit touches. A visit from 19:40 to 21:10
                // counts as present in three windows and as an arrival in the one from 19:00;
                // leaving exactly at 21:00 still touches the window starting then.
                if (in < w.End && out >= w.Start) ++present;
            }
            AppendNippouRow(label, {}, {}, Currency(present), Currency(arrivals));
        }
    }

    // ---- Sections 16 and 17: charge sets, the cast share of sales

    void SetCounts()
    {
        Group(16);
        // Multiplying by 100 before dividing keeps the decimals of the percentage: 30 extensions
        // among 120 sets give 3000 / 120 = 25. Without sets the rate is 0.
        const auto rate = [](qint64 extend, qint64 all) { return Quotient(Currency(extend * 100), Currency(all)); };
        AppendNippouRow(u"総セット数"_s, {}, {}, Currency(FMonthSets), Currency(FDaySets));
        AppendNippouRow(u"延長セット数"_s, {}, {}, Currency(FMonthExtendSets), Currency(FDayExtendSets));
        AppendNippouRow(u"延長率"_s, {}, {}, rate(FMonthExtendSets, FMonthSets), rate(FDayExtendSets, FDaySets));
    }

    // Needs the day's sales from Sales and the cast sales and party counts from ReadSingles.
    void CastShare() { CastShareRows(FSales, FCastSales, FCastPay, FAllParties, FNominatedParties); }

    // ---- Sections 18 and 19: collected receivables, the credit total

    void Receivables()
    {
        Group(18);
        TQuery q(FTr, UrikakeKaishuuQuery);
        Open(q, false);
        while (q.Next()) {
            const int code = int(q.Field(0).AsInteger());
            const qint64 count = q.Field(2).AsInteger();
            // The statement selects negative bills and turns their sign, so the collected amounts
            // are positive here.
            const Currency amount = q.Field(3).AsCurrency();
            // The codes 0 and 1 get fixed names and leave the loop early, which keeps them out of
            // the credit totals. Each other code counts as credit, even one without a name.
            if (code == 0 || code == 1) {
                AppendNippouRow(code == 0 ? u"現金"_s : u"振込"_s, count, {}, {}, amount);
                continue;
            }
            AppendNippouRow(q.Field(1).IsNull() ? u"**不明**"_s : q.Field(1).AsString(), count, {}, {}, amount);
            FCardCollected += amount;
            FCardCollections += count;
        }
        q.Close();
        if (FCardCollected > Currency()) AppendNippouRow(u"クレジット合計"_s, FCardCollections, {}, {}, FCardCollected);
    }

    void CreditTotal()
    {
        Group(19);
        // Joins the day's card payments of section 5 with the credit collections of section 18, so
        // both must have run before.
        const Currency total = FCreditDay + FCardCollected;
        if (total > Currency()) AppendNippouRow(u"合計"_s, FCreditDayCount + FCardCollections, {}, {}, total);
    }

    // Filled by position in ReadCashBook, so new members belong at the end.
    struct TDetail {
        int InOutCode = 0, Kind = 0;
        Currency Amount;
        QString Memo, StaffName, CastName;
    };

    // A reference to the caller's transaction, which must stay open while Make runs.
    TTransaction& FTr;
    QDate FDay;
    TBumonSet FBumon;
    Currency FCastPay;
    TReportPeriod FDayWindow, FMonthWindow;


    qint64 FBusinessDays = 0, FNewMembers = 0, FAllMembers = 0, FStaffOnDuty = 0, FCastsOnDuty = 0;
    std::array<qint64, 4> FAuditCounts{};
    qint64 FMonthSets = 0, FMonthExtendSets = 0, FDaySets = 0, FDayExtendSets = 0;
    qint64 FNominatedParties = 0, FAllParties = 0;
    Currency FJunbikin, FCastSales;

    // Ordered maps on purpose: the code ranges are walked from lower_bound to the last code, and
    // the rows come out in code order.
    std::map<int, TDayMonth> FSeisan, FUriage;
    std::map<int, std::map<int, TDayMonth>> FSuitou;   // by code, then kind
    std::vector<TDetail> FSuitouDetail;

    // FBalance passes from CashOut to CashIn, and the others are totals that one section sets and
    // another reads.
    Currency FSales, FMonthSales, FCash, FBalance, FCreditDay, FCardCollected;
    qint64 FParties = 0, FPersons = 0, FStays = 0, FStaySeconds = 0, FCreditDayCount = 0, FCardCollections = 0;
};

} // namespace

Currency Quotient(const Currency& dividend, const Currency& divisor)
{
    // Zero stands for "nothing to divide by", which the unit prices, rates and averages rely on.
    if (divisor == Currency()) return {};
    // dividend / divisor in units of 1/10000, halves to even.
    const __int128 n = __int128(dividend.Scaled()) * Currency::Scale;
    // Both operands carry the same scale, which cancels out, so the dividend is scaled once more
    // to keep four decimals. The 128-bit type holds that product where 64 bits could overflow. For
    // 2 / 3, 200000000 / 30000 is 6666 with 20000 left.
    const __int128 d = divisor.Scaled();
    __int128 q = n / d, r = n % d;
    const __int128 twice = (r < 0 ? -r : r) * 2, ad = d < 0 ? -d : d;
    // Taken from the operands, because a small negative result has been cut to a q of 0 and has
    // lost its sign.
    const bool negative = (n < 0) != (d < 0);
    // Division cuts towards zero, so rounding up moves q away from zero. For 2 / 3 the doubled
    // remainder 40000 exceeds 30000 and the result is 0.6667. An exact half moves only an odd q:
    // 0.0003 / 2 becomes 0.0002, while 0.0001 / 2 becomes 0.
    if (twice > ad || (twice == ad && (q % 2) != 0)) q += negative ? -1 : 1;
    // The result has to fit 64 bits again; a huge dividend over a tiny divisor would not.
    return Currency::FromScaled(int64_t(q));
}

TSoukatuNippouDataModule::TSoukatuNippouDataModule(TDatabase& db, bool castPayOmitDaily, TBumonSet bumon)
    : FDb(db), FCastPayOmitDaily(castPayOmitDaily), FBumon(bumon)
{
}

TSoukatuNippou2 TSoukatuNippouDataModule::MakeNewReport(const QDate& day)
{
    // No department or an invalid day gives an empty report without touching the database.
    if (FBumon.Empty() || !day.isValid()) return {};
    // The pay reads in a unit of its own.
    const Currency castPay = CalcTotalSalary(FDb, day, day, MailPreset.ReportWithDeduction, FCastPayOmitDaily);
    // The snapshot lets the many statements see the same state, so totals of different sections
    // agree even while receipts are being written. The pay above was read before it began and may
    // not reflect quite the same moment.
    TTransactionScope scope(FDb, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
    // The run object lives for this statement only, within the life of the transaction it refers
    // to.
    TSoukatuNippou2 rows = TRun(scope.Transaction(), day, FBumon, castPay).Make();
    scope.Commit();
    return rows;
}
