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

TCompanionSalaryFormC::TCompanionSalaryFormC(TDatabase& db, TSystemPresetDataModule& settings, QWidget* parent)
    : TCastPayForm(u"CompanionSalaryFormC"_s, u"個別給与期間集計"_s, db, settings, parent)
{
    PrintButton = AddButton(u"印刷"_s, "PrintButton", 944);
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

TReportTable TCompanionSalaryFormC::Table(const SalaryC::TSalaryDataList& days)
{
    const QStringList captions = PeriodSalaryCaptions();
    TReportTable table;
    table.Columns.push_back({u"DataDate"_s, captions[0], rkText, 2});
    table.Columns.push_back({u"WorkTime"_s, captions[1], rkText, 2});
    for (int k = 0; k < SalaryC::SummaryClasses; ++k) {
        table.Columns.push_back({u"SummaryCount%1"_s.arg(k + 1), QString(), rkCount});
        table.Columns.push_back({u"SummaryAmount%1"_s.arg(k + 1), captions[3 + 2 * k], rkMoney, 2});
    }
    const QStringList fields{u"Adjust1"_s, u"OrderBack"_s, u"BackAmount"_s, u"TotalBack"_s, u"TotalAmount"_s, u"Tax"_s,
                             u"Hibarai"_s, u"Shoji0"_s, u"Shoji1"_s, u"Shoji2"_s, u"Adjust2"_s, u"Subtract"_s};
    for (int i = 0; i < fields.size(); ++i) {
        table.Columns.push_back({fields[i], captions[14 + i], rkMoney, 2});
        if (fields[i] == u"TotalAmount"_s) table.Columns.back().Background = PayColour;
        if (fields[i] == u"Adjust1"_s || fields[i] == u"Adjust2"_s) table.Columns.back().Background = ManualAmountColour;
    }
    const auto values = [](const SalaryC::TSalaryData& d, const QString& date) {
        TReportValues v{date, DurationText(d.WorkTime)};
        for (int k = 0; k < SalaryC::SummaryClasses; ++k) {
            v.push_back(d.SummaryCount[size_t(k)]);
            v.push_back(MoneyValue(d.SummaryAmount[size_t(k)]));
        }
        for (const Currency& a : {d.Adjust1, d.OrderBack, d.BackAmount, d.TotalBack, d.TotalAmount, d.Tax, d.Hibarai,
                                  d.Shoji[0], d.Shoji[1], d.Shoji[2], d.Adjust2, d.Subtract})
            v.push_back(MoneyValue(a));
        return v;
    };
    for (int i = 1; i < days.Count(); ++i) table.Rows.push_back(values(days.Get(i), DateText(u"m/d(ddd)"_s, days.Get(i).DataDate)));
    if (days.Count() > 0) table.Totals.push_back(values(days.Get(0), u"合計"_s));
    return table;
}

void TCompanionSalaryFormC::Tally(const TPerson& cast, const QDate& from, const QDate& to)
{
    const auto lists = CalcCastSalariesC(FDb, cast.Code, from, to, OmitDaily());
    const auto it = lists.find(cast.Code);
    FDays = it == lists.end() ? SalaryC::TSalaryDataList() : it->second;
    Grid->SetTable(Table(FDays));
    EditCurrency1->setText(PayText());
    PrintButton->setEnabled(FDays.Count() > 0);
}

QString TCompanionSalaryFormC::CsvName(const TPerson& cast) const { return PeriodSalaryCsvName(cast.Name); }

void TCompanionSalaryFormC::WriteCsv(TCsvWriter& csv) const { WritePeriodSalaryCsv(csv, FDays); }

QString TCompanionSalaryFormC::PayText() const
{
    return FDays.Count() > 0 ? ToZenkaku(AnsiFormat(u"%.0n"_s, {FDays.Get(0).Net()})) : QString();
}

void TCompanionSalaryFormC::DayDoubleClicked(int row)
{
    const int index = row + 1;
    const TPerson* cast = SelectedPerson();
    if (!cast || index < 1 || index >= FDays.Count()) return;
    const SalaryC::TSalaryData& day = FDays.Get(index);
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
    Grid->RowsView()->selectRow(row);
}

void TCompanionSalaryFormC::Print()
{
    PrintButton->setEnabled(false);
    TCompanionSalaryBRFormC layout(FDays, CompanionComboBox->currentText() + u" 様"_s, PeriodText(), PayText());
    if (FDays.Count() > 1) layout.BandReport1.PreviewModal();   // the layout lives until the preview closes
    PrintButton->setEnabled(true);
}

QString TCompanionSalaryFormC::PeriodText() const
{
    return u"%1年%2月%3日から %4年%5月%6日まで"_s.arg(DateFrom().year()).arg(DateFrom().month()).arg(DateFrom().day())
        .arg(DateTo().year()).arg(DateTo().month()).arg(DateTo().day());
}
