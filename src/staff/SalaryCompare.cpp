#include "staff/SalaryCompare.h"

#include "devices/ReceiptText.h"
#include "model/JoshiRank.h"
#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "payroll/CastSalary.h"

using namespace Qt::StringLiterals;

namespace {

// A day of the range with both a clock-in and a clock-out.
bool WorkedADay(const SalaryC::TSalaryDataList& days)
{
    for (int i = 1; i < days.Count(); ++i)
        if (days.Get(i).StartTime.isValid() && days.Get(i).EndTime.isValid()) return true;
    return false;
}

Currency Whole(const Currency& c) { return Currency(c.Trunc()); }

} // namespace

TSalaryCompare CalcSalaryCompare(TDatabase& db, const QDate& from, const QDate& to, bool fractionOmitDaily,
                                 const TJoshiRankList& rank)
{
    const auto pay = CalcCastSalariesC(db, std::nullopt, from, to, fractionOmitDaily, tcProvisional);
    TSalaryCompare compare;
    TTransactionScope scope(db, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT \"Code\", \"Name\" FROM \"Companion\" WHERE \"DeleteFlag\" = 0 ORDER BY \"Code\""_s);
    q.Open();
    while (q.Next()) {
        const int code = int(q.Field(0).AsInteger());
        const auto it = pay.find(code);
        if (it == pay.end() || !WorkedADay(it->second)) continue;
        TSalaryCompareRow row{code, q.Field(1).AsString(), false, {}, it->second.Get(0).TotalAmount};
        if (const int r = rank.FindCompanion(code); r >= 0) {
            row.Ranked = true;
            row.Sales = rank.Get(r).Uriage;
        }
        compare.Sales += row.Sales;
        compare.Pay += row.Pay;
        compare.Rows.push_back(std::move(row));
    }
    scope.Commit();
    return compare;
}

QString SalaryRatioText(const Currency& pay, const Currency& sales)
{
    if (sales == Currency()) return u"0.0%"_s;
    return AnsiFormat(u"%5.1f%%"_s, {pay.ToDouble() / sales.ToDouble() * 100});
}

void WriteSalaryCompareCsv(TCsvWriter& csv, const TSalaryCompare& compare)
{
    csv.Header({u"コード"_s, u"キャスト名"_s, u"売上合計"_s, u"キャスト給"_s, u"キャスト給比率"_s});
    Currency sales, pay;
    for (const TSalaryCompareRow& r : compare.Rows) {
        const Currency s = Whole(r.Sales), p = Whole(r.Pay);
        csv.Number(r.Code).Text(r.Name).Number(s).Number(p).Text(SalaryRatioText(r.Pay, s)).EndRow();
        sales += s;
        pay += p;
    }
    csv.Text(QString()).Text(u"合計"_s).Number(sales).Number(pay).Text(SalaryRatioText(pay, sales)).EndRow();
}

QString SalaryCompareReceiptText(const TSalaryCompare& compare, const TReceiptText& text, const QString& store,
                                 const QDate& from, const QDate& to, const QString& paperCut)
{
    const QString name = u"%-%1.%1s"_s.arg(text.CharCount() == 48 ? 20 : 14);
    QString t = text.ReceiptHeaderString(u"暫定給比率"_s, false) + text.Centering(store) + u"\n"_s
                + text.Centering(DateText(u"yyyy/mm/dd"_s, from) + u" ～ "_s + DateText(u"yyyy/mm/dd"_s, to)) + u"\n\n"_s;
    t += AnsiFormat(name + u"%10.10s%10.10s%8.8s\n"_s, {u"キャスト名"_s, u"売上合計"_s, u"ｷｬｽﾄ給"_s, u"比率"_s});
    t += text.ReceiptSeparator();
    Currency sales, pay;
    for (const TSalaryCompareRow& r : compare.Rows) {
        const Currency s = Whole(r.Sales);
        t += AnsiFormat(name, {r.Name});
        t += r.Ranked ? AnsiFormat(u"%10.0n"_s, {s}) : AnsiFormat(u"%10.10s"_s, {u"0"_s});
        t += AnsiFormat(u"%10.0n%8.8s\n"_s, {r.Pay, SalaryRatioText(r.Pay, s)});
        sales += s;
        pay += r.Pay;
    }
    t += text.ReceiptSeparator();
    t += AnsiFormat(name + u"%10.0n%10.0n%8.8s\n"_s, {u"合計"_s, sales, Whole(pay), SalaryRatioText(Whole(pay), sales)});
    return t + paperCut;
}
