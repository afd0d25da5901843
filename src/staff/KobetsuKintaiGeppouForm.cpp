/*
 * Shows one person's attendance for a range of dates in a grid, writes it to a file and prints it
 * on the receipt printer. Tally calculates the days and keeps them in FDays; WriteCsv and Print
 * work from that copy and do not calculate again. Entry 0 of the list is the sum and the dates
 * follow from entry 1, which both the table and the receipt text depend on. Table and ReceiptText
 * are static and work from their arguments alone.
 */
#include "staff/KobetsuKintaiGeppouForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "devices/ReceiptModule.h"
#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "reports/ReportGrid.h"
#include "staff/CastSalaryCsv.h"

#include <QComboBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The sum comes ready in entry 0 of the list. The count is tested first because an empty list has
// no such entry.
QString TotalText(const SalaryA::TSalaryDataList& days)
{
    return days.Count() > 0 ? DurationText(days.Get(0).WorkTime) : QString();
}

} // namespace

TKobetsuKintaiGeppouForm::TKobetsuKintaiGeppouForm(TDatabase& db, TSystemPresetDataModule& settings,
                                                   TSalaryReceiptOutput output, TReportSinks sinks, QWidget* parent)
    : TCastPayForm(u"KobetsuKintaiGeppouForm"_s, u"個別出退勤月報"_s, db, settings, std::move(sinks), parent,
                   {.People = TAttendanceGroup::Casts, .Selector = true, .OmitDailyBox = false})
    , FOutput(std::move(output))
{
    PrintButton = AddButton(u"印刷"_s, "PrintButton", 944);
    // Stays off until Tally has found days and a printer to print them on.
    PrintButton->setEnabled(false);
    Grid->setGeometry(8, 84, 900, 676);
    connect(PrintButton, &QPushButton::clicked, this, &TKobetsuKintaiGeppouForm::Print);
}

TReportTable TKobetsuKintaiGeppouForm::Table(const SalaryA::TSalaryDataList& days)
{
    using D = SalaryA::TSalaryData;
    using C = TReportColumn<D>;
    // One static set of columns serves every call, since the lambdas hold no state. Where InFile
    // follows, the first lambda supplies the grid's text and the second the file's, so a change of
    // format may have to be made in both.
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
    // Entry 0 is the sum and would appear as a false day, so the rows begin at 1.
    for (int i = 1; i < days.Count(); ++i) table.Rows.push_back(TabulateRow(columns, days.Get(i)));
    // One value per column: the label goes in the first, the sum in the last, and the four between
    // stay empty. The line is added even when there are no days, with an empty sum.
    TReportValues total(table.Columns.size());
    total.front() = u"合計"_s;
    total.back() = TotalText(days);
    table.Totals.push_back(std::move(total));
    return table;
}

QString TKobetsuKintaiGeppouForm::ReceiptText(const SalaryA::TSalaryDataList& days, const QString& castName,
                                              const QDate& from, const QDate& to, const TReceiptText& text,
                                              const QString& paperCut)
{
    // Month and day are padded to two places, so 1 November 2024 reads "2024年11月 1日" and both ends
    // of the range have the same length.
    const auto date = [](const QDate& d) { return AnsiFormat(u"%4d年%2d月%2d日"_s, {d.year(), d.month(), d.day()}); };
    QString t = text.ReceiptHeaderString(u"個別出退勤月報"_s, false) + u"\n"_s;
    t += text.Centering(date(from) + u" ～ "_s + date(to)) + u"\n\n"_s;
    t += AnsiFormat(u"女子キャスト名：%s"_s, {castName}) + u"\n\n"_s;
    t += u"日付  曜日  出勤  退勤   調整  勤務\n"_s + text.ReceiptSeparator();
    for (int i = 1; i < days.Count(); ++i) {
        const SalaryA::TSalaryData& d = days.Get(i);
        // Fixed widths keep the columns under the heading: the date fills 5 places from the left,
        // the adjustment 7 and the working time 6 from the right. A longer text is cut, not
        // allowed to push the rest along.
        t += AnsiFormat(u"%-5.5s "_s, {DateText(u"m/d"_s, d.DataDate)}) + u"("_s + DateText(u"ddd"_s, d.DataDate) + u")"_s
             + u" "_s + ClockText(d.StartTime) + u" "_s + ClockText(d.EndTime)
             + AnsiFormat(u"%7.7s%6.6s\n"_s, {DurationText(d.AdjustTime), DurationText(d.WorkTime)});
    }
    // The label takes 20 places and the sum 15, right-aligned, so that the sum ends where the
    // working times above it end.
    t += text.ReceiptSeparator() + AnsiFormat(u"%-20.20s%15.15s\n"_s, {u"合計時間 "_s, TotalText(days)});
    return t + paperCut;
}

// FDays is replaced before the table is built, as the grid, the file and the receipt must show the
// same days. Printing is offered when there are days and the output can print.
void TKobetsuKintaiGeppouForm::Tally(const TPerson& person, const QDate& from, const QDate& to)
{
    FDays = CalcCastSalary(FDb, person.Code, from, to, OmitDaily()).Days;
    Grid->SetTable(Table(FDays));
    PrintButton->setEnabled(FDays.Count() > 0 && FOutput.Prints());
}

QString TKobetsuKintaiGeppouForm::CsvName(const TPerson& person) const
{
    return u"個別出退勤月報("_s + person.Name + u").csv"_s;
}

// The leading :: is needed because this member hides the free function of the same name. The table
// is rebuilt from FDays, so the file matches the last Tally.
void TKobetsuKintaiGeppouForm::WriteCsv(TCsvWriter& csv) const { ::WriteCsv(csv, Table(FDays)); }

void TKobetsuKintaiGeppouForm::Print()
{
    // The three buttons are off while the receipt is being sent, so that a second print, a file or
    // closing cannot be started from them meanwhile.
    PrintButton->setEnabled(false);
    CSVButton->setEnabled(false);
    CloseButton()->setEnabled(false);
    try {
        // FOutput.Receipts is dereferenced only after Prints() has agreed. The wait object ends
        // with this block, also when an exception leaves it, and so before the error message is
        // shown.
        if (FOutput.Prints() && FDays.Count() > 0) {
            TWaitCursor wait;
            FOutput.Receipts->PrintReceipt(ReceiptText(FDays, CompanionComboBox->currentText(), DateFrom(), DateTo(),
                                                       FOutput.Receipts->Text(), FOutput.PaperCut),
                                           true);
        }
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    // Placed after the catch so that the buttons come back after a failed print as well.
    PrintButton->setEnabled(true);
    CSVButton->setEnabled(true);
    CloseButton()->setEnabled(true);
    CompanionComboBox->setFocus();
}
