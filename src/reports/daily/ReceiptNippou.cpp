/*
 * Gathers the sales summary of one business day per department and sets it as receipt text.
 * MakeReceiptNippou runs four queries in one snapshot, adds the departments up into a fourth,
 * total section and keeps the sections asked for. ReceiptNippouText then derives the sums,
 * averages and member counts from those figures without the database. The report definition joins
 * the two for both buttons, so paper and screen differ only in the text mode and the destination.
 */
#include "reports/daily/ReceiptNippou.h"

#include "app/SystemPreset.h"
#include "model/ReportPeriod.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportForm.h"
#include "reports/daily/ReceiptReport.h"

#include <array>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The department of a sale: 0 the floor tables, 1 the front sale, 2 the restaurant.
const QString Department =
    u"CASE WHEN U.\"Rptr\" <= 127 THEN 0 WHEN U.\"Rptr\" = 128 THEN 1 ELSE 2 END"_s;
// The three sales queries share this condition, so they cover the same receipts; like the
// department expression it needs Uriage under the alias U. The department, 0 to 2, later serves as
// an array index: Rptr 127 gives 0, 128 gives 1 and 129 gives 2.
const QString Window =
    u"U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E AND U.\"Rptr\" BETWEEN 0 AND 9999"_s;

// Parties, persons, the receipt range, new members and non-members per department.
const QString KumisuuQuery =
    u"SELECT D, SUM(F), SUM(P), MIN(R), MAX(R), SUM(N), SUM(M) FROM (SELECT "_s + Department
    + u" AS D, CASE WHEN U.\"ReStartCount\" = 0 THEN 1 ELSE 0 END AS F, "
      u"CASE WHEN U.\"ReStartCount\" = 0 THEN U.\"Person\" ELSE 0 END AS P, U.\"ReceiptNo\" AS R, "
      u"CASE WHEN U.\"ReStartCount\" = 0 AND U.\"NewComer\" = 1 THEN 1 ELSE 0 END AS N, "
      u"CASE WHEN U.\"ReStartCount\" = 0 AND U.\"MemberNo\" = 0 THEN 1 ELSE 0 END AS M "
      u"FROM \"Uriage\" U WHERE "_s
    + Window + u") GROUP BY D"_s;

// The charges per department and sales class; a line whose class has no master row counts
// under its code, without a name, so that the totals still agree.
const QString UriageQuery =
    u"SELECT D, C, MAX(NM), SUM(PR), SUM(Q) FROM (SELECT "_s + Department
    + u" AS D, B.\"UriageCode\" AS C, K.\"Name\" AS NM, B.\"Price\" AS PR, B.\"Quantity\" AS Q "
      u"FROM \"Uriage\" U JOIN \"UriageCharge\" B ON B.\"ReceiptNo\" = U.\"ReceiptNo\" "
      u"LEFT JOIN \"UriageClass\" K ON K.\"Code\" = B.\"UriageCode\" WHERE "_s
    + Window + u") GROUP BY D, C"_s;

// The payments per department and settlement class; as the charges, a class without its master
// row counts under its code.
const QString SeisanQuery =
    u"SELECT D, C, MAX(NM), SUM(PR), 0 FROM (SELECT "_s + Department
    + u" AS D, B.\"SeisanCode\" AS C, K.\"Name\" AS NM, B.\"Price\" AS PR "
      u"FROM \"Uriage\" U JOIN \"UriageSeisan\" B ON B.\"ReceiptNo\" = U.\"ReceiptNo\" "
      u"LEFT JOIN \"SeisanClass\" K ON K.\"Code\" = B.\"SeisanCode\" WHERE "_s
    + Window + u") GROUP BY D, C"_s;

// The casts and the staff on duty of the day.
const QString OnDutyQuery =
    u"SELECT "
    u"(SELECT COUNT(*) FROM \"Kintai\" K JOIN \"Companion\" C ON C.\"Code\" = K.\"CompanionCode\" "
    u" WHERE K.\"DataDate\" = :DAY AND (K.\"StartTime\" IS NOT NULL OR K.\"EndTime\" IS NOT NULL)), "
    u"(SELECT COUNT(*) FROM \"StaffKintai\" K JOIN \"Staff\" S ON S.\"Code\" = K.\"StaffCode\" "
    u" WHERE K.\"DataDate\" = :DAY AND (K.\"StartTime\" IS NOT NULL OR K.\"EndTime\" IS NOT NULL)) "
    u"FROM RDB$DATABASE"_s;

using TClasses = std::array<std::map<int, TReceiptNippouClass>, 4>;   // per department, the total last

// Serves the charges and the payments alike, because both queries return department, code, name,
// price and quantity in this order; the payments fill the quantity with 0.
void ReadClasses(TTransaction& tr, const QString& sql, const TReportPeriod& day, TClasses& classes)
{
    TQuery q(tr, sql);
    day.Bind(q);
    q.Open();
    while (q.Next()) {
        const int code = int(q.Field(1).AsInteger());
        const TReceiptNippouClass c{code, q.Field(2).IsNull() ? QString() : q.Field(2).AsString(),
                                    q.Field(3).AsCurrency(), q.Field(4).AsInteger()};
        // The query groups by department and code, so a pair comes once and nothing is
        // overwritten.
        classes[size_t(q.Field(0).AsInteger())][code] = c;
        // try_emplace starts a code at zero the first time and leaves an existing total alone.
        // Code 101 with 2 for 3,000 in one department and 1 for 1,500 in another totals 3 for
        // 4,500.
        TReceiptNippouClass& total = classes[3].try_emplace(code, TReceiptNippouClass{code, c.Name, {}, 0}).first->second;
        total.Price += c.Price;
        total.Quantity += c.Quantity;
    }
}

// The map iterates by ascending code, which sets the order of the lines on the report.
std::vector<TReceiptNippouClass> Listed(const std::map<int, TReceiptNippouClass>& classes)
{
    std::vector<TReceiptNippouClass> list;
    for (const auto& [code, c] : classes) list.push_back(c);
    return list;
}

} // namespace

// The day is a calendar date: the sales are read in the window that UpdateTime makes of it, the
// attendance by the date itself.
TReceiptNippou MakeReceiptNippou(TDatabase& db, const QDate& day, TBumonSet printed)
{
    const std::array<QString, 4> headings{u"フロア売上"_s, u"フロント販売"_s, u"レストラン売上"_s, u"総　合　計"_s};
    std::array<TReceiptNippouSection, 4> all;
    for (size_t d = 0; d < 4; ++d) all[d].Heading = headings[d];
    TReceiptNippou n;
    n.FillRateBase = SystemPreset.FillRateBase;
    const TReportPeriod period = TReportPeriod::Day(day, SystemPreset.UpdateTime);

    // One snapshot for all the reads, so a sale stored meanwhile cannot appear in the charges and
    // be absent from the payments.
    TTransactionScope scope(db, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
    TTransaction& tr = scope.Transaction();
    {
        TQuery q(tr, KumisuuQuery);
        period.Bind(q);
        q.Open();
        TReceiptNippouSection& total = all[3];
        bool first = true;
        while (q.Next()) {
            // A department without sales returns no row and keeps its initial figures.
            TReceiptNippouSection& s = all[size_t(q.Field(0).AsInteger())];
            // The counts of parties, persons and members take only sales whose ReStartCount is 0,
            // while the receipt range below spans all sales of the window.
            s.Kumi = q.Field(1).AsInteger();
            s.Nsuu = q.Field(2).AsInteger();
            s.LowReceiptNo = q.Field(3).AsInteger();
            s.HighReceiptNo = q.Field(4).AsInteger();
            s.NewMembers = q.Field(5).AsInteger();
            s.NonMembers = q.Field(6).AsInteger();
            // The first row sets the low number instead of being compared with the initial value.
            // Ranges 120 to 180 and 150 to 200 give a total of 120 to 200.
            total.LowReceiptNo = first ? s.LowReceiptNo : std::min(total.LowReceiptNo, s.LowReceiptNo);
            first = false;
            total.HighReceiptNo = std::max(total.HighReceiptNo, s.HighReceiptNo);
            total.Kumi += s.Kumi;
            total.Nsuu += s.Nsuu;
            total.NewMembers += s.NewMembers;
            total.NonMembers += s.NonMembers;
        }
    }
    TClasses sales, settlements;
    ReadClasses(tr, UriageQuery, period, sales);
    ReadClasses(tr, SeisanQuery, period, settlements);
    {
        TQuery q(tr, OnDutyQuery);
        q.Param(u"DAY"_s).SetDate(day);
        q.Open();
        // RDB$DATABASE has exactly one row, so the two counts come in a single record even when
        // nobody was on duty.
        q.Next();
        n.Casts = q.Field(0).AsInteger();
        n.Staff = q.Field(1).AsInteger();
    }
    scope.Commit();

    // The choice only hides sections. The total was summed over all three departments before, so
    // with Room alone chosen it still includes the front and the restaurant.
    const std::array<bool, 4> shown{printed.Room, printed.Front, printed.Lounge, true};
    for (size_t d = 0; d < 4; ++d) {
        if (!shown[d]) continue;
        all[d].Sales = Listed(sales[d]);
        all[d].Settlements = Listed(settlements[d]);
        n.Sections.push_back(all[d]);
    }
    return n;
}

TReceiptReport& ReceiptNippouText(const TReceiptNippou& n, TReceiptReport& r)
{
    const auto decimals = [](const Currency& v, int places) {
        return ToZenkaku(AnsiFormat(u"%.*n"_s, {places, v}));
    };
    // Prints the head count, the sales per head and the customers per head: 5 on duty, a base of
    // 200,000 and 40 persons give 40,000 and 8.0. The head count is that of the whole day, so it
    // is the same in each section.
    const auto onDuty = [&](const QString& prefix, qint64 count, const Currency& base, qint64 persons) {
        r.Amount(prefix + u"出勤数"_s, Currency(count));
        r.Amount(prefix + u"売平均"_s, Quotient(base, Currency(count)));
        r.Value(prefix + u"客平均"_s, decimals(Quotient(Currency(persons), Currency(count)), 1));
    };
    r.Empty();
    for (const TReceiptNippouSection& s : n.Sections) {
        r.Empty().Line(AnsiFormat(u"【%s】"_s, {s.Heading}));
        r.Line(u"レシートＮｏ．"_s + AnsiFormat(u"%.8d"_s, {s.LowReceiptNo}) + u"～"_s
               + AnsiFormat(u"%.8d"_s, {s.HighReceiptNo}));
        r.Amount(u"組数"_s, Currency(s.Kumi)).Amount(u"人数"_s, Currency(s.Nsuu)).Separator();
        Currency sales, castBase, settled;
        for (const TReceiptNippouClass& c : s.Sales) {
            // Only codes 100 to 199 show their quantity; the other classes show the amount alone.
            if (c.Code >= 100 && c.Code <= 199) r.Quantity(c.Name, c.Quantity, c.Price);
            else r.Amount(c.Name, c.Price);
            sales += c.Price;
            // Codes from 9998 up count in the sales total but not in the base of the averages:
            // 50,000 under code 100 and 5,000 under 9998 give a total of 55,000 and a base of
            // 50,000.
            if (c.Code < 9998) castBase += c.Price;
        }
        r.Separator().Amount(u"売上合計"_s, sales).Separator().Empty();
        for (const TReceiptNippouClass& c : s.Settlements) {
            r.Amount(c.Name, c.Price);
            settled += c.Price;
        }
        r.Separator().Amount(u"精算合計"_s, settled).Separator();
        // No parties or no persons: 0, as in the A4 summary.
        r.Amount(u"組単価"_s, Quotient(settled, Currency(s.Kumi)));
        r.Amount(u"客単価"_s, Quotient(settled, Currency(s.Nsuu)));
        r.Separator();
        onDuty(u"女子"_s, n.Casts, castBase, s.Nsuu);
        // Persons divided by FillRateBase, to two places: 60 persons on a base of 40 show 1.50.
        r.Value(u"回転数"_s, decimals(Quotient(Currency(s.Nsuu), Currency(n.FillRateBase)), 2));
        onDuty(u"男子"_s, n.Staff, castBase, s.Nsuu);
        r.Separator();
        r.Amount(u"新規登録会員数"_s, Currency(s.NewMembers));
        // Derived, not queried: 20 parties with 3 new members and 12 non-members leave 5.
        r.Amount(u"既存会員利用数"_s, Currency(s.Kumi - s.NewMembers - s.NonMembers));
        r.Amount(u"会員以外利用数"_s, Currency(s.NonMembers));
        r.Separator();
        if (r.Mode() == TReceiptReport::Memo) r.Separator();
    }
    return r;
}

// The actions keep a reference to db, which must outlive the definition, and a copy of bumon. Each
// press reads the figures again.
TReportDefinition ReceiptNippouReport(TDatabase& db, TBumonSet bumon)
{
    return {.Name = u"ReceiptNippouForm"_s,
            .Caption = u"売上総括日報（レシート）"_s,
            .Frame = ReceiptFrame(700, 116),
            .Actions = {{.Caption = u"印刷"_s,
                         .Name = "PrintButton",
                         .Do =
                             [&db, bumon](TReportForm& form, const QDate& day) {
                                 TReceiptReport r(form.Sinks.ReceiptText());
                                 r.Header(u"売上総括日報"_s, form.Sinks.StoreName, day);
                                 form.Sinks.QueueReceipt(ReceiptNippouText(MakeReceiptNippou(db, day, bumon), r).Result());
                             },
                         .PrintsReceipt = true},
                        {.Caption = u"表示"_s,
                         .Name = "DisplayButton",
                         .Do =
                             [&db, bumon](TReportForm& form, const QDate& day) {
                                 TReceiptReport r(form.Sinks.ReceiptText(), TReceiptReport::Memo);
                                 form.ShowMemo(ReceiptNippouText(MakeReceiptNippou(db, day, bumon), r).Result());
                             },
                         .FocusDay = false}}};
}
