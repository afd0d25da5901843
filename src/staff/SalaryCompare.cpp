/*
 * Joins two tallies by cast code, the provisional pay and the ranking's sales, and renders the
 * result as a report table or as receipt text. CalcSalaryCompare builds the TSalaryCompare with
 * its fractions intact. SalaryCompareTable and SalaryCompareReceiptText read it and do their own
 * cutting to whole yen, so their totals can differ by some yen. A change to the order of summing
 * and cutting in one of them changes its printed total.
 */
#include "staff/SalaryCompare.h"

#include "devices/ReceiptText.h"
#include "model/JoshiRank.h"
#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "payroll/CastSalary.h"
#include "reports/ReportPeople.h"

using namespace Qt::StringLiterals;

namespace {

// A day of the range with both a clock-in and a clock-out.
bool WorkedADay(const SalaryC::TSalaryDataList& days)
{
    // Counting starts at 1 because entry 0 is no day: CalcSalaryCompare takes the whole range's
    // TotalAmount from it.
    for (int i = 1; i < days.Count(); ++i)
        if (days.Get(i).StartTime.isValid() && days.Get(i).EndTime.isValid()) return true;
    return false;
}

Currency Whole(const Currency& c) { return Currency(c.Trunc()); }

} // namespace

TSalaryCompare CalcSalaryCompare(TDatabase& db, const QDate& from, const QDate& to, bool fractionOmitDaily,
                                 const TJoshiRankList& rank)
{
    // No person is named, so this one call supplies the pay of the casts looked up in the loop.
    const auto pay = CalcCastSalariesC(db, std::nullopt, from, to, fractionOmitDaily, tcProvisional);
    TSalaryCompare compare;
    TTransactionScope scope(db, {.ReadOnly = true});
    for (const TReportPerson& cast : ActiveCasts(scope.Transaction())) {
        const int code = cast.Code;
        const auto it = pay.find(code);
        // A cast without a complete day gets no row even if the ranking credits her with sales,
        // and those sales are then missing from the totals too.
        if (it == pay.end() || !WorkedADay(it->second)) continue;
        TSalaryCompareRow row{code, cast.Name, false, {}, it->second.Get(0).TotalAmount};
        // FindCompanion answers with a negative index for a cast outside the ranking; her Sales
        // then keep the zero they were built with.
        if (const int r = rank.FindCompanion(code); r >= 0) {
            row.Ranked = true;
            row.Sales = rank.Get(r).Uriage;
        }
        // Summed with fractions. Two rows of 100.6 give 201.2 here, which the screen cuts to 201,
        // while the file adds the cut lines to 200.
        compare.Sales += row.Sales;
        compare.Pay += row.Pay;
        compare.Rows.push_back(std::move(row));
    }
    scope.Commit();
    return compare;
}

QString SalaryRatioText(const Currency& pay, const Currency& sales)
{
    // Keeps the division below from meeting zero. Pay of 25000 against sales of 100000 gives "
    // 25.0%", padded to five characters before the sign, while this fixed text is unpadded and
    // relies on the caller's column width.
    if (sales == Currency()) return u"0.0%"_s;
    return AnsiFormat(u"%5.1f%%"_s, {pay.ToDouble() / sales.ToDouble() * 100});
}

namespace {

// The unrounded number behind the screen's ratio column, with the same rule for zero sales as
// SalaryRatioText.
double Ratio(const Currency& pay, const Currency& sales)
{
    return sales == Currency() ? 0.0 : pay.ToDouble() / sales.ToDouble() * 100;
}

// A cast's line, or (no Row) the totals line with the sums of the screen (cut after summing)
// and of the file (the lines' whole yen summed).
struct TCompareLine {
    const TSalaryCompareRow* Row;
    Currency Sales, Pay;
    Currency FileSales, FilePay;
};

} // namespace

TReportTable SalaryCompareTable(const TSalaryCompare& compare)
{
    using L = TCompareLine;
    using C = TReportColumn<L>;
    const auto whole = [](const Currency& c) { return QVariant(qint64(c.Trunc())); };
    const TReportColumns<L> columns{
        C(u"Code"_s, u"コード"_s, rkCount, [](const L& l) { return l.Row ? QVariant(l.Row->Code) : QVariant(QString()); })
            .OnlyInFile(),
        {u"Name"_s, u"キャスト名"_s, rkText, [](const L& l) { return QVariant(l.Row ? l.Row->Name : u"合計"_s); }, 3},
        C(u"Sales"_s, u"売上合計"_s, rkCount, [whole](const L& l) { return whole(l.Sales); }, 2)
            .InFile(rkCount, [whole](const L& l) { return whole(l.FileSales); }),
        C(u"Pay"_s, u"キャスト給"_s, rkCount, [whole](const L& l) { return whole(l.Pay); }, 2)
            .InFile(rkCount, [whole](const L& l) { return whole(l.FilePay); }),
        // The file's ratio of a cast sets her pay against her whole yen of sales, " 25.0%".
        C(u"Ratio"_s, u"キャスト給比率"_s, rkPercent, [](const L& l) { return QVariant(Ratio(l.Pay, l.Sales)); }, 2)
            .InFile(rkText, [](const L& l) { return QVariant(SalaryRatioText(l.Row ? l.Pay : l.FilePay, l.FileSales)); }),
    };
    std::vector<L> lines;
    Currency fileSales, filePay;
    for (const TSalaryCompareRow& r : compare.Rows) {
        // The line points into compare.Rows, which must stay unchanged until Tabulate has run. The
        // last two values are the file's: already cut, so that its total is the sum of what its
        // lines show.
        lines.push_back({&r, r.Sales, r.Pay, Whole(r.Sales), Whole(r.Pay)});
        fileSales += Whole(r.Sales);
        filePay += Whole(r.Pay);
    }
    TReportTable table = Tabulate(columns, lines);
    // The null Row marks the totals line: the column functions then give an empty code and "合計",
    // and take the file's ratio from FilePay instead of Pay.
    table.Totals = {TabulateRow(columns, L{nullptr, compare.Sales, compare.Pay, fileSales, filePay})};
    return table;
}

QString SalaryCompareReceiptText(const TSalaryCompare& compare, const TReceiptText& text, const QString& store,
                                 const QDate& from, const QDate& to, const QString& paperCut)
{
    // Both %1 are replaced by the width, giving "%-20.20s" or "%-14.14s", which pads and cuts
    // alike. With the columns of 10, 10 and 8 a line fills 48 or 42 characters, so a change to one
    // width must be made up in another.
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
        // Sales are added already cut, pay with its fraction and cut once on the totals line: two
        // rows of 100.6 in both columns total 200 in sales and 201 in pay.
        sales += s;
        pay += r.Pay;
    }
    t += text.ReceiptSeparator();
    t += AnsiFormat(name + u"%10.0n%10.0n%8.8s\n"_s, {u"合計"_s, sales, Whole(pay), SalaryRatioText(Whole(pay), sales)});
    return t + paperCut;
}
