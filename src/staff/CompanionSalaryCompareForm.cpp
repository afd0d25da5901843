#include "staff/CompanionSalaryCompareForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "devices/ReceiptModule.h"
#include "model/JoshiRank.h"
#include "reports/ReportGrid.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

double Ratio(const Currency& pay, const Currency& sales)
{
    return sales == Currency() ? 0.0 : pay.ToDouble() / sales.ToDouble() * 100;
}

} // namespace

TCompanionSalaryCompareForm::TCompanionSalaryCompareForm(TDatabase& db, TSystemPresetDataModule& settings, TSales sales,
                                                         TSalaryReceiptOutput output, QWidget* parent)
    : TCastPayForm(u"CompanionSalaryCompareForm"_s, u"暫定給比率"_s, db, settings, parent,
                   {.People = TAttendanceGroup::Casts, .Selector = false, .OmitDailyBox = true})
    , FSales(std::move(sales))
    , FOutput(std::move(output))
{
    PrintButton = AddButton(u"印刷"_s, "PrintButton", 944);
    PrintButton->setEnabled(false);
    auto* note = new QLabel(u"売上合計はA指名テーブルのみの売上で集計されています。"_s, this);
    note->setGeometry(8, 716, 900, 40);
    Grid->setGeometry(8, 84, 900, 628);
    connect(PrintButton, &QPushButton::clicked, this, &TCompanionSalaryCompareForm::Print);
}

TReportTable TCompanionSalaryCompareForm::Table(const TSalaryCompare& compare)
{
    TReportTable table;
    table.Columns = {{u"Name"_s, u"キャスト名"_s, rkText, 3}, {u"Sales"_s, u"売上合計"_s, rkCount, 2},
                     {u"Pay"_s, u"キャスト給"_s, rkCount, 2}, {u"Ratio"_s, u"キャスト給比率"_s, rkPercent, 2}};
    for (const TSalaryCompareRow& r : compare.Rows)
        table.Rows.push_back({r.Name, qint64(r.Sales.Trunc()), qint64(r.Pay.Trunc()), Ratio(r.Pay, r.Sales)});
    table.Totals.push_back({u"合計"_s, qint64(compare.Sales.Trunc()), qint64(compare.Pay.Trunc()), Ratio(compare.Pay, compare.Sales)});
    return table;
}

void TCompanionSalaryCompareForm::Tally(const TPerson&, const QDate& from, const QDate& to)
{
    TJoshiRankList rank;
    if (FSales) FSales(from, to, rank);
    FCompare = CalcSalaryCompare(FDb, from, to, OmitDaily(), rank);
    Grid->SetTable(Table(FCompare));
    PrintButton->setEnabled(!FCompare.Rows.empty() && FOutput.Prints());
    CSVButton->setEnabled(!FCompare.Rows.empty());
}

QString TCompanionSalaryCompareForm::CsvName(const TPerson&) const { return SalaryCompareCsvName; }

void TCompanionSalaryCompareForm::WriteCsv(TCsvWriter& csv) const { WriteSalaryCompareCsv(csv, FCompare); }

void TCompanionSalaryCompareForm::Print()
{
    PrintButton->setEnabled(false);
    CSVButton->setEnabled(false);
    CloseButton()->setEnabled(false);
    try {
        if (FOutput.Prints() && !FCompare.Rows.empty()) {
            TWaitCursor wait;
            FOutput.Receipts->PrintReceipt(SalaryCompareReceiptText(FCompare, FOutput.Receipts->Text(), FOutput.StoreName,
                                                                    DateFrom(), DateTo(), FOutput.PaperCut),
                                           false);
        }
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    PrintButton->setEnabled(true);
    CSVButton->setEnabled(true);
    CloseButton()->setEnabled(true);
}
