/*
 * Shows the pay comparison in a form of its own and prints it. Tally fills the ranking, computes
 * FCompare from it and sets the grid and the buttons; the file and the receipt are later made from
 * FCompare, so both depend on a tally having run.
 */
#include "staff/CompanionSalaryCompareForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "devices/ReceiptModule.h"
#include "model/JoshiRank.h"
#include "reports/ReportGrid.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TCompanionSalaryCompareForm::TCompanionSalaryCompareForm(TDatabase& db, TSystemPresetDataModule& settings, TSales sales,
                                                         TSalaryReceiptOutput output, TReportSinks sinks, QWidget* parent)
    : TCastPayForm(u"CompanionSalaryCompareForm"_s, u"暫定給比率"_s, db, settings, std::move(sinks), parent,
                   {.People = TAttendanceGroup::Casts, .Selector = false, .OmitDailyBox = true})
    , FSales(std::move(sales))
    , FOutput(std::move(output))
{
    PrintButton = AddButton(u"印刷"_s, "PrintButton", 944);
    // Nothing is tallied yet; Tally enables the button once there are rows and FOutput prints.
    PrintButton->setEnabled(false);
    auto* note = new QLabel(u"売上合計はA指名テーブルのみの売上で集計されています。"_s, this);
    note->setGeometry(8, 716, 900, 40);
    Grid->setGeometry(8, 84, 900, 628);
    connect(PrintButton, &QPushButton::clicked, this, &TCompanionSalaryCompareForm::Print);
}

void TCompanionSalaryCompareForm::Tally(const TPerson&, const QDate& from, const QDate& to)
{
    TJoshiRankList rank;
    if (FSales) FSales(from, to, rank);
    FCompare = CalcSalaryCompare(FDb, from, to, OmitDaily(), rank);
    Grid->SetTable(SalaryCompareTable(FCompare));
    PrintButton->setEnabled(!FCompare.Rows.empty() && FOutput.Prints());
    CSVButton->setEnabled(!FCompare.Rows.empty());
}

QString TCompanionSalaryCompareForm::CsvName(const TPerson&) const { return SalaryCompareCsvName; }

// The leading :: is needed: inside the class the member of the same name hides the free function.
void TCompanionSalaryCompareForm::WriteCsv(TCsvWriter& csv) const { ::WriteCsv(csv, SalaryCompareTable(FCompare)); }

void TCompanionSalaryCompareForm::Print()
{
    // Keeps a second print, an export or a close from being started by a button while this one
    // runs.
    PrintButton->setEnabled(false);
    CSVButton->setEnabled(false);
    CloseButton()->setEnabled(false);
    try {
        // Receipts is dereferenced only once Prints() has agreed.
        if (FOutput.Prints() && !FCompare.Rows.empty()) {
            TWaitCursor wait;
            FOutput.Receipts->PrintReceipt(SalaryCompareReceiptText(FCompare, FOutput.Receipts->Text(), FOutput.StoreName,
                                                                    DateFrom(), DateTo(), FOutput.PaperCut),
                                           false);
        }
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    // Placed after the catch, so a failed print also gives the buttons back.
    PrintButton->setEnabled(true);
    CSVButton->setEnabled(true);
    CloseButton()->setEnabled(true);
}
