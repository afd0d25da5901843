/*
 * Builds the summary of a date range in two layouts, a grouped row list and a one-page form of
 * named labels, and offers both as report definitions. TSoukatuGeppou checks the departments and
 * dates, opens one read-only snapshot and hands it to a run object: TNewRun appends rows group by
 * group, TOldRun fills labels for the period and for the same dates a year earlier. Within a run
 * the order of the steps matters, since early steps load maps and totals that later ones read. The
 * definitions at the end turn the results into a printed page, a receipt text or a CSV file,
 * computing them again at every press.
 */
#include "reports/monthly/SoukatuGeppou.h"

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "payroll/CastSalary.h"
#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportForm.h"
#include "reports/ReportOutput.h"
#include "reports/daily/SoukatuNippou2BRForm.h"
#include "reports/daily/SoukatuRows.h"
#include "reports/monthly/GeppouReports.h"
#include "reports/monthly/SoukatuGeppouBRForm.h"
#include "reports/monthly/SoukatuGeppouOutput.h"

#include <QPushButton>
#include <QStringList>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// ---- The statements (:S and :E the half-open window of the period, :FROM_DAY and :TO_DAY its
// dates)

// The single figures: business days, floor parties and guests (no restarted visit), the audit
// counts, staff and casts on duty, members, charge sets and the nominated and all parties.
const QString FiguresQuery =
    u"SELECT "
    u"(SELECT COUNT(*) FROM \"Eigyoubi\" WHERE \"DataDate\" >= :FROM_DAY AND \"DataDate\" <= :TO_DAY), "
    u"(SELECT COUNT(*) FROM \"Uriage\" WHERE \"CheckOutTime\" >= :S AND \"CheckOutTime\" < :E "
    u" AND \"Rptr\" < 128 AND \"ReStartCount\" = 0), "
    u"(SELECT SUM(\"Person\") FROM \"Uriage\" WHERE \"CheckOutTime\" >= :S AND \"CheckOutTime\" < :E "
    u" AND \"Rptr\" < 128 AND \"ReStartCount\" = 0), "
    u"(SELECT COUNT(*) FROM \"Reigai\" WHERE \"Code\" = 1001 AND \"DateTime\" >= :S AND \"DateTime\" < :E), "
    u"(SELECT COUNT(*) FROM \"Reigai\" WHERE \"Code\" = 1005 AND \"DateTime\" >= :S AND \"DateTime\" < :E), "
    u"(SELECT COUNT(*) FROM \"Reigai\" WHERE \"Code\" = 1002 AND \"DateTime\" >= :S AND \"DateTime\" < :E), "
    u"(SELECT COUNT(S.\"Code\") FROM \"Staff\" S JOIN \"StaffKintai\" K ON S.\"Code\" = K.\"StaffCode\" "
    u" WHERE K.\"DataDate\" >= :FROM_DAY AND K.\"DataDate\" <= :TO_DAY "
    u" AND (K.\"StartTime\" IS NOT NULL OR K.\"EndTime\" IS NOT NULL)), "
    u"(SELECT COUNT(C.\"Code\") FROM \"Companion\" C JOIN \"Kintai\" K ON C.\"Code\" = K.\"CompanionCode\" "
    u" WHERE K.\"DataDate\" >= :FROM_DAY AND K.\"DataDate\" <= :TO_DAY "
    u" AND (K.\"StartTime\" IS NOT NULL OR K.\"EndTime\" IS NOT NULL)), "
    u"(SELECT COUNT(*) FROM \"Member\" WHERE \"Touroku\" >= :FROM_DAY AND \"Touroku\" <= :TO_DAY), "
    u"(SELECT COUNT(*) FROM \"Member\" WHERE \"Touroku\" <= :TO_DAY), "
    u"(SELECT COUNT(*) FROM \"Uriage\" U JOIN \"UriageSetChargeRank\" R ON U.\"ReceiptNo\" = R.\"ReceiptNo\" "
    u" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E), "
    u"(SELECT COUNT(*) FROM \"Uriage\" U JOIN \"UriageSetChargeRank\" R ON U.\"ReceiptNo\" = R.\"ReceiptNo\" "
    u" WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E AND R.\"SetNo\" >= 2), "
    u"(SELECT COUNT(*) FROM (SELECT DISTINCT N.\"ReceiptNo\", N.\"IndexNo\" FROM \"Uriage\" U "
    u" JOIN \"UriageNominateItem\" N ON U.\"ReceiptNo\" = N.\"ReceiptNo\" "
    u" WHERE U.\"ReceiptNo\" + 0 > 0 AND U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E)), "
    u"(SELECT COUNT(*) FROM (SELECT DISTINCT N.\"ReceiptNo\", N.\"IndexNo\" FROM \"Uriage\" U "
    u" JOIN \"UriageLateInEarlyOut\" N ON U.\"ReceiptNo\" = N.\"ReceiptNo\" "
    u" WHERE U.\"ReceiptNo\" + 0 > 0 AND U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E)) "
    u"FROM RDB$DATABASE"_s;
// Column numbers of FiguresQuery, in the order of its subselects, from 0 for the business days to
// 13 for all parties. A new figure has to go to the same place in both lists, and fAllParties must
// stay the last name because ReadFigures takes the column count from it.
enum {
    fBusinessDays, fParties, fPersons, fCancelledVisits, fChargeStops, fCancelledSettlements, fStaffOnDuty,
    fCastsOnDuty, fNewMembers, fAllMembers, fSets, fExtendSets, fNominatedParties, fAllParties
};

// Payment lines per payment class, every department (the first four columns), and of the
// floor tables and the front (the last two), with the class's name when it exists.
const QString SeisanQuery =
    u"SELECT B.\"SeisanCode\", SUM(B.\"Price\"), COUNT(*), "
    u"SUM(CASE WHEN U.\"Rptr\" <= 128 THEN B.\"Quantity\" ELSE 0 END), "
    u"SUM(CASE WHEN U.\"Rptr\" <= 128 THEN B.\"Price\" ELSE 0 END), "
    u"COUNT(C.\"Code\"), MAX(C.\"Name\") "
    u"FROM \"Uriage\" U JOIN \"UriageSeisan\" B ON B.\"ReceiptNo\" = U.\"ReceiptNo\" "
    u"LEFT JOIN \"SeisanClass\" C ON C.\"Code\" = B.\"SeisanCode\" "
    u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E "
    u"GROUP BY B.\"SeisanCode\" ORDER BY B.\"SeisanCode\""_s;

// Charge lines per sales class of the floor tables and the front.
const QString UriageQuery =
    u"SELECT B.\"UriageCode\", SUM(B.\"Price\"), SUM(B.\"Quantity\") "
    u"FROM \"Uriage\" U JOIN \"UriageCharge\" B ON B.\"ReceiptNo\" = U.\"ReceiptNo\" "
    u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E AND U.\"Rptr\" <= 128 "
    u"GROUP BY B.\"UriageCode\""_s;

// The same lines one by one with their settlement time, for the time zones of the one page.
const QString UriageLinesQuery =
    u"SELECT U.\"CheckOutTime\", B.\"UriageCode\", B.\"Price\", B.\"Quantity\" "
    u"FROM \"Uriage\" U JOIN \"UriageCharge\" B ON B.\"ReceiptNo\" = U.\"ReceiptNo\" "
    u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E AND U.\"Rptr\" <= 128"_s;

// The visits of the chosen departments (%1: the condition, or TRUE), for the groups and guests
// of the one page.
const QString KumisuuQuery =
    u"SELECT U.\"CheckOutTime\", U.\"Person\", U.\"ReStartCount\" FROM \"Uriage\" U "
    u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E AND (%1)"_s;

// The stays of the chosen departments in milliseconds (%1: the condition, or TRUE).
const QString KadourituQuery =
    u"SELECT DATEDIFF(MILLISECOND FROM U.\"CheckInTime\" TO U.\"CheckOutTime\") FROM \"Uriage\" U "
    u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E AND (%1)"_s;

// The cash book per direction and kind, with the daily wages of staff and casts (a memo with
// "日払い", with or without "スタッフ").
const QString SuitouQuery =
    u"SELECT S.\"InOutCode\", S.\"Kind\", SUM(S.\"Kingaku\"), COUNT(K.\"Code\"), MAX(K.\"Name\"), "
    u"SUM(CASE WHEN S.\"Memo\" LIKE '%日払い%' AND S.\"Memo\" LIKE '%スタッフ%' THEN S.\"Kingaku\" ELSE 0 END), "
    u"SUM(CASE WHEN S.\"Memo\" LIKE '%日払い%' AND S.\"Memo\" NOT LIKE '%スタッフ%' THEN S.\"Kingaku\" ELSE 0 END) "
    u"FROM \"Suitou\" S LEFT JOIN \"SuitouOutKind\" K ON K.\"Code\" = S.\"Kind\" AND S.\"InOutCode\" = 1 "
    u"WHERE S.\"DateTime\" >= :S AND S.\"DateTime\" < :E AND S.\"InOutCode\" IN (0, 1) "
    u"GROUP BY S.\"InOutCode\", S.\"Kind\""_s;

// Check-ins per hour of the day of every settled receipt.
const QString CheckInQuery =
    u"SELECT EXTRACT(HOUR FROM \"CheckInTime\"), COUNT(*) FROM \"Uriage\" "
    u"WHERE \"CheckOutTime\" >= :S AND \"CheckOutTime\" < :E GROUP BY 1"_s;

// The cast sales: the whole bill of every receipt on which a cast was in charge of a
// table-charge item (a positive quantity per cast and item).
const QString JoshiUriageQuery =
    u"SELECT SUM(UC.\"Price\") "
    u"FROM \"Uriage\" U JOIN \"UriageCharge\" UC ON UC.\"ReceiptNo\" = U.\"ReceiptNo\" "
    u"JOIN (SELECT DISTINCT \"ReceiptNo\" FROM ("
    u"  SELECT O.\"ReceiptNo\", O.\"Tanto\", O.\"MenuCode\" FROM \"UriageOrder\" O "
    u"  JOIN \"MenuItem\" M ON O.\"MenuCode\" = M.\"Code\" "
    u"  WHERE O.\"ReceiptNo\" + 0 > 0 AND O.\"Tanto\" > 0 AND M.\"TableChargeWhenSelectFlag\" <> 0 "
    u"  AND O.\"DateTime\" >= :S AND O.\"DateTime\" < :E "
    u"  GROUP BY O.\"ReceiptNo\", O.\"Tanto\", O.\"MenuCode\" HAVING SUM(O.\"Quantity\") > 0)) T "
    u"ON T.\"ReceiptNo\" = U.\"ReceiptNo\" "
    u"WHERE U.\"ReceiptNo\" + 0 > 0 AND U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s;

// The receivables collected, per payment class.
const QString UrikakeKaishuuQuery =
    u"SELECT B.\"ClassCode\", COUNT(*), SUM(-B.\"Bill\"), MAX(C.\"Name\") "
    u"FROM \"BillLog\" B LEFT JOIN \"SeisanClass\" C ON C.\"Code\" = B.\"ClassCode\" "
    u"WHERE B.\"DateTime\" >= :S AND B.\"DateTime\" < :E AND B.\"Bill\" < 0 "
    u"GROUP BY B.\"ClassCode\" ORDER BY B.\"ClassCode\""_s;

// Ticket kind n is booked as sales class 100 + n, so the codes 0 to 99 read here are the names for
// the classes 100 to 199.
const QString TicketNameQuery = u"SELECT \"Code\", \"Name\" FROM \"TicketPreset\" WHERE \"Code\" BETWEEN 0 AND 99"_s;

QString TextOf(const TField& f) { return f.IsNull() ? QString() : f.AsString(); }

// A double kept to four decimals.
Currency Rounded(double v) { return Currency::FromScaled(int64_t(std::nearbyint(v * Currency::Scale))); }

// Binds the window and the dates and opens q.
void Open(TQuery& q, const TReportPeriod& period)
{
    // The statements use different parameters: CheckInQuery has just the window, FiguresQuery the
    // window and both dates, so each is bound where the text contains it. The window is cut at the
    // business-day change time, while the dates are compared whole with DATE columns such as
    // DataDate.
    if (q.HasParam(u"S"_s)) period.Bind(q);
    if (q.HasParam(u"FROM_DAY"_s)) q.Param(u"FROM_DAY"_s).SetDate(period.StartDate);
    if (q.HasParam(u"TO_DAY"_s)) q.Param(u"TO_DAY"_s).SetDate(period.EndDate);
    q.Open();
}

// The single figures of a period.
std::vector<qint64> ReadFigures(TTransaction& tr, const TReportPeriod& period)
{
    TQuery q(tr, FiguresQuery);
    Open(q, period);
    std::vector<qint64> figures;
    if (q.Next())
        for (int i = 0; i <= fAllParties; ++i) figures.push_back(q.Field(i).AsInteger());
    q.Close();
    // Without a row the list would be empty; filled up with zeros, it can be indexed by every enum
    // name without a check.
    figures.resize(fAllParties + 1);
    return figures;
}

std::map<int, QString> ReadTicketNames(TTransaction& tr)
{
    std::map<int, QString> names;
    TQuery q(tr, TicketNameQuery);
    q.Open();
    while (q.Next()) names[int(q.Field(0).AsInteger())] = TextOf(q.Field(1));
    q.Close();
    return names;
}

// The stays: their number and the sum of each in days to four decimals.
std::pair<qint64, Currency> ReadStays(TTransaction& tr, const TReportPeriod& period, const QString& condition)
{
    // The condition is put between parentheses in the statement, so an empty one has to become a
    // true expression or the SQL would not parse.
    TQuery q(tr, KadourituQuery.arg(condition.isEmpty() ? u"1 = 1"_s : condition));
    Open(q, period);
    qint64 count = 0;
    Currency days;
    while (q.Next()) {
        // Each stay is turned into days before it is added: 90 minutes are 5,400,000 / 86,400,000
        // = 0.0625. One step of the fourth decimal is 8.64 seconds, so the sum carries a small
        // rounding per stay.
        days += Quotient(Currency(q.Field(0).AsInteger()), Currency(qint64(86400000)));
        ++count;
    }
    q.Close();
    return {count, days};
}

// A quotient of two counts to four decimals; 0 when the divisor is 0.
Currency Ratio(qint64 a, qint64 b) { return Quotient(Currency(a), Currency(b)); }

// ---- The summary list

struct TSeisanLine {
    Currency Amount, FloorAmount;
    qint64 Lines = 0, FloorQuantity = 0;
    // Tells whether the payment class still exists; an empty Name alone would not distinguish a
    // deleted class from one without a name.
    bool Named = false;
    QString Name;
};
struct TUriageLine {
    Currency Amount;
    qint64 Quantity = 0;
};

// One run of the summary list. It keeps references to the transaction and the period, which must
// outlive it, and its totals accumulate in members, so an object serves for a single call of Make.
// The row builder is a private base, which leaves Make and Days as what a caller sees.
class TNewRun : TSoukatuRows {
public:
    TNewRun(TTransaction& tr, const TReportPeriod& period, const TBumonSet& bumon, const Currency& castPay)
        : FTr(tr), FPeriod(period), FBumon(bumon), FCastPay(castPay)
    {
    }

    // The order is that of the printed groups and also of the data. ReadFigures comes first
    // because FDays divides the averages; Sales fills FSeisan and FSales for Cards, Vouchers,
    // Productivity and CastShare; Breakdown fills FUriage for Discounts; Cards and Receivables
    // leave the sums that CreditTotal adds. Moving a step ahead of its source gives zeros without
    // any error.
    TSoukatuNippou2 Make()
    {
        FFigures = ReadFigures(FTr, FPeriod);
        FDays = FFigures[fBusinessDays];
        Sales();
        Breakdown();
        CashBook();
        Cards();
        Vouchers();
        Exceptions();
        Productivity();
        Members();
        Discounts();
        GuestsByHour();
        SetCounts();
        CastShare();
        Receivables();
        CreditTotal();
        return TakeRows();
    }
    // Has its value once Make has run; before that it is 0.
    qint64 Days() const { return FDays; }

private:
    // 300,000 over 25 business days is 12,000. With no business day recorded the average is 0,
    // which is why the report warns in that case.
    Currency PerDay(const Currency& total) const { return Quotient(total, Currency(FDays)); }
    // A period total and its average per business day.
    void TotalRow(const QString& name, const Currency& total, std::optional<qint64> quantity = {})
    {
        AppendRow(name, quantity, {}, total, PerDay(total));
    }

    // ---- Group 1: sales and guests

    Currency Seisan(int first, int last) const
    {
        // Walks the payment classes present between first and last, both included, so codes
        // without payments cost nothing and a range without payments gives 0. Passing the same
        // code twice picks one class.
        Currency sum;
        for (auto it = FSeisan.lower_bound(first); it != FSeisan.end() && it->first <= last; ++it) sum += it->second.Amount;
        return sum;
    }

    void Sales()
    {
        TQuery q(FTr, SeisanQuery);
        Open(q, FPeriod);
        // The brace list follows the members of TSeisanLine and not the columns: amount from
        // column 1, floor amount from 4, lines from 2, floor quantity from 3. Reordering the
        // struct or the query means changing this list.
        while (q.Next())
            FSeisan[int(q.Field(0).AsInteger())] = {q.Field(1).AsCurrency(), q.Field(4).AsCurrency(), q.Field(2).AsInteger(),
                                                    q.Field(3).AsInteger(), q.Field(5).AsInteger() > 0, TextOf(q.Field(6))};
        q.Close();

        Group(1);
        // Takes in every payment class, also those that none of the rows below name, so the rows
        // for cash, cards, vouchers and receivables can add up to less than this total.
        for (const auto& [code, v] : FSeisan) FSales += v.Amount;
        TotalRow(u"売上"_s, FSales);
        // Three separate payment classes count as cash: 0, 700 and 800.
        TotalRow(u"現金売上"_s, Seisan(0, 0) + Seisan(700, 700) + Seisan(800, 800));
        TotalRow(u"カード売上"_s, Seisan(100, 199));
        TotalRow(u"金券売上"_s, Seisan(500, 599));
        TotalRow(u"売掛金"_s, Seisan(200, 200));
        TotalRow(u"立替金"_s, Seisan(300, 300));
        FParties = FFigures[fParties];
        FPersons = FFigures[fPersons];
        TotalRow(u"客数"_s, Currency(FPersons));
        TotalRow(u"組数"_s, Currency(FParties));
        // Divides the sales of all departments by guests counted from first visits with "Rptr"
        // below 128; restarted visits add to the sales but not to the guests. 600,000 over 120
        // guests is 5,000, and without guests it is 0.
        AppendRow(u"客単価"_s, {}, {}, Quotient(FSales, Currency(FPersons)), {});
        AppendRow(u"組単価"_s, {}, {}, Quotient(FSales, Currency(FParties)), {});
    }

    // ---- Group 2: sales by class (floor tables and front)

    void Breakdown()
    {
        TQuery q(FTr, UriageQuery);
        Open(q, FPeriod);
        while (q.Next()) FUriage[int(q.Field(0).AsInteger())] = {q.Field(1).AsCurrency(), q.Field(2).AsInteger()};
        q.Close();

        // The codes are folded into the fixed sales classes, and every class gets its row even at
        // 0, so the group has the same length in each report. FUriage itself keeps the single
        // codes, which Discounts needs.
        std::array<Currency, SalesClassCount> totals{};
        for (const auto& [code, v] : FUriage) totals[SalesClassOf(code)] += v.Amount;
        Group(2);
        for (size_t i = 0; i < SalesClassCount; ++i) TotalRow(SalesClassNames()[i], totals[i]);
    }

    // ---- Groups 3 and 4: cash out and cash in

    void CashBook()
    {
        struct TKind {
            Currency Amount;
            bool Named = false;
            QString Name;
        };
        // Kept apart by direction because the same kind number means different things in each:
        // names for money out come from the database, names for money in from the fixed list
        // below.
        std::map<int, TKind> out, in;
        Currency staffWages, castWages;
        TQuery q(FTr, SuitouQuery);
        Open(q, FPeriod);
        while (q.Next()) {
            const int inOut = int(q.Field(0).AsInteger()), kind = int(q.Field(1).AsInteger());
            // Skipped before anything is added, so kind -1 counts neither in the totals nor in the
            // daily wages.
            if (kind == -1) continue;
            (inOut == 1 ? out : in)[kind] = {q.Field(2).AsCurrency(), q.Field(3).AsInteger() > 0, TextOf(q.Field(4))};
            // Wages are summed over every remaining kind of money out, while the total below
            // covers kinds 0 to 99.
            if (inOut == 1) {
                staffWages += q.Field(5).AsCurrency();
                castWages += q.Field(6).AsCurrency();
            }
        }
        q.Close();

        Group(3);
        Currency outTotal;
        for (auto it = out.lower_bound(0); it != out.end() && it->first <= 99; ++it) {
            outTotal += it->second.Amount;
            // A kind whose entries cancel out gets no row. A kind no longer in the database keeps
            // its row under the placeholder name, so its money does not vanish from the list.
            if (it->second.Amount != Currency())
                TotalRow(it->second.Named ? it->second.Name : u"**不明**"_s, it->second.Amount);
        }
        AppendRow(u"出金合計"_s, {}, {}, outTotal, {});
        AppendRow(u"キャスト日払い合計"_s, {}, {}, castWages, {});
        AppendRow(u"スタッフ日払い合計"_s, {}, {}, staffWages, {});

        Group(4);
        // Indexed by the kind, so the order is fixed. Kinds above 4 are neither listed nor added
        // to the total.
        const std::array<QString, 5> names{u"その他"_s, u"釣銭入金"_s, u"売掛回収"_s, u"売上調整"_s, u"日払い取消"_s};
        Currency inTotal;
        for (int kind = 0; kind <= 4; ++kind) {
            const auto it = in.find(kind);
            if (it == in.end()) continue;
            inTotal += it->second.Amount;
            if (it->second.Amount != Currency()) TotalRow(names[size_t(kind)], it->second.Amount);
        }
        AppendRow(u"入金合計"_s, {}, {}, inTotal, {});
    }

    // ---- Groups 5 and 6: cards and vouchers

    // The rows of the payment classes first to last with an amount; their amount and the lines
    // of every class.
    std::pair<Currency, qint64> SeisanRows(int first, int last)
    {
        Currency amount;
        qint64 lines = 0;
        for (auto it = FSeisan.lower_bound(first); it != FSeisan.end() && it->first <= last; ++it) {
            // Counted before the test for a zero amount. Class 100 with 5,000 on 2 lines and class
            // 101 cancelled to 0 on 2 lines give one row, and the result is 5,000 with 4 lines.
            lines += it->second.Lines;
            if (it->second.Amount == Currency()) continue;
            TotalRow(it->second.Name, it->second.Amount, it->second.Lines);
            amount += it->second.Amount;
        }
        return {amount, lines};
    }

    void Cards()
    {
        Group(5);
        // Kept in members because CreditTotal adds them to the collected receivables at the end.
        std::tie(FCardAmount, FCardLines) = SeisanRows(100, 199);
        // Depends on the lines and not on the amount, so card payments that cancel out to 0 still
        // show their total row.
        if (FCardLines > 0) TotalRow(u"クレジット合計"_s, FCardAmount, FCardLines);
    }

    void Vouchers()
    {
        Group(6);
        // The argument is evaluated before TotalRow runs, so the voucher rows are appended first
        // and this count follows them. The amount that SeisanRows returns is not used here.
        TotalRow(u"合計件数"_s, Currency(SeisanRows(500, 599).second));
    }

    // ---- Groups 7 to 10

    void Exceptions()
    {
        Group(7);
        AmountRow(u"来店取消回数"_s, Currency(FFigures[fCancelledVisits]));
        AmountRow(u"課金停止回数"_s, Currency(FFigures[fChargeStops]));
        AmountRow(u"精算取消回数"_s, Currency(FFigures[fCancelledSettlements]));
    }

    void Productivity()
    {
        Group(9);
        const qint64 staff = FFigures[fStaffOnDuty], casts = FFigures[fCastsOnDuty];
        AmountRow(u"スタッフ出勤数"_s, Currency(staff));
        AmountRow(u"スタッフ売上単価"_s, Quotient(FSales, Currency(staff)));
        AmountRow(u"キャスト出勤数"_s, Currency(casts));
        AmountRow(u"キャスト売上単価"_s, Quotient(FSales, Currency(casts)));
        // Without a seat base there is no turnover: 0 rather than a division by zero.
        const qint64 base = qint64(SystemPreset.FillRateBase) * (FDays == 0 ? 1 : FDays);
        AmountRow(u"回転数"_s, Ratio(FPersons, base));
        // The mean stay, kept in minutes as the summary rows hold it.
        const auto [stays, days] = ReadStays(FTr, FPeriod, SoukatuBumonCondition(FBumon));
        // The mean is rounded in days before it becomes minutes: 0.0625 × 1440 = 90, and the
        // result moves in steps of 0.144 minutes.
        AmountRow(u"平均利用時間"_s, Quotient(days, Currency(stays)) * 1440);
        const Currency average = FDays == 0 ? Currency(casts) : Ratio(casts, FDays);
        AmountRow(u"キャスト平均出勤数"_s, average);
        // Divided by the unrounded average, CW / D: S / (CW / D) = S × D / CW.
        const qint64 over = FDays == 0 ? 1 : FDays;
        // With sales of 3,000,000, 7 days and 30 attendances this gives 700,000; dividing by the
        // rounded average 4.2857 would give about 700,002.33. Without any attendance the row shows
        // the sales themselves.
        AmountRow(u"キャスト出勤平均売上"_s, casts == 0 ? FSales : Quotient(FSales * over, Currency(casts)));
    }

    void Members()
    {
        Group(10);
        AppendRow(u"会員登録数"_s, {}, Currency(FFigures[fNewMembers]), Currency(FFigures[fAllMembers]), {});
    }

    // ---- Group 11: discounts

    void Discounts()
    {
        Group(11);
        const auto amount = [this](int code) {
            const auto it = FUriage.find(code);
            return it == FUriage.end() ? Currency() : it->second.Amount;
        };
        // Puts the period's amount, undivided, into the last column, the one TotalRow uses for the
        // average per day.
        const auto average = [this](const QString& name, const Currency& v) { AppendRow(name, {}, {}, {}, v); };
        average(u"会員区分割引"_s, amount(80));
        average(u"テーブル料割引"_s, amount(62));
        average(u"飲食料割引"_s, amount(63));
        average(u"ポイント割引"_s, amount(90));
        const std::map<int, QString> names = ReadTicketNames(FTr);
        // Ticket classes are listed when their summed quantity is positive. Class 105 takes its
        // name from ticket kind 5, and a kind no longer in the database gets an empty name.
        for (auto it = FUriage.lower_bound(100); it != FUriage.end() && it->first <= 199; ++it) {
            if (it->second.Quantity <= 0) continue;
            const auto name = names.find(it->first - 100);
            average(name == names.end() ? QString() : name->second, it->second.Amount);
        }
    }

    // ---- Group 15: visits by hour of check-in

    void GuestsByHour()
    {
        std::array<qint64, 24> perHour{};
        TQuery q(FTr, CheckInQuery);
        Open(q, FPeriod);
        while (q.Next()) {
            const qint64 h = q.Field(0).AsInteger();
            // An hour outside 0 to 23 is left out instead of being written past the array.
            if (h >= 0 && h < 24) perHour[size_t(h)] += q.Field(1).AsInteger();
        }
        q.Close();
        const QTime change = FPeriod.ChangeTime;
        // The first full hour of the business day: a change at 5:00 gives 5, one at 5:30 gives 6.
        // The counts are per whole hour, so with 5:30 all check-ins of hour 5 go to the last row.
        const int first = change.hour() + (change.minute() != 0 ? 1 : 0);
        const auto count = [&perHour](int from, int to) {
            qint64 n = 0;
            // A range whose end lies before its start counts nothing, as happens in the last row
            // when first is 3.
            for (int h = from; h <= to; ++h)
                if (h >= 0 && h < 24) n += perHour[size_t(h)];
            return n;
        };
        Group(15);
        const auto row = [this](const QString& name, qint64 n) { AppendRow(name, {}, Currency(n), Ratio(n, FDays), {}); };
        // This row, the eight hourly rows and the last one together count each hour of the day
        // once, as long as first lies between 3 and 19. With a change at 5:00 the ranges are 5 to
        // 18, the eight hours from 19 to 2, and 3 to 4.
        row(u"～18:59"_s, count(first, 18));
        for (int h : {19, 20, 21, 22, 23, 0, 1, 2}) row(AnsiFormat(u"%.2d:00～%.2d:59"_s, {h, h}), count(h, h));
        row(u"03:00～"_s, count(3, first - 1));
    }

    // ---- Groups 16 and 17: sets, casts and free guests

    void SetCounts()
    {
        const double all = double(FFigures[fSets]), extend = double(FFigures[fExtendSets]);
        // The share of sets with a set number of 2 or more: 50 of 200 is 25. No sets at all gives
        // 0, not a division by zero.
        const double rate = all == 0 ? 0 : extend / all * 100;
        double allPerDay = 0, extendPerDay = 0, ratePerDay = 0;
        if (FDays != 0) {
            allPerDay = all / double(FDays);
            extendPerDay = extend / double(FDays);
            // The quotient of the two daily averages, 2 of 8 being 25 again. It differs from the
            // overall rate when there is no business day, where the daily column stays 0. Doubles
            // are used throughout and rounded just for the rows, so no intermediate rounding
            // shifts the rate.
            ratePerDay = allPerDay == 0 ? 0 : extendPerDay / allPerDay * 100;
        }
        Group(16);
        AppendRow(u"総セット数"_s, {}, Rounded(all), Rounded(allPerDay), {});
        AppendRow(u"延長セット数"_s, {}, Rounded(extend), Rounded(extendPerDay), {});
        AppendRow(u"延長率"_s, {}, Rounded(rate), Rounded(ratePerDay), {});
    }

    void CastShare()
    {
        TQuery q(FTr, JoshiUriageQuery);
        Open(q, FPeriod);
        Currency castSales;
        if (q.Next()) castSales = q.Field(0).AsCurrency();
        q.Close();
        // The party counts passed are distinct pairs of receipt and index from the two visit
        // tables, not the FParties shown in group 1, so the nominated share has a base counted in
        // the same way.
        CastShareRows(FSales, castSales, FCastPay, FFigures[fAllParties], FFigures[fNominatedParties]);
    }

    // ---- Groups 18 and 19: receivables collected, all card money

    void Receivables()
    {
        Group(18);
        TQuery q(FTr, UrikakeKaishuuQuery);
        Open(q, FPeriod);
        std::vector<TSoukatuNippou2Row> cards;
        while (q.Next()) {
            const int code = int(q.Field(0).AsInteger());
            const qint64 count = q.Field(1).AsInteger();
            const Currency amount = q.Field(2).AsCurrency();
            // Codes 0 and 1 get a row but stay out of the card sums; 100 to 199 get a row and are
            // added. Other codes are neither listed nor summed. The query has already turned the
            // negative bills around, so a collection booked as -5,000 arrives as 5,000.
            if (code == 0 || code == 1) AppendRow(code == 0 ? u"現金"_s : u"振込"_s, count, amount, {}, {});
            else if (code >= 100 && code <= 199) {
                AppendRow(TextOf(q.Field(3)), count, amount, {}, {});
                FCollected += amount;
                FCollections += count;
            }
        }
        q.Close();
        if (FCollected > Currency()) AppendRow(u"クレジット合計"_s, FCollections, FCollected, {}, {});
    }

    void CreditTotal()
    {
        Group(19);
        // Card payments of the period plus receivables settled by card: 80,000 on 4 lines and
        // 20,000 in 1 collection give 100,000 and a count of 5. Both parts come from earlier
        // steps, so this one runs last.
        const Currency total = FCardAmount + FCollected;
        if (total > Currency()) AppendRow(u"合計"_s, FCardLines + FCollections, total, {}, {});
    }

    TTransaction& FTr;
    const TReportPeriod& FPeriod;
    TBumonSet FBumon;
    Currency FCastPay;

    std::vector<qint64> FFigures;
    qint64 FDays = 0, FParties = 0, FPersons = 0, FCardLines = 0, FCollections = 0;
    Currency FSales, FCardAmount, FCollected;
    std::map<int, TSeisanLine> FSeisan;
    std::map<int, TUriageLine> FUriage;
};

// ---- The one page

QString Money(const Currency& v) { return AnsiFormat(u"%.0n"_s, {v}); }
// A share in percent, "0.0%" when its base is 0.
QString Share(const Currency& part, const Currency& base)
{
    // Tested before the division, so the text is the same whatever the part is. Otherwise the
    // number is padded to five places: 25 reads " 25.0%".
    if (base == Currency()) return u"0.0%"_s;
    return AnsiFormat(u"%5.1f%%"_s, {Quotient(part * 100, base)});
}
// A stay in days as "h時間 nn分".
QString StayText(const Currency& days)
{
    // Part minutes are cut off, not rounded: 0.0451 days are 64.944 minutes and read "1時間 04分".
    const qint64 minutes = (days * 1440).Trunc();
    return u"%1時間 %2分"_s.arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The class rows of the period table: 1 テーブル … 8 割引金額.
enum { crRoom = 1, crFood, crDrink, crItem, crOther, crNominate, crEntry, crDiscount };
// The previous year's column counts discounts from class 80 on, the current one from 60. Class 62
// is therefore a discount this year and falls under the other sales a year before. Codes matched
// by no test also go there, so each line put through this function lands in one of the rows.
int ClassRow(int code, bool previousYear)
{
    if (code >= 0 && code <= 3) return crRoom;
    if (code == 20) return crFood;
    if (code == 10) return crDrink;
    if (code == 30) return crItem;
    if (code == 40) return crEntry;
    if (code == 53) return crNominate;
    if (code >= (previousYear ? 80 : 60) && code <= 199) return crDiscount;
    return crOther;
}

// The figures of one period for the period table and the guest lines.
struct TPeriodFigures {
    // Index 0 stays unused, so that the row number from ClassRow is the index.
    std::array<Currency, 9> Rows{};   // class rows 1 to 8
    Currency J, K;                     // net sales, tax
    qint64 Kumi = 0, Nsuu = 0;
    qint64 Stays = 0;
    Currency StayDays;
    qint64 NewMembers = 0, AllMembers = 0;
};

// One run of the one-page form. Read gathers the figures of a period; for the current period it
// also fills the members for time zones, discounts and payments, which the later steps turn into
// labels. The transaction, the period and the time zones are held by reference and must outlive
// the object, and Make is meant for one call, as the members accumulate.
class TOldRun {
public:
    TOldRun(TTransaction& tr, const TReportPeriod& period, const TBumonSet& bumon, const TSoukatuTimeZones& zones)
        : FTr(tr), FPeriod(period), FCondition(SoukatuBumonCondition(bumon)), FZones(zones)
    {
    }

    void Make(TSoukatuGeppouPage& page)
    {
        // Set writes through this pointer, so it has to be filled before any step that makes
        // labels.
        FPage = &page;
        TPeriodFigures month = Read(FPeriod, false);
        // The same dates one year back with the same change time. A date that does not exist there
        // moves to the last valid day of the month: 29 February becomes 28 February.
        const TReportPeriod before(FPeriod.StartDate.addYears(-1), FPeriod.EndDate.addYears(-1), FPeriod.ChangeTime);
        // The flag keeps this read away from the members for zones, discounts and payments;
        // without it both years would be added together there.
        TPeriodFigures zennen = Read(before, true);
        Column(month, u"Month"_s);
        Column(zennen, u"Zennen"_s);
        ZoneColumns();
        DiscountSlots();
        SeisanSlots();
        Attendance(month);
    }

private:
    void Set(const QString& label, const QString& text) { FPage->Labels[label] = text; }

    TPeriodFigures Read(const TReportPeriod& period, bool previousYear)
    {
        TPeriodFigures f;
        {
            TQuery q(FTr, KumisuuQuery.arg(FCondition.isEmpty() ? u"1 = 1"_s : FCondition));
            Open(q, period);
            while (q.Next()) {
                const qint64 persons = q.Field(1).AsInteger();
                if (!previousYear) {
                    // The current period skips restarted visits altogether, for the zones and for
                    // the totals; the previous year counts them.
                    if (q.Field(2).AsInteger() != 0) continue;
                    const int z = FZones.GetTimeZoneNo(q.Field(0).AsDateTime());
                    if (z > 0) {
                        ++FKumi[size_t(z)];
                        FNsuu[size_t(z)] += persons;
                    }
                    // Index 5 takes every visit counted, also one that falls outside the zones,
                    // and is the base of the zones' shares of groups and guests.
                    ++FKumi[5];
                    FNsuu[5] += persons;
                }
                ++f.Kumi;
                f.Nsuu += persons;
            }
            q.Close();
        }
        {
            TQuery q(FTr, UriageLinesQuery);
            Open(q, period);
            while (q.Next()) {
                const int code = int(q.Field(1).AsInteger());
                const Currency price = q.Field(2).AsCurrency();
                if (!previousYear) Line(q.Field(0).AsDateTime(), code, price, q.Field(3).AsInteger());
                // Net sales are the codes below 9998 and the tax is 9998 itself. The else belongs
                // to the second test, so a code above 9998 still goes into a class row, the one
                // for other sales, but into neither J nor K.
                if (code < 9998) f.J += price;
                if (code == 9998) f.K += price;
                else f.Rows[size_t(ClassRow(code, previousYear))] += price;
            }
            q.Close();
        }
        std::tie(f.Stays, f.StayDays) = ReadStays(FTr, period, FCondition);
        const std::vector<qint64> figures = ReadFigures(FTr, period);
        f.NewMembers = figures[fNewMembers];
        f.AllMembers = figures[fAllMembers];
        // Attendance and payments are shown for the current period alone, so the previous year's
        // read leaves them out.
        if (!previousYear) {
            FCasts = figures[fCastsOnDuty];
            FStaff = figures[fStaffOnDuty];
            ReadSeisan(period);
        }
        return f;
    }

    // A charge line of this period: its zone, its class and the discount lines.
    void Line(const QDateTime& checkOut, int code, const Currency& price, qint64 quantity)
    {
        const int z = FZones.GetTimeZoneNo(checkOut);
        // A line settled outside every zone misses the zone sums, but it still reaches the buffers
        // below, which feed the discount slots.
        if (z > 0) {
            TZone& zone = FZoneSums[size_t(z)];
            // The zones have no row for entry fees: class 40 falls into Other here, while the
            // period table gives it a row of its own.
            if (code >= 0 && code <= 3) zone.Room += price;
            else if (code == 20) zone.Food += price;
            else if (code == 10) zone.Drink += price;
            else if (code == 30) zone.Item += price;
            else if (code == 53) zone.Nominate += price;
            else if (code >= 60 && code <= 199) zone.Discount += price;
            else if (code == 9998) zone.Tax += price;
            else zone.Other += price;
        }
        FUriageBuffer[code] += price;
        // Tickets are counted by quantity, whereas the four fixed discounts below count one per
        // charge line, whatever its quantity.
        if (code >= 100 && code <= 199) FTicketCount[code - 100] += quantity;
        if (code == 80 || code == 62 || code == 63 || code == 90) ++FDiscountLines[code];
    }

    void ReadSeisan(const TReportPeriod& period)
    {
        TQuery q(FTr, SeisanQuery);
        Open(q, period);
        while (q.Next()) {
            const qint64 quantity = q.Field(3).AsInteger();
            // The quantity comes from receipts with "Rptr" up to 128, so a payment class used just
            // by other departments is 0 and gets no slot. The list keeps the code order of the
            // query.
            if (quantity > 0)
                FSeisan.push_back({int(q.Field(0).AsInteger()), quantity, q.Field(4).AsCurrency(),
                                   q.Field(5).AsInteger() > 0 ? TextOf(q.Field(6)) : u"*** ?? ***"_s});
        }
        q.Close();
    }

    // The period table and the guest lines of one column ("Month" or "Zennen").
    void Column(const TPeriodFigures& f, const QString& c)
    {
        Currency base;
        // The base leaves the discounts out, so their share reads against the gross sales: -10,000
        // against 200,000 is -5.0%.
        for (int i = crRoom; i <= crEntry; ++i) base += f.Rows[size_t(i)];
        for (int i = crRoom; i <= crDiscount; ++i) {
            Set(u"Uriage%1%2"_s.arg(c).arg(i), Money(f.Rows[size_t(i)]));
            Set(u"Uriage%1Rate%2"_s.arg(c).arg(i), Share(f.Rows[size_t(i)], base));
        }
        Set(u"Uriage"_s + c + u"0"_s, Money(f.J));
        Set(u"Tax1"_s + c, Money(f.K));
        Set(u"Amount"_s + c, Money(f.J + f.K));
        Set(u"Kumisuu"_s + c, AnsiFormat(u"%d組"_s, {f.Kumi}));
        // The price per group stands in brackets before tax; the label with Z holds it with tax.
        // With 10 groups, net 100,000 and tax 10,000 they are 10,000 and 11,000. Without groups
        // both read 0 in their own format.
        Set(u"KumiTanka"_s + c, f.Kumi > 0 ? AnsiFormat(u"(%.0n)"_s, {Quotient(f.J, Currency(f.Kumi))}) : u"(0)"_s);
        Set(u"KumiTankaZ"_s + c, f.Kumi > 0 ? Money(Quotient(f.J + f.K, Currency(f.Kumi))) : u"0"_s);
        Set(u"Ninzuu"_s + c, AnsiFormat(u"%d人"_s, {f.Nsuu}));
        Set(u"KyakuTanka"_s + c, f.Nsuu > 0 ? AnsiFormat(u"(%.0n)"_s, {Quotient(f.J, Currency(f.Nsuu))}) : u"(0)"_s);
        Set(u"KyakuTankaZ"_s + c, f.Nsuu > 0 ? Money(Quotient(f.J + f.K, Currency(f.Nsuu))) : u"0"_s);
        // Without a stay there is no mean, so the label shows asterisks and not zero minutes.
        Set(u"StayTime"_s + c, f.Stays > 0 ? StayText(Quotient(f.StayDays, Currency(f.Stays))) : u"*時間 **分"_s);
        Set(u"NewMember"_s + c, AnsiFormat(u"新規 %.0n名"_s, {Currency(f.NewMembers)}));
        Set(u"TotalMember"_s + c, AnsiFormat(u"累計 %.0n名"_s, {Currency(f.AllMembers)}));
    }

    void ZoneColumns()
    {
        Currency all;
        // The zones' shares of the amount are measured against the sum of the zones, so sales
        // settled outside them do not count; the shares of groups and guests are measured against
        // all visits.
        for (int z = 1; z <= 4; ++z) all += FZoneSums[size_t(z)].Total();
        const qint64 kumiAll = FKumi[5], nsuuAll = FNsuu[5];
        for (int z = 1; z <= 4; ++z) {
            const QString n = QString::number(z);
            const TZone& s = FZoneSums[size_t(z)];
            const std::vector<std::pair<QString, Currency>> buckets{
                {u"Room"_s, s.Room},   {u"Food"_s, s.Food},         {u"Drink"_s, s.Drink},      {u"Item"_s, s.Item},
                {u"Other"_s, s.Other}, {u"Nominate"_s, s.Nominate}, {u"Discount"_s, s.Discount},
            };
            // A zone not in use gets all its labels as empty texts, so its column prints blank and
            // the label set is the same whichever zones are configured.
            if (!FZones.InUse(z)) {
                Set(u"TimeZone"_s + n, {});
                for (const auto& [name, v] : buckets) {
                    Set(name + n, {});
                    Set(name + u"Rate"_s + n, {});
                }
                for (const char* label : {"Total", "TotalRate", "TaxA", "Amount", "Kumisuu", "KumiRate", "Ninzuu", "NsuuRate",
                                          "ZKumiTanka", "ZKyakuTanka", "KumiTanka", "KyakuTanka"})
                    Set(QString::fromLatin1(label) + n, {});
                continue;
            }
            Set(u"TimeZone"_s + n, DateText(u"h:nn"_s, FZones.StartTime(z)) + u" ～ "_s + DateText(u"h:nn"_s, FZones.EndTime(z)));
            Currency base;
            // Adds absolute values, so a negative class enlarges the base instead of shrinking it:
            // Room 100 and Other -20 give 120, and shares of 83.3% and -16.7%. Discounts are no
            // part of the base.
            for (const Currency& v : {s.Room, s.Food, s.Drink, s.Item, s.Nominate, s.Other}) base += v < Currency() ? -v : v;
            for (const auto& [name, v] : buckets) {
                Set(name + n, Money(v));
                Set(name + u"Rate"_s + n, Share(v, base));
            }
            const Currency total = s.Total(), amount = total + s.Tax;
            const qint64 kumi = FKumi[size_t(z)], nsuu = FNsuu[size_t(z)];
            Set(u"Total"_s + n, Money(total));
            Set(u"TotalRate"_s + n, Share(total, all));
            Set(u"TaxA"_s + n, Money(s.Tax));
            Set(u"Amount"_s + n, Money(amount));
            Set(u"Kumisuu"_s + n, AnsiFormat(u"%d組"_s, {kumi}));
            Set(u"KumiRate"_s + n, Share(Currency(kumi), Currency(kumiAll)));
            Set(u"Ninzuu"_s + n, AnsiFormat(u"%d人"_s, {nsuu}));
            Set(u"NsuuRate"_s + n, Share(Currency(nsuu), Currency(nsuuAll)));
            // The plain labels divide the total before tax, those with Z the amount with tax; a
            // zone without groups or guests shows 0.
            const auto unit = [](const Currency& v, qint64 by) { return by == 0 ? u"0"_s : Money(Quotient(v, Currency(by))); };
            Set(u"KumiTanka"_s + n, unit(total, kumi));
            Set(u"ZKumiTanka"_s + n, unit(amount, kumi));
            Set(u"KyakuTanka"_s + n, unit(total, nsuu));
            Set(u"ZKyakuTanka"_s + n, unit(amount, nsuu));
        }
    }

    // Slot n of a list of slots: name, count and amount.
    void Slot(const QString& prefix, const QString& count, const QString& amount, int n, const QString& name,
              const QString& countText, const QString& amountText)
    {
        Set(prefix + u"Name"_s + QString::number(n), name);
        Set(count + QString::number(n), countText);
        Set(amount + QString::number(n), amountText);
    }

    // The discounts: four fixed slots, then the ticket kinds used. Kinds beyond the last slot
    // are summed into it ("その他") rather than dropped, so the total counts every kind.
    void DiscountSlots()
    {
        struct TEntry {
            // Count holds the format of the number and not the number itself: "件" for discount
            // lines, "枚" for tickets.
            QString Name, Count;
            qint64 Quantity;
            Currency Amount;
        };
        const auto buffer = [this](int code) {
            const auto it = FUriageBuffer.find(code);
            return it == FUriageBuffer.end() ? Currency() : it->second;
        };
        std::vector<TEntry> entries{
            {u"会員区分割引"_s, u"%d件"_s, FDiscountLines[80], buffer(80)},
            {u"テーブル料割引"_s, u"%d件"_s, FDiscountLines[62], buffer(62)},
            {u"飲食料割引"_s, u"%d件"_s, FDiscountLines[63], buffer(63)},
            {u"ポイント割引"_s, u"%d件"_s, FDiscountLines[90], buffer(90)},
        };
        const std::map<int, QString> names = ReadTicketNames(FTr);
        for (const auto& [kind, count] : FTicketCount) {
            // A ticket kind whose quantities cancel out is left out together with its amount,
            // which then is missing from the total as well.
            if (count <= 0) continue;
            const auto name = names.find(kind);
            entries.push_back({name == names.end() ? QString() : name->second, u"%d枚"_s, count, buffer(100 + kind)});
        }
        // The last slot is given up for the sum. With two entries too many, three are folded into
        // it: the one that would have stood there and the two beyond. The entries must be summed
        // before the resize cuts them off.
        if (entries.size() > size_t(SoukatuTicketSlots)) {
            TEntry rest{u"その他"_s, u"%d枚"_s, 0, {}};
            for (size_t i = SoukatuTicketSlots - 1; i < entries.size(); ++i) {
                rest.Quantity += entries[i].Quantity;
                rest.Amount += entries[i].Amount;
            }
            entries.resize(SoukatuTicketSlots - 1);
            entries.push_back(rest);
        }
        Currency total;
        for (int n = 1; n <= SoukatuTicketSlots; ++n) {
            // Slots left over are set to empty texts, so that each slot of the form has its three
            // labels.
            if (size_t(n) > entries.size()) {
                Slot(u"Ticket"_s, u"TicketQuantity"_s, u"TicketAmount"_s, n, {}, {}, {});
                continue;
            }
            const TEntry& e = entries[size_t(n - 1)];
            Slot(u"Ticket"_s, u"TicketQuantity"_s, u"TicketAmount"_s, n, e.Name, AnsiFormat(e.Count, {e.Quantity}),
                 Money(e.Amount));
            total += e.Amount;
        }
        // The label without a number is the total over all slots, the folded one included.
        Set(u"TicketAmount"_s, Money(total));
    }

    // The payment kinds used, in code order; kinds beyond the last slot are summed into it.
    void SeisanSlots()
    {
        std::vector<TSeisanKind> kinds = FSeisan;
        // Works as the discounts do, but without a total label. The query's code order decides
        // which kinds keep a slot and which are folded.
        if (kinds.size() > size_t(SoukatuSeisanSlots)) {
            TSeisanKind rest{0, 0, {}, u"その他"_s};
            for (size_t i = SoukatuSeisanSlots - 1; i < kinds.size(); ++i) {
                rest.Quantity += kinds[i].Quantity;
                rest.Amount += kinds[i].Amount;
            }
            kinds.resize(SoukatuSeisanSlots - 1);
            kinds.push_back(rest);
        }
        for (int n = 1; n <= SoukatuSeisanSlots; ++n) {
            if (size_t(n) > kinds.size()) {
                Slot(u"Seisan"_s, u"SeisanQuantity"_s, u"SeisanAmount"_s, n, {}, {}, {});
                continue;
            }
            const TSeisanKind& k = kinds[size_t(n - 1)];
            Slot(u"Seisan"_s, u"SeisanQuantity"_s, u"SeisanAmount"_s, n, k.Name, AnsiFormat(u"%d件"_s, {k.Quantity}),
                 Money(k.Amount));
        }
    }

    void Attendance(const TPeriodFigures& month)
    {
        // Sales before tax and guests per person on duty: 90 guests over 30 attendances is 3.0.
        // The count adds up attendances over the days, so one person working five days counts five
        // times.
        const auto people = [this, &month](const QString& prefix, const QString& uri, const QString& kyaku, qint64 count) {
            Set(prefix, QString::number(count));
            Set(uri, count > 0 ? Money(Quotient(month.J, Currency(count))) : u"0"_s);
            Set(kyaku, count > 0 ? AnsiFormat(u"%.1f"_s, {Ratio(month.Nsuu, count)}) : u"0.0"_s);
        };
        people(u"JoshiShukkin"_s, u"JoshiUriHeikin"_s, u"JoshiKyakuHeikin"_s, FCasts);
        people(u"DanshiShukkin"_s, u"DanshiUriHeikin"_s, u"DanshiKyakuHeikin"_s, FStaff);
        // Without a seat base there is no turnover: 0 rather than a division by zero.
        const qint64 seats = qint64(FPeriod.Days()) * SystemPreset.FillRateBase;
        Set(u"KaitenSuu"_s, AnsiFormat(u"%5.2f"_s, {Ratio(month.Nsuu, seats)}));
    }

    struct TZone {
        Currency Room, Food, Drink, Item, Other, Nominate, Discount, Tax;
        // Leaves the tax out; ZoneColumns adds it separately for the amount.
        Currency Total() const { return Room + Food + Drink + Item + Other + Nominate + Discount; }
    };
    struct TSeisanKind {
        int Code = 0;
        qint64 Quantity = 0;
        Currency Amount;
        QString Name;
    };

    TTransaction& FTr;
    const TReportPeriod& FPeriod;
    QString FCondition;
    const TSoukatuTimeZones& FZones;
    TSoukatuGeppouPage* FPage = nullptr;

    // Indexes 1 to 4 are the time zones and 0 is unused. FKumi and FNsuu also use 5, for the whole
    // period.
    std::array<TZone, 6> FZoneSums{};
    std::array<qint64, 6> FKumi{}, FNsuu{};
    std::map<int, Currency> FUriageBuffer;
    std::map<int, qint64> FTicketCount, FDiscountLines;
    std::vector<TSeisanKind> FSeisan;
    qint64 FCasts = 0, FStaff = 0;
};

// The same day for both dates is valid and means one business day.
bool ValidPeriod(const QDate& from, const QDate& to) { return from.isValid() && to.isValid() && from <= to; }

} // namespace

// ---- The time zones

TSoukatuTimeZones::TSoukatuTimeZones(const TReportTimeZones& zones, const QTime& changeTime)
    : FZones(zones), FChangeTime(changeTime)
{
    const qint64 change = changeTime.msecsSinceStartOfDay(), day = 24 * 3600 * 1000;
    // Milliseconds from midnight of the business date; a time before the change belongs to the
    // next calendar day. With a change at 5:00, a zone from 22:00 to 2:00 becomes 79,200,000 to
    // 93,600,000, so its end lies after its start.
    const auto dated = [change, day](const QTime& t) { return t.msecsSinceStartOfDay() + (t.msecsSinceStartOfDay() < change ? day : 0); };
    int earliest = 0, latest = 0;
    for (int z = 1; z <= 4; ++z) {
        FStart[size_t(z)] = dated(StartTime(z));
        FEnd[size_t(z)] = dated(EndTime(z));
        if (!InUse(z)) continue;
        if (earliest == 0 || FStart[size_t(z)] < FStart[size_t(earliest)]) earliest = z;
        // The two tests treat equal times differently: of equal starts the first zone is taken, of
        // equal ends the last.
        if (latest == 0 || FEnd[size_t(z)] >= FEnd[size_t(latest)]) latest = z;
    }
    FRStart = FStart;
    FREnd = FEnd;
    // The working copy stretches the earliest zone back to the change of day and the latest one
    // forward to its end, so early and late settlements count in the nearest zone. A gap between
    // two zones stays a gap. FStart and FEnd keep the times as configured.
    if (earliest) FRStart[size_t(earliest)] = change;
    if (latest) FREnd[size_t(latest)] = change + day - 1;
    FStart[5] = FRStart[5] = change;
    FEnd[5] = FREnd[5] = change + day - 1;
}

// Finds the zone of a settlement time, or -1 when it falls into a gap or no zone is in use. With a
// change at 5:00, 1:30 at night belongs to the date before and becomes 91,800,000 ms, inside a
// zone from 22:00 to 2:00. Starts are included, ends are not, and where zones overlap the lowest
// number wins.
int TSoukatuTimeZones::GetTimeZoneNo(const QDateTime& t) const
{
    const QDate business = t.time() < FChangeTime ? t.date().addDays(-1) : t.date();
    const qint64 d = QDateTime(business, QTime(0, 0)).msecsTo(t);
    for (int z = 1; z <= 4; ++z)
        if (InUse(z) && FRStart[size_t(z)] <= d && d < FREnd[size_t(z)]) return z;
    return -1;
}

// ---- The summary

QString SoukatuBumonCondition(const TBumonSet& bumon)
{
    // An empty text means no restriction. An empty choice of departments would give the same text,
    // so the report methods return on FBumon.Empty() before they get here.
    if (bumon.Room && bumon.Front && bumon.Lounge) return {};
    QStringList parts;
    if (bumon.Room) parts << u"U.\"Rptr\" < 128"_s;
    // The front's condition includes the floor tables, so choosing both gives the same visits as
    // the front alone. The joined text contains OR and relies on the parentheses around %1 in the
    // statements.
    if (bumon.Front) parts << u"U.\"Rptr\" <= 128"_s;
    if (bumon.Lounge) parts << u"U.\"Rptr\" > 128"_s;
    return parts.join(u" OR "_s);
}

TSoukatuGeppou::TSoukatuGeppou(TDatabase& db, bool castPayOmitDaily, TBumonSet bumon)
    : FDb(db), FCastPayOmitDaily(castPayOmitDaily), FBumon(bumon)
{
}

QString TSoukatuGeppou::GetBumonTitle(const TBumonSet& bumon)
{
    if (bumon.Room && bumon.Front && bumon.Lounge) return u"【全売上】"_s;
    QStringList names;
    if (bumon.Room) names << u"ＣＬＵＢ売上"_s;
    if (bumon.Front) names << u"フロント売上"_s;
    if (bumon.Lounge) names << u"レストラン売上"_s;
    return u"【"_s + names.join(u"＋"_s) + u"】"_s;
}

// Returns no rows for an empty choice of departments or invalid dates, and then leaves the count
// of business days as it was. The callers take an empty result as nothing to print.
TSoukatuNippou2 TSoukatuGeppou::MakeNewReport(const QDate& from, const QDate& to)
{
    if (FBumon.Empty() || !ValidPeriod(from, to)) return {};
    // The pay reads in a unit of its own.
    const Currency castPay = CalcTotalSalary(FDb, from, to, MailPreset.ReportWithDeduction, FCastPayOmitDaily);
    const TReportPeriod period(from, to, SystemPreset.UpdateTime);
    // The statements run one after the other; the snapshot makes them all see the same state, so
    // totals and breakdowns agree even while sales are being entered.
    TTransactionScope scope(FDb, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
    TNewRun run(scope.Transaction(), period, FBumon, castPay);
    TSoukatuNippou2 rows = run.Make();
    scope.Commit();
    // Kept for BusinessDays, which the report asks after the run to decide on its warning; run
    // itself ends with this method.
    FBusinessDays = run.Days();
    return rows;
}

// The headings are set before the transaction opens. An early return leaves Labels empty, and that
// is how the caller recognises that there is no page. The period and the zones are locals because
// TOldRun refers to them while it works.
TSoukatuGeppouPage TSoukatuGeppou::MakeOldReport(const QDate& from, const QDate& to, const TReportTimeZones& zones,
                                                 int tenpoCode, const QString& tenpoName)
{
    TSoukatuGeppouPage page;
    if (FBumon.Empty() || !ValidPeriod(from, to)) return page;
    const TReportPeriod period(from, to, SystemPreset.UpdateTime);
    const TSoukatuTimeZones timeZones(zones, SystemPreset.UpdateTime);
    page.Labels[u"DataDate"_s] = DateText(u"yyyy/m/d"_s, from) + u"～"_s + DateText(u"yyyy/m/d"_s, to);
    page.Labels[u"StoreName"_s] = StoreLine(tenpoCode, tenpoName);
    page.Labels[u"BumonTitle"_s] = GetBumonTitle(FBumon);
    TTransactionScope scope(FDb, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
    TOldRun(scope.Transaction(), period, FBumon, timeZones).Make(page);
    scope.Commit();
    return page;
}

namespace {

// The two date rows, then the buttons in a row along the bottom, the close button at the right.
const TReportFrame SoukatuGeppouFrame{.Size = {403, 253},
                                      .Print = {200, 190, 90, 50},
                                      .Close = {305, 190, 90, 50},
                                      .Actions = {8, 190, 90, 50}};

// The store the pages name, as the sinks give it.
struct TStore {
    int Code = 0;
    QString Name;
};

// Copies the store while the form is at hand: the Page callback receives dates, a table and a line
// of text, but no form.
void KeepStore(TStore& store, const TReportForm& form) { store = {form.Sinks.StoreCode, form.Sinks.StoreName}; }

// The to date in the fields.
QDate DateTo(const TReportForm& form) { return form.ToFields().Date(); }

} // namespace

TReportDefinition SoukatuGeppouReport(TDatabase& db, bool castPayOmitDaily)
{
    auto store = std::make_shared<TStore>();
    TReportDefinition definition{.Name = u"SoukatuGeppouForm"_s, .Key = rsSoukatuGeppou, .Period = rpRange, .Frame = SoukatuGeppouFrame};
    definition.SetUp = [store](TReportForm& form) { KeepStore(*store, form); };
    // The time zones are loaded at every print, so a changed setting counts from the next page on.
    // db is held by reference and must outlive the definition.
    definition.Page = [&db, castPayOmitDaily, store](const TReportDates& dates, const TReportTable&, const QString&) {
        const TSoukatuGeppouPage page = TSoukatuGeppou(db, castPayOmitDaily)
                                            .MakeOldReport(dates.From, dates.To, TReportTimeZones::Load(db), store->Code,
                                                           store->Name);
        if (page.Labels.empty()) return TReportPage();
        return TReportPage(std::make_unique<TSoukatuGeppouBRForm>(page));
    };
    return definition;
}

TReportDefinition SoukatuGeppouNewReport(TDatabase& db, bool castPayOmitDaily)
{
    // Print, receipt and CSV all go through this lambda, so each reads the database anew for the
    // dates given and each can raise the warning about missing business days.
    const auto rows = [&db, castPayOmitDaily](const QDate& from, const QDate& to) {
        TSoukatuGeppou summary(db, castPayOmitDaily);
        TSoukatuNippou2 r = summary.MakeNewReport(from, to);
        // Every average divides by the business days: staff learn why they all read 0.
        if (!r.empty() && summary.BusinessDays() == 0) WarnNoBusinessDay();
        return r;
    };
    // Every press leaves the focus on the from year, as "印刷" does, also after a failure.
    const auto focusFrom = [](TReportForm& form) { form.FromFields().Year->setFocus(); };
    TReportDefinition definition{.Name = u"SoukatuGeppouForm"_s, .Key = rsSoukatuGeppouNew, .Period = rpRange, .Frame = SoukatuGeppouFrame};
    auto store = std::make_shared<TStore>();
    definition.SetUp = [store](TReportForm& form) {
        KeepStore(*store, form);
        // A terminal that queues no receipt would print nothing: the button says so by being off.
        if (!form.Sinks.ReceiptsPrint)
            form.findChild<QPushButton*>(u"ReceiptButton"_s)->setToolTip(u"この端末ではレシートを印刷できません"_s);
    };
    definition.Page = [rows, store](const TReportDates& dates, const TReportTable&, const QString&) {
        const TSoukatuNippou2 r = rows(dates.From, dates.To);
        if (r.empty()) return TReportPage();
        const auto date = [](const QDate& d) { return DateText(u"yyyy/m/d\"(\"aaa\")\""_s, d); };
        return TReportPage(
            std::make_unique<TSoukatuNippou2BRForm>(r, date(dates.From) + u"～"_s + date(dates.To), store->Name, true));
    };
    // The set-up looks the receipt button up by the name given here and uses the result at once,
    // so both places have to change together. Each action receives the from date alone; the to
    // date is read from the form's fields.
    definition.Actions = {{.Caption = u"レシート"_s,
                     .Name = "ReceiptButton",
                     .Do =
                         [rows, focusFrom](TReportForm& form, const QDate& from) {
                             focusFrom(form);
                             const TSoukatuNippou2 r = rows(from, DateTo(form));
                             if (r.empty()) return;
                             form.Sinks.QueueReceipt(SoukatuGeppouReceiptText(r, form.Sinks.ReceiptText(),
                                                                              form.Sinks.StoreName, from, DateTo(form)));
                         },
                     .PrintsReceipt = true,
                     .FocusDay = false},
                    {.Caption = u"CSV"_s,
                     .Name = "CSVButton",
                     .Do =
                         [rows, focusFrom](TReportForm& form, const QDate& from) {
                             focusFrom(form);
                             const QDate to = DateTo(form);
                             TSoukatuNippou2 r;
                             {
                                 // The wait cursor lasts for the inner block, so it is gone before
                                 // SaveReportCsv runs. Hourglass is off for the same reason: it
                                 // would cover the whole action.
                                 TWaitCursor wait;
                                 r = rows(from, to);
                             }
                             if (r.empty()) return;
                             SaveReportCsv(&form, form.Sinks, SoukatuGeppouCsvFileName(from, to), [&r](TCsvWriter& csv) {
                                 WriteSoukatuGeppouCsv(csv, r);
                                 return true;
                             });
                         },
                     .FocusDay = false,
                     .Hourglass = false}};
    return definition;
}
