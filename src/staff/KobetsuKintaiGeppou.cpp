/*
 * Turns the days calculated for one cast into a table for grid and file, into a receipt text, and
 * into a report definition that joins the two. The form calls Calc first, which fills a list
 * shared with the print action; printing then reads that list instead of calculating again. In the
 * list, entry 0 holds the sum of the working time and the dates start at entry 1, a layout that
 * the table and the receipt both rely on.
 */
#include "staff/KobetsuKintaiGeppou.h"

#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "staff/CastSalaryCsv.h"
#include "staff/PayReport.h"

#include <QComboBox>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Reads the sum from entry 0 rather than adding up the days. An empty list has no entry 0, so it
// yields an empty text.
QString TotalText(const SalaryA::TSalaryDataList& days)
{
    return days.Count() > 0 ? DurationText(days.Get(0).WorkTime) : QString();
}

} // namespace

TReportTable KobetsuKintaiGeppouTable(const SalaryA::TSalaryDataList& days)
{
    using D = SalaryA::TSalaryData;
    using C = TReportColumn<D>;
    // Built once on the first call and kept, which works because the lambdas capture nothing and
    // take the day as their argument. InFile gives date and weekday a second text for the file: 5
    // March 2024 is "3/5" on the grid and "2024/3/5" in the file.
    static const TReportColumns<D> columns{
        C(u"DataDate"_s, u"日付"_s, rkText, [](const D& d) { return QVariant(DateText(u"m/d"_s, d.DataDate)); })
            .InFile(rkText, [](const D& d) { return QVariant(DateText(u"yyyy/m/d"_s, d.DataDate)); }),
        C(u"Week"_s, u"曜日"_s, rkText, [](const D& d) { return QVariant(u"("_s + DateText(u"ddd"_s, d.DataDate) + u")"_s); })
            .InFile(rkText, [](const D& d) { return QVariant(DateText(u"ddd"_s, d.DataDate)); }),
        {u"StartTime"_s, u"出勤"_s, rkText, [](const D& d) { return QVariant(ClockText(d.StartTime)); }},
        {u"EndTime"_s, u"退勤"_s, rkText, [](const D& d) { return QVariant(ClockText(d.EndTime)); }},
        {u"AdjustTime"_s, u"調整"_s, rkText, [](const D& d) { return QVariant(DurationText(d.AdjustTime)); }},
        {u"WorkTime"_s, u"勤務"_s, rkText, [](const D& d) { return QVariant(DurationText(d.WorkTime)); }},
    };
    TReportTable table;
    table.Columns = ColumnsOf(columns);
    table.TotalsInFile = false;
    // Starts at 1 to leave out the sum in entry 0: a list of 32 entries gives 31 rows, and a list
    // of none or one gives no rows.
    for (int i = 1; i < days.Count(); ++i) table.Rows.push_back(TabulateRow(columns, days.Get(i)));
    // Sized to the columns so that the label falls under the date and the sum under the working
    // time, the last column. A column added after "WorkTime" would take the sum with it.
    TReportValues total(table.Columns.size());
    total.front() = u"合計"_s;
    total.back() = TotalText(days);
    table.Totals.push_back(std::move(total));
    return table;
}

QString KobetsuKintaiGeppouText(const SalaryA::TSalaryDataList& days, const QString& castName,
                                              const QDate& from, const QDate& to, const TReceiptText& text,
                                              const QString& paperCut)
{
    // The padded widths keep the date equally long in every month: 5 March 2024 becomes "2024年 3月
    // 5日".
    const auto date = [](const QDate& d) { return AnsiFormat(u"%4d年%2d月%2d日"_s, {d.year(), d.month(), d.day()}); };
    QString t = text.ReceiptHeaderString(u"個別出退勤月報"_s, false) + u"\n"_s;
    t += text.Centering(date(from) + u" ～ "_s + date(to)) + u"\n\n"_s;
    t += AnsiFormat(u"女子キャスト名：%s"_s, {castName}) + u"\n\n"_s;
    t += u"日付  曜日  出勤  退勤   調整  勤務\n"_s + text.ReceiptSeparator();
    for (int i = 1; i < days.Count(); ++i) {
        const SalaryA::TSalaryData& d = days.Get(i);
        // The date is padded and cut to 5 places, so "3/5" gets two blanks and "12/31" fits
        // exactly. With a two-place weekday and five-place clock times a line is 5+1+4+1+5+1+5+7+6
        // = 35 places wide, the same as the total line's 20+15.
        t += AnsiFormat(u"%-5.5s "_s, {DateText(u"m/d"_s, d.DataDate)}) + u"("_s + DateText(u"ddd"_s, d.DataDate) + u")"_s
             + u" "_s + ClockText(d.StartTime) + u" "_s + ClockText(d.EndTime)
             + AnsiFormat(u"%7.7s%6.6s\n"_s, {DurationText(d.AdjustTime), DurationText(d.WorkTime)});
    }
    t += text.ReceiptSeparator() + AnsiFormat(u"%-20.20s%15.15s\n"_s, {u"合計時間 "_s, TotalText(days)});
    return t + paperCut;
}

// The definition outlives this call, so its lambdas share ownership of the list through the
// pointer. The database is held by reference and must live as long as the definition.
TReportDefinition KobetsuKintaiGeppouReport(TDatabase& db, TSystemPresetDataModule& settings)
{
    // The month listed, which "印刷" queues.
    auto days = std::make_shared<SalaryA::TSalaryDataList>();
    TReportDefinition definition = PayReport(u"KobetsuKintaiGeppouForm"_s, u"個別出退勤月報"_s);
    PickPerson(definition, db, TAttendanceGroup::Casts);
    definition.Frame.Actions = definition.Frame.Print;
    // The setting is read here, once, when the lambda is made, and not at each calculation. The
    // new days replace the contents of the shared list, so the print action sees the same days as
    // the table returned.
    definition.Calc = [&db, days, omitDaily = OmitDailyBox(settings).Read()](const TReportDates& d) -> std::optional<TReportTable> {
        *days = CalcCastSalary(db, d.Person.Code, d.From, d.To, omitDaily).Days;
        return KobetsuKintaiGeppouTable(*days);
    };
    // The set-up supplied by PayReport is moved into the lambda before the member is overwritten,
    // and it is called without a test, so it must not be empty. It runs first so that the grid's
    // own place and column widths are applied last.
    definition.SetUp = [up = std::move(definition.SetUp)](TReportForm& form) {
        up(form);
        form.DBGrid1->setGeometry(8, PayReportFrame.GridTop, 900, 676);
        // The six columns share the width equally.
        form.DBGrid1->SetColumnUnits({.Units = 6});
    };
    definition.CsvFileName = [](const TReportDates& d) { return u"個別出退勤月報("_s + d.Person.Name + u").csv"_s; };
    definition.Actions = {{.Caption = u"印刷"_s,
                     .Name = "PrintButton",
                     .Do = [days](TReportForm& form, const QDate&) {
                         // The days come from the last calculation, while the name and the dates
                         // are read from the form at the click.
                         if (days->Count() > 0)
                             form.Sinks.QueueReceipt(KobetsuKintaiGeppouText(*days, form.PersonBox->currentText(), form.FromFields().Date(),
                                                                 form.ToFields().Date(), form.Sinks.ReceiptText(), QString()));
                         form.PersonBox->setFocus();
                     },
                     .Enabled = [days] { return days->Count() > 0; },
                     .PrintsReceipt = true,
                     .FocusDay = false}};
    return definition;
}
