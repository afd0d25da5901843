/*
 * Produces two text reports, each for a memo on screen and for the receipt printer. The sales
 * summary starts from parallel lists of captions and values, which become memo text, printout or
 * CSV table. The referral report reads receipts from the database and groups them by desk in
 * GuideLines, which screen and paper share. The definitions at the end calculate afresh on each
 * press and keep no figures in between.
 */
#include "reports/monthly/JissekiShuukei.h"

#include "devices/ReceiptText.h"
#include "model/GeppouDataModule.h"
#include "model/ReportPeriod.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportForm.h"
#include "reports/ReportOutput.h"
#include "reports/monthly/KaikeiDataCsv.h"
#include "reports/monthly/RealStockEditList.h"
#include "reports/monthly/StoreListPage.h"
#include "reports/monthly/UrikakeGeppou.h"

using namespace Qt::StringLiterals;

namespace {

// The column formats add up to 42, so six blanks bring a line to 48: 20 + 6 + 22 in the summary,
// 10 + 6 + 32 in the desk lines. Any width other than 48 gets no gap.
QString Pad(int width) { return width == 48 ? QString(6, u' ') : QString(); }

QString JissekiLine(const QString& caption, const QString& value, int width)
{
    // The caption is cut or filled to 20, whereas the value is only filled: one longer than 22 is
    // kept whole and widens the line.
    return AnsiFormat(u"%-20.20s"_s, {caption}) + Pad(width) + AnsiFormat(u"%22s"_s, {value});
}

// The desks' lines; pad goes after the first column, separator is a whole line.
QStringList GuideLines(const std::vector<TGuideReceipt>& rows, const QString& pad, const QString& separator)
{
    // A block ends when GuideNo changes, so the rows must arrive grouped by desk, as the ORDER BY
    // in ReadGuideReport delivers them. A desk with scattered rows would get several blocks.
    QStringList lines;
    int receipts = 0;
    Currency persons, count, uriage;
    // Adds the desk's total and average lines from the running sums. It divides by receipts, so it
    // may run only after at least one row was counted. With 7 guests on 3 receipts the average
    // shows 2.33; the average amount is shown without decimals.
    const auto close = [&] {
        lines << separator
              << AnsiFormat(u"%-10.10s"_s, {u"合計"_s}) + pad + AnsiFormat(u"%10.0n%10.0n%12.0m"_s, {persons, count, uriage})
              << AnsiFormat(u"%-10.10s"_s, {u"平均"_s}) + pad
                     + AnsiFormat(u"%10.2n%10.2n%12.0m"_s, {persons.ToDouble() / receipts, count.ToDouble() / receipts,
                                                           uriage.MulDiv(1, receipts)})
              << separator;
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const TGuideReceipt& r = rows[i];
        // The i == 0 test has to come first, because there is no rows[i - 1] for the first row.
        if (i == 0 || r.GuideNo != rows[i - 1].GuideNo) {
            if (i > 0) {
                close();
                lines << QString();   // an empty line between desks
            }
            // Cleared only after close() has written the previous desk, since it reads these same
            // variables.
            receipts = 0;
            persons = count = uriage = Currency();
            lines << u"案内所名:"_s + r.GuideName << separator
                  << AnsiFormat(u"%-10.10s"_s, {u"伝票No."_s}) + pad
                         + AnsiFormat(u"%10.10s%10.10s%12.12s"_s, {u"客数"_s, u"A指名数"_s, u"会計金額"_s})
                  << separator;
        }
        lines << AnsiFormat(u"%10.10s"_s, {QString::number(r.ReceiptNo)}) + pad
                     + AnsiFormat(u"%10d%10.0n%12.0m"_s, {r.Person, r.Count, r.Uriage});
        // One row is one receipt, which makes this the divisor of the averages.
        ++receipts;
        persons += Currency(r.Person);
        count += r.Count;
        uriage += r.Uriage;
    }
    // No change of number follows the last desk, so it is closed here. Without rows receipts is
    // still 0, nothing is divided and the list stays empty.
    if (receipts > 0) close();
    return lines;
}

} // namespace

QString JissekiText(const QStringList& captions, const QStringList& values, int width)
{
    // An empty caption makes a separator and its value is ignored. Where the value list is shorter
    // than the captions, value(i) gives an empty text instead of reading past the end.
    QStringList lines;
    for (qsizetype i = 0; i < captions.size(); ++i)
        lines << (captions[i].isEmpty() ? QString(width, u'-') : JissekiLine(captions[i], values.value(i), width));
    return lines.join(u'\n');
}

QString JissekiReceipt(const QStringList& captions, const QStringList& values, const TReceiptText& text,
                       const QString& storeName)
{
    // Uses the same JissekiLine as the memo, so screen and paper show the same columns when their
    // widths are equal.
    QString printout = text.ReceiptHeaderString(u"売上実績集計"_s, false) + text.Centering(storeName) + u"\n\n"_s;
    // Each line fills the printer's width; it ends with its line feed as every receipt line does.
    for (qsizetype i = 0; i < captions.size(); ++i)
        printout += captions[i].isEmpty() ? text.ReceiptSeparator()
                                          : JissekiLine(captions[i], values.value(i), text.CharCount()) + u'\n';
    return printout;
}

TReportTable JissekiTable(const QStringList& captions, const QStringList& values)
{
    TReportTable table;
    // The values arrive as finished texts, so their column is text as well and not a number.
    table.Columns = {{u"Caption"_s, u"項目"_s, rkText}, {u"Value"_s, u"集計値"_s, rkText}};
    table.CaptionsInFile = false;
    // The index runs over all captions, which keeps the pairs matched when a separator is dropped:
    // captions A, empty, B with values 1, empty, 2 give the rows A 1 and B 2.
    for (qsizetype i = 0; i < captions.size(); ++i)
        if (!captions[i].isEmpty()) table.Rows.push_back({captions[i], values.value(i)});
    return table;
}

std::vector<TGuideReceipt> ReadGuideReport(TDatabase& db, const TReportPeriod& period)
{
    std::vector<TGuideReceipt> rows;
    TTransactionScope scope(db, {.ReadOnly = true});
    // The two sums are subselects because joins would multiply them: a receipt with 2 charges and
    // 3 referral lines would give 6 rows. Count adds quantities, so one order line of quantity 2
    // counts 2. The join with GuideMaster leaves out receipts whose desk is not registered there.
    TQuery q(scope.Transaction(),
             u"SELECT U.\"GuideNo\", G.\"GuideName\", U.\"ReceiptNo\", U.\"Person\", "
             "(SELECT SUM(C.\"Price\") FROM \"UriageCharge\" C WHERE U.\"ReceiptNo\" = C.\"ReceiptNo\") \"Uriage\", "
             "(SELECT SUM(O.\"Quantity\") FROM \"UriageOrder\" O, \"MenuItem\" M "
             "WHERE U.\"ReceiptNo\" = O.\"ReceiptNo\" AND O.\"MenuCode\" = M.\"Code\" AND M.\"GuideFlag\" = 1) \"Count\" "
             "FROM \"Uriage\" U, \"GuideMaster\" G "
             "WHERE U.\"CheckOutTime\" >= :START_DT AND U.\"CheckOutTime\" < :END_DT "
             "AND U.\"GuideNo\" > 0 AND U.\"GuideNo\" = G.\"GuideNo\" ORDER BY U.\"GuideNo\", U.\"ReceiptNo\""_s);
    period.Bind(q, u"START_DT"_s, u"END_DT"_s);
    q.Open();
    // Filled by position: the order of the selected fields has to match the members of
    // TGuideReceipt, where Uriage comes before Count.
    while (q.Next())
        rows.push_back({int(q.Field(0).AsInteger()), q.Field(1).AsString(), q.Field(2).AsInteger(),
                        int(q.Field(3).AsInteger()), q.Field(4).AsCurrency(), q.Field(5).AsCurrency()});
    scope.Commit();
    return rows;
}

QString GuideReportText(const std::vector<TGuideReceipt>& rows)
{
    // The columns 10 + 10 + 10 + 12 give 42, the length of the separator; if a column width
    // changes, this number has to change too.
    return GuideLines(rows, QString(), QString(42, u'-')).join(u'\n');
}

QString GuideReportReceipt(const std::vector<TGuideReceipt>& rows, const TReceiptText& text, const QString& storeName,
                           const QDate& from, const QDate& to)
{
    // The arg calls fill the lowest marker left each time, so the three parts of from must come
    // before those of to.
    const QString period = u"%1年%2月%3日から %4年%5月%6日まで"_s.arg(from.year()).arg(from.month()).arg(from.day())
                               .arg(to.year()).arg(to.month()).arg(to.day());
    QString printout = text.ReceiptHeaderString(u"案内所売上集計"_s, false) + text.Centering(storeName) + u'\n'
                       + text.Centering(period) + u"\n\n"_s;
    // Gap and separator both follow the printer's CharCount. The empty line between desks gets its
    // line feed here like the others.
    for (const QString& line : GuideLines(rows, Pad(text.CharCount()), QString(text.CharCount(), u'-')))
        printout += line + u'\n';
    return printout;
}

// ---- the memo reports --------------------------------------------------------------------------

namespace {

// The buttons under the two date rows, the memo from 140 down.
const TReportFrame MemoFrame{.Size = {560, 740},
                             .Csv = {264, 84, 120, 48},
                             .Close = {432, 84, 120, 48},
                             .Actions = {8, 84, 120, 48},
                             .MemoTop = 140,
                             .MemoFitsLine = true};

// The summary's caption and value lines of the dates.
std::pair<QStringList, QStringList> Jisseki(TGeppouDataModule& geppou, const TReportDates& d)
{
    std::pair<QStringList, QStringList> lines;
    // Both lists are filled in parallel: entry i of one belongs to entry i of the other, and the
    // formatters above rely on that.
    geppou.CalcJisseki(d.From, d.To, lines.first, lines.second);
    return lines;
}

} // namespace

// ---- 売上実績集計 ------------------------------------------------------------------------------------

TReportDefinition JissekiShuukeiReport(TGeppouDataModule& geppou)
{
    // Calc makes the table for the CSV file, while the two buttons call Jisseki themselves. The
    // callbacks hold geppou by reference, so it must outlive the definition.
    return {.Name = u"JissekiShuukeiForm"_s,
            .Key = rsJissekiShuukei,
            .Period = rpRange,
            .Frame = MemoFrame,
            .Calc = [&geppou](const TReportDates& d) -> std::optional<TReportTable> {
                const auto [captions, values] = Jisseki(geppou, d);
                return JissekiTable(captions, values);
            },
            .CsvFileName = [](const TReportDates&) { return u"売上実績集計.csv"_s; },
            .Actions = {{.Caption = u"印刷"_s,
                         .Name = "PrintButton",
                         .DoDates =
                             [&geppou](TReportForm& form, const TReportDates& d) {
                                 const auto [captions, values] = Jisseki(geppou, d);
                                 form.Sinks.QueueReceiptUnjournaled(
                                     JissekiReceipt(captions, values, form.Sinks.ReceiptText(), form.Sinks.StoreName));
                             },
                         .PrintsReceipt = true},
                        {.Caption = u"表示"_s,
                         .Name = "DisplayButton",
                         .DoDates = [&geppou](TReportForm& form, const TReportDates& d) {
                             const auto [captions, values] = Jisseki(geppou, d);
                             // The memo takes its width from ReceiptChars, the printout from the
                             // CharCount of the receipt text.
                             form.ShowMemo(JissekiText(captions, values, form.Sinks.ReceiptChars));
                         }}}};
}

// ---- 案内所売上集計 -----------------------------------------------------------------------------------

TReportDefinition GuideReport(TDatabase& db)
{
    // There is no Calc and no CSV file here: both buttons read the receipts and format them at
    // once. The callbacks hold db by reference, so it must outlive the definition.
    return {.Name = u"GuideReportForm"_s,
            .Key = rsGuideReport,
            .Period = rpRange,
            .Frame = MemoFrame,
            .Actions = {{.Caption = u"印刷"_s,
                         .Name = "PrintButton",
                         .DoDates =
                             [&db](TReportForm& form, const TReportDates& d) {
                                 // The dates serve twice: as the period the query is bound to, and
                                 // unchanged for the period line under the store name.
                                 form.Sinks.QueueReceipt(GuideReportReceipt(ReadGuideReport(db, ListPeriod(d.From, d.To)),
                                                                            form.Sinks.ReceiptText(), form.Sinks.StoreName,
                                                                            d.From, d.To));
                             },
                         .PrintsReceipt = true},
                        {.Caption = u"表示"_s,
                         .Name = "DisplayButton",
                         .DoDates = [&db](TReportForm& form, const TReportDates& d) {
                             // Unlike the sales summary, the text does not depend on the printer's
                             // width.
                             form.ShowMemo(GuideReportText(ReadGuideReport(db, ListPeriod(d.From, d.To))));
                         }}}};
}
