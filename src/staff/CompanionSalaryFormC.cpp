/*
 * Tallies one cast's pay over a date range and presents it as a grid, a net amount, a CSV file and
 * a printed page. Tally fills FDays, and all four are made from that list. Entry 0 of the list is
 * the period total and the days follow from 1, so grid row n is entry n + 1. A double click on a
 * day stores its changed adjustments and then calculates again, so that the totals follow.
 */
#include "staff/CompanionSalaryFormC.h"

#include "app/CommonProcedures.h"
#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"
#include "reports/ReportGrid.h"
#include "payroll/CastSalary.h"
#include "staff/CastSalaryCsv.h"
#include "staff/CompanionSalaryBRFormC.h"
#include "staff/SalaryAdjustEntryForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

TCompanionSalaryFormC::TCompanionSalaryFormC(TDatabase& db, TSystemPresetDataModule& settings, TReportSinks sinks, QWidget* parent)
    : TCastPayForm(u"CompanionSalaryFormC"_s, u"個別給与期間集計"_s, db, settings, std::move(sinks), parent, TParts{})
{
    PrintButton = AddButton(u"印刷"_s, "PrintButton", 944);
    // Nothing can be printed until Tally has made a list; Tally sets the button from then on.
    PrintButton->setEnabled(false);
    Grid->RowsView()->setToolTip(u"ダブルクリックすると調整分の入力が出来ます"_s);
    auto* payLabel = new QLabel(u"支給額"_s, this);
    payLabel->setGeometry(1000, 716, 80, 40);
    payLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditCurrency1 = new QLineEdit(this);
    EditCurrency1->setObjectName(u"EditCurrency1"_s);
    EditCurrency1->setReadOnly(true);
    EditCurrency1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditCurrency1->setGeometry(1092, 716, 264, 40);
    QFont big = EditCurrency1->font();
    big.setPointSize(16);
    EditCurrency1->setFont(big);
    connect(PrintButton, &QPushButton::clicked, this, &TCompanionSalaryFormC::Print);
}

namespace {

// A day of the period, or its total.
struct TPeriodLine {
    // Refers to the list's own entry; a line lives only for the statement in Table that tabulates
    // it.
    const SalaryC::TSalaryData& Data;
    bool Total = false;
};

} // namespace

TReportTable TCompanionSalaryFormC::Table(const SalaryC::TSalaryDataList& days)
{
    using L = TPeriodLine;
    using C = TReportColumn<L>;
    const QStringList captions = PeriodSalaryCaptions();
    TReportColumns<L> columns{
        C(u"DataDate"_s, captions[0], rkText,
          [](const L& l) { return QVariant(l.Total ? u"合計"_s : DateText(u"m/d(ddd)"_s, l.Data.DataDate)); }, 2)
            .InFile(rkText, [](const L& l) { return QVariant(l.Total ? u"合計"_s : l.Data.DataDate.toString(u"yyyy/M/d"_s)); }),
        {u"WorkTime"_s, captions[1], rkText, [](const L& l) { return QVariant(DurationText(l.Data.WorkTime)); }, 2},
    };
    // Each class takes two captions after the first two: class k puts its amount under 3 + 2k and
    // leaves its count without a heading, so k = 1 gives SummaryAmount2 with captions[5]. k is
    // captured by value because the columns are used after the loop.
    for (size_t k = 0; k < size_t(SalaryC::SummaryClasses); ++k) {
        columns.push_back({u"SummaryCount%1"_s.arg(k + 1), QString(), rkCount, [k](const L& l) { return QVariant(l.Data.SummaryCount[k]); }});
        columns.push_back({u"SummaryAmount%1"_s.arg(k + 1), captions[int(3 + 2 * k)], rkMoney,
                           [k](const L& l) { return MoneyValue(l.Data.SummaryAmount[k]); }, 2});
    }
    // The amounts after the classes; the three sundries are Shoji[0..2].
    using D = SalaryC::TSalaryData;
    // The order must match the captions, as entry i takes captions[14 + i]: TotalAmount is entry 4
    // and gets captions[18]. The fixed 14 fits six summary classes (2 + 2 × 6), so another
    // SummaryClasses would shift the headings.
    const std::vector<std::pair<QString, std::function<Currency(const D&)>>> amounts{
        {u"Adjust1"_s, [](const D& d) { return d.Adjust1; }},       {u"OrderBack"_s, [](const D& d) { return d.OrderBack; }},
        {u"BackAmount"_s, [](const D& d) { return d.BackAmount; }}, {u"TotalBack"_s, [](const D& d) { return d.TotalBack; }},
        {u"TotalAmount"_s, [](const D& d) { return d.TotalAmount; }}, {u"Tax"_s, [](const D& d) { return d.Tax; }},
        {u"Hibarai"_s, [](const D& d) { return d.Hibarai; }},       {u"Shoji0"_s, [](const D& d) { return d.Shoji[0]; }},
        {u"Shoji1"_s, [](const D& d) { return d.Shoji[1]; }},       {u"Shoji2"_s, [](const D& d) { return d.Shoji[2]; }},
        {u"Adjust2"_s, [](const D& d) { return d.Adjust2; }},       {u"Subtract"_s, [](const D& d) { return d.Subtract; }}};
    for (size_t i = 0; i < amounts.size(); ++i) {
        const auto& [field, amount] = amounts[i];
        C column(field, captions[int(14 + i)], rkMoney, [amount](const L& l) { return MoneyValue(amount(l.Data)); }, 2);
        if (field == u"TotalAmount"_s) column.Background = PayColour;
        if (field == u"Adjust1"_s || field == u"Adjust2"_s) column.Background = ManualAmountColour;
        columns.push_back(std::move(column));
    }
    TReportTable table;
    table.Columns = ColumnsOf(columns);
    // Entry 0 is held back for the totals line. A list of 4 gives three day rows and one total; an
    // empty list gives neither.
    for (int i = 1; i < days.Count(); ++i) table.Rows.push_back(TabulateRow(columns, L{days.Get(i)}));
    if (days.Count() > 0) table.Totals.push_back(TabulateRow(columns, L{days.Get(0), true}));
    return table;
}

void TCompanionSalaryFormC::Tally(const TPerson& cast, const QDate& from, const QDate& to)
{
    const auto lists = CalcCastSalariesC(FDb, cast.Code, from, to, OmitDaily());
    const auto it = lists.find(cast.Code);
    // A cast without a result gets an empty list, which also blanks the pay field and disables
    // printing.
    FDays = it == lists.end() ? SalaryC::TSalaryDataList() : it->second;
    Grid->SetTable(Table(FDays));
    EditCurrency1->setText(PayText());
    PrintButton->setEnabled(FDays.Count() > 0);
}

QString TCompanionSalaryFormC::CsvName(const TPerson& cast) const { return PeriodSalaryCsvName(cast.Name); }

// The leading :: picks the free function; the bare name would find this method itself.
void TCompanionSalaryFormC::WriteCsv(TCsvWriter& csv) const { ::WriteCsv(csv, Table(FDays)); }

QString TCompanionSalaryFormC::PayText() const
{
    // The net of entry 0, the period total, without decimals and in full width.
    return FDays.Count() > 0 ? ToZenkaku(AnsiFormat(u"%.0n"_s, {FDays.Get(0).Net()})) : QString();
}

void TCompanionSalaryFormC::DayDoubleClicked(int row)
{
    // Skips the total in entry 0; the check below turns away a row with no day behind it.
    const int index = row + 1;
    const TPerson* cast = SelectedPerson();
    if (!cast || index < 1 || index >= FDays.Count()) return;
    const SalaryC::TSalaryData& day = FDays.Get(index);
    // Copies for the dialog to edit, so FDays keeps the old amounts when it is cancelled or the
    // update fails.
    Currency adjust1 = day.Adjust1, adjust2 = day.Adjust2;
    const QDate date = day.DataDate;
    TSalaryAdjustEntryForm dialog(this);
    if (dialog.Execute(cast->Name, date, adjust1, adjust2) != mrOk) return;
    try {
        StoreSalaryAdjust(FDb, cast->Code, date, adjust1, adjust2);
    } catch (const EDatabaseError& e) {
        ErrorMessage(u"調整額の更新でエラーが発生しました\r"_s + e.Message());
        return;
    }
    Calc();
    // The new tally has replaced the grid's table, so the row is selected again.
    Grid->RowsView()->selectRow(row);
}

void TCompanionSalaryFormC::Print()
{
    PrintButton->setEnabled(false);
    TCompanionSalaryBRFormC layout(FDays, CompanionComboBox->currentText() + u" 様"_s, PeriodText(), PayText());
    // More than one entry means at least one day besides the total.
    if (FDays.Count() > 1) layout.BandReport1.PreviewModal();   // the layout lives until the preview closes
    PrintButton->setEnabled(true);
}

QString TCompanionSalaryFormC::PeriodText() const
{
    // Each arg fills the lowest-numbered marker left, so the calls must keep the order year,
    // month, day of the start, then of the end.
    return u"%1年%2月%3日から %4年%5月%6日まで"_s.arg(DateFrom().year()).arg(DateFrom().month()).arg(DateFrom().day())
        .arg(DateTo().year()).arg(DateTo().month()).arg(DateTo().day());
}
